// The whole app on Qt's Wayland platform, in a headless compositor of its own
// (weston-run.sh): it starts, signs in through the link a second launch of the
// real program hands over, opens a board, takes a card to another column,
// opens and closes a sheet and a menu, and quits. The compositor has no seat
// (no pointer, no keyboard), so the pointer events are made inside the app,
// and a drag runs the course the compositor would give it: the drag over the
// window, then the drop.
//
// With ZELVANE_SCREENSHOT_DIR set to a folder, each step leaves a picture of
// the window there, to look at.

#include "AwaitTask.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "WholeAppFixture.h"
#include "core/platform/SingleInstance.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/BoardDragSource.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/ColumnView.h"
#include "ui/shell/RootView.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardList.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QWindow>
#include <algorithm>

using namespace zelvane;

namespace tst_WaylandSmoke {

namespace {

// The widget a compositor's drag over `global` reaches: the one under the
// point that takes drops, or one of its parents.
QWidget* dropTargetAt(QWidget* window, QPoint global)
{
    QWidget* w = window->childAt(window->mapFromGlobal(global));
    while (w && !w->acceptDrops())
        w = w->parentWidget();
    return w;
}

// What the compositor sends while it runs a drag to `global` and lets go
// there: the drag comes in, moves, and drops. True when the drop was taken.
bool dragAndDrop(QDrag& drag, QWidget* window, QPoint global)
{
    QWidget* target = dropTargetAt(window, global);
    if (!target)
        return false;
    const QPoint at = target->mapFromGlobal(global);
    QDragEnterEvent enter(at, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

QMenu* shownMenu(const QString& name)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->objectName() == name && menu->isVisible() ? menu : nullptr;
}

} // namespace

class TestWaylandSmoke : public QObject {
    Q_OBJECT

    std::unique_ptr<WholeAppFixture> w;
    std::unique_ptr<SingleInstance> instance;
    QString todo, doing, alpha;

    void shot(const QString& name) const
    {
        const QString folder = screenshotFolder();
        if (folder.isEmpty())
            return;
        // A popup is a window of its own: drawn in where it shows over the
        // main window.
        QPixmap picture = w->window()->grab();
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QPainter p(&picture);
            p.drawPixmap(popup->geometry().topLeft() - w->window()->mapToGlobal(QPoint(0, 0)), popup->grab());
        }
        picture.save(folder + u'/' + name + QStringLiteral(".png"));
    }
    ColumnView* column(const QString& id) const
    {
        auto* columns = w->find<BoardColumnsView>(QStringLiteral("boardColumns"));
        return columns ? columns->columnView(id) : nullptr;
    }
    // The sidebar's board names, top to bottom.
    QStringList sidebarOrder() const
    {
        QList<BoardSidebarRow*> rows;
        for (BoardSidebarRow* r : w->window()->findChildren<BoardSidebarRow*>())
            if (r->isVisible())
                rows.append(r);
        std::sort(rows.begin(), rows.end(), [this](BoardSidebarRow* a, BoardSidebarRow* b) {
            return a->mapTo(w->window(), QPoint()).y() < b->mapTo(w->window(), QPoint()).y();
        });
        QStringList names;
        for (BoardSidebarRow* r : rows)
            names << r->board().name;
        return names;
    }
    BoardSidebarRow* sidebarRow(const QString& name) const
    {
        for (BoardSidebarRow* r : w->window()->findChildren<BoardSidebarRow*>())
            if (r->isVisible() && r->board().name == name)
                return r;
        return nullptr;
    }
    QStringList stored(const QString& columnId) const
    {
        QStringList out;
        for (const FakeTask& t : w->f.service.state.tasksIn(columnId))
            out << t.title;
        return out;
    }
    // Opens the menu bar's menu `name` with a click on its title.
    QMenu* openMenuBarMenu(const QString& name) const
    {
        auto* bar = w->window()->menuBar();
        auto* menu = bar->findChild<QMenu*>(name);
        if (!menu)
            return nullptr;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        return waitFor([&] { return shownMenu(name) != nullptr; }) ? menu : nullptr;
    }
    static QAction* item(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text().remove(u'&') == text)
                return a;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // weston-run.sh starts the compositor; a run outside it tests nothing.
        QVERIFY2(QGuiApplication::platformName() == QStringLiteral("wayland"),
                 "runs on Qt's Wayland platform: ctest starts it through weston-run.sh");
        useTemporarySettings();
        // The compositor runs drags in a real session; this one has no seat
        // to run them on, so the test gives the drag its course.
        BoardDragSource::dragRunner() = [this](QDrag& drag) {
            const ColumnView* target = column(doing);
            QVERIFY(target);
            auto* cards = target->findChild<ColumnCardList*>(QStringLiteral("columnCards"));
            const QPoint global = cards->viewport()->mapToGlobal(QPoint(cards->viewport()->width() / 2, 8));
            QVERIFY(dragAndDrop(drag, w->window(), global));
        };

        w = std::make_unique<WholeAppFixture>();
        const QString userId =
            w->f.service.addUser(QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.org"));
        w->f.service.addBoard(QStringLiteral("Research"), userId);
        w->board = w->f.service.addBoard(QStringLiteral("Launch"), userId);
        todo = w->f.service.addColumn(w->board, QStringLiteral("To Do"));
        doing = w->f.service.addColumn(w->board, QStringLiteral("Doing"));
        alpha = w->f.service.addTask(w->board, todo, QStringLiteral("Alpha"));
        w->f.service.addTask(w->board, doing, QStringLiteral("Charlie"));
        w->f.state->navigator().setShowTour(false);
    }
    void cleanupTestCase()
    {
        BoardDragSource::dragRunner() = {};
        w.reset();
        instance.reset();
    }

    // The program's own hand-off: this process is the running instance, and
    // the browser's way back opens a second launch of the real program, which
    // hands its "zelvane://auth" link over and exits.
    void signsInThroughASecondLaunch()
    {
        instance = std::make_unique<SingleInstance>();
        QCOMPARE(instance->start(), SingleInstance::Role::primary);
        w->app = std::make_unique<ZelvaneApp>(*w->f.state, w->makers);
        connect(instance.get(), &SingleInstance::urlReceived, w->app.get(), &ZelvaneApp::handOff);
        QSignalSpy handedOver(instance.get(), &SingleInstance::urlReceived);
        w->window()->resize(1100, 700);
        w->app->show();
        // A compositor without a seat gives no window the keyboard: shown is
        // all there is to wait for.
        QVERIFY(QTest::qWaitForWindowExposed(w->window()));
        QTRY_COMPARE(w->state().authState(), AppState::AuthState::signedOut);
        QWidget* signIn = nullptr;
        QTRY_VERIFY((signIn = w->find(QStringLiteral("signInButton"))) && signIn->isVisible());
        shot(QStringLiteral("1-signed-out"));

        QTest::mouseClick(signIn, Qt::LeftButton);
        QTRY_VERIFY(w->state().waitingForBrowserSignIn());
        QCOMPARE(w->f.opened.size(), 1);
        const QUrl back = w->f.followHandoff(w->f.opened.last());
        QCOMPARE(back.scheme(), QStringLiteral("zelvane"));

        // The desktop gives the launch a token to bring the window forward
        // with; the launch hands it on with the link.
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("smoke-test-token"));
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(ZELVANE_PROGRAM), {back.toString(QUrl::FullyEncoded)});
        QVERIFY2(waitFor([&] { return second.state() == QProcess::NotRunning; }, 20000),
                 "the second launch did not end");
        QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0,
                 second.readAllStandardError().constData());
        QTRY_COMPARE(handedOver.size(), 1);
        QCOMPARE(handedOver.first().at(0).toUrl(), back);
        QCOMPARE(handedOver.first().at(1).toString(), QStringLiteral("smoke-test-token"));
        QTRY_COMPARE(w->state().authState(), AppState::AuthState::signedIn);
        QTRY_VERIFY(!w->state().isLoadingBoards() && w->state().boards().size() == 2);
    }

    // The window's minimum size is the one the compositor is told (its
    // window sizes are the client's own choice within it), and a smaller size
    // asked for is not taken.
    void windowKeepsItsMinimumSize()
    {
        QTRY_VERIFY(w->window()->windowHandle()->minimumSize().width() >=
                    RootView::signedInMinimumSize.width());
        const QSize minimum = w->window()->windowHandle()->minimumSize();
        QVERIFY(minimum.height() >= RootView::signedInMinimumSize.height());
        w->window()->resize(minimum / 2);
        QTRY_VERIFY(w->window()->width() >= minimum.width() && w->window()->height() >= minimum.height());
        w->window()->resize(1100, 700);
        QTRY_COMPARE(w->window()->size(), QSize(1100, 700));
    }

    void opensABoardFromTheSidebar()
    {
        const auto launchRow = [this]() -> BoardSidebarRow* {
            for (BoardSidebarRow* r : w->window()->findChildren<BoardSidebarRow*>())
                if (r->board().id == w->board && r->isVisible())
                    return r;
            return nullptr;
        };
        BoardSidebarRow* row = nullptr;
        QTRY_VERIFY((row = launchRow()));
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QTRY_VERIFY(w->state().activeStore() && w->state().activeStore()->boardId() == w->board &&
                    w->state().activeStore()->tasks().size() == 2);
        QTRY_VERIFY(column(todo) && column(todo)->isVisible() &&
                    column(todo)->visibleTasks().tasks.size() == 1);
        auto* cards = column(todo)->findChild<ColumnCardList*>(QStringLiteral("columnCards"));
        QTRY_VERIFY(!cards->cardRect(0).isEmpty());
        shot(QStringLiteral("2-board"));
    }

    // Press on a card, move past the drag distance: the drag starts, runs its
    // course over "Doing", and the move reaches the service.
    void dragsACardToAnotherColumn()
    {
        auto* cards = column(todo)->findChild<ColumnCardList*>(QStringLiteral("columnCards"));
        QWidget* viewport = cards->viewport();
        const QPoint from = cards->cardRect(0).center().toPoint();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, from + QPoint(QApplication::startDragDistance() + 8, 6));
        QTRY_VERIFY(w->state().activeStore()->pendingWrites() > 0 ||
                    stored(doing).contains(QStringLiteral("Alpha")));
        QTest::mouseRelease(viewport, Qt::LeftButton, {},
                            from + QPoint(QApplication::startDragDistance() + 8, 6));
        QTRY_VERIFY(stored(doing).contains(QStringLiteral("Alpha")) && stored(doing).size() == 2);
        QVERIFY(stored(todo).isEmpty());
        QTRY_COMPARE(w->state().activeStore()->pendingWrites(), 0);
        QTRY_COMPARE(column(doing)->visibleTasks().tasks.size(), qsizetype(2));
        shot(QStringLiteral("3-dragged"));
    }

    // Two sidebar rows dragged one after the other, each above the other
    // row, with the pointer events going through the window as the
    // compositor's do. After a drop the compositor sends the app no release,
    // and the next click brings the window back to the front, which reloads
    // the board list while the pointer is still down on the row: the second
    // drag must start all the same.
    void dragsTwoSidebarRowsInARow()
    {
        auto* list = w->find<OrganizedBoardList>(QStringLiteral("boardList"));
        QVERIFY(list);
        QString onto;
        int drags = 0;
        list->setDragRunner([&](QDrag& drag) {
            ++drags;
            BoardSidebarRow* target = sidebarRow(onto);
            QVERIFY(target);
            QVERIFY(dragAndDrop(drag, w->window(), target->mapToGlobal(QPoint(20, 4))));
        });
        QWindow* window = w->window()->windowHandle();
        const auto drag = [&](const QString& name, const QString& above, bool reloadWhilePressed) {
            BoardSidebarRow* row = sidebarRow(name);
            QVERIFY(row);
            onto = above;
            const QPoint at = row->mapTo(w->window(), QPoint(30, row->height() / 2));
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            if (reloadWhilePressed) {
                awaitTask(w->state().loadBoards());
                // The app's own loop would delete what the reload let go
                // before the next move arrives.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            QTest::mouseMove(window, at - QPoint(0, QApplication::startDragDistance() + 4));
            QTest::mouseMove(window, at - QPoint(0, QApplication::startDragDistance() + 12));
        };

        QTRY_COMPARE(sidebarOrder(), (QStringList{QStringLiteral("Research"), QStringLiteral("Launch")}));
        drag(QStringLiteral("Launch"), QStringLiteral("Research"), false);
        QCOMPARE(drags, 1);
        QTRY_COMPARE(sidebarOrder(), (QStringList{QStringLiteral("Launch"), QStringLiteral("Research")}));
        drag(QStringLiteral("Research"), QStringLiteral("Launch"), true);
        QCOMPARE(drags, 2);
        QTRY_COMPARE(sidebarOrder(), (QStringList{QStringLiteral("Research"), QStringLiteral("Launch")}));
        list->setDragRunner(nullptr);
        // The button comes up (over the window, after the compositor's drag).
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(30, 30));
        shot(QStringLiteral("3b-sidebar-dragged"));
    }

    // File > New Board… opens its sheet over the window; Cancel closes it.
    void opensAndClosesASheet()
    {
        QMenu* file = openMenuBarMenu(QStringLiteral("fileMenu"));
        QVERIFY(file);
        QAction* newBoard = item(file, QStringLiteral("New Board…"));
        QVERIFY(newBoard);
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(newBoard).center());
        QWidget* sheet = nullptr;
        QTRY_VERIFY((sheet = w->find(QStringLiteral("newBoardSheet"))) && sheet->isVisible());
        QTRY_VERIFY(!file->isVisible());
        shot(QStringLiteral("4-sheet"));
        QWidget* cancel = sheet->findChild<QWidget*>(QStringLiteral("cancel"));
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!w->find(QStringLiteral("newBoardSheet")));
        QTRY_VERIFY(!w->find(QStringLiteral("overlayLayer")) ||
                    !w->find(QStringLiteral("overlayLayer"))->isVisible());
    }

    // The account menu opens under its button, inside the window, and Escape
    // closes it.
    void opensAndClosesAMenu()
    {
        QWidget* button = w->find(QStringLiteral("accountButton"));
        QVERIFY(button && button->isVisible());
        // The button's menu runs its own loop: what follows runs inside it.
        bool seen = false;
        QRect menuAt;
        QTimer::singleShot(0, this, [&] {
            QMenu* menu = nullptr;
            if (!waitFor([&] { return (menu = shownMenu(QStringLiteral("accountMenu"))) != nullptr; }))
                return;
            seen = QTest::qWaitForWindowExposed(menu);
            menuAt = menu->geometry();
            shot(QStringLiteral("6-menu"));
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(seen);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Placed against the button (Wayland places popups against their
        // parent window, so this is where it shows).
        const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(menuAt.intersects(anchor.adjusted(-40, -400, 400, 400)), "the menu is far from its button");
    }

    // The bell's popover opens as a popup of the window, centred under the
    // bell (not moved by the screen's place), and a click on the bell again
    // closes it.
    void popoverOpensUnderItsAnchor()
    {
        QWidget* bell = w->find(QStringLiteral("notificationBell"));
        QVERIFY(bell && bell->isVisible());
        QTest::mouseClick(bell, Qt::LeftButton);
        QWidget* popover = nullptr;
        QTRY_VERIFY((popover = w->window()->findChild<QWidget*>(QStringLiteral("notificationPopover"))) &&
                    popover->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(popover));
        QVERIFY(popover->windowHandle()->transientParent() == w->window()->windowHandle());
        const QRect anchor(bell->mapToGlobal(QPoint(0, 0)), bell->size());
        QCOMPARE(popover->geometry().top(), anchor.bottom() + 1 + 4);
        QVERIFY2(qAbs(popover->geometry().center().x() - anchor.center().x()) <= 1,
                 "the popover is not centred under the bell");
        shot(QStringLiteral("5-popover"));
        QTest::keyClick(popover, Qt::Key_Escape);
        QTRY_VERIFY(!w->window()->findChild<QWidget*>(QStringLiteral("notificationPopover")) ||
                    !w->window()->findChild<QWidget*>(QStringLiteral("notificationPopover"))->isVisible());
    }

    // File > Quit closes the window.
    void quits()
    {
        QMenu* file = openMenuBarMenu(QStringLiteral("fileMenu"));
        QVERIFY(file);
        QAction* quit = item(file, QStringLiteral("Quit"));
        QVERIFY(quit);
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(quit).center());
        QTRY_VERIFY(!w->window()->isVisible());
    }
};

} // namespace tst_WaylandSmoke

ZELVANE_TEST_MAIN(tst_WaylandSmoke::TestWaylandSmoke)
#include "tst_WaylandSmoke.moc"
