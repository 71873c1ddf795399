#include "TestServer.h"
#include "core/media/MediaLoader.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <optional>

using namespace zelvane;

Q_DECLARE_METATYPE(zelvane::ScriptedReply)

namespace {

QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG header that announces a picture of the given size, followed by a
// tiny image body: what a hostile server sends to make a client allocate.
QByteArray lyingPng(quint32 width, quint32 height)
{
    QByteArray bytes = png({1, 1});
    // IHDR's width and height sit at bytes 16..23.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = char((width >> (24 - 8 * i)) & 0xFF);
        bytes[20 + i] = char((height >> (24 - 8 * i)) & 0xFF);
    }
    return bytes;
}

// Waits for one load to finish; none when it never does.
std::optional<QImage> load(MediaLoader& loader, const QUrl& url, const QUrl& origin,
                           QObject* context = nullptr)
{
    QObject own;
    std::optional<QImage> result;
    loader.loadImage(url, origin, context ? context : &own, [&](const QImage& image) { result = image; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 5000))
        return std::nullopt;
    return result;
}

} // namespace

class TestMediaLoader : public QObject {
    Q_OBJECT

    TestServer m_service; // the service's own origin
    TestServer m_other;   // another local server, which media must never reach

    QUrl origin() const { return m_service.baseUrl(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_service.listen());
        QVERIFY(m_other.listen());
    }

    void init()
    {
        m_service.clearRoutes();
        m_service.clearRequests();
        m_other.clearRoutes();
        m_other.clearRequests();
    }

    void mayFetch_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://cdn.example.org/a.png" << true;
        QTest::newRow("http") << "http://cdn.example.org/a.png" << true;
        QTest::newRow("public address") << "http://93.184.216.34/a.png" << true;
        QTest::newRow("ftp") << "ftp://cdn.example.org/a.png" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
        QTest::newRow("loopback") << "http://127.0.0.1:9/admin?x.png" << false;
        QTest::newRow("loopback, other form") << "http://127.1/x.png" << false;
        QTest::newRow("loopback as a number") << "http://2130706433/x.png" << false;
        QTest::newRow("localhost") << "http://localhost/x.png" << false;
        QTest::newRow("private 10") << "http://10.1.2.3/x.png" << false;
        QTest::newRow("private 172.16") << "http://172.20.0.1/x.png" << false;
        QTest::newRow("private 192.168") << "http://192.168.1.1/x.png" << false;
        QTest::newRow("link-local") << "http://169.254.169.254/latest/meta-data" << false;
        QTest::newRow("unspecified") << "http://0.0.0.0/x.png" << false;
        QTest::newRow("IPv6 loopback") << "http://[::1]/x.png" << false;
        QTest::newRow("IPv6 link-local") << "http://[fe80::1]/x.png" << false;
        QTest::newRow("IPv6 unique local") << "http://[fd00::1]/x.png" << false;
        QTest::newRow("IPv4-mapped loopback") << "http://[::ffff:127.0.0.1]/x.png" << false;
        QTest::newRow("public IPv6") << "http://[2606:4700::1111]/x.png" << true;
    }
    void mayFetch()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(MediaLoader::mayFetch(QUrl(url), QUrl(QStringLiteral("https://service.example"))), allowed);
    }

    void serviceOriginMayBeLocal()
    {
        QVERIFY(
            MediaLoader::mayFetch(m_service.baseUrl().resolved(QUrl(QStringLiteral("/u/a.png"))), origin()));
        QVERIFY(
            !MediaLoader::mayFetch(m_other.baseUrl().resolved(QUrl(QStringLiteral("/u/a.png"))), origin()));
    }

    // What reaches the service: the address alone, no token, no cookie, even
    // after the server has set one.
    void loadsWithoutCredentials()
    {
        ScriptedReply reply = ScriptedReply::text(png({40, 30}), "image/png", 200);
        reply.headers.append(std::pair<QByteArray, QByteArray>("Set-Cookie", "session=secret; Path=/"));
        m_service.route("GET", QStringLiteral("/u/a.png"), reply);
        MediaLoader loader;
        const QUrl url = m_service.baseUrl().resolved(QUrl(QStringLiteral("/u/a.png")));
        for (int i = 0; i < 2; ++i) {
            const std::optional<QImage> image = load(loader, url, origin());
            QVERIFY(image);
            QCOMPARE(image->size(), QSize(40, 30));
        }
        QCOMPARE(m_service.requests().size(), 2);
        for (const RecordedRequest& request : m_service.requests()) {
            QVERIFY(request.header("Authorization").isNull());
            QVERIFY(request.header("Cookie").isNull());
        }
    }

    // Every way a load can go wrong ends in a null image; the other local
    // server is never reached.
    void failures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ScriptedReply>("reply");
        const auto redirect = [](const QByteArray& target) {
            ScriptedReply reply = ScriptedReply::text({}, "text/plain", 302);
            reply.headers.append(std::pair<QByteArray, QByteArray>("Location", target));
            return reply;
        };
        QTest::newRow("missing") << "/u/missing.png" << ScriptedReply::text("no", "text/plain", 404);
        QTest::newRow("not a picture") << "/u/a.png" << ScriptedReply::text("<html>", "text/html", 200);
        QTest::newRow("redirect to file") << "/u/a.png" << redirect("file:///etc/passwd");
        QTest::newRow("redirect to ftp") << "/u/a.png" << redirect("ftp://example.org/a.png");
        QTest::newRow("redirect to another local server") << "/u/a.png" << redirect("OTHER/u/a.png");
        QTest::newRow("truncated picture")
            << "/u/a.png" << ScriptedReply::text(png({400, 300}).left(200), "image/png", 200);
        QTest::newRow("too many pixels")
            << "/u/a.png" << ScriptedReply::text(lyingPng(10000, 10000), "image/png", 200);
        QTest::newRow("too many bytes")
            << "/u/a.png"
            << ScriptedReply::text(QByteArray(MediaLoader::maxImageBytes + 1, 'x'), "image/png", 200);
    }
    void failures()
    {
        QFETCH(QString, path);
        QFETCH(ScriptedReply, reply);
        for (auto& [name, value] : reply.headers) {
            if (name == "Location")
                value.replace("OTHER", m_other.baseUrl().toString().toUtf8());
        }
        m_service.route("GET", path, reply);
        m_other.route("GET", QStringLiteral("/u/a.png"), ScriptedReply::text(png({4, 4}), "image/png", 200));
        MediaLoader loader;
        const std::optional<QImage> image = load(loader, m_service.baseUrl().resolved(QUrl(path)), origin());
        QVERIFY(image);
        QVERIFY(image->isNull());
        QVERIFY(m_other.requests().isEmpty());
    }

    // A picture cut off on the wire: the server announces more than it sends.
    void cutOffTransfer()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&server] {
            QTcpSocket* socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 5000\r\n\r\n" +
                              png({40, 40}).left(100));
                socket->flush();
                socket->disconnectFromHost();
            });
        });
        const QUrl base(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
        MediaLoader loader;
        const std::optional<QImage> image = load(loader, base.resolved(QUrl(QStringLiteral("/a.png"))), base);
        QVERIFY(image);
        QVERIFY(image->isNull());
    }

    // A video's address is followed through its redirects before the
    // player gets it: each hop by the same rules as a picture's. Hops are
    // "path status" or "path 302 location".
    void videoRedirects_data()
    {
        QTest::addColumn<QStringList>("hops");
        QTest::addColumn<QString>("played"); // the path the player gets; empty: none
        QTest::newRow("no redirect") << QStringList{"/v/a.mp4 200"} << "/v/a.mp4";
        QTest::newRow("good chain") << QStringList{"/v/a.mp4 302 /v/b.mp4", "/v/b.mp4 301 SERVICE/v/c.mp4",
                                                   "/v/c.mp4 206"}
                                    << "/v/c.mp4";
        QTest::newRow("to another local server") << QStringList{"/v/a.mp4 302 OTHER/v/a.mp4"} << "";
        QTest::newRow("to another scheme") << QStringList{"/v/a.mp4 302 ftp://example.org/a.mp4"} << "";
        QTest::newRow("to a file") << QStringList{"/v/a.mp4 307 file:///etc/passwd"} << "";
        QTest::newRow("to a private address") << QStringList{"/v/a.mp4 302 http://10.0.0.7/a.mp4"} << "";
        QTest::newRow("endless") << QStringList{"/v/a.mp4 302 /v/a.mp4"} << "";
        QTest::newRow("missing") << QStringList{"/v/a.mp4 404"} << "";
    }
    void videoRedirects()
    {
        QFETCH(QStringList, hops);
        QFETCH(QString, played);
        for (const QString& hop : hops) {
            const QStringList parts = hop.split(QLatin1Char(' '));
            ScriptedReply reply = ScriptedReply::text("video bytes", "video/mp4", parts.at(1).toInt());
            if (parts.size() > 2) {
                QString target = parts.at(2);
                target.replace(QLatin1String("SERVICE"), m_service.baseUrl().toString());
                target.replace(QLatin1String("OTHER"), m_other.baseUrl().toString());
                reply.headers.append({"Location", target.toUtf8()});
            }
            m_service.route("GET", parts.at(0), reply);
        }
        m_other.route("GET", QStringLiteral("/v/a.mp4"), ScriptedReply::text("video", "video/mp4", 200));
        MediaLoader loader;
        QObject context;
        std::optional<std::optional<QUrl>> result;
        loader.resolveVideo(m_service.baseUrl().resolved(QUrl(QStringLiteral("/v/a.mp4"))), origin(),
                            &context, [&](const std::optional<QUrl>& address) { result = address; });
        QVERIFY(!result); // never before the call returns
        QTRY_VERIFY(result.has_value());
        if (played.isEmpty())
            QVERIFY(!*result);
        else
            QCOMPARE(*result, m_service.baseUrl().resolved(QUrl(played)));
        QVERIFY(m_other.requests().isEmpty());
        QVERIFY(m_service.requests().size() <= MediaLoader::maxRedirects + 1);
        for (const RecordedRequest& request : m_service.requests())
            QVERIFY(request.header("Authorization").isNull() && request.header("Cookie").isNull());
    }

    // A view that goes away while its video's address is followed hears
    // nothing.
    void videoViewGoneFirst()
    {
        m_service.route("GET", QStringLiteral("/v/a.mp4"), ScriptedReply::text("video", "video/mp4", 200));
        MediaLoader loader;
        auto* context = new QObject;
        bool called = false;
        loader.resolveVideo(m_service.baseUrl().resolved(QUrl(QStringLiteral("/v/a.mp4"))), origin(), context,
                            [&](const std::optional<QUrl>&) { called = true; });
        delete context;
        QTest::qWait(200);
        QVERIFY(!called);
    }

    void privateAddressIsNeverAsked()
    {
        m_other.route("GET", QStringLiteral("/admin"), ScriptedReply::text(png({4, 4}), "image/png", 200));
        MediaLoader loader;
        const std::optional<QImage> image =
            load(loader, QUrl(m_other.baseUrl().toString() + QStringLiteral("/admin?x.png")), origin());
        QVERIFY(image && image->isNull());
        QVERIFY(m_other.requests().isEmpty());
    }

    // A few at a time; a load whose view went away before its turn is never
    // sent, and nothing is handed to it.
    void aFewAtATime()
    {
        auto gate = std::make_shared<ReplyGate>();
        ScriptedReply held = ScriptedReply::text(png({2, 2}), "image/png", 200);
        held.gate = gate;
        m_service.routePrefix("GET", QStringLiteral("/u/"), [&](const RecordedRequest&) { return held; });
        MediaLoader loader;
        QObject keep;
        auto* gone = new QObject;
        int done = 0;
        int wrongly = 0;
        for (int i = 0; i < MediaLoader::maxConcurrent + 2; ++i)
            loader.loadImage(m_service.baseUrl().resolved(QUrl(QStringLiteral("/u/%1.png").arg(i))), origin(),
                             &keep, [&](const QImage& image) { done += image.isNull() ? 0 : 1; });
        loader.loadImage(m_service.baseUrl().resolved(QUrl(QStringLiteral("/u/gone.png"))), origin(), gone,
                         [&](const QImage&) { ++wrongly; });
        QVERIFY(m_service.waitForRequests(MediaLoader::maxConcurrent));
        QTest::qWait(50);
        QCOMPARE(m_service.requests().size(), MediaLoader::maxConcurrent);
        delete gone;
        gate->open();
        QTRY_COMPARE(done, MediaLoader::maxConcurrent + 2);
        QTest::qWait(50);
        QCOMPARE(m_service.requests().size(), MediaLoader::maxConcurrent + 2);
        QCOMPARE(wrongly, 0);
    }
};

QTEST_MAIN(TestMediaLoader)
#include "tst_MediaLoader.moc"
