#pragma once

// A board on the in-memory service with its owner Ada and a plain member Bo,
// one of them signed in to an app state and a board store on the real HTTP
// client, and a window with an overlay host for the sheets and pages.

#include "AwaitTask.h"
#include "FakeService.h"
#include "QuietWaits.h"
#include "TestServer.h"
#include "core/api/APIClient.h"
#include "core/board/BoardStore.h"
#include "core/platform/Browser.h"
#include "core/session/AppState.h"
#include "core/session/TokenStore.h"
#include "ui/kit/OverlayHost.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace zelvane {

struct AdminFixture {
    TestServer server;
    FakeService fake;
    std::unique_ptr<APIClient> api;
    MemoryTokenStore tokens;
    std::unique_ptr<AppState> app;
    std::unique_ptr<BoardStore> store;
    std::unique_ptr<QWidget> window;
    OverlayHost* host = nullptr;
    QList<QUrl> opened;
    QString ownerId, memberId, boardId, otherBoardId;

    AdminFixture()
    {
        fake.install(server);
        if (!server.listen())
            qFatal("the test server did not start");
        qputenv("ZELVANE_BASE_URL", server.baseUrl().toString().toUtf8());
        api = std::make_unique<APIClient>();
        qunsetenv("ZELVANE_BASE_URL");
        app = std::make_unique<AppState>(*api, tokens);
        Browser::setOpener([this](const QUrl& url) { opened.append(url); });
        ownerId = fake.addUser(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
        memberId = fake.addUser(QStringLiteral("Bo"), QStringLiteral("bo@example.org"));
        FakeBoard board;
        board.name = QStringLiteral("Roadmap");
        board.ownerUserId = ownerId;
        board.shareToken = QStringLiteral("tok");
        boardId = fake.addBoard(board);
        fake.addMember(boardId, memberId);
        otherBoardId = fake.addBoard(QStringLiteral("Second"), ownerId);
        fake.addMember(otherBoardId, memberId);
    }

    ~AdminFixture()
    {
        window.reset();
        store.reset();
        app.reset();
        Browser::setOpener({});
        // What the screens and stores let go of (deleted later) goes before
        // the client; a reply still on its way ends with the client.
        drainEvents();
    }

    // Signs the user in, loads the board list and the board.
    void signIn(const QString& userId)
    {
        api->setSessionToken(fake.issueSession(userId));
        app->setUserId(userId);
        app->setAuthState(AppState::AuthState::signedIn);
        awaitTask(app->loadBoards());
        app->selectBoard(boardId);
        store = std::make_unique<BoardStore>(boardId, *api);
        app->setActiveStore(store.get());
        awaitTask(store->refresh());
        server.clearRequests();
    }

    const Board& board() const
    {
        for (const Board& b : app->boards())
            if (b.id == boardId)
                return b;
        qFatal("the board is not listed");
    }

    // A window (offscreen) with an overlay host over its content.
    void showWindow()
    {
        window = std::make_unique<QWidget>();
        window->resize(1000, 760);
        host = new OverlayHost(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Shows a page filling the window.
    void showPage(QWidget* page)
    {
        if (!window)
            showWindow();
        auto* layout = window->layout() ? window->layout() : new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        page->show();
    }
    void present(QWidget* sheet)
    {
        if (!window)
            showWindow();
        host->presentSheet(sheet);
    }

    QList<RecordedRequest> sent(const QByteArray& method, const QString& path) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : server.requests())
            if (r.method == method && r.path == path)
                out.append(r);
        return out;
    }
    QList<QJsonObject> bodies(const QByteArray& method, const QString& path) const
    {
        QList<QJsonObject> out;
        for (const RecordedRequest& r : sent(method, path))
            out.append(QJsonDocument::fromJson(r.body).object());
        return out;
    }
    QString membersPath() const
    {
        return QStringLiteral("/api/brevant/boards/") + boardId + QStringLiteral("/members");
    }

    // Replies to method+path pass through the service but wait for the gate.
    std::shared_ptr<ReplyGate> hold(const QByteArray& method, const QString& path)
    {
        auto gate = std::make_shared<ReplyGate>();
        server.route(method, path, [this, gate](const RecordedRequest& r) {
            ScriptedReply reply = fake.handle(r);
            reply.gate = gate;
            return reply;
        });
        return gate;
    }
};

// The visible child of a widget with that object name.
template <typename T = QWidget> T* child(const QWidget* parent, const QString& name)
{
    return parent->findChild<T*>(name);
}

} // namespace zelvane
