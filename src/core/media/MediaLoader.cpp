#include "core/media/MediaLoader.h"

#include "core/media/MediaRequest.h"

#include <QCoreApplication>
#include <QFuture>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

namespace zelvane {

namespace {
MediaLoader* theSharedLoader = nullptr;
} // namespace

MediaLoader& MediaLoader::shared()
{
    if (!theSharedLoader) {
        theSharedLoader = new MediaLoader;
        // Gone while the application object still delivers events: the
        // loader's network manager stops its connection thread as it goes,
        // and as a child of the application it went only after the
        // application had stopped delivering, when a last event of that
        // thread could crash the quit.
        qAddPostRoutine([] {
            delete theSharedLoader;
            theSharedLoader = nullptr;
        });
    }
    return *theSharedLoader;
}

MediaLoader::MediaLoader(QObject* parent, QNetworkAccessManager* network)
    : QObject(parent), m_network(network ? network : new QNetworkAccessManager(this))
{
    // Its own manager: no cookie jar in use, no cache, no credentials of the
    // service client's.
    m_network->setParent(this);
    // Few at once: each decode may take up to MediaPicture::maxWorkingBytes.
    m_decoders.setMaxThreadCount(maxDecoding);
}

MediaLoader::~MediaLoader() = default;

void MediaLoader::loadPicture(const QUrl& url, const QUrl& serviceOrigin, QObject* context,
                              PictureHandler done)
{
    m_waiting.append(Job{url, serviceOrigin, context, std::move(done)});
    // Later: the caller is never called back before this call returns.
    QTimer::singleShot(0, this, &MediaLoader::pump);
}

void MediaLoader::pump()
{
    while (m_running < maxConcurrent && !m_waiting.isEmpty()) {
        Job job = m_waiting.takeFirst();
        if (!job.context)
            continue; // its view is gone: nothing to fetch for
        start(std::move(job));
    }
}

void MediaLoader::start(Job job)
{
    auto* request = new MediaRequest(*m_network, job.url, job.origin, {{"Accept", "image/*"}}, this);
    ++m_running;
    connect(request, &MediaRequest::responded, request, [request] {
        QNetworkReply* reply = request->reply();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxImageBytes) {
            request->abort();
            return;
        }
        connect(reply, &QNetworkReply::downloadProgress, request, [request](qint64 received, qint64) {
            if (received > maxImageBytes)
                request->abort();
        });
    });
    // A view that goes away stops its download and is not called back: a
    // widget says it is destroyed while its destructor runs, before the job's
    // guard of it is cleared, and the abort finishes the request at once.
    auto gone = std::make_shared<bool>(false);
    if (job.context)
        connect(job.context, &QObject::destroyed, request, [request, gone] {
            *gone = true;
            request->abort();
        });
    connect(request, &MediaRequest::finished, this, [this, request, gone, job = std::move(job)](bool ok) {
        request->deleteLater();
        --m_running;
        if (*gone) {
            pump();
            return;
        }
        const int status =
            ok ? request->reply()->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
        QByteArray bytes = status >= 200 && status < 300 ? request->reply()->readAll() : QByteArray();
        if (bytes.isEmpty() || bytes.size() > maxImageBytes || !job.context) {
            finish(job, {});
        } else {
            QtConcurrent::run(&m_decoders, [bytes = std::move(bytes)] {
                return MediaPicture::read(bytes);
            }).then(this, [this, job](const MediaPicture& picture) { finish(job, picture); });
        }
        pump();
    });
    request->start();
}

void MediaLoader::finish(const Job& job, const MediaPicture& picture)
{
    if (job.context && job.done)
        job.done(picture);
}

void MediaLoader::decodePicture(const MediaPicture& picture, QSize size, QObject* context, ImageHandler done)
{
    QtConcurrent::run(&m_decoders, [picture, size] {
        return picture.decode(size);
    }).then(this, [context = QPointer<QObject>(context), done = std::move(done)](const QImage& image) {
        if (context && done)
            done(image);
    });
}

} // namespace zelvane
