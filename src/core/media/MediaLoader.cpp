#include "core/media/MediaLoader.h"

#include "core/media/MediaRequest.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFuture>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace zelvane {

MediaLoader& MediaLoader::shared()
{
    static MediaLoader* loader = new MediaLoader(qApp);
    return *loader;
}

MediaLoader::MediaLoader(QObject* parent, QNetworkAccessManager* network)
    : QObject(parent), m_network(network ? network : new QNetworkAccessManager(this))
{
    // Its own manager: no cookie jar in use, no cache, no credentials of the
    // service client's.
    m_network->setParent(this);
}

MediaLoader::~MediaLoader() = default;

QImage MediaLoader::decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > maxImagePixels)
        return {};
    // A decoder that finds a larger picture than announced stops here.
    reader.setAllocationLimit(int(maxImagePixels * 8 / (1024 * 1024)));
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

void MediaLoader::loadImage(const QUrl& url, const QUrl& serviceOrigin, QObject* context, ImageHandler done)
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
    // A view that goes away stops its download.
    if (job.context)
        connect(job.context, &QObject::destroyed, request, &MediaRequest::abort);
    connect(request, &MediaRequest::finished, this, [this, request, job = std::move(job)](bool ok) {
        request->deleteLater();
        --m_running;
        const int status =
            ok ? request->reply()->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
        QByteArray bytes = status >= 200 && status < 300 ? request->reply()->readAll() : QByteArray();
        if (bytes.isEmpty() || bytes.size() > maxImageBytes || !job.context) {
            finish(job, {});
        } else {
            QtConcurrent::run([bytes = std::move(bytes)] {
                return decode(bytes);
            }).then(this, [this, job](const QImage& image) { finish(job, image); });
        }
        pump();
    });
    request->start();
}

void MediaLoader::finish(const Job& job, const QImage& image)
{
    if (job.context && job.done)
        job.done(image);
}

} // namespace zelvane
