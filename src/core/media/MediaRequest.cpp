#include "core/media/MediaRequest.h"

#include "core/media/MediaAddress.h"
#include "core/media/MediaResolver.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace zelvane {

namespace {

// The Host header a request to `url` would carry on its own.
QByteArray mediaHostHeader(const QUrl& url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    return host;
}

// Failures that mean the address could not be reached at all, so another
// address of the same name may be tried.
bool mediaUnreachable(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError ||
           error == QNetworkReply::UnknownNetworkError ||
           error == QNetworkReply::TemporaryNetworkFailureError ||
           error == QNetworkReply::NetworkSessionFailedError;
}

// Stops a reply nobody listens to any more. One that has failed already is
// over: aborting it again only makes Qt complain.
void stopReply(QNetworkReply* reply)
{
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
    reply->deleteLater();
}

} // namespace

MediaRequest::MediaRequest(QNetworkAccessManager& network, const QUrl& url, const QUrl& serviceOrigin,
                           Headers headers, QObject* parent)
    : QObject(parent), m_network(network), m_origin(serviceOrigin), m_headers(std::move(headers)), m_url(url)
{
}

MediaRequest::~MediaRequest()
{
    m_done = true;
    // The reply belongs to its manager, which may be gone first (and took
    // the reply along).
    if (m_reply) {
        stopReply(m_reply);
    }
}

void MediaRequest::start()
{
    if (m_started)
        return;
    m_started = true;
    // Later: the caller connects and returns before anything is emitted.
    QTimer::singleShot(0, this, [this] {
        if (!m_done)
            hop(m_url);
    });
}

void MediaRequest::abort()
{
    if (m_done)
        return;
    if (m_reply)
        stopReply(m_reply);
    m_reply.clear();
    finish(false);
}

void MediaRequest::hop(const QUrl& url)
{
    m_url = url;
    m_addresses.clear();
    if (!MediaAddress::mayFetch(url, m_origin)) {
        finish(false);
        return;
    }
    QHostAddress literal;
    if (literal.setAddress(url.host())) {
        m_addresses = {literal};
        send(0);
        return;
    }
    MediaResolver::current()->lookup(url.host(), this, [this, url](const QList<QHostAddress>& addresses) {
        if (m_done || url != m_url)
            return;
        if (!MediaAddress::mayConnect(url, m_origin, addresses)) {
            finish(false);
            return;
        }
        m_addresses = addresses;
        send(0);
    });
}

void MediaRequest::send(int addressIndex)
{
    m_addressIndex = addressIndex;
    const QHostAddress& address = m_addresses.at(addressIndex);
    QUrl target = m_url;
    const bool byName = QHostAddress(m_url.host()) != address;
    if (byName) {
        // The checked address itself, so no second lookup can answer
        // differently; the server still sees the name it serves, and TLS
        // checks the certificate against that name.
        target.setHost(address.toString());
    }
    QNetworkRequest request(target);
    if (byName) {
        request.setRawHeader("Host", mediaHostHeader(m_url));
        request.setPeerVerifyName(m_url.host());
    }
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Bodies come as they are, never unpacked on the way: a compressed body
    // can unpack to any size before a byte of it is counted, and Qt, when
    // it gives up on one, leaves the reply open until the time-out. Pictures
    // and video gain nothing from it.
    request.setRawHeader("Accept-Encoding", "identity");
    for (const auto& [name, value] : std::as_const(m_headers))
        request.setRawHeader(name, value);
    m_redirect.clear();
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &MediaRequest::onMetaData);
    connect(m_reply, &QNetworkReply::finished, this, &MediaRequest::onReplyFinished);
}

void MediaRequest::onMetaData()
{
    if (m_responded || !m_redirect.isEmpty())
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        return;
    const QUrl target = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (status >= 300 && status < 400 && !target.isEmpty()) {
        // A relative target is relative to this hop's address as written.
        m_redirect = m_url.resolved(target);
        // Later: a reply that fails on its own reports its error first. The
        // body of a redirect is never read.
        QTimer::singleShot(0, m_reply.data(), &QNetworkReply::abort);
        return;
    }
    m_responded = true;
    emit responded();
}

void MediaRequest::onReplyFinished()
{
    if (m_done)
        return;
    QNetworkReply* reply = m_reply.data();
    if (!m_redirect.isEmpty()) {
        const QUrl next = m_redirect;
        reply->disconnect(this);
        reply->deleteLater();
        m_reply.clear();
        if (++m_hops > maxRedirects || MediaAddress::isDowngrade(m_url, next))
            finish(false);
        else
            hop(next);
        return;
    }
    if (!m_responded && mediaUnreachable(reply->error()) && m_addressIndex + 1 < m_addresses.size()) {
        reply->disconnect(this);
        reply->deleteLater();
        m_reply.clear();
        send(m_addressIndex + 1);
        return;
    }
    finish(m_responded && reply->error() == QNetworkReply::NoError);
}

void MediaRequest::finish(bool ok)
{
    if (m_done)
        return;
    m_done = true;
    emit finished(ok);
}

} // namespace zelvane
