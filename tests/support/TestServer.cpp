/*
 * Runs a scripted HTTP server on the loopback address. onReadyRead gathers bytes per socket, cuts
 * out each complete request, records it and passes it to handle, which picks a handler and applies
 * the configured fault. The reply then goes through send, which may delay it, to writeReply, which
 * puts it on the wire in the manner its mode asks for. Everything runs from the event loop, so a
 * test has to keep processing events while it waits for an answer.
 */
#include "TestServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstring>

namespace zelvane {

namespace {

// A status missing from the list still gets a well-formed status line, such as "HTTP/1.1 418
// Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 415:
        return "Unsupported Media Type";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Gives keys such as "GET /items". The lookup is exact, so the method's case matters, and the path
// is the decoded one without its query.
QString routeKey(const QByteArray& method, const QString& path)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

} // namespace

// The name's case is ignored and the first match wins. A missing header and one with an empty
// value both come back empty; headerCount tells them apart.
QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

int RecordedRequest::headerCount(const QByteArray& name) const
{
    int n = 0;
    for (const auto& pair : headers)
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            ++n;
    return n;
}

QString RecordedRequest::queryValue(const QString& name) const
{
    // A raw "+" is a space to a web service; only "%2B" is a plus sign.
    const auto decode = [](QByteArray part) {
        // The order matters: "a+b%2Bc" first becomes "a b%2Bc" and then "a b+c". Decoding first
        // would turn the escaped plus into a space as well.
        return QString::fromUtf8(QByteArray::fromPercentEncoding(part.replace('+', ' ')));
    };
    for (const QByteArray& item : rawQuery.split('&')) {
        const int eq = item.indexOf('=');
        const QByteArray key = eq < 0 ? item : item.left(eq);
        // Keys are decoded before the comparison, so callers pass the plain name: "a b" finds
        // "a%20b=1". The first of several equal keys wins, and a key without "=" gives the same
        // null string as a missing one.
        if (decode(key) == name)
            return eq < 0 ? QString() : decode(item.mid(eq + 1));
    }
    return {};
}

void ReplyGate::open()
{
    // A gate opens once; later calls emit nothing. The flag is set before the signal goes out, so
    // a slot that looks at it finds the gate open.
    if (m_open)
        return;
    m_open = true;
    emit opened();
}

ScriptedReply ScriptedReply::json(const QByteArray& body, int status)
{
    ScriptedReply r;
    r.status = status;
    r.body = body;
    return r;
}

ScriptedReply ScriptedReply::text(const QByteArray& body, const QByteArray& contentType, int status)
{
    ScriptedReply r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
}

ScriptedReply ScriptedReply::empty(int status)
{
    ScriptedReply r;
    r.status = status;
    // With no content type, writeReply leaves the Content-Type header out.
    r.contentType.clear();
    return r;
}

ScriptedReply ScriptedReply::file(const QByteArray& body, const QByteArray& contentType,
                                  const RecordedRequest& request)
{
    // Starts as the full 200 reply and returns it unchanged when there is no byte range or when
    // several are asked for at once; a single range is worked out below.
    ScriptedReply r = text(body, contentType, 200);
    r.headers.append(std::pair<QByteArray, QByteArray>("Accept-Ranges", "bytes"));
    const QByteArray range = request.header("Range").trimmed();
    if (!range.startsWith("bytes=") || range.contains(','))
        return r;
    // "2-5" splits into "2" and "5", "4-" into "4" and an empty part, "-3" into an empty part and
    // "3". An empty part fails to convert, and the two flags tell the three forms apart.
    const QList<QByteArray> ends = range.mid(6).split('-');
    bool firstOk = false;
    const qint64 size = body.size();
    qint64 first = ends.value(0).toLongLong(&firstOk);
    bool lastOk = false;
    qint64 last = ends.value(1).toLongLong(&lastOk);
    // For a body of 10 bytes, "bytes=-3" gives first 7 and last 9.
    if (!firstOk) { // "bytes=-N": the last N bytes
        first = size - last;
        last = size - 1;
    } else if (!lastOk || last >= size) {
        // An open or too large end stops at the last byte: of 10 bytes, both "4-" and "4-99" give
        // 4 to 9.
        last = size - 1;
    }
    if (first < 0 || first >= size || last < first) {
        r = text({}, contentType, 416);
        r.headers.append(
            std::pair<QByteArray, QByteArray>("Content-Range", "bytes */" + QByteArray::number(size)));
        return r;
    }
    r.status = 206;
    // Both ends are inclusive, hence the + 1: "bytes=2-5" of 10 bytes sends 4 bytes and reports
    // "bytes 2-5/10".
    r.body = body.mid(first, last - first + 1);
    r.headers.append(std::pair<QByteArray, QByteArray>("Content-Range", "bytes " + QByteArray::number(first) +
                                                                            '-' + QByteArray::number(last) +
                                                                            '/' + QByteArray::number(size)));
    return r;
}

ScriptedReply ScriptedReply::stall()
{
    ScriptedReply r;
    // handle stops at this mode after the route's handler has run: nothing is written and the
    // server leaves the connection open.
    r.mode = Mode::Stall;
    return r;
}

// The headers go out at once, then writeReply sends one byte of the body per interval, so 5 bytes
// at 100 ms take about half a second.
ScriptedReply ScriptedReply::trickle(const QByteArray& body, int intervalMs)
{
    ScriptedReply r;
    r.mode = Mode::Trickle;
    r.body = body;
    r.trickleIntervalMs = intervalMs;
    return r;
}

ScriptedReply ScriptedReply::closed()
{
    ScriptedReply r;
    r.mode = Mode::Close;
    return r;
}

bool ServerFault::appliesTo(const RecordedRequest& request) const
{
    // Answer mode without a redirect is the "no fault" value and matches nothing. An empty
    // pathPrefix matches every path.
    if ((mode == ScriptedReply::Mode::Answer && !redirect) || !request.path.startsWith(pathPrefix))
        return false;
    const bool write = request.method == "POST" || request.method == "PUT" || request.method == "PATCH" ||
                       request.method == "DELETE";
    // The comparison covers both remaining cases: for writes it is true == write, for reads false
    // == write, so a GET matches reads and a POST matches writes.
    return requests == Requests::all || (requests == Requests::writes) == write;
}

// Reads a line such as "redirect 307 elsewhere writes /api". An empty result means the text was
// not understood; "off" is understood and gives a default fault, which appliesTo matches with no
// request.
std::optional<ServerFault> ServerFault::parse(const QString& text)
{
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    ServerFault fault;
    const QString mode = words.first().toLower();
    if (mode == QLatin1String("off"))
        return words.size() == 1 ? std::optional<ServerFault>(fault) : std::nullopt;
    if (mode == QLatin1String("stall"))
        fault.mode = ScriptedReply::Mode::Stall;
    else if (mode == QLatin1String("trickle"))
        fault.mode = ScriptedReply::Mode::Trickle;
    else if (mode == QLatin1String("close"))
        fault.mode = ScriptedReply::Mode::Close;
    else if (mode == QLatin1String("endless"))
        fault.mode = ScriptedReply::Mode::Endless;
    else if (mode == QLatin1String("redirect"))
        fault.redirect = true;
    else
        return std::nullopt;
    // The words after the mode may come in any order, and a later one replaces an earlier one of
    // its kind. They are case-sensitive, unlike the mode. A status or "elsewhere" counts only for
    // a redirect, so "stall 307" is rejected.
    for (const QString& word : words.mid(1)) {
        bool number = false;
        const int status = word.toInt(&number);
        if (fault.redirect && number && status >= 300 && status <= 399)
            fault.redirectStatus = status;
        else if (fault.redirect && word == QLatin1String("elsewhere"))
            fault.redirectElsewhere = true;
        else if (word == QLatin1String("reads"))
            fault.requests = Requests::reads;
        else if (word == QLatin1String("writes"))
            fault.requests = Requests::writes;
        else if (word == QLatin1String("all"))
            fault.requests = Requests::all;
        else if (word.startsWith(QLatin1Char('/')))
            fault.pathPrefix = word;
        else
            return std::nullopt;
    }
    return fault;
}

QString ServerFault::describe() const
{
    QString what;
    switch (mode) {
    case ScriptedReply::Mode::Answer:
        if (!redirect)
            return QStringLiteral("no fault");
        what = QStringLiteral("requests are redirected (%1) to %2 before the service sees them")
                   .arg(redirectStatus)
                   .arg(redirectElsewhere ? QStringLiteral("another origin") : QStringLiteral("this origin"));
        break;
    case ScriptedReply::Mode::Stall:
        what = QStringLiteral("replies stall");
        break;
    case ScriptedReply::Mode::Trickle:
        what = QStringLiteral("replies trickle (a byte every %1 ms)").arg(trickleIntervalMs);
        break;
    case ScriptedReply::Mode::Close:
        what = QStringLiteral("connections close before the reply");
        break;
    case ScriptedReply::Mode::Endless:
        what = QStringLiteral("replies never end");
        break;
    }
    const QString which = requests == Requests::reads    ? QStringLiteral("reads")
                          : requests == Requests::writes ? QStringLiteral("writes")
                                                         : QStringLiteral("all requests");
    // The wording follows handle: a redirect is sent before a route is looked up, while the other
    // faults spoil the reply after the handler has run, so a write may have taken effect although
    // the client gets no proper answer.
    return what + (redirect ? QStringLiteral(": ") : QStringLiteral(", after the service acted: ")) + which +
           (pathPrefix.isEmpty() ? QString() : QStringLiteral(" under ") + pathPrefix);
}

TestServer::TestServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TestServer::onNewConnection);
}

TestServer::~TestServer() = default;

bool TestServer::listen(quint16 port)
{
    // Port 0 lets the system choose a free port, which port() and baseUrl() report once this has
    // succeeded.
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 TestServer::port() const
{
    return m_server->serverPort();
}

QUrl TestServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void TestServer::route(const QByteArray& method, const QString& path, RouteHandler handler)
{
    // Registering the same method and path again replaces the earlier handler.
    m_routes.insert(routeKey(method, path), std::move(handler));
}

void TestServer::route(const QByteArray& method, const QString& path, ScriptedReply reply)
{
    // The handler holds its own copy of the reply and returns it for every request, so a gate set
    // on it is shared by all of them.
    route(method, path, [reply](const RecordedRequest&) { return reply; });
}

void TestServer::routePrefix(const QByteArray& method, const QString& prefix, RouteHandler handler)
{
    // handle tries prefixes in the order they were added and takes the first match, so
    // "/api/items" has to be added before "/api" to be reached.
    m_prefixRoutes.append({method, prefix, std::move(handler)});
}

void TestServer::clearRoutes()
{
    // The fallback, the fault and the recorded requests stay as they are.
    m_routes.clear();
    m_prefixRoutes.clear();
}

void TestServer::setFallback(RouteHandler handler)
{
    m_fallback = std::move(handler);
}

// Matches the decoded path without its query. Requests are recorded as they arrived, so one that
// followed a redirect is listed under the path with redirectedPrefix in front.
QList<RecordedRequest> TestServer::requestsTo(const QString& path) const
{
    QList<RecordedRequest> out;
    for (const auto& r : m_requests)
        if (r.path == path)
            out.append(r);
    return out;
}

// Counts every request now in m_requests, not just those that arrive during the call, so it
// returns at once when n are already there.
bool TestServer::waitForRequests(int n, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The server works from this thread's event loop; a plain sleep would keep it from reading the
    // requests waited for.
    while (m_requests.size() < n && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return m_requests.size() >= n;
}

void TestServer::onNewConnection()
{
    // One signal may stand for several pending connections, so the queue is emptied each time.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Buffers are keyed by the socket's address, which a later socket may get again; a
            // leftover entry would put old bytes in front of its first request. The socket is
            // still emitting this signal, hence deleteLater.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestServer::onReadyRead(QTcpSocket* socket)
{
    // A request can arrive in several pieces, so what has been read stays here until a whole one
    // is present.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read can also hold several requests; the loop takes them in order and returns when the
    // rest is incomplete.
    for (;;) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        // Splitting at "\n" leaves a "\r" on each line, which trimmed() removes. value() gives an
        // empty part where a malformed request line has too few words.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                contentLength = value.toLongLong();
        }
        if (contentLength < 0) {
            // Not HTTP: drop the connection rather than loop on a length
            // that never consumes the buffer.
            m_buffers.remove(socket);
            socket->abort();
            return;
        }
        // The body has not fully arrived. Nothing has been consumed, so the next read parses the
        // headers again from the start; the 4 is the blank line's "\r\n\r\n".
        if (buffer.size() < headerEnd + 4 + contentLength)
            return;
        request.body = buffer.mid(headerEnd + 4, contentLength);
        buffer.remove(0, headerEnd + 4 + contentLength);
        // The query is cut off before decoding, so an escaped "?" stays in the path: "/a%3Fb?c=1"
        // gives path "/a?b" and query "c=1".
        const int question = request.target.indexOf('?');
        request.rawPath = question < 0 ? request.target : request.target.left(question);
        request.rawQuery = question < 0 ? QByteArray() : request.target.mid(question + 1);
        request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(request.rawPath));
        // Recorded before it is handled, so requests that are redirected, stalled or cut off still
        // count in waitForRequests.
        m_requests.append(request);
        emit requestReceived(request);
        // Measures the time spent inside handle; waiting for a gate or a delay happens later in
        // the event loop and is not included.
        QElapsedTimer busy;
        busy.start();
        handle(socket, request);
        m_busyNanoseconds += busy.nsecsElapsed();
    }
}

ScriptedReply TestServer::redirectOf(const RecordedRequest& request) const
{
    ScriptedReply reply =
        ScriptedReply::text("<html><body>Moved</body></html>", "text/html", m_fault.redirectStatus);
    QUrl origin = baseUrl();
    if (m_fault.redirectElsewhere)
        origin.setHost(QStringLiteral("localhost"));
    // The target keeps its query. The prefix marks the follow-up request, so that handle serves it
    // instead of redirecting it again.
    reply.headers.append({"Location", origin.toString().toUtf8() + redirectedPrefix + request.target});
    return reply;
}

void TestServer::handle(QTcpSocket* socket, const RecordedRequest& received)
{
    const bool redirected = received.path.startsWith(QLatin1String(redirectedPrefix) + QLatin1Char('/'));
    // Returns before any route is tried, so the handler does not see a request that is being
    // redirected.
    if (!redirected && m_fault.redirect && m_fault.appliesTo(received)) {
        send(socket, redirectOf(received), received.method == "HEAD");
        return;
    }
    // The prefix is cut from a copy, so handlers and the fault's pathPrefix see the path first
    // asked for, while m_requests keeps what arrived.
    RecordedRequest request = received;
    if (redirected) {
        const qsizetype cut = qsizetype(std::strlen(redirectedPrefix));
        request.path.remove(0, cut);
        request.rawPath.remove(0, cut);
        request.target.remove(0, cut);
    }
    // An exact route comes first, then the prefixes, then the fallback, and last a 404 with a JSON
    // body.
    ScriptedReply reply;
    const QString key = routeKey(request.method, request.path);
    if (auto it = m_routes.constFind(key); it != m_routes.constEnd()) {
        reply = (*it)(request);
    } else {
        bool found = false;
        for (const auto& [method, prefix, handler] : m_prefixRoutes) {
            if (method == request.method && request.path.startsWith(prefix)) {
                reply = handler(request);
                found = true;
                break;
            }
        }
        if (!found) {
            if (m_fallback)
                reply = m_fallback(request);
            else
                reply = ScriptedReply::json(R"({"error":"Not found"})", 404);
        }
    }
    // Applied after the handler, whose side effects have therefore happened. Just the mode and the
    // interval are replaced; status, headers and body stay as scripted.
    if (!m_fault.redirect && m_fault.appliesTo(request)) {
        reply.mode = m_fault.mode;
        reply.trickleIntervalMs = m_fault.trickleIntervalMs;
    }
    if (reply.mode == ScriptedReply::Mode::Stall) {
        ++m_held;
        return;
    }
    const bool head = request.method == "HEAD";
    if (reply.gate && !reply.gate->isOpen()) {
        // The client may hang up before the gate opens and the socket be deleted; the pointer is
        // then null and nothing is sent.
        QPointer<QTcpSocket> guard(socket);
        auto gate = reply.gate;
        // The slot below keeps a copy of the reply and belongs to a connection on the gate. Were
        // the gate still in that copy, it would keep itself alive.
        reply.gate.reset();
        // The slot has to disconnect itself, but the handle exists only once connect() has
        // returned, so both share a place to put it.
        auto connection = std::make_shared<QMetaObject::Connection>();
        ++m_held;
        *connection = connect(gate.get(), &ReplyGate::opened, this, [this, guard, reply, head, connection] {
            disconnect(*connection);
            --m_held;
            if (guard)
                send(guard, reply, head);
        });
        return;
    }
    send(socket, reply, head);
}

void TestServer::send(QTcpSocket* socket, const ScriptedReply& reply, bool head)
{
    // For a gated reply the delay starts when the gate opens, as send is not called before then.
    if (reply.delayMs > 0) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.delayMs, this, [this, guard, reply, head] {
            if (guard)
                writeReply(guard, reply, head);
        });
        return;
    }
    writeReply(socket, reply, head);
}

void TestServer::writeReply(QTcpSocket* socket, const ScriptedReply& reply, bool head)
{
    if (reply.mode == ScriptedReply::Mode::Close) {
        // Queued: the socket's read handler may still be on the stack.
        QMetaObject::invokeMethod(socket, &QTcpSocket::disconnectFromHost, Qt::QueuedConnection);
        return;
    }
    // Endless sends headers of its own, so the scripted status, headers and body are not used.
    if (reply.mode == ScriptedReply::Mode::Endless) {
        writeEndless(socket);
        return;
    }
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    // The length is that of the whole body even for HEAD, where the body itself is left out below.
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    if (reply.mode == ScriptedReply::Mode::Trickle) {
        socket->write(out);
        // As a child of the socket the timer goes away with it, so no tick can reach a deleted
        // socket.
        auto* timer = new QTimer(socket);
        auto remaining = std::make_shared<QByteArray>(reply.body);
        ++m_held;
        connect(timer, &QTimer::timeout, socket, [this, socket, timer, remaining] {
            // The end is noticed one tick after the last byte: a body of 3 bytes takes 4 ticks
            // before m_held drops.
            if (remaining->isEmpty()) {
                --m_held;
                timer->stop();
                timer->deleteLater();
                return;
            }
            socket->write(remaining->left(1));
            remaining->remove(0, 1);
        });
        timer->start(reply.trickleIntervalMs);
        return;
    }
    if (!head)
        out += reply.body;
    socket->write(out);
}

void TestServer::writeEndless(QTcpSocket* socket)
{
    // "d" is the chunk's length in hex, the 13 bytes of {"padding": " that follow. They open a
    // JSON string that is never closed, and no zero-length chunk is sent, so the client sees
    // neither the document nor the reply end.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
                  "d\r\n{\"padding\": \"\r\n");
    // Kept about a megabyte ahead of the client: as fast as it reads, no
    // faster, so the server's own memory stays small.
    static const QByteArray chunk = []() -> QByteArray {
        const QByteArray data(64 * 1024, 'x');
        // Chunk lengths are written in hex: 64 * 1024 is 65536, which gives "10000".
        return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
    }();
    ++m_held;
    const auto topUp = [socket] {
        // From an empty write queue this adds 16 chunks before reaching the limit. The state check
        // ends the loop once the socket is no longer connected.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 1024 * 1024)
            socket->write(chunk);
    };
    // Each time the socket passes bytes on, the queue shrinks and is filled up again.
    connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    // The reply has no end of its own, so it counts as held until its socket is destroyed.
    connect(socket, &QObject::destroyed, this, [this] { --m_held; });
    topUp();
}

} // namespace zelvane
