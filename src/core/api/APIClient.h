#pragma once

#include "core/api/APIError.h"
#include "core/model/JsonDecoder.h"
#include "core/model/SessionResponse.h"

#include <QByteArray>
#include <QCoroFuture>
#include <QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace zelvane {

// The one HTTP client of the service. Everything runs on the GUI thread:
// calls are coroutines that resume there, so the token and the callback need
// no lock. Every failure leaves as an APIError.
class APIClient {
public:
    using Query = QMap<QString, QString>;

    struct DesktopExchangeResult {
        QString sessionToken;
        std::optional<QString> email;
        std::optional<QString> name;
    };

    // Takes the base address from ZELVANE_BASE_URL when it is an https
    // address or an http one on a loopback host, else the built-in address.
    // With `manager` the client uses that network manager; without, its own.
    explicit APIClient(QNetworkAccessManager* manager = nullptr);
    ~APIClient();
    APIClient(const APIClient&) = delete;
    APIClient& operator=(const APIClient&) = delete;

    static QString builtInBaseURL();
    // The base address the environment asks for, or the built-in one.
    static QUrl baseURLFromEnvironment();

    // Percent-encodes an identifier as exactly one path segment ("/", "?",
    // "#" and "%" included). Every identifier put into a path goes through it.
    static QString segment(const QString& identifier);

    const QUrl& baseURL() const { return m_baseURL; }
    const std::optional<QString>& sessionToken() const { return m_sessionToken; }
    void setSessionToken(std::optional<QString> token) { m_sessionToken = std::move(token); }
    void setOnUnauthorized(std::function<void()> callback) { m_onUnauthorized = std::move(callback); }

    // The path joined to the base address.
    QUrl url(const QString& path) const;

    // GET, decoded as T.
    template <typename T> QCoro::Task<T> get(QString path, Query query = {})
    {
        QByteArray body = co_await perform(buildRequest(path, "GET", query, false), "GET", {});
        if (body.size() < offThreadDecodeBytes)
            co_return decode<T>(body);
        co_return co_await decodedInBackground<T>(std::move(body));
    }

    // POST/PUT/PATCH with a JSON object body; returns the raw reply body.
    QCoro::Task<QByteArray> sendJSON(QString path, QByteArray method, QJsonObject body);

    // The same, decoded as T.
    template <typename T> QCoro::Task<T> sendJSON(QString path, QByteArray method, QJsonObject body)
    {
        QByteArray reply = co_await sendJSON(std::move(path), std::move(method), std::move(body));
        if (reply.size() < offThreadDecodeBytes)
            co_return decode<T>(reply);
        co_return co_await decodedInBackground<T>(std::move(reply));
    }

    QCoro::Task<void> deleteRequest(QString path, Query query = {});

    // One file as a multipart form, decoded as T.
    template <typename T>
    QCoro::Task<T> upload(QString path, QString field, QString filename, QString mimeType, QByteArray data)
    {
        QByteArray reply = co_await uploadRaw(path, field, filename, mimeType, data);
        if (reply.size() < offThreadDecodeBytes)
            co_return decode<T>(reply);
        co_return co_await decodedInBackground<T>(std::move(reply));
    }

    // A loadable address for a file or image reference from service data:
    // "/path" joins the base address, http(s) addresses pass unchanged,
    // anything else gives none.
    std::optional<QUrl> mediaURL(const std::optional<QString>& reference) const;

    // Sign-in and session endpoints.
    QCoro::Task<DesktopExchangeResult> exchangeDesktopCode(QString code);
    QCoro::Task<SessionResponse> fetchSession();
    QCoro::Task<void> signOutRemote();

    // Idle time-outs.
    static constexpr int requestTimeoutMs = 30'000;
    // The idle time-out of ordinary requests (requestTimeoutMs unless set;
    // tests shorten it rather than wait half a minute).
    void setRequestTimeout(int milliseconds);
    static constexpr int uploadTimeoutMs = 300'000;
    static constexpr int signOutTimeoutMs = 5'000;
    // Besides the idle time-out, every request fails with the time-out error
    // once its reply has been on its way this long (counted from the moment
    // its body went out): a reply that sends a byte now and then never trips
    // the idle time-out, and would hold its caller (a poll, the board list at
    // start, a write that keeps the board's reloads back) for as long as it
    // trickles.
    static constexpr int replyDeadlineMs = 60'000;
    // The overall deadline (replyDeadlineMs unless set; tests shorten it).
    void setReplyDeadline(int milliseconds);
    // A reply larger than this is refused: far above any real reply (a
    // 10,000-task board is about 14 MB), and a service that sends without
    // end cannot fill the memory.
    static constexpr qsizetype maxReplyBytes = 128 * 1024 * 1024;
    // The limit (maxReplyBytes unless set; tests lower it).
    void setMaxReplyBytes(qsizetype bytes);
    // Redirects a read follows within the service, at most (a write follows
    // none): a chain longer than any real one is the service gone wrong.
    static constexpr int maxRedirects = 5;
    // Replies at least this large are decoded off the GUI thread.
    static constexpr qsizetype offThreadDecodeBytes = 64 * 1024;

    // Exposed for tests of the multipart format.
    static QByteArray multipartBody(const QByteArray& boundary, const QString& field, const QString& filename,
                                    const QString& mimeType, const QByteArray& data);

private:
    struct Built {
        QNetworkRequest request;
        std::optional<QString> token; // the token the request carries
    };

    Built buildRequest(const QString& path, const QByteArray& method, const Query& query,
                       bool jsonBody) const;
    QCoro::Task<QByteArray> perform(Built built, QByteArray method, QByteArray body);
    // Sends the request; a write's body goes out at most once (WriteBody).
    QNetworkReply* send(QNetworkRequest request, const QByteArray& method, QByteArray body);
    QCoro::Task<QByteArray> uploadRaw(QString path, QString field, QString filename, QString mimeType,
                                      QByteArray data);

    template <typename T> static T decode(const QByteArray& body)
    {
        try {
            return decodeJson<T>(body);
        } catch (const DecodingError& error) {
            throw APIError::decoding(error.description());
        }
    }

    // Large replies (a big board's bootstrap) are parsed and decoded on a
    // worker thread so the GUI thread stays free; the records are plain
    // values with implicitly shared members, safe to hand back. The body
    // goes back to the allocator there too: letting go of a large buffer
    // costs time as well. The worker does not trim the heap: malloc_trim
    // holds each arena's lock while it walks it, and the GUI thread's next
    // allocation waited for it (100-250 ms stalls of the screen). The store
    // that takes the records asks for one trim on the GUI thread, when its
    // event loop is about to sleep (AllocatorSetup::giveBackWhenQuiet).
    template <typename T> using DecodeOutcome = std::pair<std::optional<T>, QString>;

    template <typename T> static QFuture<DecodeOutcome<T>> decodeInBackground(QByteArray body)
    {
        return QtConcurrent::run([body = std::move(body)]() mutable -> DecodeOutcome<T> {
            DecodeOutcome<T> outcome;
            try {
                outcome.first = decodeJson<T>(body);
            } catch (const DecodingError& error) {
                outcome.second = error.description();
            }
            body = QByteArray();
            return outcome;
        });
    }

    // The records are moved out of the finished future: a copy of them (the
    // awaited value) would share their lists with the future's own, which
    // its watcher keeps until the next turn of the event loop, and the
    // store's first change to them would copy a whole board.
    template <typename T> static QCoro::Task<T> decodedInBackground(QByteArray body)
    {
        QFuture<DecodeOutcome<T>> decoding = decodeInBackground<T>(std::move(body));
        co_await qCoro(decoding).waitForFinished();
        co_return unwrap<T>(decoding.takeResult());
    }

    template <typename T> static T unwrap(DecodeOutcome<T>&& outcome)
    {
        if (!outcome.first)
            throw APIError::decoding(outcome.second);
        return std::move(*outcome.first);
    }

    QUrl m_baseURL;
    QNetworkAccessManager* m_manager;
    int m_requestTimeoutMs = requestTimeoutMs;
    int m_replyDeadlineMs = replyDeadlineMs;
    qsizetype m_maxReplyBytes = maxReplyBytes;
    std::unique_ptr<QNetworkAccessManager> m_ownManager;
    std::optional<QString> m_sessionToken;
    std::function<void()> m_onUnauthorized;
};

} // namespace zelvane
