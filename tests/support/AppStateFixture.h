#pragma once

// A signed-out app state on the real HTTP client, talking to the in-memory
// service on loopback, with the token in memory and the browser replaced by a
// list of the addresses it was asked to open.

#include "AwaitTask.h"
#include "ClientNetwork.h"
#include "FakeService.h"
#include "TestServer.h"
#include "core/api/APIClient.h"
#include "core/platform/Browser.h"
#include "core/platform/Settings.h"
#include "core/session/AppState.h"
#include "core/session/TokenStore.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace zelvane {

// Sets ZELVANE_BASE_URL for one scope.
class ScopedBaseURL {
public:
    explicit ScopedBaseURL(const QByteArray& value) { qputenv("ZELVANE_BASE_URL", value); }
    ~ScopedBaseURL() { qunsetenv("ZELVANE_BASE_URL"); }
};

// An address on loopback where nothing listens.
inline QByteArray deadAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return "http://127.0.0.1:" + QByteArray::number(port);
}

// Every settings file of the test goes to a temporary folder.
inline void useTemporarySettings()
{
    static QTemporaryDir folder;
    Settings::useFolder(folder.path());
}

class AppStateFixture {
public:
    TestServer server;
    FakeService service;
    ClientNetwork network;
    std::unique_ptr<APIClient> api;
    MemoryTokenStore tokens;
    std::unique_ptr<AppState> state;
    QList<QUrl> opened;
    QString userId;
    QString token;

    AppStateFixture()
    {
        QVERIFY2(server.listen(), "test server");
        service.install(server);
        Browser::setOpener([this](const QUrl& url) { opened.append(url); });
        connectTo(server.baseUrl().toString().toUtf8());
    }
    ~AppStateFixture()
    {
        state.reset();
        Browser::setOpener({});
    }

    // A fresh client and state on `base`.
    void connectTo(const QByteArray& base)
    {
        state.reset();
        {
            ScopedBaseURL env(base);
            api = std::make_unique<APIClient>(&network);
        }
        state = std::make_unique<AppState>(*api, tokens);
    }

    static QString account() { return QStringLiteral("session-token"); }

    // A user with a stored session, as after an earlier run.
    void storeSession(const QString& name = QStringLiteral("Ada Lovelace"),
                      const QString& email = QStringLiteral("ada@example.org"))
    {
        userId = service.addUser(name, email);
        token = service.issueSession(userId);
        tokens.save(token, account());
    }

    // A stored session restored: signed in, boards and providers loaded.
    void signIn()
    {
        storeSession();
        awaitTask(state->restoreSession());
        QCOMPARE(state->authState(), AppState::AuthState::signedIn);
        server.clearRequests();
    }

    QStringList requestPaths() const
    {
        QStringList paths;
        for (const RecordedRequest& r : server.requests())
            paths << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        return paths;
    }

    // Lets what is on its way land: the replies the client waits for (but
    // those the server holds back) and the work they queue (the expiry
    // sign-out, link tasks).
    bool settle() const { return network.settle(server); }

    // Follows the service's hand-off page like a browser would, up to the
    // "zelvane://auth" address it redirects to.
    QUrl followHandoff(const QUrl& handoff)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(handoff);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = manager.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QUrl location(QString::fromUtf8(reply->rawHeader("Location")), QUrl::StrictMode);
        reply->deleteLater();
        return location;
    }
};

} // namespace zelvane
