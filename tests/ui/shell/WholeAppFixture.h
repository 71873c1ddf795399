#pragma once

// The whole program as the executable builds it (every screen installed), on
// the real client and the in-memory service: signed out, or signed in with a
// board open whose columns hold a few tasks.

#include "AppStateFixture.h"
#include "QuietWaits.h"
#include "app/InstallScreens.h"
#include "core/board/BoardStore.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ZelvaneApp.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QTest>
#include <memory>

namespace zelvane {

struct WholeAppFixture {
    AppStateFixture f;
    ScreenMakers makers;
    std::unique_ptr<ZelvaneApp> app;
    QString board, column, firstTask, secondTask;

    WholeAppFixture() { installScreens(makers); }
    ~WholeAppFixture() { app.reset(); }

    AppState& state() const { return *f.state; }

    // On a real X server without a window manager nothing hands a new
    // window the keyboard: it asks for it itself, at the screen's corner.
    void activate() const
    {
        window()->move(0, 0);
        window()->activateWindow();
    }
    MainWindow* window() const { return app->window(); }

    // Shows the window at `size`, signed out.
    void showSignedOut(QSize size = {1100, 700})
    {
        app = std::make_unique<ZelvaneApp>(*f.state, makers);
        window()->resize(size);
        app->show();
        activate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QTRY_VERIFY(state().authState() == AppState::AuthState::signedOut);
    }

    // Signs in with one board, "Launch", of one column, "To Do", holding two
    // tasks, and opens it.
    void showBoard(QSize size = {1100, 700})
    {
        f.storeSession();
        board = f.service.addBoard(QStringLiteral("Launch"), f.userId);
        column = f.service.addColumn(board, QStringLiteral("To Do"));
        firstTask = f.service.addTask(board, column, QStringLiteral("Write the plan"));
        secondTask = f.service.addTask(board, column, QStringLiteral("Book the room"));
        app = std::make_unique<ZelvaneApp>(*f.state, makers);
        window()->resize(size);
        app->show();
        activate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QTRY_VERIFY(state().authState() == AppState::AuthState::signedIn);
        QTRY_VERIFY(!state().isLoadingBoards() && state().boards().size() == 1);
        state().navigator().setShowTour(false);
        state().selectBoard(board);
        QTRY_VERIFY(state().activeStore() && state().activeStore()->boardId() == board &&
                    state().activeStore()->tasks().size() == 2);
        // The board screen has laid out its cards.
        QTRY_VERIFY([this] {
            auto* cards = find<QAbstractScrollArea>(QStringLiteral("columnCards"));
            return cards && cards->isVisible() &&
                   QAccessible::queryAccessibleInterface(cards->viewport())->childCount() == 2;
        }());
        drainEvents();
    }

    template <typename T = QWidget> T* find(const QString& name) const
    {
        return window()->findChild<T*>(name);
    }
};

} // namespace zelvane
