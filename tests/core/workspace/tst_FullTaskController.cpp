// The full task view's controller: live values, links, checklist saves and comment
// sending, against the in-memory service on loopback.

#include "AppStateFixture.h"
#include "FaultScript.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "core/board/BoardStore.h"
#include "core/workspace/FullTaskController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

using namespace zelvane;

namespace tst_FullTaskController {

namespace {

// Drives the full task view's controller through real requests to a scripted service and checks
// what the user would see and what was sent. The usual path is to seed the fake service, call
// open(), act on the controller, wait with QTRY or settle(), then compare the controller's state
// with the recorded request bodies. Seeding comes before open() because the controller works from
// the loaded board and not from the fake's data. Scripted routes and gates replace or delay
// replies, which is how refusals, lost connections and overlapping saves are produced. Each table
// row gets its own fixture, store and task.
const QString commentsPath = QStringLiteral("/api/brevant/tasks/comments");
// Checklist saves, unlinking and deletion all use this path, so the tests tell them apart by
// method; a checklist save carries the task's id in its body.
const QString tasksPath = QStringLiteral("/api/brevant/tasks");

} // namespace

// The test object outlives the single test, so whatever a test may change has to be set up again
// in init() or released in cleanup().
class TestFullTaskController : public QObject {
    Q_OBJECT

    std::unique_ptr<AppStateFixture> f;
    // The controller holds references to this store and to the fixture's state. Declaring it last
    // of the three means it is destroyed first, the order cleanup() follows too.
    std::unique_ptr<BoardStore> store;
    // Null until open() is called, so a test can still change the service's data before the
    // controller exists.
    std::unique_ptr<FullTaskController> controller;
    QString boardId;
    QString columnId;
    QString taskId;
    int deleted = 0;
    int closed = 0;
    // Names of the controller's callbacks in the order they ran, so a test can check the order as
    // well as the fact.
    QStringList calls;

    FakeService& fake() { return f->service; }
    QString taskPath(const char* rest) const
    {
        return tasksPath + QLatin1Char('/') + taskId + QLatin1String(rest);
    }

    // Loads the board list and the board's tasks, then builds the controller from the task found
    // there. Changes to the fake made before this call are part of what it loads; later ones need
    // another loadBoards() or refresh().
    void open()
    {
        awaitTask(f->state->loadBoards());
        awaitTask(store->refresh());
        // A copy, which the controller can fall back on once the board no longer holds the task.
        // It stays default-constructed if the store has no task with this id.
        Task opened;
        for (const Task& t : store->tasks())
            if (t.id == taskId)
                opened = t;
        controller = std::make_unique<FullTaskController>(
            *f->state, BoardStoreRef(*store), opened, QStringLiteral("Roadmap"),
            [this] { calls << QStringLiteral("deleted"); }, [this] { calls << QStringLiteral("closed"); });
        // Drops the loading requests, so that later counts cover just what the test itself sets
        // off.
        f->server.clearRequests();
    }
    // Returns the matching requests' bodies in the order they were recorded. The path must match
    // exactly. An empty or unreadable body yields an empty object, so such a request is still
    // counted.
    QList<QJsonObject> bodies(const QByteArray& method, const QString& path) const
    {
        QList<QJsonObject> out;
        for (const RecordedRequest& r : f->server.requests())
            if (r.method == method && r.path == path)
                out.append(QJsonDocument::fromJson(r.body).object());
        return out;
    }
    // Without an id the item stands for a line the user has just typed and the service has not
    // stored yet.
    static ChecklistItem item(const QString& content, std::optional<QString> id = std::nullopt,
                              bool done = false)
    {
        ChecklistItem i;
        i.id = std::move(id);
        i.content = content;
        i.completed = done;
        return i;
    }
    QList<bool> draftDone() const
    {
        QList<bool> out;
        // An item whose done state is absent counts as not done.
        for (const ChecklistItem& i : controller->checklistDraft())
            out << i.completed.value_or(false);
        return out;
    }
    QStringList draftLabels() const
    {
        QStringList out;
        for (const ChecklistItem& i : controller->checklistDraft())
            out << i.label();
        return out;
    }

private slots:
    void init()
    {
        useTemporarySettings();
        f = std::make_unique<AppStateFixture>();
        f->signIn();
        boardId = fake().addBoard(QStringLiteral("Roadmap"), f->userId);
        columnId = fake().addColumn(boardId, QStringLiteral("Doing"));
        FakeTask t;
        t.boardId = boardId;
        t.columnId = columnId;
        t.title = QStringLiteral("Ship it");
        t.createdBy = f->userId;
        // A linked GitHub request is the starting point; the GitLab tests overwrite this address
        // in the fake before open().
        t.prUrl = QStringLiteral("https://github.com/acme/app/pull/7");
        taskId = fake().addTask(t);
        store = std::make_unique<BoardStore>(boardId, *f->api);
        // A known text, so that a link left on the clipboard by an earlier test cannot pass for a
        // fresh copy.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        calls.clear();
    }

    void cleanup()
    {
        // The controller goes before the store it refers to, and the fixture goes last because
        // settle() still needs its server.
        controller.reset();
        store.reset();
        // Replies still on their way land in a controller and store that are gone.
        QVERIFY(f->settle());
        f.reset();
    }

    void liveValues()
    {
        const QString bob = fake().addUser(QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
        const QString cy = fake().addUser(QStringLiteral("Cy"), QStringLiteral("cy@example.org"));
        fake().addMember(boardId, bob);
        fake().addMember(boardId, cy);
        // One id belongs to no member and the order is the reverse of the members' list, so the
        // test can tell filtering and ordering apart from a plain copy.
        fake().state.task(taskId)->assignees = QStringList{cy, QStringLiteral("user-gone"), bob};
        open();
        QCOMPARE(controller->columnName(), QStringLiteral("Doing"));
        QVERIFY(controller->canEdit());
        QVERIFY(controller->isBoardOwner());
        QVERIFY(controller->assignees().isEmpty()); // members not loaded yet
        awaitTask(controller->workspace().refreshMembers(boardId));
        QStringList names;
        for (const BoardMember& m : controller->assignees())
            names << m.name.value_or(QString());
        QCOMPARE(names, (QStringList{QStringLiteral("Bob"), QStringLiteral("Cy")})); // the members' order

        // A task the board no longer holds: the one the view opened with.
        fake().state.tasks.clear();
        // The refreshed store has no tasks, so the title must come from the copy passed at
        // opening, while the column is still found on the board.
        awaitTask(store->refresh());
        QCOMPARE(controller->liveTask().title, QStringLiteral("Ship it"));
        QCOMPARE(controller->columnName(), QStringLiteral("Doing"));
        // Without a board list ownership cannot be established, and the answer then is no.
        f->state->setBoards({});
        QVERIFY(!controller->liveBoard());
        QVERIFY(!controller->isBoardOwner());
    }

    void commenterName_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name") << std::optional<QString>(QStringLiteral("Ada"))
                              << std::optional<QString>(QStringLiteral("a@x")) << "Ada";
        // An empty name is still a name: the email is used when the name is absent, not when it is
        // blank.
        QTest::newRow("empty name kept") << std::optional<QString>(QStringLiteral(""))
                                         << std::optional<QString>(QStringLiteral("a@x")) << "";
        QTest::newRow("email") << std::optional<QString>() << std::optional<QString>(QStringLiteral("a@x"))
                               << "a@x";
        QTest::newRow("neither") << std::optional<QString>() << std::optional<QString>() << "Unknown User";
    }

    void commenterName()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, email);
        QFETCH(QString, expected);
        open();
        // Set after open(), so the name has to be read from the state at the time of asking.
        f->state->setUserName(name);
        f->state->setUserEmail(email);
        QCOMPARE(controller->commenterName(), expected);
    }

    // Scores come from three sources: 3 for the request's author, 2 for a review and 1 for a
    // comment. Logins are trimmed and matched in any case, keeping the spelling met first, so "
    // Octo " and "octo" become one person called "Octo". The reviewer with a blank login is left
    // out.
    void topContributors()
    {
        f->server.route("GET", QStringLiteral("/api/github/pr"),
                        ScriptedReply::json(
                            "{\"author\": {\"login\": \" Octo \", \"avatar_url\": \"https://a/octo.png\"},"
                            " \"reviews\": {\"all\": ["
                            "{\"state\": \"COMMENTED\", \"user\": {\"login\": \"rev\"}},"
                            "{\"state\": \"APPROVED\", \"user\": {\"login\": \"rev\", \"avatar_url\": "
                            "\"https://a/rev.png\"}},"
                            "{\"state\": \"APPROVED\", \"user\": {\"login\": \"  \"}}]}}"));
        // Two of these merge with people from the request. The other six tie at score 1 for the
        // three places left, so b, c and d get in.
        const QStringList commenters{QStringLiteral("octo"), QStringLiteral("Rev"), QStringLiteral("b"),
                                     QStringLiteral("c"),    QStringLiteral("d"),   QStringLiteral("e"),
                                     QStringLiteral("f"),    QStringLiteral("g")};
        for (const QString& name : commenters) {
            FakeComment c;
            c.taskId = taskId;
            c.author = name;
            c.content = QStringLiteral("x");
            fake().addComment(c);
        }
        open();
        // Contributors are worked out from loaded data, so nothing is listed before the request
        // and the comments have arrived.
        QVERIFY(controller->topContributors().isEmpty());
        awaitTask(controller->workspace().refreshPR(controller->liveTask()));
        awaitTask(controller->workspace().refreshComments(taskId));
        const QList<FullTaskController::Contributor> top = controller->topContributors();
        QCOMPARE(top.size(), 5);
        // rev 2+2+1, Octo 3+1, then commenters of score 1 in the order met.
        QCOMPARE(top[0].name, QStringLiteral("rev"));
        QCOMPARE(top[0].avatar, QStringLiteral("https://a/rev.png")); // the first one met that has one
        QCOMPARE(top[1].name, QStringLiteral("Octo"));
        QCOMPARE(top[1].avatar, QStringLiteral("https://a/octo.png"));
        QCOMPARE(top[2].name, QStringLiteral("b"));
        QCOMPARE(top[4].name, QStringLiteral("d"));
    }

    void links()
    {
        // Changed before open(), so the board list is loaded with this visibility.
        fake().state.board(boardId)->visibility = QStringLiteral("private");
        open();
        // A local copy: giving it an awkward id below changes the links built from it and not the
        // task in the store.
        Task t = controller->liveTask();
        QVERIFY(!controller->canCreateShareLink());
        QCOMPARE(controller->publicLink(t), std::nullopt);
        // The id contains characters that would start a new path segment, a query and a fragment.
        // Each has to be encoded, giving a%2Fb%3Fc%23d, or the link would lead elsewhere.
        t.id = QStringLiteral("a/b?c#d");
        QCOMPARE(controller->memberLink(t).toString(QUrl::FullyEncoded),
                 f->server.baseUrl().toString() + QStringLiteral("/task/a%2Fb%3Fc%23d"));
        controller->copyAppLink(t);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("zelvane://task/a%2Fb%3Fc%23d"));
        QCOMPARE(controller->shareMessage(), QStringLiteral("App link copied."));

        FakeBoard& board = *fake().state.board(boardId);
        board.visibility = QStringLiteral("public");
        board.slug = QStringLiteral("road/map");
        // The visibility was changed in the service; the controller sees it once the board list
        // has been loaded again.
        awaitTask(f->state->loadBoards());
        QVERIFY(controller->canCreateShareLink());
        // The slug and the task id are encoded separately, the slug as one path segment and the id
        // as a query value.
        QCOMPARE(*controller->publicLink(t),
                 f->server.baseUrl().toString() + QStringLiteral("/b/road%2Fmap?task=a%2Fb%3Fc%23d"));
        board.visibility = QStringLiteral("semi_public");
        awaitTask(f->state->loadBoards());
        QVERIFY(controller->canCreateShareLink());
        // The slug is still set, so it is the visibility that decides: a semi-public board allows
        // share links but has no public page link.
        QCOMPARE(controller->publicLink(t), std::nullopt);
    }

    void shareLink()
    {
        fake().state.board(boardId)->visibility = QStringLiteral("public");
        open();
        controller->createShareLink(controller->liveTask());
        QTRY_COMPARE(controller->shareMessage(), QStringLiteral("Share link copied. It works for 7 days."));
        // If no link was made, value(0) gives an empty string and the comparisons below fail
        // without reading past the list.
        const QString token = fake().taskShareLinks.keys().value(0);
        QCOMPARE(fake().taskShareLinks.value(token), taskId);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 f->server.baseUrl().toString() + QStringLiteral("/t/") + token);
        // One list element means one request, and the empty object means that nothing was sent in
        // its body.
        QCOMPARE(bodies("POST", QStringLiteral("/api/brevant/boards/") + boardId + QStringLiteral("/tasks/") +
                                    taskId + QStringLiteral("/share")),
                 QList<QJsonObject>{QJsonObject()});

        // Refused: the service's text, the clipboard left alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // Changed in the service alone. The app's copy of the board still says public, so the
        // request goes out and it is the service that refuses it.
        fake().state.board(boardId)->visibility = QStringLiteral("private");
        controller->createShareLink(controller->liveTask());
        QTRY_COMPARE(controller->shareMessage(),
                     QStringLiteral("Share links are not available on private boards"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void checklistSaveBody()
    {
        open();
        // Four kinds of line: a stored one with its id, one of spaces and a tab, one holding just
        // a line break, and a new one with blanks around it. The second is the one left out of the
        // save.
        controller->setChecklistDraft({item(QStringLiteral("Keep"), QStringLiteral("c1"), true),
                                       item(QStringLiteral(" \t ")), item(QStringLiteral("\n")),
                                       item(QStringLiteral("  New  "))});
        controller->saveChecklist();
        QTRY_COMPARE(bodies("PATCH", tasksPath).size(), 1);
        const QJsonObject body = bodies("PATCH", tasksPath).first();
        QCOMPARE(body.value(QStringLiteral("id")).toString(), taskId);
        // New lines carry no id key at all, and their text goes out untrimmed. The line break is
        // not counted as blank here, so that line is sent.
        QCOMPARE(body.value(QStringLiteral("checklist")).toArray(),
                 (QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("c1")},
                                         {QStringLiteral("content"), QStringLiteral("Keep")},
                                         {QStringLiteral("completed"), true}},
                             QJsonObject{{QStringLiteral("content"), QStringLiteral("\n")},
                                         {QStringLiteral("completed"), false}},
                             QJsonObject{{QStringLiteral("content"), QStringLiteral("  New  ")},
                                         {QStringLiteral("completed"), false}}}));
        // Once the board has reloaded, the checklist is the service's.
        QTRY_COMPARE(draftLabels(),
                     (QStringList{QStringLiteral("Keep"), QStringLiteral("\n"), QStringLiteral("  New  ")}));
    }

    // One save at a time; only the latest list waits, and a refresh does
    // not overwrite the list while a save waits.
    void checklistSavesOneAtATime()
    {
        open();
        // Each PATCH waits at a gate of its own, so the number of gates tells how many saves have
        // reached the service.
        auto held = holdEach(f->server, fake(), "PATCH", tasksPath);
        controller->setChecklistDraft({item(QStringLiteral("One"))});
        controller->saveChecklist();
        QTRY_COMPARE(held->gates.size(), 1);
        controller->setChecklistDraft({item(QStringLiteral("One")), item(QStringLiteral("Two"))});
        controller->saveChecklist();
        controller->setChecklistDraft(
            {item(QStringLiteral("One")), item(QStringLiteral("Two")), item(QStringLiteral("Three"))});
        controller->saveChecklist();
        // Gives a wrongly sent second save time to arrive; without this wait the count of 1 below
        // could pass too early.
        QVERIFY(f->settle());
        QCOMPARE(held->gates.size(), 1);
        held->gates[0]->open();
        QTRY_COMPARE(held->gates.size(), 2);
        // The second request carries three items, so the list of two that waited in between was
        // replaced and never sent.
        QCOMPARE(bodies("PATCH", tasksPath).last().value(QStringLiteral("checklist")).toArray().size(), 3);
        // The first save stored one item, yet the draft still shows three because a newer list is
        // on its way.
        QCOMPARE(draftLabels(),
                 (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
        held->gates[1]->open();
        QTRY_COMPARE(fake().state.task(taskId)->checklist.size(), 3);
        QTRY_COMPARE(draftLabels(),
                     (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
        // Three calls to save led to two requests: the first list and the latest.
        QCOMPARE(bodies("PATCH", tasksPath).size(), 2);
    }

    void checklistFailureDropsWaitingList()
    {
        fake().state.task(taskId)->checklist = {
            FakeChecklistItem{QStringLiteral("c1"), QStringLiteral("Stored"), false, {}, {}}};
        open();
        // The draft is filled from the stored checklist when the view appears, as the next line
        // checks.
        controller->appear();
        QCOMPARE(draftLabels(), QStringList{QStringLiteral("Stored")});
        auto held = std::make_shared<ReplyGate>();
        // The lambda keeps its own share of the gate, and every PATCH would get the same refusal.
        f->server.route("PATCH", tasksPath, [held](const RecordedRequest&) {
            ScriptedReply r = FakeService::errorReply(409, QStringLiteral("Task changed"));
            r.gate = held;
            return r;
        });
        controller->setChecklistDraft(
            {item(QStringLiteral("Stored"), QStringLiteral("c1")), item(QStringLiteral("A"))});
        controller->saveChecklist();
        // Saved while the first request is held, so this list waits its turn. It builds on the
        // list about to be refused, which is why it must not be sent afterwards.
        controller->setChecklistDraft({item(QStringLiteral("Stored"), QStringLiteral("c1")),
                                       item(QStringLiteral("A")), item(QStringLiteral("B"))});
        controller->saveChecklist();
        held->open();
        QTRY_COMPARE(controller->checklistError(), QStringLiteral("Task changed"));
        // Both unsaved lines are gone and the service's list is back; the count of one PATCH shows
        // that the waiting list was dropped with them.
        QCOMPARE(draftLabels(), QStringList{QStringLiteral("Stored")});
        QVERIFY(f->settle());
        QCOMPARE(bodies("PATCH", tasksPath).size(), 1);
        // The next save clears the line first.
        f->server.clearRoutes();
        controller->saveChecklist();
        // Compared at once, without waiting: the old error is cleared when the save starts, not
        // when its reply arrives.
        QCOMPARE(controller->checklistError(), std::nullopt);
        controller->disappear();
    }

    // A failed tick's error goes with the first reload that shows the service
    // holding the tick (its reply was lost after the service saved it), and
    // stays while the service does not hold it.
    void checklistErrorGoesOnceTheServiceHoldsTheList_data()
    {
        // Both rows end in an error, but with a lost reply the service has stored the tick, while
        // a refusal leaves it unset.
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("error");
        QTest::newRow("reply lost") << false << QStringLiteral("Network error: Connection closed");
        QTest::newRow("refused") << true << QStringLiteral("Task changed");
    }
    void checklistErrorGoesOnceTheServiceHoldsTheList()
    {
        QFETCH(bool, refused);
        QFETCH(QString, error);
        fake().state.task(taskId)->checklist = {
            FakeChecklistItem{QStringLiteral("c1"), QStringLiteral("A"), false, {}, {}}};
        open();
        controller->appear();
        if (refused)
            f->server.route("PATCH", tasksPath, FakeService::errorReply(409, QStringLiteral("Task changed")));
        else
            f->server.setFault(*ServerFault::parse(QStringLiteral("close writes")));
        controller->setChecklistDraft({item(QStringLiteral("A"), QStringLiteral("c1"), true)});
        controller->saveChecklist();
        QTRY_COMPARE(controller->checklistError(), error);
        QCOMPARE(bodies("PATCH", tasksPath).size(), 1);
        // After a lost reply the tick stays, because it may well have been saved; after a refusal
        // the draft goes back to the unticked item.
        QCOMPARE(draftDone(), QList<bool>{!refused});

        // Both are cleared whichever row runs, so that the reload below gets an ordinary reply.
        f->server.setFault({});
        f->server.clearRoutes();
        awaitTask(store->refresh());
        // The reload shows the item ticked in the first row, which settles the error. In the
        // second the service still has it unticked, so the message stays.
        QCOMPARE(controller->checklistError(), refused ? std::optional(error) : std::nullopt);
        controller->disappear();
    }

    // The service took the list but the board's reload after it failed: the
    // draft keeps the user's ticks (also when the list waited behind another
    // whose reload worked), the next save builds on them, and a later reload
    // brings the service's list.
    void checklistKeptWhenTheReloadFails_data()
    {
        // In the queued case the first save's reload succeeds and would show A ticked and B not,
        // which must not undo the tick still being saved.
        QTest::addColumn<bool>("queued");
        QTest::newRow("one save") << false;
        QTest::newRow("behind another save") << true;
    }

    void checklistKeptWhenTheReloadFails()
    {
        QFETCH(bool, queued);
        fake().state.task(taskId)->checklist = {
            FakeChecklistItem{QStringLiteral("c1"), QStringLiteral("A"), false, {}, {}},
            FakeChecklistItem{QStringLiteral("c2"), QStringLiteral("B"), false, {}, {}}};
        open();
        controller->appear();
        QCOMPARE(draftDone(), (QList<bool>{false, false}));
        // The reload after the last save fails.
        auto loads = std::make_shared<int>(0);
        // Each save is followed by a reload, so with two saves it is the second reload that has to
        // fail. The route is added after open(), so loading the board there is not counted.
        const int failing = queued ? 2 : 1;
        f->server.route("GET",
                        QStringLiteral("/api/brevant/boards/") + boardId + QStringLiteral("/bootstrap"),
                        [this, loads, failing](const RecordedRequest& r) {
                            // The counter goes up before the comparison, so the first reload is
                            // number 1. Other reloads are answered by the fake as usual.
                            return ++*loads == failing
                                       ? FakeService::errorReply(500, QStringLiteral("Board unavailable"))
                                       : fake().handle(r);
                        });
        if (queued) {
            auto held = holdEach(f->server, fake(), "PATCH", tasksPath);
            controller->setChecklistDraft({item(QStringLiteral("A"), QStringLiteral("c1"), true),
                                           item(QStringLiteral("B"), QStringLiteral("c2"))});
            controller->saveChecklist();
            QTRY_COMPARE(held->gates.size(), 1);
            // Ticks B while A's save is held, so the complete list waits behind the first one.
            controller->setChecklistDraft({item(QStringLiteral("A"), QStringLiteral("c1"), true),
                                           item(QStringLiteral("B"), QStringLiteral("c2"), true)});
            controller->saveChecklist();
            held->gates[0]->open();
            // The second PATCH is sent once the first is finished; its gate must exist before it
            // can be opened.
            QTRY_COMPARE(held->gates.size(), 2);
            held->gates[1]->open();
        } else {
            controller->setChecklistDraft({item(QStringLiteral("A"), QStringLiteral("c1"), true),
                                           item(QStringLiteral("B"), QStringLiteral("c2"), true)});
            controller->saveChecklist();
        }
        // The reload's failure is reported by the store. Waiting for it makes sure the checks
        // below look at the state after that failure.
        QTRY_COMPARE(store->error(), QStringLiteral("Board unavailable"));
        QVERIFY(f->settle());
        QVERIFY(fake().state.task(taskId)->checklist[1].completed);
        QCOMPARE(draftDone(), (QList<bool>{true, true}));
        // The save itself worked, so the checklist shows no error although the board does.
        QCOMPARE(controller->checklistError(), std::nullopt);

        // Removes the counting route as well as any held PATCH, so the next save and its reload go
        // through normally.
        f->server.clearRoutes();
        // Unticks A and leaves B ticked. If the draft had fallen back to the old list, B's tick
        // would be lost in the service by this save.
        controller->setChecklistDraft({item(QStringLiteral("A"), QStringLiteral("c1")),
                                       item(QStringLiteral("B"), QStringLiteral("c2"), true)});
        controller->saveChecklist();
        QTRY_COMPARE(store->error(), std::nullopt);
        QTRY_VERIFY(!fake().state.task(taskId)->checklist[0].completed);
        QVERIFY(fake().state.task(taskId)->checklist[1].completed);
        QCOMPARE(draftDone(), (QList<bool>{false, true}));

        // A reload with a newer list (a teammate's) replaces the draft.
        fake().state.task(taskId)->checklist[1].completed = false;
        // No save is running or waiting now, so the service's list wins over the draft.
        awaitTask(store->refresh());
        QCOMPARE(draftDone(), (QList<bool>{false, false}));
        controller->disappear();
    }

    void sendResultTexts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<std::optional<QString>>("result");
        // Without a review action the result line depends on how posting to the pull request went.
        QTest::newRow("comment refused")
            << QString() << QByteArray(R"({"githubSync":{"success":false,"error":"PR is locked"}})")
            << std::optional<QString>(QStringLiteral(
                   "Comment saved here, but it wasn't posted to the pull request: PR is locked"));
        QTest::newRow("approval without reason")
            << "approve" << QByteArray(R"({"githubApproval":{"success":false}})")
            << std::optional<QString>(
                   QStringLiteral("Comment saved, but approve pr did not happen: The provider refused it."));
        // A missing success field counts as a failure, and the general reason stands in for the
        // missing error.
        QTest::newRow("success absent")
            << "requestChanges" << QByteArray(R"({"githubRequestChanges":{}})")
            << std::optional<QString>(QStringLiteral(
                   "Comment saved, but request changes did not happen: The provider refused it."));
        QTest::newRow("merged") << "merge" << QByteArray(R"({"githubMergePR":{"success":true}})")
                                << std::optional<QString>();
        // The reply's field for another step reports a failure, but the chosen action was close,
        // so its own field is the one that counts.
        QTest::newRow("other field only")
            << "close" << QByteArray(R"({"githubSync":{"success":false}})") << std::optional<QString>();
        // An array where an object is expected gives no result line, and the comment still counts
        // as sent.
        QTest::newRow("unreadable") << "close" << QByteArray("[]") << std::optional<QString>();
    }

    void sendResultTexts()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, reply);
        QFETCH(std::optional<QString>, result);
        // With the code switched off, the merge row posts straight away and does not stop to ask
        // for it.
        fake().state.board(boardId)->requireMergeVerification = false;
        f->state->setGithubStatus(GitHubStatus{true});
        // The fake stores the comment, but its own reply is dropped in favour of the row's text
        // with status 201.
        f->server.route("POST", commentsPath, [&](const RecordedRequest& r) {
            fake().handle(r);
            return ScriptedReply::json(reply, 201);
        });
        open();
        controller->setDraft(QStringLiteral("  Ship it\n"));
        controller->setReviewAction(ReviewAction::fromRawValue(action));
        controller->submitComment(controller->liveTask());
        // The draft empties in every row, also where the pull request refused the action, because
        // the comment itself was saved.
        QTRY_VERIFY(controller->draft().isEmpty());
        QCOMPARE(controller->reviewAction(), std::nullopt);
        QTRY_COMPARE(f->requestPaths().filter(QStringLiteral("can-comment")).size(), 1);
        QCOMPARE(controller->workspace().prResult(), result);
        // Blanks and the line break at the ends of the draft are removed before sending.
        QCOMPARE(bodies("POST", commentsPath).first().value(QStringLiteral("content")).toString(),
                 QStringLiteral("Ship it"));
        // A review action refreshes the board with the merged-state check.
        QCOMPARE(f->requestPaths().contains(QStringLiteral("POST /api/brevant/tasks/check-merged")),
                 !action.isEmpty());
    }

    void sendKeepsNewWordsAndFailures()
    {
        open();
        auto held = holdEach(f->server, fake(), "POST", commentsPath);
        controller->setDraft(QStringLiteral("Hello"));
        controller->submitComment(controller->liveTask());
        QTRY_COMPARE(held->gates.size(), 1);
        // While one comment is on its way a second cannot be sent, which keeps a double press from
        // posting twice.
        QVERIFY(!controller->canSend());
        controller->setDraft(QStringLiteral("Hello and more"));
        held->gates[0]->open();
        QTRY_VERIFY(!controller->workspace().posting());
        // The draft is cleared only if it still holds what was sent; words added in the meantime
        // would be lost otherwise.
        QCOMPARE(controller->draft(), QStringLiteral("Hello and more"));

        f->server.route("POST", commentsPath, FakeService::errorReply(500, QStringLiteral("Saving failed")));
        controller->setReviewAction(ReviewAction::close);
        controller->sendComment(controller->liveTask());
        QTRY_COMPARE(controller->workspace().postError(), QStringLiteral("Saving failed"));
        // After a failure both the text and the chosen action stay, so the user can simply send
        // again.
        QCOMPARE(controller->draft(), QStringLiteral("Hello and more"));
        QCOMPARE(controller->reviewAction(), ReviewAction::close);
    }

    // The connection closes after the comment went out: whether the service
    // saved it is unknown until the discussion is reloaded. A comment found
    // there is taken as sent (the draft goes, nothing is posted twice, the
    // result line says so); one not found keeps the draft, and the error
    // says it was not saved.
    void lostReplyIsReconciledBeforeSendingAgain_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored") << true;
        QTest::newRow("not stored") << false;
    }
    void lostReplyIsReconciledBeforeSendingAgain()
    {
        QFETCH(bool, stored);
        // A teammate's comment of the same words, posted before, is not ours.
        FakeComment earlier;
        earlier.taskId = taskId;
        earlier.author = QStringLiteral("Rin");
        earlier.content = QStringLiteral("Looks good");
        fake().addComment(earlier);
        open();
        controller->appear();
        // The earlier comment has to be known before sending. One of the same words found after
        // the lost reply could not be told from ours otherwise.
        QTRY_COMPARE(controller->workspace().comments().size(), 1);
        // In both rows the connection closes without a reply, so the sender sees the same thing;
        // the difference is whether the fake stored the comment first.
        f->server.route("POST", commentsPath, [this, stored](const RecordedRequest& r) {
            if (stored)
                fake().handle(r);
            ScriptedReply dropped;
            dropped.mode = ScriptedReply::Mode::Close;
            return dropped;
        });
        controller->setDraft(QStringLiteral("Looks good"));
        controller->submitComment(controller->liveTask());
        QTRY_VERIFY(!controller->workspace().posting());
        if (stored) {
            QTRY_VERIFY(controller->draft().isEmpty());
            QCOMPARE(controller->workspace().postError(), std::nullopt);
            QCOMPARE(controller->workspace().prResult(),
                     QStringLiteral("The connection was lost after sending, but the comment was saved."));
        } else {
            QCOMPARE(controller->draft(), QStringLiteral("Looks good"));
            // The error joins the network failure and the outcome of the check, and canSend()
            // confirms that another try is possible.
            QCOMPARE(
                controller->workspace().postError(),
                QStringLiteral("Network error: Connection closed The comment was not saved; you can send "
                               "it again."));
            QVERIFY(controller->canSend());
        }
        // One POST in both rows: looking for the comment must not send it again.
        QCOMPARE(bodies("POST", commentsPath).size(), 1);
        // The teammate's comment accounts for one, so a stored comment makes two.
        QCOMPARE(fake().state.commentsOf(taskId).size(), stored ? 2 : 1);
        controller->disappear();
    }

    void mergeAsksForCode_data()
    {
        QTest::addColumn<int>("board"); // 0 requires the code, 1 does not, 2 not loaded
        QTest::addColumn<bool>("asks");
        QTest::newRow("required") << 0 << true;
        QTest::newRow("not required") << 1 << false;
        // When it is not known whether the board requires the code, the user is asked, so a
        // missing board cannot skip the step.
        QTest::newRow("board not loaded") << 2 << true;
    }

    void mergeAsksForCode()
    {
        QFETCH(int, board);
        QFETCH(bool, asks);
        fake().state.board(boardId)->requireMergeVerification = board == 0;
        open();
        // Emptied after open(), so the controller already exists when its board disappears.
        if (board == 2)
            f->state->setBoards({});
        controller->setDraft(QStringLiteral("Merging"));
        controller->setReviewAction(ReviewAction::merge);
        controller->submitComment(controller->liveTask());
        QCOMPARE(controller->showMergeVerify(), asks);
        // Needed for the rows that expect no request: a post wrongly sent has had time to arrive
        // before it is counted.
        QVERIFY(f->settle());
        QCOMPARE(bodies("POST", commentsPath).size(), asks ? 0 : 1);
    }

    void reviewChoicesFollowTheRequest()
    {
        // The request is already merged, which is learnt only when refreshPR() brings this reply.
        f->server.route("GET", QStringLiteral("/api/github/pr"),
                        ScriptedReply::json(R"({"number":7,"merged":true})"));
        open();
        QVERIFY(controller->offeredReviewActions().isEmpty()); // GitHub not connected
        f->state->setGithubStatus(GitHubStatus{true});
        QCOMPARE(controller->offeredReviewActions().size(), 4);
        controller->setReviewAction(ReviewAction::merge);
        awaitTask(controller->workspace().refreshPR(controller->liveTask()));
        // Merge is no longer on offer, and the choice made above is dropped with it instead of
        // staying set unseen.
        QCOMPARE(controller->offeredReviewActions().size(), 3);
        QCOMPARE(controller->reviewAction(), std::nullopt);
        // The number comes from the loaded request.
        QCOMPARE(controller->checkoutCommand(), QStringLiteral("gh pr checkout 7"));

        // Unlinked: no request, no choices.
        controller->setReviewAction(ReviewAction::approve);
        controller->unlink(controller->liveTask());
        QTRY_VERIFY(!controller->hasLinkedRequest());
        QVERIFY(controller->offeredReviewActions().isEmpty());
        QCOMPARE(controller->reviewAction(), std::nullopt);
        // The loaded request goes as well, so no details of the old link remain after unlinking.
        QTRY_COMPARE(controller->workspace().pr(), std::nullopt);
    }

    // A choice whose tile goes away because the provider's connection
    // changed is dropped, so Send posts no action the user cannot see; the
    // other provider's status leaves it alone.
    void reviewChoiceGoesWithTheProvider_data()
    {
        QTest::addColumn<bool>("gitLab");
        QTest::addColumn<bool>("statusGone"); // else disconnected
        QTest::newRow("GitHub disconnected") << false << false;
        QTest::newRow("GitHub status gone") << false << true;
        QTest::newRow("GitLab disconnected") << true << false;
        QTest::newRow("GitLab status gone") << true << true;
    }

    void reviewChoiceGoesWithTheProvider()
    {
        QFETCH(bool, gitLab);
        QFETCH(bool, statusGone);
        // Set before open(), because the task's address decides which provider's status applies.
        if (gitLab)
            fake().state.task(taskId)->prUrl = QStringLiteral("https://gitlab.com/a/b/-/merge_requests/12");
        // With the code not required, a merge choice that wrongly survived would go straight into
        // the post, where the flag check below would find it.
        fake().state.board(boardId)->requireMergeVerification = false;
        f->state->setGithubStatus(GitHubStatus{true});
        f->state->setGitlabStatus(GitHubStatus{true});
        open();
        controller->setDraft(QStringLiteral("Merging now"));
        controller->setReviewAction(ReviewAction::merge);
        const auto setStatus = [&](bool ofGitLab, std::optional<GitHubStatus> status) {
            if (ofGitLab)
                f->state->setGitlabStatus(status);
            else
                f->state->setGithubStatus(status);
        };
        // Disconnects the provider this task does not use; the choice has to survive that.
        setStatus(!gitLab, GitHubStatus{false});
        QCOMPARE(controller->reviewAction(), ReviewAction::merge);
        // A missing status and a status that says disconnected must have the same effect.
        setStatus(gitLab, statusGone ? std::nullopt : std::optional<GitHubStatus>(GitHubStatus{false}));
        QVERIFY(controller->offeredReviewActions().isEmpty());
        QCOMPARE(controller->reviewAction(), std::nullopt);

        controller->submitComment(controller->liveTask());
        QVERIFY(!controller->showMergeVerify());
        QTRY_COMPARE(bodies("POST", commentsPath).size(), 1);
        const QJsonObject body = bodies("POST", commentsPath).first();
        // toBool() gives false for a missing key too, so a flag may be absent or false; none may
        // be true.
        for (const ReviewAction action : ReviewAction::allCases())
            QCOMPARE(body.value(action.postFlag()).toBool(), false);
        QTRY_VERIFY(controller->draft().isEmpty());
    }

    // A refused unlink is not shown: the request stays linked, and the
    // refusal is logged.
    void refusedUnlinkIsLogged()
    {
        open();
        failNext(f->server, fake(), "PATCH", tasksPath, 403, QStringLiteral("Not allowed"));
        // Created before the unlink, so that the refusal falls within what it captures.
        LogCapture log;
        controller->unlink(controller->liveTask());
        QTRY_COMPARE(
            log.containing(QStringLiteral("zelvane.board Unlinking the pull request failed: Not allowed"))
                .size(),
            1);
        // The link is not removed ahead of the reply, so there is nothing to restore after a
        // refusal.
        QVERIFY(controller->hasLinkedRequest());
        QCOMPARE(controller->errorText(), std::nullopt);
    }

    void gitLabCheckout()
    {
        fake().state.task(taskId)->prUrl = QStringLiteral("https://gitlab.com/a/b/-/merge_requests/12");
        f->server.route("GET", QStringLiteral("/api/gitlab/mr"), ScriptedReply::json(R"({"number":12})"));
        // GitLab is disconnected while GitHub is connected: the checkout command depends on the
        // loaded request alone, but a GitHub connection must not bring up review choices for a
        // GitLab request.
        f->state->setGitlabStatus(GitHubStatus{false});
        f->state->setGithubStatus(GitHubStatus{true});
        open();
        awaitTask(controller->workspace().refreshPR(controller->liveTask()));
        QCOMPARE(controller->checkoutCommand(), QStringLiteral("glab mr checkout 12"));
        QVERIFY(controller->offeredReviewActions().isEmpty());
    }

    void deleteTask()
    {
        open();
        // Fails one request, so the second deleteTask() below reaches the fake and succeeds.
        failNext(f->server, fake(), "DELETE", tasksPath, 403, QStringLiteral("Not yours"));
        controller->deleteTask();
        QTRY_COMPARE(controller->errorText(), QStringLiteral("Not yours"));
        // A refused deletion must neither report the task as deleted nor close the view, or the
        // user would miss the error.
        QVERIFY(calls.isEmpty());
        controller->deleteTask();
        // The order matters to this check: the deletion is reported first and the view closes
        // after it.
        QTRY_COMPARE(calls, (QStringList{QStringLiteral("deleted"), QStringLiteral("closed")}));
        QVERIFY(!fake().state.task(taskId));
    }

    void openPullRequestPage()
    {
        open();
        // The spy has to exist before the call, since it records signals sent from then on.
        QSignalSpy pane(&f->state->navigator(), &Navigator::boardPaneChanged);
        controller->openPullRequestPage(controller->liveTask());
        // The task's id is left with the navigator for the pane that opens next, and the view then
        // closes itself.
        QCOMPARE(f->state->navigator().pendingOpenPRTaskId(), taskId);
        QCOMPARE(pane.size(), 1);
        QCOMPARE(calls, QStringList{QStringLiteral("closed")});
    }
};

} // namespace tst_FullTaskController

ZELVANE_TEST_MAIN(tst_FullTaskController::TestFullTaskController)
#include "tst_FullTaskController.moc"
