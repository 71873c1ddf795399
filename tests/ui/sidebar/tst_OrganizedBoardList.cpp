// The sidebar's board list as a user meets it: real widgets offscreen, real
// drag-and-drop events, the row menu, the folder editor and confirmation.

#include "Confirmations.h"
#include "MenuItems.h"
#include "QuietWaits.h"
#include "SidebarFixture.h"
#include "SidebarSections.h"
#include "TestMain.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextField.h"
#include "ui/kit/Theme.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardListActions.h"
#include "ui/sidebar/SidebarFolderEditor.h"
#include "ui/sidebar/SidebarTextButton.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <QWindow>

using namespace zelvane;

namespace tst_OrganizedBoardList {

using OptText = std::optional<QString>;

namespace {

// F1 "Clients" holds Gamma; F2 "Empty" holds nothing.
BoardSidebarOrganization clientsAndEmpty()
{
    // The last part ties boards to folders. Boards without an entry there, b1, b2 and b4, land in
    // Ungrouped, so this layout reads "b1 b2 b4", "b3", "" through the fixture's sections(). The
    // false in each folder is its collapsed flag.
    return {{},
            {{QStringLiteral("F1"), QStringLiteral("Clients"), false},
             {QStringLiteral("F2"), QStringLiteral("Empty"), false}},
            {{QStringLiteral("b3"), QStringLiteral("F1")}}};
}

} // namespace

// Each test gets its own signed-in window with the Clients and Empty layout. The tests act through
// widgets, events and menus, then compare the fixture's sections() with the expected layout. Drops
// are carried out a moment after they are taken and the list rebuilds its rows, so results of
// drops are waited for and widgets are looked up again after a change.
class TestOrganizedBoardList : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    // Held by pointer so that init() can build it anew and cleanup() can destroy it before the
    // next test or data row starts. The settings folder above outlives it, being a member of the
    // test object itself.
    std::unique_ptr<SidebarFixture> f;

    // Turns the kind and id columns of the data tables into a widget. The id is a board id for
    // "row" and a folder id otherwise, and a kind other than "row" or "area" means a header.
    QWidget* target(const QString& kind, const QString& id) const
    {
        OrganizedBoardList& list = f->list();
        // The data tables write Ungrouped as an empty id, while the list marks it by having no
        // folder id, so "" becomes nullopt here.
        const OptText folder = id.isEmpty() ? std::nullopt : OptText(id);
        if (kind == QStringLiteral("row"))
            return list.row(id);
        if (kind == QStringLiteral("area"))
            return sectionDropArea(list, folder);
        return sectionHeader(list, folder);
    }

private:
    // The folder deletion question on show.
    QWidget* openConfirmation() const
    {
        return shownConfirmation(f->window.get(), QStringLiteral("deleteFolderConfirmation"));
    }

private slots:
    // Qt Test runs this once, before the first init(), so the layouts these tests store go to the
    // temporary folder from the start.
    void initTestCase() { Settings::useFolder(m_settingsDir.path()); }
    // Qt Test calls this before each test function and once more for each data row, so a row can
    // count on the starting layout whatever the row before it moved.
    void init()
    {
        // Layouts are stored per user id and every test signs in as u1. Without clearing first,
        // the folders left by one test would be loaded by the next.
        QSettings().clear();
        f = std::make_unique<SidebarFixture>();
        f->signIn();
        f->show();
        // Comes last because the list exists once show() has built the content view, and setting a
        // layout needs the signed-in user that signIn() provides.
        f->list().arrangement().setOrganization(clientsAndEmpty());
    }
    // Runs after a failed test too. The fixture's destructor takes the window down first, then
    // puts back the browser opener and removes the base URL variable, so the next test starts
    // without them.
    void cleanup() { f.reset(); }

    // The row's menu and the folder's options, opened from the keys, start
    // on their first item: a screen reader hears it as the menu opens.
    void keyboardMenusStartOnAnItem()
    {
        f->window->activateWindow();
        BoardSidebarRow* row = f->list().row(QStringLiteral("b1"));
        row->setFocus(Qt::TabFocusReason);
        // The Keyboard reason marks the menu as opened from the keys rather than by a right click,
        // which is the case where the first item has to be active at once.
        QContextMenuEvent fromKeys(QContextMenuEvent::Keyboard, QPoint(4, 4), row->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(row, &fromKeys);
        QMenu* rowMenu = nullptr;
        QTRY_VERIFY((rowMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        QTRY_VERIFY(rowMenu->activeAction());
        QCOMPARE(rowMenu->activeAction(), rowMenu->actions().constFirst());
        // Closed before the second half, since activePopupWidget() below would otherwise still
        // find this menu instead of the folder's options.
        rowMenu->close();

        // The options button opens its menu in a loop of its own.
        auto* options = sectionHeader(f->list(), QString(QStringLiteral("F1")))->findChild<QToolButton*>();
        QString current;
        // The key click below does not return until the options menu closes, so the check has to
        // be queued beforehand. The timer fires inside the menu's own loop, notes the active item
        // and closes the menu, which lets the key click return.
        QTimer::singleShot(0, this, [&current] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QTRY_VERIFY(menu && menu->activeAction());
            current = menu->activeAction()->text();
            menu->close();
        });
        options->setFocus(Qt::TabFocusReason);
        QTest::keyClick(options, Qt::Key_Space);
        QCOMPARE(current, QStringLiteral("Rename Folder…"));
    }

    void layoutOfSections()
    {
        // Ungrouped comes first with the boards that have no folder, then the folders in stored
        // order. F2 gives an empty string as it has no boards; a collapsed folder would start with
        // "|" instead.
        QCOMPARE(f->sections(),
                 (QStringList{QStringLiteral("b1 b2 b4"), QStringLiteral("b3"), QStringLiteral("")}));
        OrganizedBoardList& list = f->list();
        QCOMPARE(list.findChild<SidebarTextButton*>(QStringLiteral("newFolderButton"))->text(),
                 QString(QStringLiteral("New Folder")));
        QVERIFY(sectionHeader(list, std::nullopt));
        QCOMPARE(sectionDropArea(list, std::nullopt)->text(),
                 QString(QStringLiteral("Drop here to move to end")));
        QCOMPARE(sectionDropArea(list, QString(QStringLiteral("F2")))->text(),
                 QString(QStringLiteral("Drop boards here")));
        QCOMPARE(sectionHeader(list, QString(QStringLiteral("F1")))
                     ->findChild<SidebarFolderToggle*>(QStringLiteral("toggle"))
                     ->accessibleDescription(),
                 QString(QStringLiteral("Expanded")));
        QCOMPARE(sectionHeader(list, QString(QStringLiteral("F1")))
                     ->findChild<QToolButton*>(QStringLiteral("optionsButton"))
                     ->toolTip(),
                 QString(QStringLiteral("Folder options")));

        // Collapsing hides the rows but keeps the header; a search opens it
        // for as long as it lasts, without changing what is stored.
        sectionHeader(list, QString(QStringLiteral("F1")))
            ->findChild<SidebarFolderToggle*>(QStringLiteral("toggle"))
            ->click();
        // The click changes the layout and rebuilds the rows before it returns, so nothing is
        // waited for. row() gives null for a board whose row is not on show, which is how the
        // hidden b3 is recognised.
        QVERIFY(f->list().organization().folders[0].collapsed);
        QVERIFY(!f->list().row(QStringLiteral("b3")));
        // The header is looked up again because toggling rebuilds the list, and the header found
        // before the click may belong to the earlier build.
        QCOMPARE(sectionHeader(f->list(), QString(QStringLiteral("F1")))
                     ->findChild<SidebarFolderToggle*>(QStringLiteral("toggle"))
                     ->accessibleDescription(),
                 QString(QStringLiteral("Collapsed")));
        // "gam" matches Gamma and none of the other names, so b3 shows although its folder is
        // collapsed, and b1 goes. The header of F2 stays even though nothing in it matches.
        f->view->findChild<TextField*>(QStringLiteral("filterField"))->setText(QStringLiteral("gam"));
        QVERIFY(f->list().row(QStringLiteral("b3")));
        QVERIFY(!f->list().row(QStringLiteral("b1")));
        QVERIFY(sectionHeader(f->list(), QString(QStringLiteral("F2"))));
        QVERIFY(f->list().organization().folders[0].collapsed);
        f->view->findChild<TextField*>(QStringLiteral("filterField"))->clear();
        QVERIFY(!f->list().row(QStringLiteral("b3")));

        // Choosing a row selects it; the arrow keys walk the rows on show.
        QTest::mouseClick(f->list().row(QStringLiteral("b2")), Qt::LeftButton);
        QCOMPARE(f->app->selectedBoardID(), OptText(QStringLiteral("b2")));
        QVERIFY(f->list().row(QStringLiteral("b2"))->isSelected());
        // The key goes to the list itself, not to a row. From b2 the next row on show is b4; a
        // second Down stays there, as the selection does not wrap round, and Up returns to b2.
        QTest::keyClick(&f->list(), Qt::Key_Down);
        QCOMPARE(f->app->selectedBoardID(), OptText(QStringLiteral("b4"))); // b3 sits in the collapsed folder
        QTest::keyClick(&f->list(), Qt::Key_Down);
        QCOMPARE(f->app->selectedBoardID(), OptText(QStringLiteral("b4")));
        QTest::keyClick(&f->list(), Qt::Key_Up);
        QCOMPARE(f->app->selectedBoardID(), OptText(QStringLiteral("b2")));
    }

    // The expected column lists the sections as Ungrouped, F1, F2. A drop on a row puts the board
    // before that row and into its folder; a drop on an end area or a header puts it last in that
    // section.
    void drops_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("kind"); // row, area or header
        QTest::addColumn<QString>("on");   // board id, or folder id ("" for Ungrouped)
        QTest::addColumn<QStringList>("expected");
        // A board dropped on its own row is still taken, and the layout stays as it was.
        QTest::newRow("own row") << QStringLiteral("b1") << QStringLiteral("row") << QStringLiteral("b1")
                                 << QStringList{QStringLiteral("b1 b2 b4"), QStringLiteral("b3"),
                                                QStringLiteral("")};
        // Taking b1 out leaves b2 b4, and putting it before b2 gives b1 b2 b4 again. Moving a
        // board down onto its direct neighbour therefore changes nothing.
        QTest::newRow("row below") << QStringLiteral("b1") << QStringLiteral("row") << QStringLiteral("b2")
                                   << QStringList{QStringLiteral("b1 b2 b4"), QStringLiteral("b3"),
                                                  QStringLiteral("")};
        // Without b4 the section is b1 b2; placed before b2 it becomes b1 b4 b2.
        QTest::newRow("row above") << QStringLiteral("b4") << QStringLiteral("row") << QStringLiteral("b2")
                                   << QStringList{QStringLiteral("b1 b4 b2"), QStringLiteral("b3"),
                                                  QStringLiteral("")};
        QTest::newRow("row of another folder")
            << QStringLiteral("b2") << QStringLiteral("row") << QStringLiteral("b3")
            << QStringList{QStringLiteral("b1 b4"), QStringLiteral("b2 b3"), QStringLiteral("")};
        QTest::newRow("end of an empty folder")
            << QStringLiteral("b1") << QStringLiteral("area") << QStringLiteral("F2")
            << QStringList{QStringLiteral("b2 b4"), QStringLiteral("b3"), QStringLiteral("b1")};
        QTest::newRow("end of a section")
            << QStringLiteral("b1") << QStringLiteral("area") << QStringLiteral("")
            << QStringList{QStringLiteral("b2 b4 b1"), QStringLiteral("b3"), QStringLiteral("")};
        QTest::newRow("folder header")
            << QStringLiteral("b4") << QStringLiteral("header") << QStringLiteral("F1")
            << QStringList{QStringLiteral("b1 b2"), QStringLiteral("b3 b4"), QStringLiteral("")};
        // Gamma was the one board in F1. The folder stays as an empty section, and the board goes
        // after b4, not back to its place in the app's board list.
        QTest::newRow("Ungrouped header")
            << QStringLiteral("b3") << QStringLiteral("header") << QStringLiteral("")
            << QStringList{QStringLiteral("b1 b2 b4 b3"), QStringLiteral(""), QStringLiteral("")};
    }
    void drops()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, kind);
        QFETCH(QString, on);
        QFETCH(QStringList, expected);
        SidebarBoardMimeData data(dragged);
        bool entered = false;
        // dropOn() reports that the drop was taken, which comes before the board is moved. The
        // sections are therefore polled below, and the stored layout is compared after the move
        // has shown.
        QVERIFY(dropOn(target(kind, on), &data, &entered));
        QVERIFY(entered);
        QTRY_COMPARE(f->sections(), expected);
        // Stored for the user at once.
        QCOMPARE(BoardSidebarOrganization::load(QStringLiteral("u1")), f->list().organization());
    }

    // Checks the highlight by comparing pictures of the target before and during the drag. The
    // board is not dropped, so the layout plays no part.
    void dropFeedback()
    {
        SidebarBoardMimeData data(QStringLiteral("b4"));
        const QPoint at(5, 5);
        for (const QString& kind : {QStringLiteral("row"), QStringLiteral("area")}) {
            // target() returns a plain QWidget. Rows and end areas both have to derive from
            // SidebarDropTarget for this cast to hold, and a static cast does not check it while
            // running.
            auto* widget = static_cast<SidebarDropTarget*>(
                target(kind, kind == QStringLiteral("row") ? QStringLiteral("b2") : QStringLiteral("F2")));
            const QImage before = widget->grab().toImage();
            QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(widget, &enter);
            QVERIFY(widget->isTargeted());
            const QImage during = widget->grab().toImage();
            if (kind == QStringLiteral("row")) {
                // The 2-pixel accent bar along the top edge, and nothing below it.
                const QColor accent = Theme::primary(widget->palette());
                const int x = widget->width() / 2, dpr = int(during.devicePixelRatio());
                QCOMPARE(during.pixelColor(x * dpr, 0), accent);
                QCOMPARE(during.pixelColor(x * dpr, 2 * dpr - 1), accent);
                QCOMPARE(during.pixelColor(x * dpr, 2 * dpr + 1), before.pixelColor(x * dpr, 2 * dpr + 1));
            } else {
                // An end area shows the drag by a change near its right edge rather than by a bar.
                // The test asks for a difference from the earlier picture and leaves the colour
                // open.
                const QPoint p(widget->width() - 10, widget->height() / 2);
                QVERIFY(during.pixelColor(p) != before.pixelColor(p));
            }
            // A drag that moves on without dropping sends a leave event, and the target has to
            // give up its highlight then, as no drop will follow to end it.
            QDragLeaveEvent leave;
            QApplication::sendEvent(widget, &leave);
            QVERIFY(!widget->isTargeted());
        }
    }

    void foreignDropsRefused_data()
    {
        QTest::addColumn<QString>("payload"); // what another program offers
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("on");
        // Three payloads on three kinds of target make nine data rows, named like "text on a
        // header".
        for (const char* payload : {"same format", "text", "files"}) {
            QTest::addRow("%s on a row", payload) << payload << "row"
                                                  << "b2";
            QTest::addRow("%s on an end area", payload) << payload << "area"
                                                        << "F2";
            QTest::addRow("%s on a header", payload) << payload << "header"
                                                     << "F1";
        }
    }
    void foreignDropsRefused()
    {
        QFETCH(QString, payload);
        QFETCH(QString, kind);
        QFETCH(QString, on);
        QMimeData data;
        // The right format with the bytes of a real board id, but in a plain QMimeData. It must be
        // refused all the same, so neither the format nor the contents are enough: the data has to
        // be the sidebar's own SidebarBoardMimeData object.
        if (payload == QStringLiteral("same format"))
            data.setData(SidebarBoardMimeData::dragType, "b1");
        else if (payload == QStringLiteral("text"))
            data.setText(QStringLiteral("b1"));
        else
            data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/b1"))});
        const BoardSidebarOrganization before = f->list().organization();
        auto* widget = static_cast<SidebarDropTarget*>(target(kind, on));
        // Starts as true so that the false checked below can come from nowhere but dropOn().
        bool entered = true;
        // dropOn() sends the move and the drop even when the enter was refused, so the drop
        // handler has to turn foreign data away by itself and cannot count on the earlier refusal.
        QVERIFY(!dropOn(widget, &data, &entered));
        QVERIFY(!entered);
        QVERIFY(!widget->isTargeted());
        // Hands the data straight to the list, past the widgets, so the list is held to the same
        // refusal.
        QVERIFY(!f->list().receiveDrop(&data, std::nullopt, std::nullopt));
        // An accepted drop would be carried out later. Running the waiting events first means that
        // an unwanted move would show in the comparison.
        drainEvents();
        QCOMPARE(f->list().organization(), before);
    }

    void dropWhoseUserLeftIsIgnored()
    {
        // Kept to show that u1's stored layout comes through the sign-out untouched.
        const BoardSidebarOrganization anns = f->list().organization();
        SidebarBoardMimeData data(QStringLiteral("b1"));
        QVERIFY(dropOn(f->list().row(QStringLiteral("b2")), &data)); // taken at once, moved a moment later
        f->app->setUserId(std::nullopt);                             // signed out before the move
        drainEvents();
        // With no user the list shows an empty layout. The waiting move must neither add to it nor
        // reach u1's stored layout, which is checked next.
        QCOMPARE(f->list().organization(), BoardSidebarOrganization{});
        QCOMPARE(BoardSidebarOrganization::load(QStringLiteral("u1")), anns);

        // Undecodable bytes are taken and then dropped silently.
        f->app->setUserId(QString(QStringLiteral("u1")));
        SidebarBoardMimeData bad(QStringLiteral(""));
        // Replaces the id with bytes that cannot be text in UTF-8, where 0xff and 0xfe do not
        // occur. The object is still the sidebar's own type, so the drop is taken on entry and the
        // problem shows when the move is due.
        bad.setData(SidebarBoardMimeData::dragType, QByteArray("\xff\xfe", 2));
        QVERIFY(dropOn(f->list().row(QStringLiteral("b2")), &bad));
        drainEvents();
        QCOMPARE(f->list().organization(), anns);
    }

    void dragSurvivesBoardRefresh()
    {
        // While the drag runs, the board list refreshes (a new board arrives)
        // and the board is dropped on another row, as the platform's drag loop
        // would deliver it.
        QPointer<BoardSidebarRow> source = f->list().row(QStringLiteral("b2"));
        // The outcomes are noted in these variables and checked after the drag. A failing check
        // inside the runner would leave just the runner, and the test would go on.
        bool sawDrag = false, sourceAlive = false, dropTaken = false;
        QPoint hotSpot;
        QSize image;
        // The runner stands in for the platform's blocking drag loop. It is called while the mouse
        // move below is being handled, so what it does happens in the middle of the drag, with the
        // source row's own code still on the stack.
        f->list().setDragRunner([&](QDrag& drag) {
            sawDrag = f->list().property("dragging").toBool();
            hotSpot = drag.hotSpot();
            // The pixmap's size is in device pixels. Divided by its ratio, it is in the same units
            // as the hot spot.
            image = drag.pixmap().size() / drag.pixmap().devicePixelRatio();
            QCOMPARE(SidebarBoardMimeData::boardID(drag.mimeData()), OptText(QStringLiteral("b2")));
            QList<Board> boards = f->app->boards();
            boards.append(makeBoard(QStringLiteral("b5"), QStringLiteral("Epsilon")));
            f->app->setBoards(boards);
            QCoreApplication::processEvents();
            // Objects given to deleteLater() may outlast a nested processEvents(). Delivering the
            // deferred deletions outright makes sure that a source row thrown away by the refresh
            // would really be gone, and the QPointer null.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            sourceAlive = !source.isNull() && source->isVisible();
            // Dropped on Alpha's row, so b2 is to go before b1. The move is then due while the
            // drag is still running, together with the refresh.
            dropTaken = dropOn(f->list().row(QStringLiteral("b1")), drag.mimeData());
            QCoreApplication::processEvents();
        });
        // A real press and a move past the drag distance start the drag.
        const QPoint start(20, source->height() / 2);
        QTest::mousePress(source, Qt::LeftButton, {}, start);
        const QPointF to(start + QPoint(30, 0));
        // A move names no button of its own and reports the left one as held; without the held
        // button it would be mere hovering and no drag.
        QMouseEvent move(QEvent::MouseMove, to, source->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(source, &move);
        // Taken back before the checks, as the runner refers to this function's local variables
        // and a failing check returns at once.
        f->list().setDragRunner(nullptr);
        QVERIFY(sawDrag);
        // The row's image is held where the pointer took it.
        QVERIFY(QRect(QPoint(), image).contains(hotSpot));
        // The hot spot is the point of the press, 20 pixels in, not the point 30 pixels further on
        // where the drag was recognised.
        QCOMPARE(hotSpot, start);
        QVERIFY(sourceAlive);
        QVERIFY(dropTaken);
        QVERIFY(!f->list().property("dragging").toBool());
        // The refresh and the move are shown once the drag has ended.
        QTRY_COMPARE(f->sections(),
                     (QStringList{QStringLiteral("b2 b1 b4 b5"), QStringLiteral("b3"), QStringLiteral("")}));
        QVERIFY(f->list().row(QStringLiteral("b5")));
        // The row kept alive for the drag belongs to the earlier build, so it has to be deleted
        // once the rebuilt list has replaced it.
        QTRY_VERIFY(source.isNull());
    }

    // The board list refreshes while the pointer is down on a row (the
    // window came back to the front with that very press and reloaded its
    // boards): the row stays, so the press still becomes the drag or the
    // click it was going to be, and the refresh is shown afterwards. Events
    // go through the window, as the platform's do, so the press's implicit
    // grab is the one Qt keeps.
    void pressedRowSurvivesBoardRefresh_data()
    {
        QTest::addColumn<bool>("drags");
        QTest::newRow("drag") << true;
        QTest::newRow("click") << false;
    }
    void pressedRowSurvivesBoardRefresh()
    {
        QFETCH(bool, drags);
        QWindow* window = f->window->windowHandle();
        QPointer<BoardSidebarRow> pressed = f->list().row(QStringLiteral("b2"));
        QVERIFY(pressed);
        OptText dragged;
        // The runner returns at once, noting which board was dragged. In the click case it must
        // not be needed, and the selection is checked instead.
        f->list().setDragRunner(
            [&](QDrag& drag) { dragged = SidebarBoardMimeData::boardID(drag.mimeData()); });
        // The events are sent to the window, so the point on the row is translated to window
        // coordinates. It is worked out once, before the refresh.
        const QPoint at = pressed->mapTo(f->window.get(), QPoint(20, pressed->height() / 2));
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QList<Board> boards = f->app->boards();
        boards.append(makeBoard(QStringLiteral("b5"), QStringLiteral("Epsilon")));
        f->app->setBoards(boards);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(pressed && pressed->isVisible(), "the pressed row was rebuilt away");
        // The new board is already in the app's list but not on show: the rebuild is held back
        // while the pointer is down. The end of the test checks that it is delayed and not lost.
        QVERIFY(!f->list().row(QStringLiteral("b5")));
        if (drags) {
            // Four pixels more than the platform's drag distance; with a distance of 10 the
            // pointer moves 14 down. The runner is called during this move, so the dragged board
            // can be compared directly.
            QTest::mouseMove(window, at + QPoint(0, QApplication::startDragDistance() + 4));
            QCOMPARE(dragged, OptText(QStringLiteral("b2")));
            QTest::mouseRelease(window, Qt::LeftButton, {},
                                at + QPoint(0, QApplication::startDragDistance() + 4));
        } else {
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
            QCOMPARE(f->app->selectedBoardID(), OptText(QStringLiteral("b2")));
        }
        f->list().setDragRunner(nullptr);
        // Releasing the pointer lets the held-back rebuild run: Epsilon appears and the pressed
        // row of the earlier build is deleted.
        QTRY_VERIFY(f->list().row(QStringLiteral("b5")));
        QTRY_VERIFY(pressed.isNull());
    }

    void rowMenu_data()
    {
        QTest::addColumn<QString>("board");
        QTest::addColumn<OptText>("folder");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("upEnabled");
        QTest::addColumn<bool>("downEnabled");
        QTest::addColumn<bool>("shareable");
        // Alpha has a share token and no board above it in Ungrouped, so it can be shared but not
        // moved up.
        QTest::newRow("first of its section") << "b1" << OptText{} << "" << false << true << true;
        QTest::newRow("middle") << "b2" << OptText{} << "" << true << true << false;
        QTest::newRow("last") << "b4" << OptText{} << "" << true << false << false;
        QTest::newRow("only board") << "b3" << OptText(QStringLiteral("F1")) << "" << false << false << false;
        // "et" is found in Beta but not in Alpha, Gamma or Delta. b2 is alone among the shown
        // boards, and both moves are off although b1 and b4 surround it in the full layout.
        QTest::newRow("filter hides its neighbours") << "b2" << OptText{} << "et" << false << false << false;
    }
    void rowMenu()
    {
        QFETCH(QString, board);
        QFETCH(OptText, folder);
        QFETCH(QString, search);
        QFETCH(bool, upEnabled);
        QFETCH(bool, downEnabled);
        QFETCH(bool, shareable);
        f->view->findChild<TextField*>(QStringLiteral("filterField"))->setText(search);
        // Built without a parent, so the test owns the menu and deletes it. The filter has to be
        // set first, since it decides which moves are enabled.
        std::unique_ptr<QMenu> menu(f->list().actions().makeContextMenu(board, folder, nullptr));
        // The dash stands for a separator. The two sharing entries follow Invite People and come
        // before the second separator, and a board without a share token does not have them.
        QStringList expected{QStringLiteral("Move to Folder"), QStringLiteral("Move Up"),
                             QStringLiteral("Move Down"), QStringLiteral("-"),
                             QStringLiteral("Invite People…")};
        if (shareable)
            expected << QStringLiteral("Share Board…") << QStringLiteral("Copy Invite Link");
        expected << QStringLiteral("-") << QStringLiteral("Open on Website");
        QCOMPARE(menuTitles(menu.get()), expected);
        QCOMPARE(menuAction(menu.get(), QStringLiteral("Move Up"))->isEnabled(), upEnabled);
        QCOMPARE(menuAction(menu.get(), QStringLiteral("Move Down"))->isEnabled(), downEnabled);
        // Ungrouped leads, then the folders in stored order. The list is the same for each board,
        // so Gamma's menu offers Clients too, the folder it is already in.
        QCOMPARE(
            menuTitles(menuAction(menu.get(), QStringLiteral("Move to Folder"))->menu()),
            (QStringList{QStringLiteral("Ungrouped"), QStringLiteral("Clients"), QStringLiteral("Empty")}));
    }

    void rowMenuActions()
    {
        // Builds a new menu for each step, because a move changes the neighbours the next one
        // works with. A title not found in the menu itself is looked for in its folder submenu, so
        // folder names can be given directly. The folder passed in must be the one the board is in
        // now.
        const auto run = [&](const QString& board, OptText folder, const QString& title) {
            std::unique_ptr<QMenu> menu(f->list().actions().makeContextMenu(board, folder, nullptr));
            QAction* action = menuAction(menu.get(), title);
            if (!action)
                action = menuAction(menuAction(menu.get(), QStringLiteral("Move to Folder"))->menu(), title);
            QVERIFY2(action, qPrintable(title));
            action->trigger();
        };
        run(QStringLiteral("b2"), std::nullopt,
            QStringLiteral("Move Down")); // second to last: goes to the end
        QCOMPARE(f->sections(),
                 (QStringList{QStringLiteral("b1 b4 b2"), QStringLiteral("b3"), QStringLiteral("")}));
        run(QStringLiteral("b2"), std::nullopt, QStringLiteral("Move Up"));
        QCOMPARE(f->sections(),
                 (QStringList{QStringLiteral("b1 b2 b4"), QStringLiteral("b3"), QStringLiteral("")}));
        // With a filter, Move Up steps over the boards the section shows.
        f->view->findChild<TextField*>(QStringLiteral("filterField"))
            ->setText(QStringLiteral("a")); // Alpha, Beta, Gamma, Delta all match "a"
        // "ta" leaves Beta and Delta on show. Moving Delta up puts it before Beta, the row above
        // it among those, and with the filter cleared the full section reads b1 b4 b2.
        f->view->findChild<TextField*>(QStringLiteral("filterField"))
            ->setText(QStringLiteral("ta")); // Beta, Delta
        run(QStringLiteral("b4"), std::nullopt, QStringLiteral("Move Up"));
        f->view->findChild<TextField*>(QStringLiteral("filterField"))->clear();
        QCOMPARE(f->sections(),
                 (QStringList{QStringLiteral("b1 b4 b2"), QStringLiteral("b3"), QStringLiteral("")}));
        run(QStringLiteral("b1"), std::nullopt, QStringLiteral("Empty"));
        QCOMPARE(f->sections(),
                 (QStringList{QStringLiteral("b4 b2"), QStringLiteral("b3"), QStringLiteral("b1")}));
        // Alpha had been first in Ungrouped. Coming back from F2 it goes to the end, so its
        // earlier place is not remembered.
        run(QStringLiteral("b1"), QString(QStringLiteral("F2")), QStringLiteral("Ungrouped"));
        QCOMPARE(f->sections(),
                 (QStringList{QStringLiteral("b4 b2 b1"), QStringLiteral("b3"), QStringLiteral("")}));

        // Copy Invite Link puts only the address on the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        run(QStringLiteral("b1"), std::nullopt, QStringLiteral("Copy Invite Link"));
        // Moving rows changes the sidebar's layout and not the app's board list, so index 0 is
        // still Alpha even though its row is now last.
        const QString link = f->app->shareURL(f->app->boards()[0])->toString(QUrl::FullyEncoded);
        QVERIFY(link.contains(QStringLiteral("tok-1")));
        QCOMPARE(QGuiApplication::clipboard()->text(), link);
        QCOMPARE(f->app->globalBanner(), OptText(QStringLiteral("Invite link for Alpha copied.")));

        run(QStringLiteral("b1"), std::nullopt, QStringLiteral("Share Board…"));
        QCOMPARE(f->app->navigator().shareBoard(), std::optional(ShareBoardRequest{QStringLiteral("b1")}));
        // The request stays set until someone clears it, so it is taken back before the steps that
        // follow.
        f->app->navigator().setShareBoard(std::nullopt);

        run(QStringLiteral("b2"), std::nullopt, QStringLiteral("Open on Website"));
        // The fixture replaced the browser opener, so the address is recorded here and no browser
        // starts.
        QCOMPARE(f->opened.size(), 1);
        QCOMPARE(QUrlQuery(f->opened[0]).queryItemValue(QStringLiteral("boardId")),
                 QString(QStringLiteral("b2")));

        // Invite People selects the board and opens the members page.
        run(QStringLiteral("b4"), std::nullopt, QStringLiteral("Invite People…"));
        QCOMPARE(f->app->selectedBoardID(), OptText(QStringLiteral("b4")));
        QCOMPARE(f->shownPanel(), ContentView::Panel::settings);
        QCOMPARE(f->settingsPane(), std::optional<BoardPane>(BoardPane::members));
        // The settings pane keeps its own selection. It shows the members page while the
        // navigator's pane reads workspace, so the two must not be taken for one value.
        QCOMPARE(f->app->navigator().boardPane(), BoardPane(BoardPane::workspace));
    }

    // The rows from the keyboard and as a screen reader hears them: one Tab
    // stop on the selected board's row, arrows that move focus and selection,
    // Return and the accessible press that open a board, the share button
    // right after the selected row.
    void keyboardAndScreenReader()
    {
        // Keyboard focus belongs to the active window. Until this one is active, focusWidget()
        // would not report the rows.
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&f->list());
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QString(QStringLiteral("Boards")));

        f->app->selectBoard(QString(QStringLiteral("b2")));
        auto* newFolder = f->list().findChild<SidebarTextButton*>(QStringLiteral("newFolderButton"));
        newFolder->setFocus(Qt::TabFocusReason);
        // Tab passes over Alpha's row, which comes first, and lands on Beta because it is the
        // selected one.
        QTest::keyClick(newFolder, Qt::Key_Tab);
        BoardSidebarRow* beta = f->list().row(QStringLiteral("b2"));
        QCOMPARE(QApplication::focusWidget(), beta);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(beta);
        QCOMPARE(face->role(), QAccessible::ListItem);
        QCOMPARE(face->text(QAccessible::Name), QString(QStringLiteral("Beta")));
        QVERIFY(face->state().selectable);
        QVERIFY(face->state().selected);
        QVERIFY(face->state().focused);
        QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

        // Down: the next row on show (Gamma sits in a folder below) takes the
        // focus and the selection.
        QTest::keyClick(beta, Qt::Key_Down);
        BoardSidebarRow* delta = f->list().row(QStringLiteral("b4"));
        QCOMPARE(f->app->selectedBoardID(), OptText(QStringLiteral("b4")));
        QCOMPARE(QApplication::focusWidget(), delta);
        QVERIFY(QAccessible::queryAccessibleInterface(delta)->state().focused);
        QVERIFY(QAccessible::queryAccessibleInterface(delta)->state().selected);
        QVERIFY(!QAccessible::queryAccessibleInterface(beta)->state().selected);

        // A reload of the board list rebuilds the rows: the keyboard stays on
        // the same board.
        QList<Board> renamed = f->app->boards();
        // Index 1 is Beta, while the keyboard is on Delta. A change to another board's name still
        // rebuilds the rows, including the one with the focus.
        renamed[1].name = QStringLiteral("Beta, renamed");
        f->app->setBoards(renamed);
        // The old pointer is compared but not followed, as its row has been replaced. The new row
        // has to be fetched before the next key is sent.
        QVERIFY(f->list().row(QStringLiteral("b4")) != delta);
        delta = f->list().row(QStringLiteral("b4"));
        QCOMPARE(QApplication::focusWidget(), delta);

        // Tab leaves the rows for the next folder's header, Shift+Tab comes
        // back to the current row.
        QTest::keyClick(delta, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString(QStringLiteral("toggle")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), delta);

        // Return opens the current row's board when another one is open.
        f->app->selectBoard(std::nullopt);
        // Clearing the selection leaves the keyboard's current row in place, so Return still knows
        // which board to open.
        QTest::keyClick(delta, Qt::Key_Return);
        QCOMPARE(f->app->selectedBoardID(), OptText(QStringLiteral("b4")));
        // The accessible press opens a row's board, as a click does.
        QAccessible::queryAccessibleInterface(f->list().row(QStringLiteral("b3")))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        // Waited for because the accessible press may take effect after doAction() has returned.
        QTRY_COMPARE(f->app->selectedBoardID(), OptText(QStringLiteral("b3")));

        // The selected shareable board's share button is the stop after it.
        f->app->selectBoard(QString(QStringLiteral("b1")));
        BoardSidebarRow* alpha = f->list().row(QStringLiteral("b1"));
        // Selecting a board from code takes the focus along to its row when the keyboard is in the
        // list.
        QCOMPARE(QApplication::focusWidget(), alpha);
        QTest::keyClick(alpha, Qt::Key_Tab);
        auto* share = alpha->findChild<QToolButton*>(QStringLiteral("shareButton"));
        QCOMPARE(QApplication::focusWidget(), share);
        QCOMPARE(QAccessible::queryAccessibleInterface(share)->text(QAccessible::Name),
                 QString(QStringLiteral("Share board, Alpha")));
        QTest::keyClick(share, Qt::Key_Space);
        QCOMPARE(f->app->navigator().shareBoard(), std::optional(ShareBoardRequest{QStringLiteral("b1")}));
    }

    // Every sidebar control shows where the keyboard is.
    void focusIsDrawn_data()
    {
        // The names are object names, looked up in the whole content view, so controls outside the
        // board list can be covered by adding a name.
        QTest::addColumn<QString>("control");
        for (const char* name :
             {"newFolderButton", "toggle", "optionsButton", "shareButton", "githubButton", "accountButton"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void focusIsDrawn()
    {
        QFETCH(QString, control);
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        f->app->selectBoard(QString(QStringLiteral("b1"))); // its share button shows
        QWidget* widget = nullptr;
        for (QWidget* w : f->view->findChildren<QWidget*>(control)) // rows rebuilt earlier linger hidden
            if (w->isVisible())
                widget = w;
        QVERIFY(widget);
        // The focus is parked in the filter field so that the first picture shows the control
        // without it. Otherwise a control that already had the focus would look the same in both
        // pictures.
        f->view->findChild<TextField*>(QStringLiteral("filterField"))->setFocus();
        const QImage before = widget->grab().toImage();
        // The Tab reason matters, as controls may draw the focus differently when it comes from a
        // mouse click.
        widget->setFocus(Qt::TabFocusReason);
        QVERIFY(widget->hasFocus());
        QVERIFY(widget->grab().toImage() != before);
    }

    void shareButton()
    {
        BoardSidebarRow* alpha = f->list().row(QStringLiteral("b1"));
        // canShare() tells whether the board can be shared at all, which needs a token;
        // showsShare() tells whether the button is on show now. Alpha can be shared, but its
        // button stays hidden until the row is hovered or selected.
        QVERIFY(alpha->canShare());
        QVERIFY(!f->list().row(QStringLiteral("b2"))->canShare());
        QVERIFY(!f->list().row(QStringLiteral("b2"))->findChild<QToolButton*>(QStringLiteral("shareButton")));
        QVERIFY(!alpha->showsShare());
        // The hover is sent as events, so the result does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(5, 5), alpha->mapToGlobal(QPointF(5, 5)),
                          alpha->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(alpha, &enter);
        QVERIFY(alpha->findChild<QToolButton*>(QStringLiteral("shareButton"))->isVisibleTo(alpha));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(alpha, &leave);
        QVERIFY(!alpha->findChild<QToolButton*>(QStringLiteral("shareButton"))->isVisibleTo(alpha));
        f->app->selectBoard(QString(QStringLiteral("b1")));
        // The row is looked up again, since selecting a board may have rebuilt the rows and left
        // the earlier pointer behind.
        QVERIFY(f->list().row(QStringLiteral("b1"))->showsShare());
        QTest::mouseClick(
            f->list().row(QStringLiteral("b1"))->findChild<QToolButton*>(QStringLiteral("shareButton")),
            Qt::LeftButton);
        QCOMPARE(f->app->navigator().shareBoard(), std::optional(ShareBoardRequest{QStringLiteral("b1")}));
    }

    void folderEditor()
    {
        QTest::mouseClick(f->list().findChild<SidebarTextButton*>(QStringLiteral("newFolderButton")),
                          Qt::LeftButton);
        // The editor opens in the overlay host over the central widget, not inside the list, so it
        // is found as the host's top content.
        SidebarFolderEditor* editor = qobject_cast<SidebarFolderEditor*>(f->host->topContent());
        QVERIFY(editor);
        QCOMPARE(editor->title(), QString(QStringLiteral("New Folder")));
        QCOMPARE(editor->findChild<TextField*>(QStringLiteral("nameField"))->placeholderText(),
                 QString(QStringLiteral("Folder name")));
        QVERIFY(!editor->findChild<Button*>(QStringLiteral("saveButton"))->isEnabled());
        // Spaces and tabs alone count as no name, so Save stays off. Below, "  Projects " is
        // accepted and stored without the spaces around it.
        editor->findChild<TextField*>(QStringLiteral("nameField"))->setText(QStringLiteral("  \t "));
        QVERIFY(!editor->findChild<Button*>(QStringLiteral("saveButton"))->isEnabled());
        editor->findChild<TextField*>(QStringLiteral("nameField"))->setText(QStringLiteral("  Projects "));
        QVERIFY(editor->findChild<Button*>(QStringLiteral("saveButton"))->isEnabled());
        editor->findChild<Button*>(QStringLiteral("saveButton"))->click();
        QCOMPARE(f->host->count(), 0);
        // A new folder goes after the existing ones, so it is the last of three.
        QCOMPARE(f->list().organization().folders.last().name, QString(QStringLiteral("Projects")));

        // Rename fills in the name; Cancel changes nothing.
        sectionHeader(f->list(), QString(QStringLiteral("F1")))
            ->findChild<QMenu*>(QStringLiteral("optionsMenu"))
            ->actions()
            .at(0)
            ->trigger();
        editor = qobject_cast<SidebarFolderEditor*>(f->host->topContent());
        QCOMPARE(editor->title(), QString(QStringLiteral("Rename Folder")));
        QCOMPARE(editor->findChild<TextField*>(QStringLiteral("nameField"))->text(),
                 QString(QStringLiteral("Clients")));
        editor->findChild<TextField*>(QStringLiteral("nameField"))->setText(QStringLiteral("Customers"));
        editor->findChild<Button*>(QStringLiteral("cancelButton"))->click();
        // The typed name is asked about before it goes.
        QTRY_VERIFY(f->host->topContent() &&
                    f->host->topContent()->objectName() == QStringLiteral("discardDialog"));
        f->host->topContent()->findChild<QAbstractButton*>(QStringLiteral("discardChanges"))->click();
        // Discarding closes both layers, the question and the editor beneath it, so the host ends
        // up empty.
        QTRY_COMPARE(f->host->count(), 0);
        QCOMPARE(f->list().organization().folders[0].name, QString(QStringLiteral("Clients")));
        sectionHeader(f->list(), QString(QStringLiteral("F1")))
            ->findChild<QMenu*>(QStringLiteral("optionsMenu"))
            ->actions()
            .at(0)
            ->trigger();
        // The trailing line break must not reach the stored name, which is compared as plain
        // "Customers" below.
        qobject_cast<SidebarFolderEditor*>(f->host->topContent())
            ->findChild<TextField*>(QStringLiteral("nameField"))
            ->setText(QStringLiteral("Customers\n"));
        // Return in the name field saves just as the Save button does.
        QTest::keyClick(qobject_cast<SidebarFolderEditor*>(f->host->topContent())
                            ->findChild<TextField*>(QStringLiteral("nameField")),
                        Qt::Key_Return);
        // The whole folder is compared, so renaming must keep the id, by which boards refer to
        // their folder, and the collapsed flag.
        QCOMPARE(f->list().organization().folders[0],
                 (SidebarFolder{QStringLiteral("F1"), QStringLiteral("Customers"), false}));

        // New Folder after a rename starts empty again.
        QTest::mouseClick(f->list().findChild<SidebarTextButton*>(QStringLiteral("newFolderButton")),
                          Qt::LeftButton);
        QCOMPARE(qobject_cast<SidebarFolderEditor*>(f->host->topContent())->title(),
                 QString(QStringLiteral("New Folder")));
        QCOMPARE(qobject_cast<SidebarFolderEditor*>(f->host->topContent())
                     ->findChild<TextField*>(QStringLiteral("nameField"))
                     ->text(),
                 QString());

        // Signing out takes the window's content, and the open editor, away.
        delete f->view;
        // The host is a child of the central widget and outlives the view, so the view's
        // destruction has to close the editor itself. From here on f->view and f->list() must not
        // be used; cleanup() needs neither.
        QCOMPARE(f->host->count(), 0);
    }

    void deleteFolder()
    {
        sectionHeader(f->list(), QString(QStringLiteral("F1")))
            ->findChild<QMenu*>(QStringLiteral("optionsMenu"))
            ->actions()
            .at(1)
            ->trigger();
        QWidget* box = openConfirmation();
        QVERIFY(box);
        // While the question is open, this property holds the folder it is about. After an answer
        // it is unset again, which is checked below for Cancel.
        QCOMPARE(f->list().property("deletingFolderID").toString(), QString(QStringLiteral("F1")));
        QCOMPARE(confirmationText(box, QStringLiteral("Detail")),
                 QStringLiteral("Its boards will return to Ungrouped."));
        answerConfirmation(f->window.get(), QStringLiteral("deleteFolderConfirmation"), cancelAnswer(),
                           QStringLiteral("Delete folder?"));
        QVERIFY(!f->list().property("deletingFolderID").isValid());
        QCOMPARE(f->list().organization().folders.size(), 2);

        // Placed at the end of F1 through the arrangement, without a drag. F1 then shows b3 b2 and
        // Ungrouped b1 b4, so the deletion has two boards to return.
        f->list().arrangement().move(QStringLiteral("b2"), QString(QStringLiteral("F1")), std::nullopt,
                                     f->app->boards());
        sectionHeader(f->list(), QString(QStringLiteral("F1")))
            ->findChild<QMenu*>(QStringLiteral("optionsMenu"))
            ->actions()
            .at(1)
            ->trigger();
        QTRY_VERIFY((box = openConfirmation()));
        QCOMPARE(box->findChild<QAbstractButton*>(confirmAnswer())->text(), QStringLiteral("Delete Folder"));
        answerConfirmation(f->window.get(), QStringLiteral("deleteFolderConfirmation"), confirmAnswer());
        // The boards of all sections share one order, which is b1 b3 b4 b2 after the move. Without
        // the folder, b3 goes between b1 and b4 and b2 stays last, instead of both being added at
        // the end.
        QCOMPARE(f->sections(),
                 (QStringList{QStringLiteral("b1 b3 b4 b2"), QStringLiteral("")})); // places kept
        QVERIFY(!sectionHeader(f->list(), QString(QStringLiteral("F1"))));
    }

    // The keyboard, on the options of the folder it deletes, goes on to the
    // folder that took its place (or the one before, after the last), not
    // to whatever control follows the sidebar.
    void deletingAFolderKeepsTheKeyboardInTheList_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("landsOn");
        // With F1 gone F2 moves up into its place. F2 has no folder after it, so in the other data
        // row the focus goes back to F1.
        QTest::newRow("first folder") << QStringLiteral("F1") << QStringLiteral("F2");
        QTest::newRow("last folder") << QStringLiteral("F2") << QStringLiteral("F1");
    }
    void deletingAFolderKeepsTheKeyboardInTheList()
    {
        QFETCH(QString, deleted);
        QFETCH(QString, landsOn);
        QWidget* header = sectionHeader(f->list(), deleted);
        auto* options = header->findChild<QToolButton*>(QStringLiteral("optionsButton"));
        QVERIFY(options);
        options->setFocus(Qt::TabFocusReason);
        // The focus must really be on the options button before the deletion, as it is the loss of
        // that very widget the test is about.
        QTRY_COMPARE(QApplication::focusWidget(), options);
        header->findChild<QMenu*>(QStringLiteral("optionsMenu"))->actions().at(1)->trigger();
        answerConfirmation(f->window.get(), QStringLiteral("deleteFolderConfirmation"), confirmAnswer());
        QTRY_VERIFY(!sectionHeader(f->list(), deleted));
        QWidget* kept = sectionHeader(f->list(), landsOn);
        // The focus has to land inside the header of the folder that is left, and then on its
        // toggle, not on the same options button it came from.
        QTRY_VERIFY(QApplication::focusWidget() && kept->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("toggle"));
    }

    // Closing and opening a folder from the keys rebuilds the list; the
    // keyboard stays on the folder's toggle.
    void folderToggleKeepsTheKeyboard()
    {
        auto* toggle = sectionHeader(f->list(), QString(QStringLiteral("F1")))
                           ->findChild<QWidget*>(QStringLiteral("toggle"));
        toggle->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), toggle);
        for (const bool collapsed : {true, false}) {
            // The key goes to whatever has the focus, not to the toggle found at the start, which
            // the rebuild replaces. In the second round this reopens the folder only if the focus
            // was kept in the first.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QTRY_COMPARE(f->list().organization().folders.at(0).collapsed, collapsed);
            QWidget* header = sectionHeader(f->list(), QString(QStringLiteral("F1")));
            QTRY_VERIFY(QApplication::focusWidget() && header->isAncestorOf(QApplication::focusWidget()));
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("toggle"));
        }
    }

    void anotherUserSeesTheirOwnLayout()
    {
        const BoardSidebarOrganization anns = f->list().organization();
        f->app->setUserId(QString(QStringLiteral("u2")));
        // u2 has no stored layout, so the boards stand in one section in the app's order. Gamma is
        // back between Beta and Delta because the Clients folder belongs to u1's layout.
        QCOMPARE(f->sections(), (QStringList{QStringLiteral("b1 b2 b3 b4")}));
        f->list().arrangement().createFolder(QStringLiteral("Bob's"));
        f->app->setUserId(std::nullopt); // signed out: nothing written
        f->list().arrangement().createFolder(QStringLiteral("Nobody's"));
        f->app->setUserId(QString(QStringLiteral("u1")));
        QCOMPARE(f->list().organization(), anns);
        // Exactly one folder is stored for u2: the one made while signed in. The folder made after
        // signing out was not written to the user who had just left.
        QCOMPARE(BoardSidebarOrganization::load(QStringLiteral("u2")).folders.size(), 1);
    }
};

} // namespace tst_OrganizedBoardList

// The class lives in a namespace, so the macro gets its full name. The moc include has to come
// after the class, because Q_OBJECT is used in a source file here; it supplies the meta-object
// through which Qt Test finds the private slots and their _data partners.
ZELVANE_TEST_MAIN(tst_OrganizedBoardList::TestOrganizedBoardList)
#include "tst_OrganizedBoardList.moc"
