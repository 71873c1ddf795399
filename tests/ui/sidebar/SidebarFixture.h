#pragma once

// A signed-in main window's content, as the real window builds it: the
// ContentView inside a central widget covered by the one OverlayHost, with the
// app state talking to the in-process test service.

#include "FakeService.h"
#include "StandInMakers.h"
#include "TestServer.h"
#include "core/api/APIClient.h"
#include "core/platform/Browser.h"
#include "core/platform/Settings.h"
#include "core/session/AppState.h"
#include "core/session/TokenStore.h"
#include "core/sidebar/SidebarBoardMimeData.h"
#include "ui/kit/OverlayHost.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/screens/SettingsSelection.h"
#include "ui/shell/ContentView.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardList.h"
#include "ui/sidebar/SidebarBoardDropArea.h"
#include "ui/sidebar/SidebarSectionHeader.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace zelvane {

inline Board makeBoard(const QString& id, const QString& name, std::optional<QString> token = std::nullopt,
                       std::optional<QString> repo = std::nullopt)
{
    Board b;
    b.id = id;
    b.name = name;
    b.shareToken = token;
    b.githubRepo = repo;
    return b;
}

struct SidebarFixture {
    TestServer server;
    FakeService service;
    std::unique_ptr<APIClient> api;
    MemoryTokenStore tokens;
    std::unique_ptr<AppState> app;
    // The sidebar opens no screen of another part.
    ScreenMakers makers = standInMakers();
    std::unique_ptr<QWidget> window;
    QWidget* central = nullptr;
    ContentView* view = nullptr;
    OverlayHost* host = nullptr;
    QList<QUrl> opened;
    Browser::Opener previousOpener;

    SidebarFixture()
    {
        if (!server.listen())
            qFatal("test server did not start");
        service.install(server);
        qputenv("ZELVANE_BASE_URL", server.baseUrl().toString().toUtf8());
        api = std::make_unique<APIClient>();
        app = std::make_unique<AppState>(*api, tokens);
        previousOpener = Browser::setOpener([this](const QUrl& url) { opened.append(url); });
    }
    ~SidebarFixture()
    {
        window.reset();
        Browser::setOpener(previousOpener);
        qunsetenv("ZELVANE_BASE_URL");
    }

    // Builds and shows the window (offscreen) at the given size.
    void show(QSize size = {1100, 700})
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        central = new QWidget(window.get());
        layout->addWidget(central);
        auto* centralLayout = new QVBoxLayout(central);
        centralLayout->setContentsMargins(0, 0, 0, 0);
        view = new ContentView(*app, makers, central);
        centralLayout->addWidget(view);
        host = new OverlayHost(central);
        window->resize(size);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // The panel the content view shows, and its settings pane.
    ContentView::Panel shownPanel() const { return view->property("shownPanel").value<ContentView::Panel>(); }
    std::optional<BoardPane> settingsPane() const
    {
        return view->findChild<SettingsSelection*>(QStringLiteral("settingsSelection"))->pane();
    }

    OrganizedBoardList& list() const
    {
        return *view->findChild<OrganizedBoardList*>(QStringLiteral("boardList"));
    }

    // Signs in "u1" with four boards: Alpha (shareable), Beta, Gamma, Delta.
    void signIn(const QString& userId = QStringLiteral("u1"))
    {
        app->setUserId(userId);
        app->setUserName(QStringLiteral("Ada Lovelace"));
        app->setUserEmail(QStringLiteral("ada@example.test"));
        app->setAuthState(AppState::AuthState::signedIn);
        app->navigator().setShowTour(false); // seen before
        app->setBoards({makeBoard(QStringLiteral("b1"), QStringLiteral("Alpha"), QStringLiteral("tok-1"),
                                  QStringLiteral("acme/alpha")),
                        makeBoard(QStringLiteral("b2"), QStringLiteral("Beta")),
                        makeBoard(QStringLiteral("b3"), QStringLiteral("Gamma")),
                        makeBoard(QStringLiteral("b4"), QStringLiteral("Delta"))});
    }

    // Every section as "<ids>" in display order, "|" first when its rows are hidden.
    QStringList sections() const
    {
        QStringList out;
        for (const SidebarSection& s : list().arrangement().sections(app->boards(), list().search())) {
            QStringList ids;
            for (const Board& b : s.boards)
                ids.append(b.id);
            out.append((s.showsContent ? QString() : QStringLiteral("|")) + ids.join(u' '));
        }
        return out;
    }
};

// Sends a drag over `target` and drops it there, as the drag-and-drop system
// does. Returns whether the target took the drop; `entered` tells whether it
// accepted the drag on entering.
inline bool dropOn(QWidget* target, const QMimeData* data, bool* entered = nullptr)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (entered)
        *entered = enter.isAccepted();
    QDragMoveEvent move(at.toPoint(), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace zelvane
