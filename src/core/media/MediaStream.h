#pragma once

// The bytes of a video at an address, as a random-access device a player
// reads from: the player makes no request of its own, and every range is a
// checked media request (MediaRequest: resolved, held to the address rules,
// redirects checked, no session). Ranges are fetched in chunks, one ahead of
// the reader, and a bounded number of chunks is kept, so a long video is
// streamed rather than downloaded and seeking fetches only what it needs. A
// server that ignores ranges is read whole, when it is small enough.
//
// Reads wait for their bytes: Qt 6.4's GStreamer back end reads the device
// on the GUI thread and takes a short read for the end of the stream. So the
// requests run on a thread of the device's own, and a read waits at most
// a few seconds (`setReadWait`) before the device fails.

#include <QIODevice>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QThread;

namespace zelvane {

class MediaStream : public QIODevice {
    Q_OBJECT
public:
    static constexpr qint64 defaultChunkBytes = 256 * 1024;
    static constexpr int keptChunks = 64;                     // 16 MiB held at most, by default
    static constexpr qint64 maxWholeBytes = 32 * 1024 * 1024; // a server that ignores ranges
    static constexpr int defaultReadWaitMs = 10'000;

    // Makes the network manager of the device's thread (called there); a
    // plain manager when not given.
    using NetworkFactory = std::function<QNetworkAccessManager*()>;

    MediaStream(const QUrl& url, const QUrl& serviceOrigin, NetworkFactory makeNetwork = {},
                QObject* parent = nullptr);
    ~MediaStream() override;

    // Fetches the first chunk: `ready` follows once the size is known (the
    // device is then open for reading), or `failed`. Never before this call
    // has returned.
    void start();

    // The size of a range, and how long a read may wait for its bytes; set
    // before `start`.
    void setChunkBytes(qint64 bytes);
    void setReadWait(int ms);

    // Milliseconds since the last read ended (since the start before one).
    qint64 idleMs() const;

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool atEnd() const override;
    qint64 bytesAvailable() const override;
    bool seek(qint64 pos) override;

    struct Shared;
    class Fetcher;

signals:
    void ready();
    // The address was refused or missing, or a range could not be fetched
    // (in time); reads end here.
    void failed();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    void want(qint64 chunk) const;

    std::shared_ptr<Shared> m_shared;
    QThread* m_thread = nullptr;
    Fetcher* m_fetcher = nullptr;
    bool m_started = false;
};

} // namespace zelvane
