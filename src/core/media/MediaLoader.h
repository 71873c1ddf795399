#pragma once

// Loads the pictures that markdown texts and comments show, for every media
// view of the program through one network manager of its own, a few at a
// time.
//
// Media never carry the session: no token, no cookies, no cache shared with
// the service client. Every request is a MediaRequest: only http and https,
// never to this machine or the local network (checked on every address a
// host name resolves to) unless it is the service's own origin, and every
// redirect hop held to the same rules. A picture is at most
// `maxImageBytes` on the wire and a checked `MediaPicture`; beyond that, as
// for any other failure, the result is a null picture. Headers are read and
// pictures decoded off the GUI thread, at most `maxDecoding` at once.

#include "core/media/MediaPicture.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

namespace zelvane {

class MediaLoader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxImageBytes = 32LL * 1024 * 1024;
    static constexpr int maxConcurrent = 4;
    static constexpr int maxDecoding = 2;

    using PictureHandler = std::function<void(const MediaPicture&)>;
    using ImageHandler = std::function<void(const QImage&)>;

    // The loader every media view shares.
    static MediaLoader& shared();

    // `network`, when given, is the manager requests go through (the loader
    // takes it over); else the loader makes its own.
    explicit MediaLoader(QObject* parent = nullptr, QNetworkAccessManager* network = nullptr);
    ~MediaLoader() override;

    // Loads `url` and hands the picture (null on failure) to `done`, on the
    // GUI thread and never before this call has returned. When `context` is
    // destroyed first, nothing is handed over, and a load still waiting for
    // its turn is never sent. `serviceOrigin` is the service's base address.
    void loadPicture(const QUrl& url, const QUrl& serviceOrigin, QObject* context, PictureHandler done);

    // Decodes `picture` at `size` (see MediaPicture::decode) and hands the
    // image (null on failure) to `done` as above.
    void decodePicture(const MediaPicture& picture, QSize size, QObject* context, ImageHandler done);

private:
    struct Job {
        QUrl url;
        QUrl origin;
        QPointer<QObject> context;
        PictureHandler done;
    };

    void pump();
    void start(Job job);
    void finish(const Job& job, const MediaPicture& picture);

    QNetworkAccessManager* m_network;
    QThreadPool m_decoders;
    QList<Job> m_waiting;
    int m_running = 0;
};

} // namespace zelvane
