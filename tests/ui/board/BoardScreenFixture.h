#pragma once

// A signed-in app state on the in-process service with one board of three
// columns, and a window that shows its board screen over an overlay host,
// the way the main window does. Short store intervals keep tests fast.

#include "AppStateFixture.h"
#include "QuietWaits.h"
#include "StandInMakers.h"
#include "core/board/BoardStore.h"
#include "ui/board/BoardSidePanel.h"
#include "ui/board/BoardView.h"
#include "ui/kit/OverlayHost.h"
#include "ui/screens/ScreenMakers.h"

#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace zelvane {

struct BoardScreenFixture {
    AppStateFixture app;
    QString boardId;
    QString todo, doing, done;
    std::unique_ptr<QWidget> window;
    QPointer<BoardView> view;
    // What the board screen opens; tests set the makers they need.
    ScreenMakers makers = standInMakers();

    explicit BoardScreenFixture(bool withColumns = true)
    {
        useTemporarySettings();
        app.signIn();
        FakeBoard board;
        board.name = QStringLiteral("Roadmap");
        board.ownerUserId = app.userId;
        boardId = app.service.addBoard(board);
        if (withColumns) {
            todo = app.service.addColumn(boardId, QStringLiteral("To Do"));
            doing = app.service.addColumn(boardId, QStringLiteral("Doing"));
            done = app.service.addColumn(boardId, QStringLiteral("Done"));
        }
        awaitTask(app.state->loadBoards());
    }
    ~BoardScreenFixture()
    {
        window.reset();
        // What the screen let go of (deleted later) goes before the client;
        // a reply still on its way ends with the client.
        drainEvents();
    }

    QString addTask(const QString& column, const QString& title)
    {
        return app.service.addTask(boardId, column, title);
    }

    // Cards with every row: description, labels, checklist, people, pull
    // request, status, due date.
    void seedRichTasks()
    {
        const QString bug = app.service.addLabel(boardId, QStringLiteral("bug"), QStringLiteral("#e5484d"));
        const QString ui =
            app.service.addLabel(boardId, QStringLiteral("ui & ux"), QStringLiteral("#ffffff"));
        const QString api = app.service.addLabel(boardId, QStringLiteral("api"), QStringLiteral("#3e63dd"));
        FakeTask rich;
        rich.boardId = boardId;
        rich.columnId = todo;
        rich.title = QStringLiteral("Sign-in fails on the second attempt after the session cookie expires");
        rich.description = QStringLiteral(
            "**Steps**: open the app, wait an hour, then `sign in` again. See [log](https://example.org).");
        rich.labels = {bug, ui, api};
        rich.assignees = {app.userId};
        rich.reviewers = {app.userId};
        rich.prUrl = QStringLiteral("https://github.com/acme/app/pull/42");
        rich.status = QStringLiteral("in_progress");
        rich.endDate = QStringLiteral("2026-12-24");
        rich.createdBy = app.userId;
        rich.isLocked = true;
        for (int i = 0; i < 5; ++i) {
            FakeChecklistItem item;
            item.content = QStringLiteral("Step %1").arg(i);
            item.completed = i < 3;
            rich.checklist.append(item);
        }
        app.service.addTask(rich);
        FakeTask plain;
        plain.boardId = boardId;
        plain.columnId = todo;
        plain.title = QStringLiteral("Plain task");
        plain.status = QStringLiteral("changes_requested");
        plain.createdAt = QStringLiteral("2025-03-03T10:00:00.000Z");
        app.service.addTask(plain);
        for (int i = 0; i < 4; ++i) {
            FakeTask t;
            t.boardId = boardId;
            t.columnId = i % 2 ? doing : done;
            t.title = QStringLiteral("Task number %1 with a somewhat longer title").arg(i);
            t.status = i % 2 ? QStringLiteral("completed") : QStringLiteral("blocked");
            t.labels = {api};
            app.service.addTask(t);
        }
    }

    Board board() const
    {
        for (const Board& b : app.state->boards())
            if (b.id == boardId)
                return b;
        return {};
    }

    // Builds the screen in a window, shows it and waits for the first load.
    BoardView* open(QSize size = QSize(1200, 760))
    {
        window = std::make_unique<QWidget>();
        window->resize(size);
        auto* box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        view = new BoardView(*app.state, makers, board(), window.get());
        view->store().setIntervals({std::chrono::milliseconds(60'000), std::chrono::milliseconds(60'000)});
        box->addWidget(view);
        new OverlayHost(window.get());
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not exposed");
        waitLoaded();
        return view;
    }

    void waitLoaded() { QTRY_VERIFY_WITH_TIMEOUT(view->store().lastSyncedAt().has_value(), 5000); }

    void reload() { awaitTask(view->store().refresh()); }

    template <typename T> T* find(const QString& name) const { return window->findChild<T*>(name); }

    // What the board screen's side panel holds.
    QWidget* sidePanelContent() const
    {
        return find<BoardSidePanel>(QStringLiteral("boardSidePanel"))->content();
    }
};

} // namespace zelvane
