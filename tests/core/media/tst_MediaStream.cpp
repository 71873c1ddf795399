#include "MediaTestNetwork.h"
#include "TestMain.h"
#include "TestServer.h"
#include "core/media/MediaStream.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

using namespace zelvane;

namespace tst_MediaStream {

namespace {

QByteArray streamNoise(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// The first byte a range request asks for; -1 without a range.
qint64 rangeStart(const RecordedRequest& request)
{
    const QByteArray range = request.header("Range");
    if (!range.startsWith("bytes="))
        return -1;
    return range.mid(6, range.indexOf('-') - 6).toLongLong();
}

} // namespace

class TestMediaStream : public QObject {
    Q_OBJECT

    // Reads wait on the GUI thread, so the servers run on threads of their
    // own.
    ThreadedTestServer m_service; // the service's own origin
    ThreadedTestServer m_other;   // another local server, which media must never reach
    ThreadedTestServer m_outside; // stands for a server out on the internet
    QUrl m_origin;
    std::shared_ptr<MediaNameTable> m_names = std::make_shared<MediaNameTable>();

    QUrl at(const QString& path) const { return m_origin.resolved(QUrl(path)); }

    static void route(ThreadedTestServer& server, const QString& path, RouteHandler handler)
    {
        server.run([&server, path, handler] { server.server().route("GET", path, handler); });
    }
    static void route(ThreadedTestServer& server, const QString& path, const ScriptedReply& reply)
    {
        route(server, path, [reply](const RecordedRequest&) { return reply; });
    }
    // Serves `bytes` at `path` the way a file server does, ranges included.
    static void serve(ThreadedTestServer& server, const QString& path, const QByteArray& bytes,
                      int delayMs = 0)
    {
        route(server, path, [bytes, delayMs](const RecordedRequest& request) {
            ScriptedReply reply = ScriptedReply::file(bytes, "video/mp4", request);
            reply.delayMs = delayMs;
            return reply;
        });
    }

    // Starts `stream` and waits for it to be ready (true) or to fail.
    static bool open(MediaStream& stream)
    {
        QSignalSpy ready(&stream, &MediaStream::ready);
        QSignalSpy failed(&stream, &MediaStream::failed);
        stream.start();
        if (!waitFor([&] { return !ready.isEmpty() || !failed.isEmpty(); }, 5000))
            return false;
        return !ready.isEmpty() && stream.isOpen();
    }

private slots:
    void initTestCase()
    {
        m_origin = m_service.baseUrl();
        QVERIFY(m_origin.port() > 0);
        MediaResolver::install(m_names);
    }

    void cleanupTestCase() { MediaResolver::install(nullptr); }

    void init()
    {
        for (ThreadedTestServer* server : {&m_service, &m_other, &m_outside}) {
            server->run([server] {
                server->server().clearRoutes();
                server->server().clearRequests();
            });
        }
        m_names->clear();
    }

    // Reads across chunks and after seeks give the file's bytes; each
    // request asks for one chunk, carries no credentials and no compression.
    void readsInRanges()
    {
        const QByteArray file = streamNoise(100'000);
        serve(m_service, QStringLiteral("/v/clip.mp4"), file);
        MediaStream stream(at(QStringLiteral("/v/clip.mp4")), m_origin);
        stream.setChunkBytes(16 * 1024);
        QVERIFY(open(stream));
        QCOMPARE(stream.size(), file.size());
        QVERIFY(!stream.isSequential());
        QCOMPARE(stream.read(5000), file.left(5000));
        QCOMPARE(stream.read(30'000), file.mid(5000, 30'000)); // across two chunk ends
        QVERIFY(stream.seek(90'000));
        QCOMPARE(stream.bytesAvailable(), 10'000);
        QCOMPARE(stream.read(20'000), file.mid(90'000)); // up to the end
        QVERIFY(stream.atEnd());
        QVERIFY(stream.seek(17'000));
        QCOMPARE(stream.read(100), file.mid(17'000, 100));
        for (const RecordedRequest& request : m_service.requests()) {
            QVERIFY(rangeStart(request) % (16 * 1024) == 0);
            QCOMPARE(request.header("Accept-Encoding"), QByteArray("identity"));
            QVERIFY(request.header("Authorization").isNull() && request.header("Cookie").isNull());
        }
    }

    // A seek far into a long video fetches the chunks there, not the ones
    // between.
    void seekFetchesOnlyWhatItNeeds()
    {
        const QByteArray file = streamNoise(1'000'000);
        serve(m_service, QStringLiteral("/v/long.mp4"), file);
        MediaStream stream(at(QStringLiteral("/v/long.mp4")), m_origin);
        stream.setChunkBytes(10'000);
        QVERIFY(open(stream));
        QVERIFY(stream.seek(900'000));
        QCOMPARE(stream.read(25'000), file.mid(900'000, 25'000));
        // What is fetched ahead of the reader (the chunks after the one read
        // last) has been asked for.
        const auto askedFor = [&](qint64 first) {
            const QList<RecordedRequest> requests = m_service.requests();
            return std::any_of(requests.cbegin(), requests.cend(),
                               [&](const RecordedRequest& request) { return rangeStart(request) == first; });
        };
        QTRY_VERIFY(askedFor(930'000) && askedFor(940'000));
        for (const RecordedRequest& request : m_service.requests()) {
            // A fetch of the test before may land late, for its own file.
            if (request.path != u"/v/long.mp4")
                continue;
            const qint64 first = rangeStart(request);
            QVERIFY2(first < 30'000 || first >= 900'000, request.header("Range").constData());
        }
    }

    // Reading through a long video keeps only the chunks near the reader:
    // going back to the start fetches it again.
    void keepsOnlyChunksNearTheReader()
    {
        const qint64 chunk = 4096;
        const QByteArray file = streamNoise(int(chunk * (MediaStream::keptChunks + 20)));
        serve(m_service, QStringLiteral("/v/long.mp4"), file);
        MediaStream stream(at(QStringLiteral("/v/long.mp4")), m_origin);
        stream.setChunkBytes(chunk);
        QVERIFY(open(stream));
        QByteArray read;
        while (!stream.atEnd())
            read += stream.read(10'000);
        QCOMPARE(read, file);
        const auto fetchesOfFirst = [this] {
            int n = 0;
            for (const RecordedRequest& request : m_service.requests())
                n += request.path == u"/v/long.mp4" && rangeStart(request) == 0 ? 1 : 0;
            return n;
        };
        QCOMPARE(fetchesOfFirst(), 1);
        QVERIFY(stream.seek(0));
        QCOMPARE(stream.read(100), file.left(100));
        // The service's thread may note the request just after answering it,
        // which on a loaded machine can take a while.
        QTRY_COMPARE_WITH_TIMEOUT(fetchesOfFirst(), 2, 30'000);
    }

    // The address and every redirect are checked as for pictures: names
    // resolved, local addresses refused, and nothing reaches a refused
    // server.
    void checkedAddresses_data()
    {
        QTest::addColumn<QString>("location"); // where /v/a.mp4 redirects
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<bool>("plays");
        QTest::newRow("another local server") << "OTHER/v/a.mp4" << QStringList() << false;
        QTest::newRow("a name of a local address") << QStringLiteral("http://cam.example/v/a.mp4")
                                                   << QStringList{QStringLiteral("127.0.0.1")} << false;
        QTest::newRow("a name of a private address") << QStringLiteral("http://nas.example/v/a.mp4")
                                                     << QStringList{QStringLiteral("192.168.0.10")} << false;
        QTest::newRow("a public name") << QStringLiteral("http://cdn.example/v/a.mp4")
                                       << QStringList{QStringLiteral("203.0.113.60")} << true;
    }
    void checkedAddresses()
    {
        QFETCH(QString, location);
        QFETCH(QStringList, addresses);
        QFETCH(bool, plays);
        location.replace(QLatin1String("OTHER"), m_other.baseUrl().toString());
        const QUrl target(location);
        m_names->set(target.host(), MediaNameTable::addresses(addresses));
        ScriptedReply redirect = ScriptedReply::text({}, "text/plain", 302);
        redirect.headers.append({"Location", location.toUtf8()});
        route(m_service, QStringLiteral("/v/a.mp4"), redirect);
        const QByteArray file = streamNoise(3000);
        serve(m_other, QStringLiteral("/v/a.mp4"), file);
        serve(m_outside, QStringLiteral("/v/a.mp4"), file);
        const quint16 outsidePort = m_outside.baseUrl().port();
        const quint16 otherPort = m_other.baseUrl().port();
        MediaStream stream(at(QStringLiteral("/v/a.mp4")), m_origin, [&]() {
            auto* network = new MediaOutsideNetwork(*m_names);
            for (const QString& address : addresses)
                network->route(address, address.startsWith(QLatin1String("203.")) ? outsidePort : otherPort,
                               80);
            return network;
        });
        QCOMPARE(open(stream), plays);
        QVERIFY(m_other.requests().isEmpty());
        if (plays) {
            QCOMPARE(stream.readAll(), file);
            QCOMPARE(m_outside.requests().at(0).header("Host"), QByteArray("cdn.example"));
        }
    }

    void failures_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::newRow("missing") << ScriptedReply::text("no", "text/plain", 404);
        QTest::newRow("empty") << ScriptedReply::text({}, "video/mp4", 200);
        QTest::newRow("a range elsewhere") << [] {
            ScriptedReply reply = ScriptedReply::text("abc", "video/mp4", 206);
            reply.headers.append(std::pair<QByteArray, QByteArray>("Content-Range", "bytes 10-12/100"));
            return reply;
        }();
        QTest::newRow("no total") << [] {
            ScriptedReply reply = ScriptedReply::text("abc", "video/mp4", 206);
            reply.headers.append(std::pair<QByteArray, QByteArray>("Content-Range", "bytes 0-2/*"));
            return reply;
        }();
    }
    void failures()
    {
        QFETCH(ScriptedReply, reply);
        route(m_service, QStringLiteral("/v/a.mp4"), reply);
        MediaStream stream(at(QStringLiteral("/v/a.mp4")), m_origin);
        QVERIFY(!open(stream));
        QVERIFY(stream.atEnd());
    }

    // A server that ignores ranges: a small file is read whole.
    void wholeFileWithoutRanges()
    {
        const QByteArray file = streamNoise(50'000);
        route(m_service, QStringLiteral("/v/a.mp4"), ScriptedReply::text(file, "video/mp4", 200));
        MediaStream stream(at(QStringLiteral("/v/a.mp4")), m_origin);
        stream.setChunkBytes(8 * 1024);
        QVERIFY(open(stream));
        QVERIFY(stream.seek(40'000));
        QCOMPARE(stream.read(5000), file.mid(40'000, 5000));
        QVERIFY(stream.seek(0));
        QCOMPARE(stream.readAll(), file);
        QCOMPARE(m_service.requests().size(), 1);
    }

    // A range that does not come: the read gives up after its wait, short,
    // and the stream fails rather than hold the reader.
    void stalledRange()
    {
        const QByteArray file = streamNoise(40'000);
        route(m_service, QStringLiteral("/v/a.mp4"), [file](const RecordedRequest& request) {
            return rangeStart(request) == 0 ? ScriptedReply::file(file, "video/mp4", request)
                                            : ScriptedReply::stall();
        });
        MediaStream stream(at(QStringLiteral("/v/a.mp4")), m_origin);
        stream.setChunkBytes(16 * 1024);
        stream.setReadWait(300);
        QVERIFY(open(stream));
        QSignalSpy failed(&stream, &MediaStream::failed);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(stream.read(20'000), file.left(16 * 1024));
        QVERIFY(clock.elapsed() < 3000);
        QVERIFY(stream.atEnd());
        QTRY_COMPARE(failed.size(), 1);
    }

    // The player plays the sample video from ranges fetched through the
    // stream, and seeks once it has stopped reading (see MarkdownVideo); it
    // makes no request of its own: every request is a chunk's range.
    void playerPlaysAndSeeks()
    {
        QFile clip(QStringLiteral(":/sample/demo-clip.mp4"));
        QVERIFY(clip.open(QIODevice::ReadOnly));
        const QByteArray file = clip.readAll();
        const qint64 chunk = 4096;
        serve(m_service, QStringLiteral("/v/clip.mp4"), file, 5);
        MediaStream stream(at(QStringLiteral("/v/clip.mp4")), m_origin);
        stream.setChunkBytes(chunk);
        QVERIFY(open(stream));
        QVideoSink sink;
        QMediaPlayer player;
        player.setVideoSink(&sink);
        int frames = 0;
        connect(&sink, &QVideoSink::videoFrameChanged, this,
                [&frames](const QVideoFrame& frame) { frames += frame.isValid() ? 1 : 0; });
        QList<QMediaPlayer::Error> errors;
        connect(&player, &QMediaPlayer::errorOccurred, this,
                [&errors](QMediaPlayer::Error error) { errors.append(error); });
        player.setSourceDevice(&stream, at(QStringLiteral("/v/clip.mp4")));
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 500, 10000);
        QVERIFY(player.isSeekable());
        QCOMPARE(player.duration(), 8000);
        const int before = frames;
        player.pause();
        QTRY_VERIFY(stream.idleMs() > 150);
        player.setPosition(6000);
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 6300, 10000);
        QVERIFY(frames > before);
        QVERIFY(errors.isEmpty());
        const QList<RecordedRequest> requests = m_service.requests();
        QVERIFY(!requests.isEmpty());
        for (const RecordedRequest& request : requests)
            QVERIFY2(rangeStart(request) % chunk == 0, request.header("Range").constData());
        player.stop();
        player.setSourceDevice(nullptr);
    }
};

} // namespace tst_MediaStream

ZELVANE_TEST_MAIN(tst_MediaStream::TestMediaStream)
#include "tst_MediaStream.moc"
