// The board screen as a user meets it: a real board from the in-process
// service, real widgets on the offscreen platform.

#include "BoardScreenFixture.h"
#include "core/session/AppState.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/ColumnView.h"

#include "ui/board/BoardZoomControl.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QSignalSpy>
#include <QTest>

using namespace zelvane;

class TestBoardView : public QObject {
    Q_OBJECT

private slots:
    // Shown: the store is the app's active store, it loads and polls; the
    // columns come in the store's order. Hidden: the poll stops.
    void ownsTheStore()
    {
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("Write the plan"));
        BoardView* view = f.open();
        QCOMPARE(f.app.state->activeStore().data(), &view->store());
        QVERIFY(view->store().isPollRunning());
        auto* columns = f.find<BoardColumnsView>(QStringLiteral("boardColumns"));
        QVERIFY(columns);
        QStringList names;
        for (ColumnView* c : columns->columnViews())
            names << c->column().name;
        QCOMPARE(names, (QStringList{"To Do", "Doing", "Done"}));
        QCOMPARE(columns->columnView(f.todo)->visibleTasks().tasks.size(), 1);
        QCOMPARE(f.find<QLabel>(QStringLiteral("boardTitle"))->text(), QStringLiteral("Roadmap"));
        QVERIFY(f.find<QLabel>(QStringLiteral("boardSubtitle"))->text().startsWith(QStringLiteral("Synced ")));

        view->hide();
        QVERIFY(!view->store().isPollRunning());
        QVERIFY(!view->store().isAutoSyncRunning());
    }

    // Pictures for a person to look at (ZELVANE_SCREENSHOTS=folder).
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("ZELVANE_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("set ZELVANE_SCREENSHOTS to a folder to take screenshots");
        for (const bool dark : {false, true}) {
            QPalette palette = QApplication::style()->standardPalette();
            if (dark) {
                palette.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x20));
                palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
                palette.setColor(QPalette::Base, QColor(0x28, 0x28, 0x2B));
                palette.setColor(QPalette::AlternateBase, QColor(0x30, 0x30, 0x33));
                palette.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
                palette.setColor(QPalette::Button, QColor(0x33, 0x33, 0x36));
                palette.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
            }
            QApplication::setPalette(palette);
            const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
            BoardScreenFixture f;
            f.seedRichTasks();
            BoardView* view = f.open(QSize(1300, 800));
            for (int zoom : {50, 100, 200}) {
                f.find<BoardZoomControl>(QStringLiteral("boardZoomControl"))->setPercent(zoom);
                emit f.find<BoardZoomControl>(QStringLiteral("boardZoomControl"))->percentChanged(zoom);
                QTest::qWait(50);
                f.window->grab().save(QStringLiteral("%1/columns-%2-%3.png").arg(folder, scheme).arg(zoom));
            }
            emit f.find<BoardZoomControl>(QStringLiteral("boardZoomControl"))->percentChanged(100);
            view->selectTask(view->store().tasks(f.todo).first());
            QTest::qWait(50);
            f.window->grab().save(QStringLiteral("%1/panel-%2.png").arg(folder, scheme));
            view->closeSidePanel();
            awaitTask(f.app.state->updateBoard(f.boardId, QJsonObject{{"viewMode", "grid"}}));
            QTest::qWait(50);
            for (int zoom : {50, 100, 200}) {
                emit f.find<BoardZoomControl>(QStringLiteral("boardZoomControl"))->percentChanged(zoom);
                QTest::qWait(50);
                f.window->grab().save(QStringLiteral("%1/grid-%2-%3.png").arg(folder, scheme).arg(zoom));
            }
        }
    }

    // A reload that changes nothing announces no task change, so no column
    // rebuilds; the sync time still moves on.
    void unchangedReloadRebuildsNothing()
    {
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("A"));
        BoardView* view = f.open();
        QSignalSpy tasks(&view->store(), &BoardStore::tasksChanged);
        QSignalSpy columns(&view->store(), &BoardStore::columnsChanged);
        QSignalSpy synced(&view->store(), &BoardStore::lastSyncedAtChanged);
        f.reload();
        QCOMPARE(tasks.count(), 0);
        QCOMPARE(columns.count(), 0);
        QCOMPARE(synced.count(), 1);
    }
};

QTEST_MAIN(TestBoardView)
#include "tst_BoardView.moc"
