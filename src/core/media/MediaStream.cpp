#include "core/media/MediaStream.h"

#include "core/media/MediaRequest.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QWaitCondition>
#include <cstring>

namespace zelvane {

namespace {

constexpr int streamReadAhead = 2; // chunks fetched ahead of the reader
constexpr int streamMaxInFlight = 3;

struct StreamRange {
    qint64 first = -1;
    qint64 total = -1;
};

// "bytes FIRST-LAST/TOTAL"; none when it is not that, or the total is unknown.
StreamRange streamContentRange(const QByteArray& header)
{
    const QByteArray text = header.trimmed();
    if (!text.startsWith("bytes "))
        return {};
    const int dash = text.indexOf('-');
    const int slash = text.indexOf('/');
    if (dash < 0 || slash < dash)
        return {};
    bool firstOk = false;
    bool totalOk = false;
    const qint64 first = text.mid(6, dash - 6).trimmed().toLongLong(&firstOk);
    const qint64 total = text.mid(slash + 1).trimmed().toLongLong(&totalOk);
    if (!firstOk || !totalOk || first < 0 || total <= first)
        return {};
    return {first, total};
}

} // namespace

struct MediaStream::Shared {
    struct Chunk {
        QByteArray bytes;
        bool complete = false;
    };

    QMutex mutex;
    QWaitCondition changed; // bytes arrived, or the stream failed
    qint64 chunkBytes = defaultChunkBytes;
    int readWaitMs = defaultReadWaitMs;
    qint64 size = -1;
    bool failed = false;
    bool failureReported = false;
    bool whole = false;   // the server ignored ranges: one reply fills every chunk
    qint64 readChunk = 0; // where the reader is, for what to fetch and keep
    QElapsedTimer sinceRead;
    QMap<qint64, Chunk> chunks;

    // Drops the complete chunks farthest from the reader until at most
    // keptChunks are held; chunks still coming stay, and are looked at again
    // when they complete (the reader may have read them and moved on by then).
    void keepNearest()
    {
        while (!whole && chunks.size() > keptChunks) {
            auto farthest = chunks.end();
            for (auto it = chunks.begin(); it != chunks.end(); ++it) {
                if (it->complete && (farthest == chunks.end() ||
                                     qAbs(it.key() - readChunk) > qAbs(farthest.key() - readChunk)))
                    farthest = it;
            }
            if (farthest == chunks.end())
                return;
            chunks.erase(farthest);
        }
    }
};

// Fetches chunks on the stream's own thread, through a network manager of
// that thread.
class MediaStream::Fetcher : public QObject {
public:
    Fetcher(MediaStream* stream, const QUrl& url, const QUrl& origin, NetworkFactory makeNetwork,
            std::shared_ptr<Shared> shared)
        : m_stream(stream), m_url(url), m_origin(origin), m_makeNetwork(std::move(makeNetwork)),
          m_shared(std::move(shared))
    {
    }

    // Fetches chunk `index` unless it is here or on its way. Chunks far from
    // the reader that are still coming are dropped for it.
    void fetch(qint64 index)
    {
        {
            QMutexLocker lock(&m_shared->mutex);
            const Shared& s = *m_shared;
            if (s.failed || s.whole || s.chunks.contains(index) || m_requests.contains(index) ||
                (s.size >= 0 && index * s.chunkBytes >= s.size))
                return;
            for (auto it = m_requests.begin(); it != m_requests.end();) {
                const qint64 ahead = it.key() - s.readChunk;
                if (ahead < 0 || ahead > streamReadAhead) {
                    it.value()->disconnect(this);
                    it.value()->deleteLater();
                    // The reader may have read every byte of it and moved on
                    // before the reply ended: those bytes are kept.
                    const auto chunk = m_shared->chunks.find(it.key());
                    if (chunk != m_shared->chunks.end() && s.size >= 0 &&
                        chunk->bytes.size() == qMin(s.chunkBytes, s.size - it.key() * s.chunkBytes))
                        chunk->complete = true;
                    else
                        m_shared->chunks.remove(it.key());
                    it = m_requests.erase(it);
                } else {
                    ++it;
                }
            }
            if (m_requests.size() >= streamMaxInFlight)
                return; // asked again by the next read
            m_shared->chunks.insert(index, {});
        }
        send(index);
    }

private:
    QNetworkAccessManager& network()
    {
        if (!m_network) {
            m_network = m_makeNetwork ? m_makeNetwork() : new QNetworkAccessManager;
            m_network->setParent(this);
        }
        return *m_network;
    }

    void send(qint64 index)
    {
        const qint64 chunkBytes = m_shared->chunkBytes; // set before the start, never changed
        const qint64 first = index * chunkBytes;
        const QByteArray range =
            "bytes=" + QByteArray::number(first) + '-' + QByteArray::number(first + chunkBytes - 1);
        // (MediaRequest asks for the body as it is: a compressed reply's
        // ranges would not be the file's.)
        auto* request = new MediaRequest(network(), m_url, m_origin, {{"Range", range}}, this);
        m_requests.insert(index, request);
        connect(request, &MediaRequest::responded, this,
                [this, request, index] { responded(request, index); });
        connect(request, &MediaRequest::finished, this, [this, request, index](bool ok) {
            if (ok && request->reply())
                take(index, request->reply()->readAll());
            finished(request, index, ok);
        });
        request->start();
    }

    void responded(MediaRequest* request, qint64 index)
    {
        QNetworkReply* reply = request->reply();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const qint64 first = index * m_shared->chunkBytes;
        bool opened = false;
        {
            QMutexLocker lock(&m_shared->mutex);
            Shared& s = *m_shared;
            if (status == 206) {
                const StreamRange range = streamContentRange(reply->rawHeader("Content-Range"));
                if (range.first != first || (s.size >= 0 && range.total != s.size)) {
                    lock.unlock();
                    fail();
                    return;
                }
                opened = s.size < 0;
                s.size = range.total;
            } else if (status == 200 && index == 0 && s.size < 0) {
                const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
                if (length <= 0 || length > maxWholeBytes) {
                    lock.unlock();
                    fail();
                    return;
                }
                s.whole = true;
                s.size = length;
                opened = true;
            } else {
                lock.unlock();
                fail();
                return;
            }
        }
        // Later ranges go straight to where the redirects led.
        m_url = request->url();
        connect(reply, &QNetworkReply::readyRead, this,
                [this, reply, index] { take(index, reply->read(reply->bytesAvailable())); });
        if (opened) {
            QMetaObject::invokeMethod(
                m_stream,
                [stream = m_stream] {
                    stream->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
                    emit stream->ready();
                },
                Qt::QueuedConnection);
        }
    }

    // Bytes of the reply for chunk `index`; a whole file fills one chunk after
    // the other.
    void take(qint64 index, const QByteArray& bytes)
    {
        if (bytes.isEmpty())
            return;
        QMutexLocker lock(&m_shared->mutex);
        Shared& s = *m_shared;
        const qint64 chunkBytes = s.chunkBytes;
        qint64 at = s.whole ? m_wholeReceived : index * chunkBytes + s.chunks.value(index).bytes.size();
        qint64 used = 0;
        while (used < bytes.size()) {
            const qint64 chunk = at / chunkBytes;
            if (!s.whole && chunk != index)
                break; // more than was asked for
            Shared::Chunk& target = s.chunks[chunk];
            const qint64 n = qMin<qint64>(bytes.size() - used, chunkBytes - at % chunkBytes);
            target.bytes.append(bytes.constData() + used, n);
            used += n;
            at += n;
        }
        if (s.whole)
            m_wholeReceived = at;
        s.changed.wakeAll();
    }

    void finished(MediaRequest* request, qint64 index, bool ok)
    {
        m_requests.remove(index);
        request->deleteLater();
        bool complete = false;
        {
            QMutexLocker lock(&m_shared->mutex);
            Shared& s = *m_shared;
            if (ok && s.size >= 0) {
                if (s.whole) {
                    complete = m_wholeReceived == s.size;
                    for (auto& chunk : s.chunks)
                        chunk.complete = complete;
                } else {
                    Shared::Chunk& chunk = s.chunks[index];
                    chunk.complete = chunk.bytes.size() == qMin(s.chunkBytes, s.size - index * s.chunkBytes);
                    complete = chunk.complete;
                    s.keepNearest();
                }
            }
        }
        if (!complete)
            fail();
    }

    void fail()
    {
        for (MediaRequest* request : std::as_const(m_requests)) {
            request->disconnect(this);
            request->deleteLater();
        }
        m_requests.clear();
        QMutexLocker lock(&m_shared->mutex);
        m_shared->failed = true;
        m_shared->changed.wakeAll();
        if (!m_shared->failureReported) {
            m_shared->failureReported = true;
            QMetaObject::invokeMethod(
                m_stream, [stream = m_stream] { emit stream->failed(); }, Qt::QueuedConnection);
        }
    }

    MediaStream* m_stream; // outlives this: it waits for this thread to end
    QUrl m_url;
    QUrl m_origin;
    NetworkFactory m_makeNetwork;
    std::shared_ptr<Shared> m_shared;
    QNetworkAccessManager* m_network = nullptr;
    QHash<qint64, MediaRequest*> m_requests; // by chunk
    qint64 m_wholeReceived = 0;
};

MediaStream::MediaStream(const QUrl& url, const QUrl& serviceOrigin, NetworkFactory makeNetwork,
                         QObject* parent)
    : QIODevice(parent), m_shared(std::make_shared<Shared>()), m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("media stream"));
    m_fetcher = new Fetcher(this, url, serviceOrigin, std::move(makeNetwork), m_shared);
    m_fetcher->moveToThread(m_thread);
    m_thread->start();
}

MediaStream::~MediaStream()
{
    // The fetcher, its requests and its network manager go in their own
    // thread; nothing of theirs reaches this object afterwards.
    QMetaObject::invokeMethod(m_fetcher, [fetcher = m_fetcher, thread = m_thread] {
        delete fetcher;
        thread->quit();
    });
    m_thread->wait();
    delete m_thread;
}

void MediaStream::setChunkBytes(qint64 bytes)
{
    QMutexLocker lock(&m_shared->mutex);
    if (!m_started && bytes > 0)
        m_shared->chunkBytes = bytes;
}

void MediaStream::setReadWait(int ms)
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->readWaitMs = ms;
}

void MediaStream::start()
{
    if (m_started)
        return;
    m_started = true;
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->sinceRead.start();
    }
    want(0);
}

qint64 MediaStream::idleMs() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->sinceRead.isValid() ? m_shared->sinceRead.elapsed() : 0;
}

qint64 MediaStream::size() const
{
    QMutexLocker lock(&m_shared->mutex);
    return qMax<qint64>(m_shared->size, 0);
}

bool MediaStream::atEnd() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->failed || pos() >= m_shared->size;
}

qint64 MediaStream::bytesAvailable() const
{
    // As for a file: a read waits for what it asks, so all that is left is
    // available.
    QMutexLocker lock(&m_shared->mutex);
    if (m_shared->failed || m_shared->size < 0)
        return 0;
    return qMax<qint64>(m_shared->size - pos(), 0);
}

bool MediaStream::seek(qint64 pos)
{
    if (!QIODevice::seek(pos))
        return false;
    QMutexLocker lock(&m_shared->mutex);
    m_shared->readChunk = pos / m_shared->chunkBytes;
    want(m_shared->readChunk);
    return true;
}

void MediaStream::want(qint64 chunk) const
{
    QMetaObject::invokeMethod(m_fetcher, [fetcher = m_fetcher, chunk] { fetcher->fetch(chunk); });
}

qint64 MediaStream::readData(char* data, qint64 maxSize)
{
    Shared& s = *m_shared;
    QMutexLocker lock(&s.mutex);
    const QDeadlineTimer deadline(s.readWaitMs);
    const qint64 chunkBytes = s.chunkBytes;
    qint64 done = 0;
    while (done < maxSize && !s.failed && s.size >= 0 && pos() + done < s.size) {
        const qint64 at = pos() + done;
        const qint64 index = at / chunkBytes;
        const qint64 offset = at % chunkBytes;
        s.readChunk = index;
        const auto chunk = s.chunks.constFind(index);
        if (chunk != s.chunks.cend() && chunk->bytes.size() > offset) {
            const qint64 n = qMin(maxSize - done, chunk->bytes.size() - offset);
            std::memcpy(data + done, chunk->bytes.constData() + offset, size_t(n));
            done += n;
            continue;
        }
        want(index);
        if (!s.changed.wait(&s.mutex, deadline)) {
            // Too long without the bytes: the stream ends here.
            s.failed = true;
            if (!s.failureReported) {
                s.failureReported = true;
                QMetaObject::invokeMethod(
                    this, [this] { emit failed(); }, Qt::QueuedConnection);
            }
        }
    }
    if (s.size > 0 && !s.failed) {
        for (int ahead = 1; ahead <= streamReadAhead; ++ahead)
            want(s.readChunk + ahead);
        s.keepNearest();
    }
    s.sinceRead.start();
    return done;
}

qint64 MediaStream::writeData(const char*, qint64)
{
    return -1;
}

} // namespace zelvane
