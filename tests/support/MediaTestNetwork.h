#pragma once

// Stand-ins for the outside network in media tests, which may only reach
// loopback servers: a table of host names (installed as the media resolver,
// so no name is ever sent to a real DNS server), and a network manager that
// delivers requests for outside addresses to local servers instead.
//
// Header-only: it needs the core library, which the support library does not
// link.

#include "TestServer.h"
#include "core/media/MediaResolver.h"

#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <type_traits>

namespace zelvane {

// A TestServer on a thread of its own, for clients that hold the GUI thread
// while they wait for an answer (a video player reading its device does):
// a server on the GUI thread could not answer them. Everything the server is
// asked goes through `run`, which runs on the server's thread and returns
// what it returns.
class ThreadedTestServer {
public:
    ThreadedTestServer()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        run([this] {
            m_server = new TestServer;
            m_server->listen();
        });
    }
    ~ThreadedTestServer()
    {
        run([this] { delete m_server; });
        m_thread.quit();
        m_thread.wait();
    }

    template <typename F> std::invoke_result_t<F> run(F f)
    {
        using Result = std::invoke_result_t<F>;
        if constexpr (std::is_void_v<Result>) {
            QMetaObject::invokeMethod(&m_context, f, Qt::BlockingQueuedConnection);
        } else {
            Result result{};
            QMetaObject::invokeMethod(
                &m_context, [&result, &f] { result = f(); }, Qt::BlockingQueuedConnection);
            return result;
        }
    }
    // Only inside `run`.
    TestServer& server() { return *m_server; }

    QUrl baseUrl()
    {
        return run([this] { return m_server->baseUrl(); });
    }
    QList<RecordedRequest> requests()
    {
        return run([this] { return m_server->requests(); });
    }

private:
    QThread m_thread;
    QObject m_context;
    TestServer* m_server = nullptr;
};

// Answers lookups from a table; a name may answer differently on each lookup.
class MediaNameTable : public MediaResolver {
public:
    // `name` answers `addresses` on every lookup.
    void set(const QString& name, const QList<QHostAddress>& addresses) { setSequence(name, {addresses}); }
    // One answer per lookup, in order; the last one repeats.
    void setSequence(const QString& name, const QList<QList<QHostAddress>>& answers)
    {
        QMutexLocker lock(&m_mutex);
        m_answers.insert(name.toLower(), answers);
        m_lookups.remove(name.toLower());
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_answers.clear();
        m_lookups.clear();
    }
    int lookups(const QString& name) const
    {
        QMutexLocker lock(&m_mutex);
        return m_lookups.value(name.toLower());
    }
    // The next answer for `name` (none for an unknown name).
    QList<QHostAddress> answer(const QString& name)
    {
        QMutexLocker lock(&m_mutex);
        const QString key = name.toLower();
        const QList<QList<QHostAddress>> answers = m_answers.value(key);
        const int n = m_lookups[key]++;
        return answers.isEmpty() ? QList<QHostAddress>() : answers.at(qMin(n, answers.size() - 1));
    }

    void lookup(const QString& host, QObject* context, Done done) override
    {
        QTimer::singleShot(0, context,
                           [done = std::move(done), addresses = answer(host)] { done(addresses); });
    }

    static QList<QHostAddress> addresses(const QStringList& texts)
    {
        QList<QHostAddress> list;
        for (const QString& text : texts)
            list.append(QHostAddress(text));
        return list;
    }

private:
    mutable QMutex m_mutex;
    QHash<QString, QList<QList<QHostAddress>>> m_answers;
    QHash<QString, int> m_lookups;
};

// A network manager for which some outside addresses lead to local servers.
// A request by host name is resolved through the table first, as the
// system's resolver would; an address without a route is unreachable, except
// a loopback address, which is reached as it is.
class MediaOutsideNetwork : public QNetworkAccessManager {
public:
    struct Sent {
        QUrl url;               // as the client asked for it
        QByteArray host;        // its Host header, when it set one
        QString peerVerifyName; // the name TLS checks, when it set one
    };

    explicit MediaOutsideNetwork(MediaNameTable& names, QObject* parent = nullptr)
        : QNetworkAccessManager(parent), m_names(names)
    {
        // A port nothing listens on: where unrouted addresses lead.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        m_nowhere = closed.serverPort();
    }

    // Requests to `address` (on `requestedPort` only, when given) reach the
    // local server on `port` instead.
    void route(const QString& address, quint16 port, int requestedPort = -1)
    {
        QMutexLocker lock(&m_mutex);
        m_routes.insert(routeKey(QHostAddress(address), requestedPort), port);
    }
    QList<Sent> sent() const
    {
        QMutexLocker lock(&m_mutex);
        return m_sent;
    }
    void clearSent()
    {
        QMutexLocker lock(&m_mutex);
        m_sent.clear();
    }

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& original, QIODevice* data) override
    {
        QNetworkRequest request(original);
        QUrl url = request.url();
        QMutexLocker lock(&m_mutex);
        m_sent.append({url, request.rawHeader("Host"), request.peerVerifyName()});
        QHostAddress address(url.host());
        if (address.isNull()) {
            address = m_names.answer(url.host()).value(0);
            if (!request.hasRawHeader("Host"))
                request.setRawHeader("Host", url.authority().toUtf8());
            if (request.peerVerifyName().isEmpty())
                request.setPeerVerifyName(url.host());
        }
        const int requestedPort = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
        const QString key = m_routes.contains(routeKey(address, requestedPort))
                                ? routeKey(address, requestedPort)
                                : routeKey(address, -1);
        if (m_routes.contains(key)) {
            url.setHost(QStringLiteral("127.0.0.1"));
            url.setPort(m_routes.value(key));
        } else if (address.isLoopback()) {
            url.setHost(address.toString());
        } else {
            url.setHost(QStringLiteral("127.0.0.1"));
            url.setPort(m_nowhere);
        }
        request.setUrl(url);
        lock.unlock();
        return QNetworkAccessManager::createRequest(op, request, data);
    }

private:
    static QString routeKey(const QHostAddress& address, int port)
    {
        return address.toString() + QLatin1Char(' ') + QString::number(port);
    }

    MediaNameTable& m_names;
    mutable QMutex m_mutex;
    QHash<QString, quint16> m_routes;
    QList<Sent> m_sent;
    quint16 m_nowhere = 0;
};

} // namespace zelvane
