// The notification list on real widgets: its three body states, the scope
// control, the rows' lines and dots, and the bounded height.

#include "NotificationFixture.h"
#include "TestMain.h"
#include "core/notifications/BoardNotificationStore.h"
#include "ui/kit/Theme.h"
#include "ui/notifications/NotificationListView.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAccessible>
#include <QLabel>
#include <QListView>
#include <QTest>

using namespace zelvane;

namespace tst_NotificationList {

namespace {

// Checks the notification list by itself, without the bell, on a real store fed by the in-memory
// service. A test puts events on the feed, loads the store and shows a list on it, then reads the
// model's roles, the child widgets found by object name, and the pixels of grabbed rows. The list
// works on the store by reference, so the store is made first and goes last. Rows that are
// activated report their event to a callback, which collects the ids for the tests to compare.
constexpr int unreadRole = Qt::UserRole + 1;
// True on a row that names its board: expected with all boards shown, not with a single one.
constexpr int showsBoardRole = Qt::UserRole + 2;

// How many pixels of the image are close to `color`.
int pixelsNear(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Near means that the differences of the three channels add up to less than 48.
            // Against (200, 40, 40), the colour (210, 50, 45) differs by 10 + 10 + 5 = 25 and
            // counts; (220, 60, 50) differs by 50 and does not. This lets in text whose edges are
            // slightly blended.
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) <
                48)
                ++count;
        }
    return count;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Writes into the caller's variable, which must therefore outlive the counter. Qt drops the
    // filter when the counter is destroyed.
    PaintCounter(QWidget* widget, int& count) : m_count(count) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        // False lets the event through, so the watched widget still paints as usual.
        return false;
    }

private:
    int& m_count;
};

} // namespace

// init() makes the fixture and the store but no list, because some tests need the list before the
// first load, and others need it after the feed or the last-seen time is prepared.
class TestNotificationList : public QObject {
    Q_OBJECT

    std::unique_ptr<NotificationFixture> f;
    // The members stand in the order they depend on each other, so that even without cleanup() the
    // list would go before the store and the store before the fixture.
    std::unique_ptr<BoardNotificationStore> store;
    std::unique_ptr<NotificationListView> list;
    // Ids of the activated events, in the order they were activated.
    QList<QString> opened;

    void makeList(std::optional<QString> boardId)
    {
        // A boardId of nullopt stands for no selected board. The callback only records the id, so
        // activating a row here opens no task.
        list = std::make_unique<NotificationListView>(*store, std::move(boardId),
                                                      [this](const BoardNotification& e) { opened << e.id; });
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    }
    // Loads first, so that the list is built on a store that already has its events. A test of the
    // loading state calls makeList() alone instead.
    void loadedList(std::optional<QString> boardId)
    {
        awaitTask(store->load());
        makeList(std::move(boardId));
    }

    // The names are those the list view gives its parts; an unknown name yields null, which the
    // callers do not check.
    QWidget* child(const char* name) const { return list->findChild<QWidget*>(QLatin1String(name)); }
    QListView* rows() const { return list->findChild<QListView*>(QStringLiteral("notificationRows")); }
    QAbstractItemModel* model() const { return rows()->model(); }
    // Read as a property, so that the test need not know the widget's class.
    QString emptyText() const { return child("notificationEmpty")->property("text").toString(); }
    // The tests count on the order: first "This board", then "All boards".
    // scopeControlWritesAndShowsTheScope() checks it by the texts.
    QList<QAbstractButton*> segments() const
    {
        return child("notificationScope")->findChildren<QAbstractButton*>();
    }
    // The rectangle depends on the scroll position, so a row has to be scrolled into view before
    // it is grabbed.
    QImage rowImage(int row) const
    {
        const QRect r = rows()->visualRect(model()->index(row, 0));
        return rows()->viewport()->grab(r).toImage();
    }

private slots:
    void init()
    {
        f = std::make_unique<NotificationFixture>();
        store = std::make_unique<BoardNotificationStore>(*f->api);
        // One test object serves all the tests, so ids from the former test would still be here.
        opened.clear();
    }
    void cleanup()
    {
        // The reverse of the order they were made in: the list refers to the store, and the store
        // to the fixture's client.
        list.reset();
        store.reset();
        f.reset();
    }

    void showsProgressUntilTheFirstLoadEnds()
    {
        f->addEvent(f->board, QStringLiteral("A task"), 60);
        // The event is on the feed already, but nothing has been loaded, so the list must show
        // progress and not the empty text.
        makeList(f->board);
        QCOMPARE(list->width(), 360);
        QVERIFY(child("notificationLoading")->isVisible());
        QVERIFY(!child("notificationEmpty")->isVisible());
        QVERIFY(!rows()->isVisible());
        segments().at(1)->click(); // either scope
        QVERIFY(child("notificationLoading")->isVisible());
        awaitTask(store->load());
        QVERIFY(!child("notificationLoading")->isVisible());
        QVERIFY(rows()->isVisible());
        QCOMPARE(model()->rowCount(), 1);
    }

    void emptyStates()
    {
        // No events and no board: the store is loaded, so the list shows the empty text, whose
        // wording follows the chosen scope.
        loadedList(std::nullopt);
        QVERIFY(!rows()->isVisible());
        QCOMPARE(emptyText(), QStringLiteral("No task movements on this board yet."));
        segments().at(1)->click();
        QCOMPARE(emptyText(), QStringLiteral("No task movements yet."));

        // A failed first load ends in the empty state too.
        f->server.route("GET", QStringLiteral("/api/brevant/activity"), ScriptedReply::json("{}", 500));
        store = std::make_unique<BoardNotificationStore>(*f->api);
        loadedList(f->board);
        QVERIFY(child("notificationEmpty")->isVisible());
    }

    void scopeControlWritesAndShowsTheScope()
    {
        f->addEvent(f->board, QStringLiteral("Here"), 60);
        f->addEvent(f->otherBoard, QStringLiteral("There"), 30);
        QSettings().setValue(Settings::notificationScopeKey, QStringLiteral("everything")); // names no scope
        loadedList(f->board);
        QCOMPARE(child("notificationScope")->accessibleName(), QStringLiteral("Show"));
        QCOMPARE(segments().at(0)->text(), QStringLiteral("This board"));
        QCOMPARE(segments().at(1)->text(), QStringLiteral("All boards"));
        // The stored value names no scope, and the list falls back to the single board: the first
        // segment is checked and one of the two events is listed.
        QVERIFY(segments().at(0)->isChecked());
        // Heard as a pair of radio buttons in a group named "Show".
        QCOMPARE(QAccessible::queryAccessibleInterface(child("notificationScope"))->role(),
                 QAccessible::Grouping);
        for (QAbstractButton* segment : segments())
            QCOMPARE(QAccessible::queryAccessibleInterface(segment)->role(), QAccessible::RadioButton);
        QVERIFY(QAccessible::queryAccessibleInterface(segments().at(0))->state().checked);
        QCOMPARE(model()->rowCount(), 1);
        QVERIFY(!model()->index(0, 0).data(showsBoardRole).toBool());

        segments().at(1)->click();
        // The choice is stored in the settings as the scope's raw name, the same text that
        // scopeRaw() gives.
        QCOMPARE(QSettings().value(Settings::notificationScopeKey).toString(), QStringLiteral("all"));
        QCOMPARE(model()->rowCount(), 2);
        // "There" is 30 seconds old and "Here" 60, so the event of the other board comes first,
        // and its text starts with the board's name.
        QVERIFY(model()->index(0, 0).data(showsBoardRole).toBool());
        QVERIFY(model()->index(0, 0).data().toString().startsWith(
            QStringLiteral("Website, Ada Lovelace moved There")));

        segments().at(0)->click();
        QCOMPARE(store->scopeRaw(), QStringLiteral("board"));
        QCOMPARE(model()->rowCount(), 1);
    }

    void dotsCompareWithTheLookBeforeOpening()
    {
        // A fixed time, matched to the second by the scripted events, which addEvent() could not
        // do as it dates events from the current time.
        const QDateTime ten(QDate(2026, 12, 1), QTime(10, 0), QTimeZone::utc());
        NotificationFixture::setLastSeen(ten);
        f->server.route("GET", QStringLiteral("/api/brevant/activity"),
                        ScriptedReply::json(QStringLiteral(R"({"events":[
            {"id":"later","type":"task.moved","boardId":"%1","taskTitle":"A","createdAt":"2026-12-01T10:00:01Z"},
            {"id":"same","type":"task.moved","boardId":"%1","taskTitle":"B","createdAt":"2026-12-01T10:00:00Z"},
            {"id":"unreadable","type":"task.moved","boardId":"%1","taskTitle":"C","createdAt":"soon"}]})")
                                                .arg(f->board)
                                                .toUtf8()));
        // Made anew after the last-seen time and the scripted reply are in place.
        store = std::make_unique<BoardNotificationStore>(*f->api);
        loadedList(f->board);
        // The bell marks the feed seen after the list took its reference.
        store->markSeen();
        // Only a strictly later event is unread: 10:00:01 is after the mark of 10:00:00 and gets a
        // dot, an event at exactly 10:00:00 gets none, and neither does one whose time cannot be
        // read.
        QVERIFY(model()->index(0, 0).data(unreadRole).toBool());
        QVERIFY(!model()->index(1, 0).data(unreadRole).toBool());
        QVERIFY(!model()->index(2, 0).data(unreadRole).toBool());
        // The dot is drawn in red on the unread row only.
        const QColor red = Theme::destructive(list->palette());
        QVERIFY(pixelsNear(rowImage(0), red) > 10);
        // Zero also shows that nothing else in a row is drawn near this red, so the pixels counted
        // in row 0 belong to the dot.
        QCOMPARE(pixelsNear(rowImage(1), red), 0);
        // Switching the scope keeps the reference time.
        segments().at(1)->click();
        QVERIFY(model()->index(0, 0).data(unreadRole).toBool());
        QVERIFY(!model()->index(1, 0).data(unreadRole).toBool());
    }

    // The shown times move on with the clock while the list stays open and
    // nothing else changes: the rows repaint on their own, and what they
    // draw and what assistive tools read both follow.
    void elapsedTimesKeepCurrent()
    {
        f->addEvent(f->board, QStringLiteral("Fix login"), 30);
        awaitTask(store->load());
        // The clock starts from the event's own date and not from the real time, so the age is
        // exactly 30 seconds however long the loading took.
        QDateTime now = store->items().first().date().addSecs(30);
        list = std::make_unique<NotificationListView>(
            *store, f->board, [](const BoardNotification&) {}, nullptr, [&now] { return now; });
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QVERIFY(model()->index(0, 0).data().toString().contains(QStringLiteral(", 30 sec ago")));
        const QImage before = rowImage(0);

        int paints = 0;
        // Installed after the row was grabbed, because grabbing paints the viewport too and would
        // be counted.
        PaintCounter counter(rows()->viewport(), paints);
        // 30 + 90 = 120 seconds, which the row must show as 2 minutes.
        now = now.addSecs(90);
        // Nothing is clicked or loaded here, so a paint within these three seconds has to come
        // from the list itself.
        QTRY_VERIFY_WITH_TIMEOUT(paints > 0, 3000);
        QVERIFY(model()->index(0, 0).data().toString().contains(QStringLiteral(", 2 min ago")));
        QVERIFY(rowImage(0) != before);
    }

    // The last two columns tell whether the warning and the primary colour are expected in the
    // row. Every event ends in "Done", so starting in "Done" means that the task did not change
    // column.
    void detailLineColours_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("primary");
        QTest::newRow("move") << "To Do" << QString() << false << true;
        QTest::newRow("changes requested") << "Done"
                                           << "Changes requested on PR" << true << false;
        // Neither a change of column nor a reason: there is nothing to tell, so neither colour may
        // appear.
        QTest::newRow("no detail") << "Done" << QString() << false << false;
    }

    void detailLineColours()
    {
        QFETCH(QString, from);
        QFETCH(QString, reason);
        // Built by hand, because addEvent() gives every event "To Do" as its first column.
        FakeActivityEvent e;
        e.boardId = f->board;
        e.taskTitle = QStringLiteral("Review fixes");
        e.fromColumn = from;
        e.toColumn = QStringLiteral("Done");
        // A null string in the table stands for an event without a reason, which is not the same
        // as an empty reason.
        if (!reason.isNull())
            e.reason = reason;
        e.createdAt = NotificationFixture::iso(QDateTime::currentDateTimeUtc().addSecs(-10));
        f->service.addActivity(e);
        NotificationFixture::setLastSeen(QDateTime::currentDateTimeUtc());
        loadedList(f->board);
        const QImage image = rowImage(0);
        // QTEST compares with the column of that name in the current data row, so false in the
        // table demands that the colour is absent.
        QTEST(pixelsNear(image, Theme::warning(list->palette())) > 10, "warning");
        QTEST(pixelsNear(image, Theme::primary(list->palette())) > 10, "primary");
    }

    void longTitlesWrapAndTheBodyScrollsPastItsCap()
    {
        f->addEvent(f->board, QStringLiteral("Short"), 60);
        f->addEvent(
            f->board,
            QString(QStringLiteral("A title long enough to need more than one line in a panel this narrow, "))
                .repeated(3),
            50);
        loadedList(f->board);
        // Newest first: the long title is 50 seconds old and stands in row 0, the short one is 60
        // seconds old and stands in row 1.
        const int shortRow = rows()->sizeHintForRow(1);
        const int longRow = rows()->sizeHintForRow(0);
        QVERIFY2(longRow > shortRow + 20,
                 qPrintable(QString(QStringLiteral("%1 vs %2")).arg(longRow).arg(shortRow)));
        // Below its cap the body is exactly as tall as its rows, so two rows need no scrolling.
        QCOMPARE(rows()->height(), shortRow + longRow);

        // Ages run from 40 down to 11 seconds, so all thirty are newer than the two rows above and
        // push them to rows 30 and 31.
        for (int i = 0; i < 30; ++i)
            f->addEvent(f->board, QString(QStringLiteral("Task %1")).arg(i), 40 - i);
        awaitTask(store->load());
        QCOMPARE(model()->rowCount(), 32);
        // Here the cap of 420 takes over from the sum of the row heights.
        QCOMPARE(rows()->height(), 420);
        QVERIFY(list->sizeHint().height() < 420 + 120);
        // The last row is followed by a divider like every other.
        rows()->scrollToBottom();
        const QImage last = rowImage(31);
        // The bottom line of pixels is the divider, and the one above it is the row's own
        // background. Both are taken at half the width and have to differ, while the divider has
        // to match that of row 30.
        const QColor line = last.pixelColor(last.width() / 2, last.height() - 1);
        const QColor above = last.pixelColor(last.width() / 2, last.height() - 2);
        QCOMPARE(line, rowImage(30).pixelColor(last.width() / 2, rowImage(30).height() - 1));
        QVERIFY(line != above);
    }

    // A teammate's title of a megabyte is cut as every title a label shows
    // is: its row is as tall as one of a few thousand characters, and what
    // a screen reader hears of it is as short.
    void megabyteTitleIsCut()
    {
        // 27 characters, so the two titles have 5,400 and 1,080,000.
        const QString words = QStringLiteral("lorem ipsum dolor sit amet ");
        f->addEvent(f->board, words.repeated(200), 60);
        f->addEvent(f->board, words.repeated(40'000), 50);
        loadedList(f->board);
        // Equal heights although one title is 200 times as long: both are past the length at which
        // a title is cut.
        QCOMPARE(rows()->sizeHintForRow(0), rows()->sizeHintForRow(1));
        QVERIFY(model()->index(0, 0).data(Qt::AccessibleTextRole).toString().size() < 2'500);
    }

    void everyRowOpensOnClickOrKey()
    {
        f->addEvent(f->board, QStringLiteral("Without task"), 60, false);
        f->addEvent(f->board, QStringLiteral("With task"), 30);
        loadedList(f->board);
        // Row 1 is the older event, the one without a task.
        const QRect r = rows()->visualRect(model()->index(1, 0));
        // Anywhere in the row, not only on its text.
        QTest::mouseClick(rows()->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 4, r.bottom() - 3));
        QCOMPARE(opened.size(), 1);
        // The service keeps events in the order they were added, so its first is the one without a
        // task. The list reports it like any other and leaves it to the callback what to do.
        QCOMPARE(f->service.state.activity.first().id, opened.first());
        rows()->setFocus();
        rows()->setCurrentIndex(model()->index(0, 0));
        QTest::keyClick(rows(), Qt::Key_Return);
        QCOMPARE(opened.size(), 2);
    }

    // A teammate's move arriving while the keyboard is in the list leaves it
    // on the row it was on: Return still opens what the user had reached.
    void newEventsKeepTheRowTheKeyboardIsOn()
    {
        f->addEvent(f->board, QStringLiteral("Older"), 90);
        f->addEvent(f->board, QStringLiteral("Newer"), 60);
        loadedList(f->board);
        rows()->setFocus();
        rows()->setCurrentIndex(model()->index(1, 0));
        QVERIFY(model()->index(1, 0).data().toString().contains(QStringLiteral("Older")));

        // The new event takes row 0 and moves "Older" from row 1 to row 2; the current index has
        // to move with it instead of staying at row 1.
        f->addEvent(f->board, QStringLiteral("Newest"), 1);
        awaitTask(store->load());
        QCOMPARE(model()->rowCount(), 3);
        QVERIFY(rows()->currentIndex().data().toString().contains(QStringLiteral("Older")));
        QTest::keyClick(rows(), Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        // "Older" was added first, so it is the first in the service's own order, whatever its row
        // in the list.
        QCOMPARE(opened.first(), f->service.state.activity.first().id);
    }
};

} // namespace tst_NotificationList

ZELVANE_TEST_MAIN(tst_NotificationList::TestNotificationList)
#include "tst_NotificationList.moc"
