#pragma once

// Loads the pictures that markdown texts and comments show, for every media
// view of the program through one network manager of its own, a few at a
// time.
//
// Media never carry the session: no token, no cookies, no cache shared with
// the service client. Only http and https are fetched; an address that is a
// literal loopback, private or link-local address is fetched only when it is
// the service's own origin, and every redirect hop is held to the same
// rules (and may not go from https to http). A picture is at most
// `maxImageBytes` on the wire and `maxImagePixels` decoded; beyond that, as
// for any other failure, the result is a null image. Decoding happens off the
// GUI thread.

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace zelvane {

class MediaLoader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxImageBytes = 32LL * 1024 * 1024;
    static constexpr qint64 maxImagePixels = 64LL * 1000 * 1000;
    static constexpr int maxConcurrent = 4;
    static constexpr int maxRedirects = 5;
    static constexpr int timeoutMs = 30'000;

    using ImageHandler = std::function<void(const QImage&)>;
    using AddressHandler = std::function<void(const std::optional<QUrl>&)>;

    // The loader every media view shares.
    static MediaLoader& shared();

    explicit MediaLoader(QObject* parent = nullptr);
    ~MediaLoader() override;

    // Loads `url` and hands the image (null on failure) to `done`, on the GUI
    // thread and never before this call has returned. When `context` is
    // destroyed first, nothing is handed over, and a load still waiting for
    // its turn is never sent. `serviceOrigin` is the service's base address.
    void loadImage(const QUrl& url, const QUrl& serviceOrigin, QObject* context, ImageHandler done);

    // The address a video's player may be given: `url` followed through its
    // redirects here, each hop held to the same rules as a picture's, since
    // the player would follow them unchecked. Only the headers of each hop
    // are read. Hands `done` the address that answers with success, or
    // nothing when a hop is refused, there are too many, or the address
    // fails; on the GUI thread, never before this call has returned, and
    // not at all once `context` is destroyed.
    void resolveVideo(const QUrl& url, const QUrl& serviceOrigin, QObject* context, AddressHandler done);

    // Whether `url` may be fetched as media (see above).
    static bool mayFetch(const QUrl& url, const QUrl& serviceOrigin);

    // Decodes picture bytes within the limits; null when they are not a
    // picture or exceed them.
    static QImage decode(const QByteArray& bytes);

private:
    struct Job {
        QUrl url;
        QUrl origin;
        QPointer<QObject> context;
        ImageHandler done;
    };

    void resolveHop(const QUrl& url, const QUrl& origin, QPointer<QObject> context, AddressHandler done,
                    int hops);
    void pump();
    void start(Job job);
    void finish(const Job& job, const QImage& image);

    QNetworkAccessManager* m_network;
    QList<Job> m_waiting;
    int m_running = 0;
};

} // namespace zelvane
