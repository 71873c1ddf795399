// The toolbar bell on real widgets, against the in-memory service: its mark,
// texts, polling while on screen, opening and closing the list, and opening
// a chosen event's task.

#include "NotificationFixture.h"
#include "PictureProgram.h"
#include "QuietWaits.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "core/notifications/BoardNotificationStore.h"
#include "ui/kit/Theme.h"
#include "ui/notifications/NotificationBellButton.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QTest>
#include <QVBoxLayout>

using namespace zelvane;

namespace tst_NotificationBell {

// Drives a real bell button with simulated clicks, presses and keys, and compares its look, its
// store and its popover with the feed of the in-memory service. Each test starts with a fresh
// fixture from init(), puts events on the feed, shows the bell with showLoadedBell() and only then
// opens the list or chooses a row. Store and popover are read back as named children of the bell,
// so bell must point at a living widget before the helpers are used. What a chosen row leads to is
// checked on the app state: pending task, selected board or banner.
class TestNotificationBell : public QObject {
    Q_OBJECT

    std::unique_ptr<NotificationFixture> f;
    // Owns the bell through its layout. It is declared after the fixture because the bell is built
    // on the fixture's app state and must go before it.
    std::unique_ptr<QWidget> window;
    NotificationBellButton* bell = nullptr;

    // Found by object name, so renaming the store in the button makes this null and breaks its
    // callers.
    BoardNotificationStore* store() const
    {
        return bell->findChild<BoardNotificationStore*>(QStringLiteral("notificationStore"));
    }
    // Looked up anew on each call, because each opening makes a new popover; null while the list
    // is closed.
    QWidget* popover() const { return bell->findChild<QWidget*>(QStringLiteral("notificationPopover")); }
    // The list is open from the click that opens it until its popover is gone.
    bool isOpen() const { return popover() != nullptr; }
    // Needs an open list: popover() is dereferenced unchecked.
    QListView* rows() const { return popover()->findChild<QListView*>(QStringLiteral("notificationRows")); }

    // Puts the bell at the top left of a window of 600 by 400, which leaves free space at the
    // lower right for the press outside in outsideClickAndEscapeClose(). A call replaces the
    // former window and, with it, the former bell.
    void showBell()
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        bell = new NotificationBellButton(*f->state, window.get());
        layout->addWidget(bell, 0, Qt::AlignLeft | Qt::AlignTop);
        window->resize(600, 400);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // The bell on screen with its first load done.
    void showLoadedBell()
    {
        showBell();
        QTRY_VERIFY(store()->loaded());
    }

    // Works as a toggle: the first click opens the list, the next one closes it.
    void clickBell() { QTest::mouseClick(bell, Qt::LeftButton); }

    // The click goes to the viewport because an item view takes its mouse events there, and
    // visualRect() answers in the viewport's coordinates. The list must be open and hold `row`.
    void clickRow(int row)
    {
        QListView* view = rows();
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Opens the list in `scope` and clicks its one row.
    void chooseTheOnlyRow(const QString& scope)
    {
        // The scope is set before the click, so that the list already opens with the rows the
        // caller expects.
        showLoadedBell();
        store()->setScopeRaw(scope);
        clickBell();
        QTRY_COMPARE(rows()->model()->rowCount(), 1);
        // Dropped here so that a caller checking the recorded requests does not meet those of
        // signing in and loading.
        f->server.clearRequests();
        clickRow(0);
        QTRY_VERIFY(!isOpen());
    }

    // Red pixels in the bell's top-trailing quarter, where the dot sits.
    bool dotPainted() const
    {
        // The quarter is worked out from the image's own size, so the search holds at any device
        // pixel ratio. Only pixels of exactly the theme's red count; the blended ones on the dot's
        // rim do not, hence a low threshold instead of an exact count.
        const QImage image = bell->grab().toImage();
        const QColor red = Theme::destructive(bell->palette());
        int count = 0;
        for (int y = 0; y < image.height() / 2; ++y)
            for (int x = image.width() / 2; x < image.width(); ++x)
                count += image.pixelColor(x, y) == red;
        return count > 10;
    }

private slots:
    void init() { f = std::make_unique<NotificationFixture>(); }
    void cleanup()
    {
        // The window goes first, since its bell still refers to the fixture's state; then the
        // pointer is cleared, and the fixture goes last.
        window.reset();
        bell = nullptr;
        f.reset();
    }

    void markAndTextsFollowUnreadEventsOfEveryBoard()
    {
        // The mark is an hour old: the event of 7200 seconds ago lies before it and counts as
        // seen, the later one of 60 seconds ago lies after it and counts as unread.
        NotificationFixture::setLastSeen(QDateTime::currentDateTimeUtc().addSecs(-3600));
        f->addEvent(f->board, QStringLiteral("Seen long ago"), 7200);
        showLoadedBell();
        QCOMPARE(f->feedRequests(), 1);
        QCOMPARE(bell->toolTip(), QStringLiteral("Board notifications"));
        QCOMPARE(bell->accessibleName(), QStringLiteral("Board notifications"));
        QVERIFY(!dotPainted());

        // An unseen event of another board lights the bell of this one.
        store()->setScopeRaw(QStringLiteral("board"));
        f->addEvent(f->otherBoard, QStringLiteral("Elsewhere"), 60);
        // Loaded by hand, so that the test need not wait for the next poll.
        awaitTask(store()->load());
        QCOMPARE(bell->toolTip(), QStringLiteral("Board notifications (unread)"));
        QCOMPARE(bell->accessibleName(), QStringLiteral("Board notifications, unread"));
        QVERIFY(dotPainted());
    }

    void pollsOnlyWhileOnScreen()
    {
        // Hiding and showing must stop and start the polling at once: isPolling() is checked with
        // no event loop run in between.
        showLoadedBell();
        QVERIFY(store()->isPolling());
        bell->hide();
        QVERIFY(!store()->isPolling());
        bell->show();
        QVERIFY(store()->isPolling());
        QTRY_COMPARE(f->feedRequests(), 2); // a bell back on screen loads at once
    }

    void openingMarksSeenAndReloads()
    {
        // The fixture cleared the settings, so no last-seen time is stored, and both events count
        // as unread.
        f->addEvent(f->board, QStringLiteral("First"), 120);
        f->addEvent(f->board, QStringLiteral("Second"), 60);
        showLoadedBell();
        QVERIFY(store()->hasUnread());
        // The reload is counted from here, whatever the first load took.
        const int before = f->feedRequests();

        clickBell();
        QVERIFY(isOpen());
        QVERIFY(popover()->isVisible());
        // The mark goes out at once; the list keeps both dots.
        QVERIFY(!store()->hasUnread());
        QCOMPARE(bell->toolTip(), QStringLiteral("Board notifications"));
        QTRY_COMPARE(f->feedRequests(), before + 1);
        QCOMPARE(rows()->model()->rowCount(), 2);
        // The role after Qt::UserRole carries a row's unread dot. Both rows keep it although the
        // store no longer has anything unread, because the list compares with the time before it
        // was opened.
        for (int row = 0; row < 2; ++row)
            QVERIFY(rows()->model()->index(row, 0).data(Qt::UserRole + 1).toBool());

        // Events arriving while the list is open are seen, and get their dot.
        f->addEvent(f->board, QStringLiteral("Third"), 0);
        awaitTask(store()->load());
        QVERIFY(!store()->hasUnread());
        QCOMPARE(rows()->model()->rowCount(), 3);
        QVERIFY(rows()->model()->index(0, 0).data(Qt::UserRole + 1).toBool());

        // Closing by the bell marks nothing; what arrives later lights it.
        const QDateTime seen = store()->lastSeen();
        // The second click closes the list; the last-seen time must stay what it was while the
        // list was open.
        clickBell();
        QTRY_VERIFY(!isOpen());
        QCOMPARE(store()->lastSeen(), seen);
        // The next event is stamped after the mark.
        QTRY_VERIFY(QDateTime::currentDateTimeUtc() > seen);
        f->addEvent(f->board, QStringLiteral("Fourth"), 0);
        awaitTask(store()->load());
        QVERIFY(store()->hasUnread());
        QVERIFY(dotPainted());

        // Opened again: a new list with the new reference time.
        clickBell();
        QVERIFY(isOpen());
        // Rows run from newest to oldest. Row 0 is "Fourth", stamped after the last look, and has
        // a dot; row 1 is "Third", which was seen in the list opened before, and has none any
        // more.
        QTRY_COMPARE(rows()->model()->rowCount(), 4);
        QVERIFY(rows()->model()->index(0, 0).data(Qt::UserRole + 1).toBool());
        QVERIFY(!rows()->model()->index(1, 0).data(Qt::UserRole + 1).toBool());
    }

    void outsideClickAndEscapeClose()
    {
        f->addEvent(f->board, QStringLiteral("Something"), 60);
        showLoadedBell();
        clickBell();
        QVERIFY(isOpen());
        // Taken after opening, which itself moves the mark, so that the comparison below covers
        // the closing alone.
        const QDateTime seen = store()->lastSeen();
        // The window system hands a press outside to the open popup.
        QTest::mousePress(popover(), Qt::LeftButton, {},
                          popover()->mapFromGlobal(window->mapToGlobal(QPoint(500, 350))));
        QTRY_VERIFY(!isOpen());
        QCOMPARE(store()->lastSeen(), seen);
        // A press on the bell closes the list without reopening it.
        clickBell();
        QVERIFY(isOpen());
        // Follows this one popover. It turns null when the popover is destroyed, and isOpen() then
        // tells that no new one took its place.
        QPointer<QWidget> open = popover();
        QTest::mousePress(open, Qt::LeftButton, {},
                          open->mapFromGlobal(bell->mapToGlobal(bell->rect().center())));
        QTRY_VERIFY(!open);
        QVERIFY(!isOpen());

        clickBell();
        QVERIFY(isOpen());
        QTest::keyClick(popover(), Qt::Key_Escape);
        QTRY_VERIFY(!isOpen());
    }

    void aRowOpensItsTask()
    {
        const QString eventId = f->addEvent(f->board, QStringLiteral("Fix login"), 60);
        // The service appends events, so the last one is the event just added; the next check
        // confirms it by its id.
        const QString taskId = *f->service.state.activity.last().taskId;
        QCOMPARE(f->service.state.activity.last().id, eventId);
        // With the other board selected, opening the task has to switch the selection back to the
        // task's board. The event is then of a board not selected, which is why the list is opened
        // with the scope "all".
        f->state->setSelectedBoardID(f->otherBoard);
        chooseTheOnlyRow(QStringLiteral("all"));
        QTRY_COMPARE(f->state->navigator().pendingTaskId(), taskId);
        QCOMPARE(f->state->selectedBoardID(), f->board);
    }

    void aRowWithoutTaskOnlyCloses()
    {
        f->addEvent(f->board, QStringLiteral("Deleted since"), 60, false);
        chooseTheOnlyRow(QStringLiteral("board"));
        sendMarker(*f->api);
        // Passes only if no recorded request went to the tasks path. Those from before the click
        // were cleared in chooseTheOnlyRow().
        for (const RecordedRequest& r : f->server.requests())
            QVERIFY2(!r.path.startsWith(QStringLiteral("/api/brevant/tasks")), qPrintable(r.path));
        QVERIFY(!f->state->navigator().pendingTaskId());
    }

    void aTaskOnABoardNotListedSaysSo()
    {
        // A board the user joined on another device since the list was loaded.
        const QString joined = f->service.addBoard(QStringLiteral("Joined elsewhere"), f->userId);
        f->addEvent(joined, QStringLiteral("Their task"), 60);
        // The scope has to be "all", because the event's board is not the selected one.
        chooseTheOnlyRow(QStringLiteral("all"));
        QTRY_COMPARE(f->state->globalBanner(),
                     QStringLiteral("You aren't a member of the board this task is on."));
    }

    void noSelectedBoardShowsNoBoardEvents()
    {
        f->addEvent(f->board, QStringLiteral("Somewhere"), 60);
        // The feed does hold an event, but without a selected board the default scope has nothing
        // to match it with, and the list shows the text of that scope.
        f->state->setSelectedBoardID(std::nullopt);
        showLoadedBell();
        clickBell();
        auto* empty = popover()->findChild<QWidget*>(QStringLiteral("notificationEmpty"));
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->property("text").toString(), QStringLiteral("No task movements on this board yet."));
    }

    void screenshots()
    {
        // For looking at: ZELVANE_SCREENSHOT_DIR=/some/folder.
        const QString folder = screenshotFolder();
        if (folder.isEmpty())
            QSKIP("ZELVANE_SCREENSHOT_DIR is not set");
        f->addEvent(f->board, QStringLiteral("Export a board as PDF"), 30);
        f->addEvent(f->otherBoard, QStringLiteral("Pricing page"), 400, true, QStringLiteral("PR merged"));
        f->addEvent(f->board,
                    QStringLiteral("Column width is remembered per board, also after a restart of the app"),
                    5000, true, QStringLiteral("Changes requested on PR"));
        f->addEvent(f->board, QStringLiteral("Keyboard shortcuts"), 90000, true,
                    QStringLiteral("PR approved"));
        forEachTheme([&](const QString& scheme) {
            // Set again for each theme, because opening the list moves the mark. At 1000 seconds
            // back, the events of 30 and 400 seconds ago are unread and those of 5000 and 90000
            // are seen, so one picture shows both looks.
            NotificationFixture::setLastSeen(QDateTime::currentDateTimeUtc().addSecs(-1000));
            showLoadedBell();
            store()->setScopeRaw(QStringLiteral("all"));
            QVERIFY(bell->grab().save(QStringLiteral("%1/bell-%2.png").arg(folder, scheme)));
            clickBell();
            QTRY_COMPARE(rows()->model()->rowCount(), 4);
            drainEvents();
            QVERIFY(popover()->grab().save(QStringLiteral("%1/list-%2.png").arg(folder, scheme)));
            clickBell();
            QTRY_VERIFY(!isOpen());
            window.reset();
        });
    }
};

} // namespace tst_NotificationBell

ZELVANE_TEST_MAIN(tst_NotificationBell::TestNotificationBell)
#include "tst_NotificationBell.moc"
