#include "core/api/APIClient.h"

#include "core/api/WriteBody.h"
#include "core/platform/Tr.h"

#include <QCoroNetworkReply>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUuid>

namespace zelvane {

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

// A failure below HTTP: no connection, time-out, cancellation, TLS, proxy.
// Qt files a 407 status among the proxy errors even when the service itself
// sent it; that one is an HTTP status like any other.
bool isTransportError(QNetworkReply::NetworkError error, const QVariant& status)
{
    if (error == QNetworkReply::ProxyAuthenticationRequiredError && status.toInt() == 407)
        return false;
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

// A failure below HTTP as the caller's error; nothing for an HTTP reply. Qt
// reports its own idle (transfer) time-out as a cancellation, and this client
// cancels nothing but a read past its deadline, so a cancellation is a
// time-out, never something the user did. A write whose connection closed
// after it went out fails with ContentReSendError (WriteBody): the connection
// closed before the reply.
void throwIfTransportFailed(const QNetworkReply& reply, bool deadlinePassed)
{
    const QNetworkReply::NetworkError error = reply.error();
    if (deadlinePassed || error == QNetworkReply::OperationCanceledError)
        throw APIError::timedOut();
    if (error == QNetworkReply::ContentReSendError)
        throw APIError::connectionClosed();
    if (isTransportError(error, reply.attribute(QNetworkRequest::HttpStatusCodeAttribute)))
        throw APIError::network(reply.errorString());
}

QString serverMessage(const QByteArray& body, int status, std::optional<QString>* code)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error == QJsonParseError::NoError && doc.isObject()) {
        const QJsonObject object = doc.object();
        if (const QJsonValue c = object.value(QLatin1String("code")); c.isString())
            *code = c.toString();
        if (const QJsonValue m = object.value(QLatin1String("message")); m.isString())
            return m.toString();
        if (const QJsonValue e = object.value(QLatin1String("error")); e.isString())
            return e.toString();
    }
    return Tr::tr("The server returned an unexpected response (%1).").arg(status);
}

} // namespace

APIClient::APIClient(QNetworkAccessManager* manager) : m_baseURL(baseURLFromEnvironment())
{
    if (!manager) {
        m_ownManager = std::make_unique<QNetworkAccessManager>();
        manager = m_ownManager.get();
    }
    m_manager = manager;
    // The token must never follow a redirect to another host.
    m_manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    m_manager->setTransferTimeout(requestTimeoutMs);
}

APIClient::~APIClient() = default;

void APIClient::setRequestTimeout(int milliseconds)
{
    m_requestTimeoutMs = milliseconds;
}

void APIClient::setReadDeadline(int milliseconds)
{
    m_readDeadlineMs = milliseconds;
}

QString APIClient::builtInBaseURL()
{
    return QStringLiteral("https://app.zelvane.com");
}

QUrl APIClient::baseURLFromEnvironment()
{
    const QString value = qEnvironmentVariable("ZELVANE_BASE_URL");
    const QUrl url(value, QUrl::StrictMode);
    if (!value.isEmpty() && url.isValid() && !url.host().isEmpty()) {
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("https") ||
            (scheme == QLatin1String("http") && isLoopbackHost(url.host())))
            return url;
    }
    return QUrl(builtInBaseURL());
}

QString APIClient::segment(const QString& identifier)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier));
}

QUrl APIClient::url(const QString& path) const
{
    QString base = m_baseURL.toString(QUrl::FullyEncoded);
    qsizetype start = 0;
    qsizetype end = base.size();
    while (start < end && base.at(start) == QLatin1Char('/'))
        ++start;
    while (end > start && base.at(end - 1) == QLatin1Char('/'))
        --end;
    base = base.mid(start, end - start);
    const QString joinedPath = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    const QUrl joined(base + joinedPath, QUrl::TolerantMode);
    if (joined.isValid() && !joined.scheme().isEmpty())
        return joined;
    QUrl fallback = m_baseURL;
    QString basePath = fallback.path();
    if (!basePath.endsWith(QLatin1Char('/')))
        basePath += QLatin1Char('/');
    fallback.setPath(basePath + path);
    return fallback;
}

APIClient::Built APIClient::buildRequest(const QString& path, const QByteArray& method, const Query& query,
                                         bool jsonBody) const
{
    Q_UNUSED(method);
    QUrl address = url(path);
    if (!query.isEmpty()) {
        // Encoded by hand: "+" must reach the service as "+", not as a space.
        QByteArray encoded;
        for (auto it = query.cbegin(); it != query.cend(); ++it) {
            if (!encoded.isEmpty())
                encoded += '&';
            encoded += QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value());
        }
        address.setQuery(QString::fromLatin1(encoded), QUrl::TolerantMode);
    }
    Built built{QNetworkRequest(address), m_sessionToken};
    QNetworkRequest& request = built.request;
    // No cookie jar in use: nothing stored is sent, nothing received is kept.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(m_requestTimeoutMs);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("User-Agent", "Zelvane-macOS/1.0");
    if (m_sessionToken) {
        const QByteArray token = m_sessionToken->toUtf8();
        request.setRawHeader("Authorization", "Bearer " + token);
        request.setRawHeader("Cookie", "next-auth.session-token=" + token +
                                           "; __Secure-next-auth.session-token=" + token);
    }
    if (jsonBody)
        request.setRawHeader("Content-Type", "application/json");
    return built;
}

QNetworkReply* APIClient::send(QNetworkRequest request, const QByteArray& method, QByteArray body)
{
    if (method == "GET")
        return m_manager->sendCustomRequest(request, method, body);
    // Qt reads the device itself rather than a copy of it (no buffering), so
    // the device decides whether the body may go out again.
    auto* device = new WriteBody(std::move(body));
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, device->size());
    QNetworkReply* reply = m_manager->sendCustomRequest(request, method, device);
    device->setParent(reply);
    return reply;
}

std::shared_ptr<bool> APIClient::armReadDeadline(QNetworkReply* reply) const
{
    auto passed = std::make_shared<bool>(false);
    QTimer::singleShot(m_readDeadlineMs, reply, [reply, passed] {
        if (reply->isFinished())
            return;
        *passed = true;
        reply->abort();
    });
    return passed;
}

QCoro::Task<QByteArray> APIClient::perform(Built built, QByteArray method, QByteArray body)
{
    QNetworkReply* reply = send(built.request, method, std::move(body));
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply, [](QNetworkReply* r) { r->deleteLater(); });
    const auto deadlinePassed = method == "GET" ? armReadDeadline(reply) : std::make_shared<bool>(false);
    co_await reply;

    throwIfTransportFailed(*reply, *deadlinePassed);
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        throw APIError::decoding(Tr::tr("not an HTTP response"));

    const int status = statusAttribute.toInt();
    const QByteArray bytes = reply->readAll();
    if (status >= 200 && status <= 299)
        co_return bytes;

    std::optional<QString> code;
    const QString message = serverMessage(bytes, status, &code);
    if (status == 401) {
        // Only the session the request was made with can expire here: a late
        // 401 of an earlier session must not sign out the current one.
        const QString path = reply->request().url().path();
        const bool sessionPath =
            path.contains(QLatin1String("/api/brevant")) || path.endsWith(QLatin1String("/api/auth/session"));
        if (sessionPath && built.token && m_sessionToken && *m_sessionToken == *built.token) {
            if (m_onUnauthorized)
                m_onUnauthorized();
            throw APIError::unauthorized();
        }
    }
    throw APIError::server(status, message, code);
}

QCoro::Task<QByteArray> APIClient::sendJSON(QString path, QByteArray method, QJsonObject body)
{
    const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    co_return co_await perform(buildRequest(path, method, {}, true), method, bytes);
}

QCoro::Task<void> APIClient::deleteRequest(QString path, Query query)
{
    co_await perform(buildRequest(path, "DELETE", query, false), "DELETE", {});
}

QByteArray APIClient::multipartBody(const QByteArray& boundary, const QString& field, const QString& filename,
                                    const QString& mimeType, const QByteArray& data)
{
    QString safeName = filename;
    safeName.replace(QLatin1Char('"'), QLatin1Char('\''));
    safeName.remove(QLatin1Char('\r'));
    safeName.remove(QLatin1Char('\n'));
    QByteArray body;
    body.reserve(data.size() + 256);
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + field.toUtf8() + "\"; filename=\"" +
            safeName.toUtf8() + "\"\r\n";
    body += "Content-Type: " + mimeType.toUtf8() + "\r\n";
    body += "\r\n";
    body += data;
    body += "\r\n--" + boundary + "--\r\n";
    return body;
}

QCoro::Task<QByteArray> APIClient::uploadRaw(QString path, QString field, QString filename, QString mimeType,
                                             QByteArray data)
{
    const QByteArray boundary =
        "Zelvane-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    Built built = buildRequest(path, "POST", {}, false);
    built.request.setTransferTimeout(uploadTimeoutMs);
    built.request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    co_return co_await perform(std::move(built), "POST",
                               multipartBody(boundary, field, filename, mimeType, data));
}

std::optional<QUrl> APIClient::mediaURL(const std::optional<QString>& reference) const
{
    if (!reference || reference->isEmpty())
        return std::nullopt;
    if (reference->startsWith(QLatin1Char('/')))
        return url(*reference);
    const QUrl address(*reference, QUrl::StrictMode);
    if (!address.isValid())
        return std::nullopt;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return address;
    return std::nullopt;
}

QCoro::Task<APIClient::DesktopExchangeResult> APIClient::exchangeDesktopCode(QString code)
{
    // (Built apart from the call: GCC 12 mis-compiles braced initialisers in co_await expressions.)
    QJsonObject body;
    body.insert(QStringLiteral("code"), code);
    const QByteArray reply = co_await sendJSON(QStringLiteral("/api/auth/desktop/exchange"), "POST", body);
    const QJsonDocument doc = QJsonDocument::fromJson(reply);
    const QJsonValue token = doc.object().value(QLatin1String("sessionToken"));
    if (!doc.isObject() || !token.isString() || token.toString().isEmpty())
        throw APIError::decoding(Tr::tr("desktop exchange missing session token"));
    DesktopExchangeResult result{token.toString(), std::nullopt, std::nullopt};
    if (const QJsonValue email = doc.object().value(QLatin1String("email")); email.isString())
        result.email = email.toString();
    if (const QJsonValue name = doc.object().value(QLatin1String("name")); name.isString())
        result.name = name.toString();
    co_return result;
}

QCoro::Task<SessionResponse> APIClient::fetchSession()
{
    co_return co_await get<SessionResponse>(QStringLiteral("/api/auth/session"));
}

QCoro::Task<void> APIClient::signOutRemote()
{
    Built built = buildRequest(QStringLiteral("/api/auth/signout"), "GET", {}, false);
    built.request.setTransferTimeout(signOutTimeoutMs);
    QNetworkReply* reply = m_manager->get(built.request);
    armReadDeadline(reply);
    co_await reply;
    reply->deleteLater();
}

} // namespace zelvane
