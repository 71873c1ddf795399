#include "core/api/APIClient.h"

#include "core/api/ReplyReader.h"
#include "core/api/WriteBody.h"
#include "core/platform/Tr.h"

#include <QCoroNetworkReply>
#include <QHostAddress>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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

// A redirect that was not followed: a read's to another origin or one of too
// many, or a write's 307 or 308, whose body Qt tries to rewind for it even
// when told not to follow (WriteBody refuses).
bool isUnfollowedRedirect(QNetworkReply::NetworkError error, int status)
{
    return (error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError ||
            error == QNetworkReply::ContentReSendError) &&
           status >= 300 && status <= 399;
}

// A failure below HTTP: no connection, time-out, cancellation, TLS, proxy.
// Qt files a 407 status among the proxy errors even when the service itself
// sent it; that one is an HTTP status like any other. A redirect Qt would not
// follow is the service's answer, not a failure to reach it.
bool isTransportError(QNetworkReply::NetworkError error, int status)
{
    if (error == QNetworkReply::ProxyAuthenticationRequiredError && status == 407)
        return false;
    if (isUnfollowedRedirect(error, status))
        return false;
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

// The reply as the caller's error when it was cut off or failed below HTTP.
// Qt reports its own idle (transfer) time-out as a cancellation, and this
// client cancels nothing but a reply past its deadline or its size, so a
// cancellation is a time-out, never something the user did. A write whose
// connection closed after it went out fails with ContentReSendError
// (WriteBody): the connection closed before the reply.
void throwIfCutOrUnreached(const QNetworkReply& reply, ReplyReader::Cut cut, int status, qsizetype maxBytes)
{
    if (cut == ReplyReader::Cut::tooLarge) {
        const QString words =
            Tr::tr("the reply is larger than %1, so it was not read")
                .arg(QLocale().formattedDataSize(maxBytes, 0, QLocale::DataSizeTraditionalFormat));
        if (status >= 200 && status <= 299)
            throw APIError::decoding(words);
        throw APIError::server(
            status, Tr::tr("The server returned an unexpected response (%1): %2.").arg(status).arg(words));
    }
    if (cut == ReplyReader::Cut::unreadable) {
        const QString words = Tr::tr("the compressed reply could not be unpacked");
        if (status >= 200 && status <= 299)
            throw APIError::decoding(words);
        throw APIError::server(
            status, Tr::tr("The server returned an unexpected response (%1): %2.").arg(status).arg(words));
    }
    const QNetworkReply::NetworkError error = reply.error();
    if (cut == ReplyReader::Cut::deadline || error == QNetworkReply::OperationCanceledError)
        throw APIError::timedOut();
    if (error == QNetworkReply::ContentReSendError && !isUnfollowedRedirect(error, status))
        throw APIError::connectionClosed();
    if (isTransportError(error, status))
        throw APIError::network(reply.errorString());
}

// The "message" (else "error") and "code" texts of an error reply's JSON
// object, when it has them.
struct ServiceWords {
    std::optional<QString> message;
    std::optional<QString> code;
};

ServiceWords serviceWords(const QByteArray& body)
{
    ServiceWords words;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return words;
    const QJsonObject object = doc.object();
    if (const QJsonValue c = object.value(QLatin1String("code")); c.isString())
        words.code = c.toString();
    if (const QJsonValue m = object.value(QLatin1String("message")); m.isString())
        words.message = m.toString();
    else if (const QJsonValue e = object.value(QLatin1String("error")); e.isString())
        words.message = e.toString();
    return words;
}

// What the service answered, when it did not say it in words of its own.
QString answerWithoutWords(const QNetworkReply& reply, int status, bool write)
{
    if (reply.error() == QNetworkReply::InsecureRedirectError)
        return Tr::tr("The service redirected the request to another site (%1); the app only follows "
                      "redirects within the service.")
            .arg(status);
    if (reply.error() == QNetworkReply::TooManyRedirectsError)
        return Tr::tr("The service redirected the request too many times (%1).").arg(status);
    if (write && status >= 300 && status <= 399)
        return Tr::tr("The service answered with a redirect (%1) instead of taking the change; a change is "
                      "never sent on to another address.")
            .arg(status);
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

void APIClient::setReplyDeadline(int milliseconds)
{
    m_replyDeadlineMs = milliseconds;
}

void APIClient::setMaxReplyBytes(qsizetype bytes)
{
    m_maxReplyBytes = bytes;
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
    request.setMaximumRedirectsAllowed(maxRedirects);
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
    // A write never follows a redirect: Qt would send a 301-303 on as a GET
    // without its body (the change lost, the GET's success taken for the
    // write's) and try to resend the body for a 307 or 308. The service's
    // redirect reaches the caller as its answer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Qt reads the device itself rather than a copy of it (no buffering), so
    // the device decides whether the body may go out again.
    auto* device = new WriteBody(std::move(body));
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, device->size());
    QNetworkReply* reply = m_manager->sendCustomRequest(request, method, device);
    device->setParent(reply);
    return reply;
}

QCoro::Task<QByteArray> APIClient::perform(Built built, QByteArray method, QByteArray body)
{
    const bool write = method != "GET";
    QNetworkReply* reply = send(built.request, method, std::move(body));
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply, [](QNetworkReply* r) { r->deleteLater(); });
    auto* reader = new ReplyReader(reply, m_replyDeadlineMs, m_maxReplyBytes, offThreadDecodeBytes);
    co_await reply;

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.toInt();
    throwIfCutOrUnreached(*reply, reader->cut(), status, m_maxReplyBytes);
    if (!statusAttribute.isValid())
        throw APIError::decoding(Tr::tr("not an HTTP response"));
    const QByteArray bytes = co_await reader->takeBody();
    // The last piece, taken at the end, can be the one past the limit.
    if (reader->cut() != ReplyReader::Cut::none)
        throwIfCutOrUnreached(*reply, reader->cut(), status, m_maxReplyBytes);
    if (status >= 200 && status <= 299) {
        if (reply->error() != QNetworkReply::NoError)
            // The only failure Qt reports with a success status: a body that
            // would not unpack, broken or out of all proportion to its size.
            throw APIError::decoding(Tr::tr("the compressed reply could not be unpacked"));
        co_return bytes;
    }

    // A large error page is read off the GUI thread, as a large reply is.
    ServiceWords words;
    if (bytes.size() < offThreadDecodeBytes)
        words = serviceWords(bytes);
    else
        words = co_await QtConcurrent::run([bytes] { return serviceWords(bytes); });
    const QString message = words.message.value_or(answerWithoutWords(*reply, status, write));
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
    throw APIError::server(status, message, words.code);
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
    // Read and let go as it comes; its outcome does not matter.
    new ReplyReader(reply, m_replyDeadlineMs, m_maxReplyBytes, offThreadDecodeBytes);
    co_await reply;
    reply->deleteLater();
}

} // namespace zelvane
