// The notification store against the in-memory service on loopback: loads,
// overlapping replies, the unread rules, the stored last look and scope, and
// the poll loop.

#include "AwaitTask.h"
#include "ClientNetwork.h"
#include "FakeService.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "TestServer.h"
#include "core/notifications/BoardNotificationStore.h"
#include "core/platform/Settings.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace zelvane;

namespace tst_BoardNotificationStore {
using namespace std::chrono_literals;

namespace {

// The path of the feed request that the store sends; the tests script replies for it and count
// requests to it.
const QString activityPath = QStringLiteral("/api/brevant/activity");

// Keeps the order of the list, so a comparison with an expected list checks the order of the
// events as well as which ones are there.
QStringList ids(const QList<BoardNotification>& items)
{
    QStringList out;
    for (const BoardNotification& n : items)
        out.append(n.id);
    return out;
}

// The text of one event, with neither an actor nor a task id; the store accepts it all the same.
// createdAt goes in as given, so a test can also pass a time that does not parse.
QByteArray eventJson(const QString& id, const QString& boardId, const QString& createdAt)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                     {QStringLiteral("type"), QStringLiteral("task.moved")},
                                     {QStringLiteral("boardId"), boardId},
                                     {QStringLiteral("taskTitle"), QString(QStringLiteral("Task ") + id)},
                                     {QStringLiteral("createdAt"), createdAt}})
        .toJson(QJsonDocument::Compact);
}

// The events are joined as raw bytes and not parsed, which lets a test slip in an entry such as 42
// that is no object. An empty list gives {"events":[]}, a valid feed without events.
QByteArray feed(const QList<QByteArray>& events)
{
    return "{\"events\":[" + events.join(',') + "]}";
}

// Milliseconds must stay in the text: the unread tests tell apart times that differ by one
// millisecond, which would become equal if written in whole seconds.
QString iso(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

// Each test gets its own server, service, client and cleared settings from init(). A test either
// puts events into the fake service, which answers through the server, or replaces the feed route
// with replies of its own. It then runs single loads to their end with awaitTask(), or starts the
// poll loop and watches the requests that reach the server.
class TestBoardNotificationStore : public QObject {
    Q_OBJECT

    QTemporaryDir settingsFolder;
    std::unique_ptr<TestServer> server;
    std::unique_ptr<FakeService> fake;
    // The client is handed a plain pointer to this, so it has to outlive the client.
    std::unique_ptr<ClientNetwork> network;
    std::unique_ptr<APIClient> client;
    QString userId;
    QString boardA;
    QString boardB;

    // Every store made in one test shares the client and the stored settings, so a second store
    // stands for the program after a restart. The store is local to its test and is gone before
    // cleanup() releases the client.
    std::unique_ptr<BoardNotificationStore> makeStore()
    {
        return std::make_unique<BoardNotificationStore>(*client);
    }

    // Counts from the start of the current test, since init() makes a new server. A request whose
    // reply is still held back counts too.
    int feedRequests() const { return int(server->requestsTo(activityPath).size()); }
    // The loads on their way (but those the server holds back) have landed.
    bool settle() const { return network->settle(*server); }

    // A scripted feed route that answers each call from `replies` in turn.
    void scriptFeed(QList<ScriptedReply> replies)
    {
        // The handler outlives this call and has to shorten the list from inside a const lambda;
        // sharing the list on the heap allows both.
        auto queue = std::make_shared<QList<ScriptedReply>>(std::move(replies));
        server->route("GET", activityPath, [queue](const RecordedRequest&) {
            // The last reply stays in the list and answers all further calls: with replies a and
            // b, three loads get a, b and b. The list must therefore hold at least one reply.
            return queue->size() > 1 ? queue->takeFirst() : queue->first();
        });
    }

    // Returns the id that the service gave the event, for comparison with what the store lists
    // later.
    QString addEvent(const QString& boardId, const QString& actor, const QDateTime& at, const QString& title)
    {
        FakeActivityEvent e;
        e.boardId = boardId;
        e.taskTitle = title;
        e.actorUserId = actor;
        e.toColumn = QStringLiteral("Done");
        e.createdAt = iso(at);
        return fake->addActivity(e);
    }

private slots:
    // Runs once, ahead of the first init(), so that the settings cleared there are those in the
    // temporary folder.
    void initTestCase() { Settings::useFolder(settingsFolder.path()); }

    void init()
    {
        // Removes the last look and the scope that an earlier test stored. Without this, the tests
        // of a first run and of the default scope would depend on the order in which tests run.
        QSettings().clear();
        server = std::make_unique<TestServer>();
        fake = std::make_unique<FakeService>();
        fake->install(*server);
        QVERIFY(server->listen());
        // The address has to be in the environment while the network and the client are built, and
        // it is taken out again right after. The server must be listening by then, as its address
        // goes into the variable.
        qputenv("ZELVANE_BASE_URL", server->baseUrl().toString().toUtf8());
        network = std::make_unique<ClientNetwork>();
        client = std::make_unique<APIClient>(network.get());
        qunsetenv("ZELVANE_BASE_URL");
        const FakeService::Account account =
            fake->addSignedInUser(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
        userId = account.userId;
        // The client acts as Ada from here on. Both boards below belong to her, so their events
        // are part of the feed she gets.
        client->setSessionToken(account.token);
        boardA = fake->addBoard(QStringLiteral("Roadmap"), userId);
        boardB = fake->addBoard(QStringLiteral("Website"), userId);
    }

    // Goes from user to used: the client holds the network, and the server's handlers call into
    // the fake service, so the service is released last.
    void cleanup()
    {
        client.reset();
        network.reset();
        server.reset();
        fake.reset();
    }

    void loadsTheFeedOfEveryBoard()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // A second user with a board of her own. Her event is newer than two of Ada's, so it would
        // show up in the middle of the list if the feed were not limited to Ada's boards.
        const QString stranger = fake->addUser(QStringLiteral("Eve"), QStringLiteral("eve@example.org"));
        const QString hidden = fake->addBoard(QStringLiteral("Elsewhere"), stranger);
        const QString a1 = addEvent(boardA, userId, now.addSecs(-300), QStringLiteral("Older on A"));
        const QString b1 = addEvent(boardB, userId, now.addSecs(-200), QStringLiteral("On B"));
        addEvent(hidden, stranger, now.addSecs(-100), QStringLiteral("Not ours"));
        const QString a2 = addEvent(boardA, userId, now.addSecs(-50), QStringLiteral("Newer on A"));

        auto store = makeStore();
        QVERIFY(!store->loaded());
        QVERIFY(store->items().isEmpty());
        QSignalSpy items(store.get(), &BoardNotificationStore::itemsChanged);
        awaitTask(store->load());

        const RecordedRequest request = server->requestsTo(activityPath).value(0);
        QCOMPARE(request.rawQuery, "limit=100");
        QVERIFY(store->loaded());
        QCOMPARE(items.count(), 1);
        QCOMPARE(ids(store->items()), QStringList({a2, b1, a1})); // the reply's order
        QCOMPARE(store->items().first().headline(), QStringLiteral("Ada moved"));
        QCOMPARE(store->items().first().boardName, QStringLiteral("Roadmap"));

        // With the scope "all" the board argument has no effect. With the scope "board" a missing
        // or unknown board gives an empty list and does not fall back to all events.
        QCOMPARE(ids(store->items(NotificationScope::all, std::nullopt)), QStringList({a2, b1, a1}));
        QCOMPARE(ids(store->items(NotificationScope::all, boardB)), QStringList({a2, b1, a1}));
        QCOMPARE(ids(store->items(NotificationScope::board, boardA)), QStringList({a2, a1}));
        QCOMPARE(ids(store->items(NotificationScope::board, boardB)), QStringList({b1}));
        QVERIFY(store->items(NotificationScope::board, std::nullopt).isEmpty());
        QVERIFY(store->items(NotificationScope::board, QString(QStringLiteral("unknown"))).isEmpty());

        // The same events again change nothing; an empty feed empties the list.
        awaitTask(store->load());
        // The count stays at 1 because the second load brought equal events. The signal tells of a
        // changed list, not of a finished load.
        QCOMPARE(items.count(), 1);
        fake->state.activity.clear();
        awaitTask(store->load());
        QVERIFY(store->items().isEmpty());
        QCOMPARE(items.count(), 2);
    }

    void taskMovesReachTheFeed()
    {
        // The service records a move made through the task endpoint.
        const QString todo = fake->addColumn(boardA, QStringLiteral("To Do"));
        const QString done = fake->addColumn(boardA, QStringLiteral("Done"));
        const QString task = fake->addTask(boardA, todo, QStringLiteral("Ship it"));
        // The move goes over the same client as the feed, and it has finished before the store
        // loads, so the one event expected below must come from it.
        awaitTask(
            client->sendJSON(QStringLiteral("/api/brevant/tasks"), "PATCH",
                             QJsonObject{{QStringLiteral("id"), task}, {QStringLiteral("columnId"), done}}));
        auto store = makeStore();
        awaitTask(store->load());
        QCOMPARE(store->items().size(), 1);
        const BoardNotification& n = store->items().first();
        QCOMPARE(n.taskId, task);
        QCOMPARE(n.headline(), QStringLiteral("Ada moved"));
        QCOMPARE(n.detail(), QStringLiteral("Task moved to Done column"));
    }

    void aMalformedEventIsSkipped()
    {
        // Of the three entries in the middle, one lacks the task title, one has an actor without a
        // name and one is no object. Each is dropped by itself; the good events on both sides
        // stay, in their order.
        scriptFeed({ScriptedReply::json(feed({
            eventJson(QStringLiteral("first"), boardA, QStringLiteral("2026-01-01T00:00:00Z")),
            R"({"id":"no-title","type":"task.moved","boardId":"b","createdAt":"2026-01-01T00:00:00Z"})",
            R"({"id":"nameless","type":"task.moved","boardId":"b","taskTitle":"T","createdAt":"x","actor":{"id":"u"}})",
            "42",
            eventJson(QStringLiteral("last"), boardB, QStringLiteral("2026-01-02T00:00:00Z")),
        }))});
        auto store = makeStore();
        awaitTask(store->load());
        QCOMPARE(ids(store->items()), QStringList({QStringLiteral("first"), QStringLiteral("last")}));
    }

    // One row for each way a load can fail: the first by its status, the others by a body that
    // holds no list of events. A missing list counts as a failure, unlike an empty one, which
    // clears the items.
    void failedLoadsKeepTheEvents_data()
    {
        QTest::addColumn<ScriptedReply>("failure");
        QTest::newRow("server error") << ScriptedReply::json(R"({"error":"boom"})", 500);
        QTest::newRow("no events") << ScriptedReply::json(R"({"items":[]})");
        QTest::newRow("events not a list") << ScriptedReply::json(R"({"events":{"id":"x"}})");
        QTest::newRow("null events") << ScriptedReply::json(R"({"events":null})");
        QTest::newRow("not json") << ScriptedReply::text("<html>", "text/html", 200);
    }

    void failedLoadsKeepTheEvents()
    {
        QFETCH(ScriptedReply, failure);
        // A first load that fails ends the loading state with no events.
        scriptFeed({failure,
                    ScriptedReply::json(feed(
                        {eventJson(QStringLiteral("e1"), boardA, QStringLiteral("2026-01-01T00:00:00Z"))})),
                    failure});
        auto store = makeStore();
        // Three loads run but the signal comes once: the first load sets loaded even though it
        // fails, and the later ones find it set.
        QSignalSpy loaded(store.get(), &BoardNotificationStore::loadedChanged);
        awaitTask(store->load());
        QVERIFY(store->loaded());
        QVERIFY(store->items().isEmpty());
        awaitTask(store->load());
        QCOMPARE(ids(store->items()), QStringList{QStringLiteral("e1")});
        awaitTask(store->load());
        QCOMPARE(ids(store->items()), QStringList{QStringLiteral("e1")});
        QCOMPARE(loaded.count(), 1);
    }

    void anOlderReplyNeverReplacesNewerEvents()
    {
        // The first load's reply is held back until the second one applied.
        auto gate = std::make_shared<ReplyGate>();
        ScriptedReply held = ScriptedReply::json(
            feed({eventJson(QStringLiteral("old"), boardA, QStringLiteral("2026-01-01T00:00:00Z"))}));
        held.gate = gate;
        scriptFeed({held,
                    ScriptedReply::json(feed(
                        {eventJson(QStringLiteral("new"), boardA, QStringLiteral("2026-01-02T00:00:00Z"))})),
                    ScriptedReply::json(feed({eventJson(QStringLiteral("newest"), boardA,
                                                        QStringLiteral("2026-01-03T00:00:00Z"))}))});
        auto store = makeStore();
        auto first = store->load();
        // The first request must have reached the server before the second load starts. Otherwise
        // the second could take the held reply, and waiting for it would not end, as the gate
        // opens only afterwards.
        QVERIFY(server->waitForRequests(1));
        awaitTask(store->load());
        QCOMPARE(ids(store->items()), QStringList{QStringLiteral("new")});
        gate->open();
        // Waits until the first load has dealt with its late reply, so the check below sees the
        // list after that reply and not before it.
        awaitTask(std::move(first));
        QCOMPARE(ids(store->items()), QStringList{QStringLiteral("new")});
        // A load started after that still applies.
        awaitTask(store->load());
        QCOMPARE(ids(store->items()), QStringList{QStringLiteral("newest")});
    }

    void anOlderReplyAppliesWhenNothingNewerDid()
    {
        // The later load failed: the earlier one's events are the best known.
        auto gate = std::make_shared<ReplyGate>();
        // This reply comes in last but belongs to the load that started first. It may apply here
        // because what blocks an older reply is a newer load that succeeded, not one that was
        // merely started.
        ScriptedReply held = ScriptedReply::json(
            feed({eventJson(QStringLiteral("old"), boardA, QStringLiteral("2026-01-01T00:00:00Z"))}));
        held.gate = gate;
        scriptFeed({held, ScriptedReply::json("{}", 502)});
        auto store = makeStore();
        auto first = store->load();
        QVERIFY(server->waitForRequests(1));
        awaitTask(store->load());
        gate->open();
        awaitTask(std::move(first));
        QCOMPARE(ids(store->items()), QStringList{QStringLiteral("old")});
    }

    void unreadRules()
    {
        const QDateTime seen(QDate(2026, 12, 1), QTime(10, 0), QTimeZone::utc());
        // The last look is stored in seconds as a floating-point number, hence the division; the
        // milliseconds survive as the fraction.
        QSettings().setValue(Settings::notificationsLastSeenKey, double(seen.toMSecsSinceEpoch()) / 1000.0);
        scriptFeed({ScriptedReply::json(feed({
            eventJson(QStringLiteral("same"), boardA, iso(seen)),
            eventJson(QStringLiteral("unreadable"), boardA, QStringLiteral("2099-01-01")),
            eventJson(QStringLiteral("before"), boardA, iso(seen.addMSecs(-1))),
        }))});
        auto store = makeStore();
        QCOMPARE(store->lastSeen(), seen);
        awaitTask(store->load());
        const auto& items = store->items();
        QVERIFY(!store->isUnread(items[0])); // equal is not newer
        QVERIFY(!store->isUnread(items[1])); // a time that does not read is the distant past
        QVERIFY(!store->isUnread(items[2]));
        QVERIFY(!store->hasUnread());

        // A millisecond later is unread, on any board, whatever the scope.
        store->setScopeRaw(QStringLiteral("board"));
        scriptFeed(
            {ScriptedReply::json(feed({eventJson(QStringLiteral("same"), boardA, iso(seen)),
                                       eventJson(QStringLiteral("later"), boardB, iso(seen.addMSecs(1)))}))});
        awaitTask(store->load());
        QVERIFY(store->isUnread(store->items()[1]));
        QVERIFY(store->hasUnread());
    }

    void firstRunCountsEveryEventUnread()
    {
        // One day after the epoch. A store without a stored look takes the epoch itself as its
        // last look, so even an event this old is newer.
        addEvent(boardA, userId, QDateTime(QDate(1970, 1, 2), QTime(0, 0), QTimeZone::utc()),
                 QStringLiteral("Early"));
        auto store = makeStore();
        QCOMPARE(store->lastSeen(), QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
        // Nothing is loaded yet, and an empty list has nothing unread, whatever the last look is.
        QVERIFY(!store->hasUnread());
        awaitTask(store->load());
        QVERIFY(store->hasUnread());
    }

    // Text is no number, 1e300 seconds do not fit into a 64-bit count of milliseconds, and a
    // negative number lies before the epoch. Each gives the same result as no stored value.
    void damagedLastSeenReadsAsNeverSeen_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text") << QVariant(QStringLiteral("soon"));
        QTest::newRow("huge") << QVariant(1e300);
        QTest::newRow("negative") << QVariant(-5.0);
    }

    void damagedLastSeenReadsAsNeverSeen()
    {
        QFETCH(QVariant, stored);
        QSettings().setValue(Settings::notificationsLastSeenKey, stored);
        QCOMPARE(makeStore()->lastSeen(), QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
    }

    void markSeenIsStoredAndSurvivesARestart()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        addEvent(boardA, userId, now.addSecs(-60), QStringLiteral("A minute ago"));
        auto store = makeStore();
        awaitTask(store->load());
        QVERIFY(store->hasUnread());
        QSignalSpy seen(store.get(), &BoardNotificationStore::lastSeenChanged);
        store->markSeen();
        QCOMPARE(seen.count(), 1);
        QVERIFY(!store->hasUnread());
        // The look is taken from the clock during markSeen(), so it must lie between the time
        // noted at the start of the test and the present.
        QVERIFY(store->lastSeen() >= now);
        QVERIFY(store->lastSeen() <= QDateTime::currentDateTimeUtc());
        const double stored = QSettings().value(Settings::notificationsLastSeenKey).toDouble();
        // Rounded, not cut off: a time such as 1.234 s may have no exact floating-point form, and
        // times 1000 it could land just under 1234.
        QCOMPARE(qint64(std::llround(stored * 1000)), store->lastSeen().toMSecsSinceEpoch());

        auto later = makeStore();
        QCOMPARE(later->lastSeen(), store->lastSeen());
        awaitTask(later->load());
        QVERIFY(!later->hasUnread());
    }

    void markSeenCoversAServiceClockAhead()
    {
        // The service's clock runs an hour ahead of this machine.
        const QDateTime ahead = QDateTime::currentDateTimeUtc().addSecs(3600);
        addEvent(boardA, userId, ahead, QStringLiteral("From the future"));
        auto store = makeStore();
        awaitTask(store->load());
        QVERIFY(store->hasUnread());
        store->markSeen();
        // The look moves to the newest event's time when that is ahead of the local clock. With
        // the clock at 12:00 and an event from 13:00, a look stored as 12:00 would leave the event
        // unread for an hour.
        QCOMPARE(store->lastSeen(), store->items().first().date());
        QVERIFY(!store->hasUnread());
        // The reload that follows opening the list does not relight it.
        awaitTask(store->load());
        QVERIFY(!store->hasUnread());
    }

    void scopeIsStored()
    {
        auto store = makeStore();
        QCOMPARE(store->scopeRaw(), QStringLiteral("board"));
        QCOMPARE(store->scope(), NotificationScope::board);
        QSignalSpy changed(store.get(), &BoardNotificationStore::scopeRawChanged);
        store->setScopeRaw(QStringLiteral("all"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(QSettings().value(Settings::notificationScopeKey).toString(), QStringLiteral("all"));
        QCOMPARE(makeStore()->scope(), NotificationScope::all);
        // A value that names no scope is kept as it is in scopeRaw(), while scope() reads it as
        // "board", the same as when nothing is stored.
        store->setScopeRaw(QStringLiteral("everything"));
        QCOMPARE(store->scopeRaw(), QStringLiteral("everything"));
        QCOMPARE(store->scope(), NotificationScope::board);
    }

    void pollPausesCountFromTheEndOfEachLoad()
    {
        // Each reply takes 150 ms; the pause is 100 ms. A fixed clock would ask
        // again while the previous load still runs; this loop never overlaps.
        ScriptedReply slow = ScriptedReply::json(feed({}));
        slow.delayMs = 150;
        scriptFeed({slow});
        QList<qint64> requestedAt;
        QElapsedTimer clock;
        clock.start();
        connect(server.get(), &TestServer::requestReceived, this,
                [&] { requestedAt.append(clock.elapsed()); });
        auto store = makeStore();
        store->setPollInterval(100ms);

        store->start();
        QVERIFY(store->isPolling());
        QCOMPARE(requestedAt.size(), 0); // the request leaves from the event loop
        QTRY_COMPARE_WITH_TIMEOUT(requestedAt.size(), 3, 2000);
        // Each later request comes at least one reply time plus one pause
        // after the one before.
        QVERIFY2(requestedAt[1] - requestedAt[0] >= 240,
                 qPrintable(QString::number(requestedAt[1] - requestedAt[0])));
        QVERIFY2(requestedAt[2] - requestedAt[1] >= 240,
                 qPrintable(QString::number(requestedAt[2] - requestedAt[1])));
        store->stop();
    }

    void startStopAndRestart()
    {
        auto store = makeStore();
        store->setPollInterval(60ms);
        store->start();
        store->start(); // a second start makes no second loop
        QVERIFY(server->waitForRequests(1));
        QVERIFY(settle());
        QCOMPARE(feedRequests(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(feedRequests(), 2, 1000);
        // Mid-pause, once the second load is in (a slow machine may already
        // be in the next load).
        QVERIFY(settle());
        store->stop();
        QVERIFY(!store->isPolling());
        // A load already sent when the loop stopped may still arrive; after
        // that, nothing more.
        QVERIFY(settle());
        const int atStop = feedRequests();
        // Two loads were awaited above, and one more may have started before stop() took hold.
        QVERIFY(atStop <= 3);
        // Lets a full pause go by, so that a loop still alive would have sent another request
        // before the count is compared.
        QVERIFY(pauseGoesBy(60ms));
        QVERIFY(settle());
        QCOMPARE(feedRequests(), atStop);
        // A new start loads at once, not after a pause.
        store->setPollInterval(10s);
        store->start();
        QTRY_COMPARE_WITH_TIMEOUT(feedRequests(), atStop + 1, 1000);
        QVERIFY(settle());
        QCOMPARE(feedRequests(), atStop + 1);
        store->stop();
    }

    // A feed that trickles in a byte at a time holds its own pass and no
    // more: no second load goes out beside it, the client's overall deadline
    // ends it, and the loop goes on one pause later with a load that comes in.
    void aTricklingFeedHoldsOnlyItsPass()
    {
        const int deadlineMs = 500;
        client->setReplyDeadline(deadlineMs);
        addEvent(boardA, userId, QDateTime::currentDateTimeUtc(), QStringLiteral("Moved"));
        int served = 0;
        server->route("GET", activityPath, [this, &served](const RecordedRequest& r) {
            // The fake service makes the full reply each time; on the first call its body is sent
            // as a trickle instead. Both passes thus ask for the same event, and what differs is
            // how it arrives.
            const ScriptedReply reply = fake->handle(r);
            // Seconds of trickle, far past the deadline.
            return ++served == 1 ? ScriptedReply::trickle(reply.body, 50) : reply;
        });
        auto store = makeStore();
        const auto interval = 100ms;
        store->setPollInterval(interval);
        QElapsedTimer clock;
        clock.start();
        // Set when loaded first becomes true, which a failed first load also causes. The signal
        // does not come again for the second pass, so this stays the end of the first.
        qint64 endedAt = -1;
        connect(store.get(), &BoardNotificationStore::loadedChanged, this,
                [&] { endedAt = clock.elapsed(); });
        QList<qint64> requestedAt;
        connect(server.get(), &TestServer::requestReceived, this,
                [&] { requestedAt.append(clock.elapsed()); });

        store->start();
        QTRY_VERIFY_WITH_TIMEOUT(endedAt >= 0, 5000);
        QVERIFY2(endedAt >= deadlineMs - 50,
                 qPrintable(QStringLiteral("the pass ended after %1 ms").arg(endedAt)));
        QVERIFY(store->items().isEmpty());
        // The pause of 100 ms is far shorter than the deadline of 500, so a loop that did not wait
        // for its load would have sent several requests by now.
        QCOMPARE(requestedAt.size(), 1);

        QTRY_COMPARE_WITH_TIMEOUT(store->items().size(), 1, 5000);
        QCOMPARE(requestedAt.size(), 2);
        // The pause counts from the end of the failed pass, not from its request; 2 ms are allowed
        // for rounding and timers.
        QVERIFY(requestedAt[1] - endedAt >= interval.count() - 2);
        store->stop();
    }

    // The bell shown again while a pass of its stopped loop still waits (for
    // as long as the read deadline): the new loop loads at once, its events
    // show, and the old reply, older than them, changes nothing when it
    // comes. One loop runs on.
    void startWhileAPassWaitsLoadsAtOnce()
    {
        auto gate = std::make_shared<ReplyGate>();
        int served = 0;
        server->route("GET", activityPath, [this, gate, &served](const RecordedRequest& r) {
            // The reply is made when the request comes in, before it is held back. The first one
            // is thus from before the event was added and would empty the list if it were applied
            // late.
            ScriptedReply reply = fake->handle(r);
            if (++served == 1)
                reply.gate = gate;
            return reply;
        });
        auto store = makeStore();
        // Longer than the checks below wait, so the second request must come from the second
        // start() and a third would show a loop too many.
        store->setPollInterval(10s);
        store->start();
        QVERIFY(server->waitForRequests(1));
        store->stop();
        addEvent(boardA, userId, QDateTime::currentDateTimeUtc(), QStringLiteral("Moved meanwhile"));
        store->start();
        QVERIFY(store->isPolling());
        QTRY_COMPARE(store->items().size(), 1);
        QCOMPARE(feedRequests(), 2);

        gate->open();
        QVERIFY(settle());
        QCOMPARE(store->items().size(), 1);
        QCOMPARE(feedRequests(), 2);
        store->stop();
    }

    // An offline feed logs when its loads start failing and when they work
    // again, not on every pass; the bell's own loads count in the same streak.
    void failingLoadsLogOncePerStreak()
    {
        const ScriptedReply down = ScriptedReply::json(R"({"error":"Service unavailable"})", 503);
        // The direct load takes the first failure and the loop the next two, which makes the three
        // failed passes named in the log. The fourth load succeeds, and so do all after it.
        scriptFeed({down, down, down, ScriptedReply::json(feed({}))});
        LogCapture log;
        auto store = makeStore();
        awaitTask(store->load()); // as the bell loads on opening
        store->setPollInterval(20ms);
        store->start();
        // Loads do not overlap, so a sixth request means that the fourth and fifth have ended. The
        // recovery is logged by then, and a later success has had its chance to log it again.
        QTRY_VERIFY_WITH_TIMEOUT(feedRequests() >= 6, 2000);
        store->stop();
        const QStringList failing = log.containing(QStringLiteral("Activity feed load started failing"));
        QCOMPARE(failing.size(), 1);
        QVERIFY2(failing.first().startsWith(QStringLiteral("zelvane.board ")) &&
                     failing.first().contains(QStringLiteral("Service unavailable")),
                 qPrintable(failing.first()));
        const QStringList recovered = log.containing(QStringLiteral("Activity feed load works again"));
        QCOMPARE(recovered.size(), 1);
        QVERIFY2(recovered.first().contains(QStringLiteral("after 3 failed passes")),
                 qPrintable(recovered.first()));
    }

    void stopDuringALoadStillAppliesItButEndsTheLoop()
    {
        addEvent(boardA, userId, QDateTime::currentDateTimeUtc(), QStringLiteral("Late"));
        // The delay leaves time to call stop() after the request has arrived and before its reply
        // goes out.
        fake->replyDelayMs = 80;
        auto store = makeStore();
        store->setPollInterval(20ms);
        store->start();
        QVERIFY(server->waitForRequests(1));
        store->stop();
        QTRY_VERIFY(store->loaded());
        QCOMPARE(store->items().size(), 1);
        QVERIFY(pauseGoesBy(20ms));
        QVERIFY(settle());
        QCOMPARE(feedRequests(), 1);
    }

    void aReleasedStoreSendsNothingMore()
    {
        // Released while its load is on the way, and while it pauses.
        fake->replyDelayMs = 60;
        auto store = makeStore();
        store->setPollInterval(20ms);
        store->start();
        QVERIFY(server->waitForRequests(1));
        // The store goes away while its reply is still outstanding. The late reply must neither
        // reach the released store nor lead to another pass.
        store.reset();
        QVERIFY(settle());
        QVERIFY(pauseGoesBy(20ms));
        QVERIFY(settle());
        QCOMPARE(feedRequests(), 1);

        fake->replyDelayMs = 0;
        store = makeStore();
        store->setPollInterval(50ms);
        store->start();
        // Once the first load is in, the loop is in its pause, so the release below hits the pause
        // and not a load.
        QTRY_VERIFY(store->loaded());
        store.reset();
        QVERIFY(pauseGoesBy(50ms));
        QVERIFY(settle());
        // Both stores talked to the same server: one request from the first and one from the
        // second.
        QCOMPARE(feedRequests(), 2);
    }
};

} // namespace tst_BoardNotificationStore

// Stands outside the test's namespace, so the class is given with its full name.
ZELVANE_GUILESS_TEST_MAIN(tst_BoardNotificationStore::TestBoardNotificationStore)
#include "tst_BoardNotificationStore.moc"
