#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace zelvane {

// One request as it reached the server, byte for byte.
struct RecordedRequest {
    QByteArray method;
    QByteArray target;                                // path and query as sent
    QString path;                                     // percent-decoded path
    QByteArray rawPath;                               // path as sent, still encoded
    QByteArray rawQuery;                              // query as sent, without "?"
    QList<std::pair<QByteArray, QByteArray>> headers; // in the order sent
    QByteArray body;

    // The first value of a header (case-insensitive name), or a null array.
    QByteArray header(const QByteArray& name) const;
    int headerCount(const QByteArray& name) const;
    // Query items decoded the way a web service decodes them: "%2B" is a
    // plus sign, a raw "+" a space.
    QString queryValue(const QString& name) const;
};

// Holds back the replies that carry it until the test opens it; replies
// that come after the opening go out at once.
class ReplyGate : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void open();
    bool isOpen() const { return m_open; }

signals:
    void opened();

private:
    bool m_open = false;
};

// What the server answers to one request.
struct ScriptedReply {
    // Stall: never answers; Trickle: the status line and headers at once,
    // then one byte of the body every trickleIntervalMs; Close: closes the
    // connection without a byte of reply (a proxy that drops the reply after
    // the service has done the work); Endless: status 200 and a chunked body
    // that never ends, sent as fast as the client takes it.
    enum class Mode { Answer, Stall, Trickle, Close, Endless };
    int status = 200;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers; // extra headers
    QByteArray contentType = "application/json";
    Mode mode = Mode::Answer;
    int trickleIntervalMs = 2000;    // Trickle: one byte of the body every so often
    int delayMs = 0;                 // Answer after this many milliseconds
    std::shared_ptr<ReplyGate> gate; // Answer only once this gate is open (then after delayMs)

    static ScriptedReply json(const QByteArray& body, int status = 200);
    static ScriptedReply text(const QByteArray& body, const QByteArray& contentType, int status);
    static ScriptedReply empty(int status = 204);
    // A file, as a server that serves byte ranges answers `request`: the
    // whole file (200), or the range of its "Range: bytes=A-B" header (206
    // with Content-Range; 416 when it starts past the end).
    static ScriptedReply file(const QByteArray& body, const QByteArray& contentType,
                              const RecordedRequest& request);
    static ScriptedReply stall();
    static ScriptedReply trickle(const QByteArray& body, int intervalMs);
    static ScriptedReply closed();
};

// A fault over the server's replies, for trying the app on a bad network. The
// request is handled as usual (the service acts on it), then its reply is
// held for good (Stall), sent a byte at a time (Trickle), dropped with the
// connection (Close) or made endless (Endless). Mode Answer is no fault.
//
// A redirect comes before the service instead: the request is not handled,
// and the answer is `redirectStatus` with a Location that names the same
// path and query under "/redirected" (on this server, or on "localhost" for
// another origin). Whatever reaches "/redirected/..." is served as the path
// after it, and never redirected again.
struct ServerFault {
    enum class Requests { all, reads, writes }; // writes: POST, PUT, PATCH, DELETE
    ScriptedReply::Mode mode = ScriptedReply::Mode::Answer;
    bool redirect = false;
    int redirectStatus = 302;
    bool redirectElsewhere = false; // to another origin
    Requests requests = Requests::all;
    QString pathPrefix; // only paths that start with it; every path when empty
    int trickleIntervalMs = 200;

    bool appliesTo(const RecordedRequest& request) const;
    // "off", or a mode ("stall", "trickle", "close", "endless") followed by
    // any of "reads", "writes", "all" and a path starting with "/"; or
    // "redirect" followed by any of those, a status from 300 to 399 and
    // "elsewhere". None when the text is not one of these.
    static std::optional<ServerFault> parse(const QString& text);
    QString describe() const;
};

// Where a redirect of the fault above sends its request.
inline constexpr char redirectedPrefix[] = "/redirected";

using RouteHandler = std::function<ScriptedReply(const RecordedRequest&)>;

// A real HTTP/1.1 server on 127.0.0.1 for tests and for trying the app. It
// records every request and answers from scripted routes, falling back to a
// handler (the in-memory service) and then to 404.
class TestServer : public QObject {
    Q_OBJECT
public:
    explicit TestServer(QObject* parent = nullptr);
    ~TestServer() override;

    // Listens on 127.0.0.1 (port 0 picks a free one). Returns false on failure.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QUrl baseUrl() const; // "http://127.0.0.1:<port>"

    // A route answers requests whose method and percent-decoded path match
    // exactly. A later route for the same pair replaces the earlier one.
    void route(const QByteArray& method, const QString& path, RouteHandler handler);
    void route(const QByteArray& method, const QString& path, ScriptedReply reply);
    // Route matching with a path prefix; exact routes are tried first.
    void routePrefix(const QByteArray& method, const QString& prefix, RouteHandler handler);
    void clearRoutes();
    // Answers everything the routes do not.
    void setFallback(RouteHandler handler);

    const QList<RecordedRequest>& requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString& path) const;
    void clearRequests() { m_requests.clear(); }

    // Applies to every request from now on, scripted routes included.
    void setFault(ServerFault fault) { m_fault = std::move(fault); }
    const ServerFault& fault() const { return m_fault; }

    // Replies held back for now: stalled, behind a gate not yet open, or
    // still trickling. A client that waits for more replies than these has
    // some on their way.
    int heldReplies() const { return m_held; }

    // How long the server has spent answering requests (building and writing
    // replies) on its thread, in all: benchmarks take the service's share out.
    qint64 busyNanoseconds() const { return m_busyNanoseconds; }

    // Waits (running the event loop) until at least n requests were recorded.
    bool waitForRequests(int n, int timeoutMs = 5000);

signals:
    void requestReceived(const RecordedRequest& request);

private:
    struct Connection;
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void handle(QTcpSocket* socket, const RecordedRequest& request);
    void send(QTcpSocket* socket, const ScriptedReply& reply, bool head);
    void writeReply(QTcpSocket* socket, const ScriptedReply& reply, bool head);
    ScriptedReply redirectOf(const RecordedRequest& request) const;
    void writeEndless(QTcpSocket* socket);

    QTcpServer* m_server;
    QHash<QString, RouteHandler> m_routes;
    QList<std::tuple<QByteArray, QString, RouteHandler>> m_prefixRoutes;
    RouteHandler m_fallback;
    ServerFault m_fault;
    QList<RecordedRequest> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    int m_held = 0;
    qint64 m_busyNanoseconds = 0;
};

} // namespace zelvane
