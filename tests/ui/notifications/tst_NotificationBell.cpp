// The toolbar bell on real widgets, against the in-memory service: its mark,
// texts, polling while on screen, opening and closing the list, and opening
// a chosen event's task.

#include "DarkPalette.h"
#include "NotificationFixture.h"
#include "QuietWaits.h"
#include "Screenshots.h"
#include "core/notifications/BoardNotificationStore.h"
#include "ui/kit/Theme.h"
#include "ui/notifications/NotificationBellButton.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

class TestNotificationBell : public QObject {
    Q_OBJECT

    std::unique_ptr<NotificationFixture> f;
    std::unique_ptr<QWidget> window;
    NotificationBellButton* bell = nullptr;

    BoardNotificationStore* store() const
    {
        return bell->findChild<BoardNotificationStore*>(u"notificationStore"_s);
    }
    QWidget* popover() const { return bell->findChild<QWidget*>(u"notificationPopover"_s); }
    // The list is open from the click that opens it until its popover is gone.
    bool isOpen() const { return popover() != nullptr; }
    QListView* rows() const { return popover()->findChild<QListView*>(u"notificationRows"_s); }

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

    void clickBell() { QTest::mouseClick(bell, Qt::LeftButton); }

    void clickRow(int row)
    {
        QListView* view = rows();
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Opens the list in `scope` and clicks its one row.
    void chooseTheOnlyRow(const QString& scope)
    {
        showLoadedBell();
        store()->setScopeRaw(scope);
        clickBell();
        QTRY_COMPARE(rows()->model()->rowCount(), 1);
        f->server.clearRequests();
        clickRow(0);
        QTRY_VERIFY(!isOpen());
    }

    // Red pixels in the bell's top-trailing quarter, where the dot sits.
    bool dotPainted() const
    {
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
        window.reset();
        bell = nullptr;
        f.reset();
    }

    void markAndTextsFollowUnreadEventsOfEveryBoard()
    {
        NotificationFixture::setLastSeen(QDateTime::currentDateTimeUtc().addSecs(-3600));
        f->addEvent(f->board, u"Seen long ago"_s, 7200);
        showLoadedBell();
        QCOMPARE(f->feedRequests(), 1);
        QCOMPARE(bell->toolTip(), u"Board notifications"_s);
        QCOMPARE(bell->accessibleName(), u"Board notifications"_s);
        QVERIFY(!dotPainted());

        // An unseen event of another board lights the bell of this one.
        store()->setScopeRaw(u"board"_s);
        f->addEvent(f->otherBoard, u"Elsewhere"_s, 60);
        awaitTask(store()->load());
        QCOMPARE(bell->toolTip(), u"Board notifications (unread)"_s);
        QCOMPARE(bell->accessibleName(), u"Board notifications, unread"_s);
        QVERIFY(dotPainted());
    }

    void pollsOnlyWhileOnScreen()
    {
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
        f->addEvent(f->board, u"First"_s, 120);
        f->addEvent(f->board, u"Second"_s, 60);
        showLoadedBell();
        QVERIFY(store()->hasUnread());
        const int before = f->feedRequests();

        clickBell();
        QVERIFY(isOpen());
        QVERIFY(popover()->isVisible());
        // The mark goes out at once; the list keeps both dots.
        QVERIFY(!store()->hasUnread());
        QCOMPARE(bell->toolTip(), u"Board notifications"_s);
        QTRY_COMPARE(f->feedRequests(), before + 1);
        QCOMPARE(rows()->model()->rowCount(), 2);
        for (int row = 0; row < 2; ++row)
            QVERIFY(rows()->model()->index(row, 0).data(Qt::UserRole + 1).toBool());

        // Events arriving while the list is open are seen, and get their dot.
        f->addEvent(f->board, u"Third"_s, 0);
        awaitTask(store()->load());
        QVERIFY(!store()->hasUnread());
        QCOMPARE(rows()->model()->rowCount(), 3);
        QVERIFY(rows()->model()->index(0, 0).data(Qt::UserRole + 1).toBool());

        // Closing by the bell marks nothing; what arrives later lights it.
        const QDateTime seen = store()->lastSeen();
        clickBell();
        QTRY_VERIFY(!isOpen());
        QCOMPARE(store()->lastSeen(), seen);
        // The next event is stamped after the mark.
        QTRY_VERIFY(QDateTime::currentDateTimeUtc() > seen);
        f->addEvent(f->board, u"Fourth"_s, 0);
        awaitTask(store()->load());
        QVERIFY(store()->hasUnread());
        QVERIFY(dotPainted());

        // Opened again: a new list with the new reference time.
        clickBell();
        QVERIFY(isOpen());
        QTRY_COMPARE(rows()->model()->rowCount(), 4);
        QVERIFY(rows()->model()->index(0, 0).data(Qt::UserRole + 1).toBool());
        QVERIFY(!rows()->model()->index(1, 0).data(Qt::UserRole + 1).toBool());
    }

    void outsideClickAndEscapeClose()
    {
        f->addEvent(f->board, u"Something"_s, 60);
        showLoadedBell();
        clickBell();
        QVERIFY(isOpen());
        const QDateTime seen = store()->lastSeen();
        // The window system hands a press outside to the open popup.
        QTest::mousePress(popover(), Qt::LeftButton, {},
                          popover()->mapFromGlobal(window->mapToGlobal(QPoint(500, 350))));
        QTRY_VERIFY(!isOpen());
        QCOMPARE(store()->lastSeen(), seen);
        // A press on the bell closes the list without reopening it.
        clickBell();
        QVERIFY(isOpen());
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
        const QString eventId = f->addEvent(f->board, u"Fix login"_s, 60);
        const QString taskId = *f->service.state.activity.last().taskId;
        QCOMPARE(f->service.state.activity.last().id, eventId);
        f->state->setSelectedBoardID(f->otherBoard);
        chooseTheOnlyRow(u"all"_s);
        QTRY_COMPARE(f->state->navigator().pendingTaskId(), taskId);
        QCOMPARE(f->state->selectedBoardID(), f->board);
    }

    void aRowWithoutTaskOnlyCloses()
    {
        f->addEvent(f->board, u"Deleted since"_s, 60, false);
        chooseTheOnlyRow(u"board"_s);
        sendMarker(*f->api);
        for (const RecordedRequest& r : f->server.requests())
            QVERIFY2(!r.path.startsWith(u"/api/brevant/tasks"_s), qPrintable(r.path));
        QVERIFY(!f->state->navigator().pendingTaskId());
    }

    void aTaskOnABoardNotListedSaysSo()
    {
        // A board the user joined on another device since the list was loaded.
        const QString joined = f->service.addBoard(u"Joined elsewhere"_s, f->userId);
        f->addEvent(joined, u"Their task"_s, 60);
        chooseTheOnlyRow(u"all"_s);
        QTRY_COMPARE(f->state->globalBanner(), u"You aren't a member of the board this task is on."_s);
    }

    void noSelectedBoardShowsNoBoardEvents()
    {
        f->addEvent(f->board, u"Somewhere"_s, 60);
        f->state->setSelectedBoardID(std::nullopt);
        showLoadedBell();
        clickBell();
        auto* empty = popover()->findChild<QWidget*>(u"notificationEmpty"_s);
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->property("text").toString(), u"No task movements on this board yet."_s);
    }

    void screenshots()
    {
        // For looking at: ZELVANE_SCREENSHOT_DIR=/some/folder.
        const QString folder = screenshotFolder();
        if (folder.isEmpty())
            QSKIP("ZELVANE_SCREENSHOT_DIR is not set");
        f->addEvent(f->board, u"Export a board as PDF"_s, 30);
        f->addEvent(f->otherBoard, u"Pricing page"_s, 400, true, QStringLiteral("PR merged"));
        f->addEvent(f->board, u"Column width is remembered per board, also after a restart of the app"_s,
                    5000, true, QStringLiteral("Changes requested on PR"));
        f->addEvent(f->board, u"Keyboard shortcuts"_s, 90000, true, QStringLiteral("PR approved"));
        for (const bool dark : {false, true}) {
            const QPalette saved = QApplication::palette();
            if (dark)
                QApplication::setPalette(darkPalette());
            NotificationFixture::setLastSeen(QDateTime::currentDateTimeUtc().addSecs(-1000));
            showLoadedBell();
            store()->setScopeRaw(u"all"_s);
            QVERIFY(bell->grab().save(folder + (dark ? u"/bell-dark.png"_s : u"/bell-light.png"_s)));
            clickBell();
            QTRY_COMPARE(rows()->model()->rowCount(), 4);
            drainEvents();
            QVERIFY(popover()->grab().save(folder + (dark ? u"/list-dark.png"_s : u"/list-light.png"_s)));
            clickBell();
            QTRY_VERIFY(!isOpen());
            window.reset();
            QApplication::setPalette(saved);
        }
    }
};

QTEST_MAIN(TestNotificationBell)
#include "tst_NotificationBell.moc"
