#pragma once

// What the screen benchmarks share: the in-process test service over
// loopback HTTP with a signed-in user, an app state signed in to it once the
// benchmark has seeded what it needs, and the waits between steps.

#include "AwaitTask.h"
#include "FakeService.h"
#include "TestServer.h"
#include "core/api/APIClient.h"
#include "core/board/BoardStore.h"
#include "core/session/AppState.h"
#include "core/session/TokenStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace zelvane::bench {

struct BenchService {
    TestServer server;
    FakeService fake;
    FakeService::Account user;
    QNetworkAccessManager manager;
    std::unique_ptr<APIClient> api;
    MemoryTokenStore tokens;
    std::unique_ptr<AppState> app;

    BenchService()
    {
        if (!server.listen())
            qFatal("the test service cannot listen");
        // A long run keeps no request log.
        QObject::connect(&server, &TestServer::requestReceived, &server, [this] { server.clearRequests(); });
        fake.install(server);
        user = fake.addSignedInUser(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
    }

    // A board of the signed-in user's list.
    Board boardWithId(const QString& id) const
    {
        for (const Board& b : app->boards())
            if (b.id == id)
                return b;
        qFatal("no board %s", qPrintable(id));
    }

    // After seeding: the app restores the user's session and loads its boards.
    void signIn()
    {
        qputenv("ZELVANE_BASE_URL", server.baseUrl().toString().toUtf8());
        api = std::make_unique<APIClient>(&manager);
        app = std::make_unique<AppState>(*api, tokens);
        app->navigator().setShowTour(false);
        tokens.save(user.token, app->keychainAccount());
        awaitTask(app->restoreSession());
        if (app->authState() != AppState::AuthState::signedIn)
            qFatal("not signed in");
    }
};

// A task of a loaded store.
inline Task taskWithId(const BoardStore& store, const QString& id)
{
    for (const Task& t : store.tasks())
        if (t.id == id)
            return t;
    qFatal("no task %s", qPrintable(id));
}

// Runs the event loop until `done`; a benchmark that waits a minute has failed.
// The loop sleeps until an event comes (a ticking timer wakes it at least
// every millisecond), so the waiting thread takes no core from the threads
// it waits on.
inline void waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(1);
    while (!done()) {
        if (clock.elapsed() > 60'000)
            qFatal("timed out");
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

// Everything queued runs, then the window paints at once.
inline void settleAndPaint(QWidget& window)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    window.repaint();
}

} // namespace zelvane::bench
