#include "core/media/MediaLoader.h"

#include <QBuffer>
#include <QFuture>
#include <QHostAddress>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace zelvane {

namespace {

bool isWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int defaultPort(const QString& scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const QString scheme = a.scheme().toLower();
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(scheme)) == b.port(defaultPort(scheme));
}

// Addresses on this machine or the local network: loopback, private,
// link-local, unique-local, unspecified.
bool isInternal(QHostAddress address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        address = QHostAddress(v4);
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 ip = address.toIPv4Address();
        const auto in = [ip](quint32 network, int bits) {
            return (ip >> (32 - bits)) == (network >> (32 - bits));
        };
        return in(0x00000000, 8) || in(0x0A000000, 8) || in(0x7F000000, 8) || in(0xA9FE0000, 16) ||
               in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0x64400000, 10);
    }
    const Q_IPV6ADDR ip = address.toIPv6Address();
    const bool unspecified = address == QHostAddress(QHostAddress::AnyIPv6);
    return unspecified || address.isLoopback() || address.isLinkLocal() || (ip[0] & 0xFE) == 0xFC ||
           (ip[0] == 0xFE && (ip[1] & 0xC0) == 0xC0); // fc00::/7, fec0::/10
}

bool isInternalHost(const QString& host)
{
    const QString lower = host.toLower();
    if (lower == QLatin1String("localhost") || lower.endsWith(QLatin1String(".localhost")) ||
        lower == QLatin1String("localhost."))
        return true;
    QHostAddress address;
    return address.setAddress(host) && isInternal(address);
}

// A media request: no cookies, no cached reply, no credentials.
QNetworkRequest mediaRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(MediaLoader::timeoutMs);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

bool isDowngrade(const QUrl& from, const QUrl& to)
{
    return from.scheme().toLower() == QLatin1String("https") &&
           to.scheme().toLower() != QLatin1String("https");
}

} // namespace

MediaLoader& MediaLoader::shared()
{
    static MediaLoader* loader = new MediaLoader(qApp);
    return *loader;
}

MediaLoader::MediaLoader(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    // Its own manager: no cookie jar in use, no cache, no credentials of the
    // service client's.
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

MediaLoader::~MediaLoader() = default;

bool MediaLoader::mayFetch(const QUrl& url, const QUrl& serviceOrigin)
{
    if (!url.isValid() || !isWebScheme(url.scheme().toLower()) || url.host().isEmpty())
        return false;
    if (sameOrigin(url, serviceOrigin))
        return true;
    return !isInternalHost(url.host());
}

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
    if (!mayFetch(job.url, job.origin)) {
        finish(job, {});
        return;
    }
    QNetworkRequest request = mediaRequest(job.url);
    request.setMaximumRedirectsAllowed(maxRedirects);
    request.setRawHeader("Accept", "image/*");
    ++m_running;
    QNetworkReply* reply = m_network->get(request);
    const QUrl origin = job.origin;
    connect(reply, &QNetworkReply::redirected, reply, [reply, origin](const QUrl& target) {
        if (mayFetch(target, origin) && !isDowngrade(reply->url(), target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maxImageBytes)
            reply->abort();
    });
    // A view that goes away stops its download.
    if (job.context)
        connect(job.context, &QObject::destroyed, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, this, [this, reply, job = std::move(job)] {
        reply->deleteLater();
        --m_running;
        const bool ok = reply->error() == QNetworkReply::NoError;
        QByteArray bytes = ok ? reply->readAll() : QByteArray();
        if (!ok || bytes.size() > maxImageBytes || !job.context) {
            finish(job, {});
        } else {
            QtConcurrent::run([bytes = std::move(bytes)] {
                return decode(bytes);
            }).then(this, [this, job](const QImage& image) { finish(job, image); });
        }
        pump();
    });
}

void MediaLoader::resolveVideo(const QUrl& url, const QUrl& serviceOrigin, QObject* context,
                               AddressHandler done)
{
    // Later: the caller is never called back before this call returns.
    QTimer::singleShot(
        0, this,
        [this, url, serviceOrigin, context = QPointer<QObject>(context), done = std::move(done)]() mutable {
            resolveHop(url, serviceOrigin, context, std::move(done), 0);
        });
}

void MediaLoader::resolveHop(const QUrl& url, const QUrl& origin, QPointer<QObject> context,
                             AddressHandler done, int hops)
{
    if (!context)
        return;
    if (!mayFetch(url, origin)) {
        done(std::nullopt);
        return;
    }
    QNetworkRequest request = mediaRequest(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Range", "bytes=0-0");
    QNetworkReply* reply = m_network->get(request);
    connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
    // The status and the redirect's target are all a hop gives: the body is
    // never read.
    struct Answer {
        int status = 0;
        QUrl target;
    };
    auto answer = std::make_shared<Answer>();
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, answer] {
        answer->status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer->target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        // Stopped once the headers are in (later: a reply that fails on its
        // own reports its error first).
        if (answer->status != 0)
            QTimer::singleShot(0, reply, &QNetworkReply::abort);
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, answer, url, origin, context, done = std::move(done), hops]() mutable {
                reply->deleteLater();
                if (!context)
                    return;
                if (answer->status >= 300 && answer->status < 400) {
                    // A relative target is relative to this hop; the result is
                    // checked like any address.
                    const QUrl next = url.resolved(answer->target);
                    if (answer->target.isEmpty() || hops >= maxRedirects || isDowngrade(url, next))
                        done(std::nullopt);
                    else
                        resolveHop(next, origin, context, std::move(done), hops + 1);
                    return;
                }
                if (answer->status >= 200 && answer->status < 300)
                    done(url);
                else
                    done(std::nullopt);
            });
}

void MediaLoader::finish(const Job& job, const QImage& image)
{
    if (job.context && job.done)
        job.done(image);
}

} // namespace zelvane
