// The board store's writes: the wrapper, task creation with uploads, task
// updates, reviewers, deletion, and member, column and label writes.

#include "BoardFixture.h"
#include "MultipartBody.h"
#include "TestMain.h"
#include "core/board/TaskAttachmentUploadError.h"

#include <QJsonArray>

using namespace zelvane;

namespace tst_BoardStoreWrites {

using Write = std::function<QCoro::Task<void>(BoardStore&)>;

// Drives a board store's writes against a fake service and checks the requests it sends, the state
// it ends in and when it reads the board again. Before every data row, init builds a new fixture
// and seeds it with a known board, so rows share no server state, and the seeded ids kept in the
// fields are valid inside the test bodies. Tests change a reply by routing a request to a scripted
// answer, or hold it back with a gate to look at the store while a write is under way. Most then
// compare the request log, the reload count and the count of pending writes. The data functions
// run before init, so their rows name ids by placeholders or read the fields from inside a lambda.
class TestBoardStoreWrites : public QObject {
    Q_OBJECT

    std::unique_ptr<BoardFixture> f;
    // These four ids are set by seed and differ from fixture to fixture. Qt Test calls a data
    // function before init runs for its first row, so a data function must not copy their values
    // into a row.
    QString todo;
    QString done;
    QString labelId;
    QString memberId;

    // Seeds two columns, a label and a second member, and loads the board.
    void seed()
    {
        // Added first, because the column width tests reach this column through columns().first().
        todo = f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        done = f->fake.addColumn(f->boardId, QStringLiteral("Done"));
        // The one label on the board. overlappingWritesReloadOnce counts on it: one label means
        // the new one has not been read yet, two means it has.
        labelId = f->fake.addLabel(f->boardId, QStringLiteral("Bug"), QStringLiteral("#ff0000"));
        memberId = f->fake.addUser(QStringLiteral("Bo"), QStringLiteral("bo@example.org"));
        // Makes the new user a member of this board as well, so that role changes, removal and
        // assignment have a real target.
        f->fake.addMember(f->boardId, memberId);
        f->load();
        // Drops the requests made by the load, so that a test's log and its bootstrap count start
        // with its own write. Tests that load again and compare the whole log have to clear again.
        f->server.clearRequests();
    }

private slots:
    void init()
    {
        // Replacing the whole fixture also drops the routes, gates and tasks a previous row set
        // up.
        f = std::make_unique<BoardFixture>();
        seed();
    }
    // Qt Test calls this after each row, also when a failed comparison has left the test body
    // early.
    void cleanup() { f.reset(); }

    // Each row gives a task and the fields its body must hold. The ids are placeholders ("L",
    // "A1", "A2", "R") that the test body swaps for real ones, since none exist yet when the rows
    // are built.
    void createTaskSendsTheGivenFields_data()
    {
        QTest::addColumn<BoardStore::NewTask>("task");
        QTest::addColumn<QJsonObject>("expected"); // beside title, boardId, columnId

        // isLocked is expected even when the task leaves it at its default, while every other
        // unset field must be missing from the body.
        QTest::newRow("required only") << BoardStore::NewTask{.title = QStringLiteral("T")}
                                       << QJsonObject{{QStringLiteral("isLocked"), false}};
        // A date given as empty text must reach the service as "". A date that was not set, as in
        // the row above, adds no key at all, so the two cases have to stay distinct.
        QTest::newRow("empty dates are sent, other empties are not")
            << BoardStore::NewTask{.title = QStringLiteral("T"),
                                   .startDate = QStringLiteral(""),
                                   .endDate = QStringLiteral("")}
            << QJsonObject{{QStringLiteral("isLocked"), false},
                           {QStringLiteral("startDate"), QStringLiteral("")},
                           {QStringLiteral("endDate"), QStringLiteral("")}};
        ChecklistItem withId;
        withId.id = QStringLiteral("item-9");
        withId.content = QStringLiteral("Check");
        withId.completed = true;
        // Has text but neither id nor content. The expected body carries the text under "content",
        // with completed false and no "id" key.
        ChecklistItem bare;
        bare.text = QStringLiteral("Old text");
        QTest::newRow("everything")
            << BoardStore::NewTask{.title = QStringLiteral("T"),
                                   .description = QStringLiteral("Body"),
                                   .labels = {QStringLiteral("L")},
                                   .assignees = {QStringLiteral("A1"), QStringLiteral("A2")},
                                   .reviewers = {QStringLiteral("R")},
                                   .prUrl = QStringLiteral("https://github.com/o/r/pull/1"),
                                   .isLocked = true,
                                   .startDate = QStringLiteral("2026-01-02"),
                                   .endDate = QStringLiteral("2026-01-03"),
                                   .checklist = {withId, bare}}
            << QJsonObject{
                   {QStringLiteral("isLocked"), true},
                   {QStringLiteral("description"), QStringLiteral("Body")},
                   {QStringLiteral("labels"), QJsonArray{QStringLiteral("L")}},
                   {QStringLiteral("assignees"), QJsonArray{QStringLiteral("A1"), QStringLiteral("A2")}},
                   {QStringLiteral("reviewers"), QJsonArray{QStringLiteral("R")}},
                   {QStringLiteral("prUrl"), QStringLiteral("https://github.com/o/r/pull/1")},
                   {QStringLiteral("startDate"), QStringLiteral("2026-01-02")},
                   {QStringLiteral("endDate"), QStringLiteral("2026-01-03")},
                   {QStringLiteral("checklist"),
                    QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("item-9")},
                                           {QStringLiteral("content"), QStringLiteral("Check")},
                                           {QStringLiteral("completed"), true}},
                               QJsonObject{{QStringLiteral("content"), QStringLiteral("Old text")},
                                           {QStringLiteral("completed"), false}}}}};
    }
    // Translates the placeholders in the task and in the expected body by the same rule, so the
    // two can be compared after the real ids are known.
    void createTaskSendsTheGivenFields()
    {
        QFETCH(BoardStore::NewTask, task);
        QFETCH(QJsonObject, expected);
        task.columnId = todo;
        // Ids the service knows, so that it accepts the task.
        const auto known = [&](QStringList ids) {
            // The list is a copy, so the caller's stays as it was. "L" becomes the label, "R" and
            // "A2" the second member, and anything else the fixture's user: {"A1", "A2"} turns
            // into {userId, memberId}, in the same order.
            for (QString& id : ids)
                id = id == QStringLiteral("L")                                   ? labelId
                     : (id == QStringLiteral("R") || id == QStringLiteral("A2")) ? memberId
                                                                                 : f->userId;
            return ids;
        };
        task.labels = known(task.labels);
        task.assignees = known(task.assignees);
        task.reviewers = known(task.reviewers);
        for (const QString& key :
             {QStringLiteral("labels"), QStringLiteral("assignees"), QStringLiteral("reviewers")}) {
            // Keys the row leaves out must stay out. Inserting an empty array here would demand a
            // field that the store is expected to omit.
            if (expected.contains(key)) {
                QStringList list;
                for (const QJsonValue& v : expected.value(key).toArray())
                    list.append(v.toString());
                expected.insert(key, QJsonArray::fromStringList(known(list)));
            }
        }
        expected.insert(QStringLiteral("title"), QStringLiteral("T"));
        expected.insert(QStringLiteral("boardId"), f->boardId);
        expected.insert(QStringLiteral("columnId"), todo);

        // The awaited result is the new task's id, which is compared below with the task the store
        // lists after its reload.
        const QString id = awaitTask(f->store->createTask(task));
        // Comparing the whole list checks two things at once: that one creation was sent, and that
        // its body has no fields beyond the expected ones.
        QCOMPARE(f->bodies("POST", QStringLiteral("/api/brevant/tasks")), QList<QJsonObject>{expected});
        QCOMPARE(f->store->tasks().size(), 1);
        QCOMPARE(f->store->tasks().first().id, id);
    }

    void createTaskUploadsFilesOneAfterAnother()
    {
        const PendingUpload first =
            PendingUpload::make(QStringLiteral("notes.txt"), QStringLiteral("text/plain"), "hello");
        // The length is passed because the data ends in a zero byte. Built from the bare literal,
        // the array would stop before it and hold 4 bytes instead of 5, and the test would not
        // show that binary data survives the upload.
        const PendingUpload second = PendingUpload::make(
            QStringLiteral("shot.png"), QStringLiteral("image/png"), QByteArray("\x89PNG\0", 5));
        const QString id = awaitTask(
            f->store->createTask({.title = QStringLiteral("T"), .columnId = todo, .files = {first, second}}));

        // The upload path contains the id from the creation's reply, so no upload can start before
        // the task exists.
        const QString attachments =
            QStringLiteral("/api/brevant/tasks/") + id + QStringLiteral("/attachments");
        // The reload is the pair of GETs at the end. It comes once, after the last upload, so the
        // tasks it reads already carry both attachments.
        QCOMPARE(
            f->log(),
            QStringList({QStringLiteral("POST /api/brevant/tasks"), QStringLiteral("POST ") + attachments,
                         QStringLiteral("POST ") + attachments, QStringLiteral("GET ") + f->bootstrapPath(),
                         QStringLiteral("GET ") + f->membersPath()}));
        const QList<RecordedRequest> uploads = f->sent("POST", attachments);
        // Uploads are matched to files by position, which also checks that they go out in the
        // order given.
        for (int i = 0; i < 2; ++i) {
            const PendingUpload& file = i == 0 ? first : second;
            // The boundary that separates the parts is named in the Content-Type header, so the
            // body can be parsed only together with it.
            const auto body = MultipartBody::parse(uploads[i].header("Content-Type"), uploads[i].body);
            QVERIFY(body && body->part(QStringLiteral("file")));
            QCOMPARE(body->part(QStringLiteral("file"))->filename, std::optional<QString>(file.name));
            QCOMPARE(body->part(QStringLiteral("file"))->contentType, file.mimeType.toUtf8());
            QCOMPARE(body->part(QStringLiteral("file"))->data, file.data);
        }
        QCOMPARE(f->store->tasks().first().attachments->size(), 2);
    }

    // The task exists once created: the caller learns its id and the failed
    // file, and the board shows it, so a retry cannot create it twice.
    void failedUploadStopsTheRestAndReportsTheTask()
    {
        const PendingUpload first =
            PendingUpload::make(QStringLiteral("a.txt"), QStringLiteral("text/plain"), "a");
        const PendingUpload second =
            PendingUpload::make(QStringLiteral("b.txt"), QStringLiteral("text/plain"), "b");
        // The prefix ends in a slash, so it covers the attachment paths but not the creation
        // itself, which still reaches the fake service and succeeds.
        f->server.routePrefix("POST", QStringLiteral("/api/brevant/tasks/"), [](const RecordedRequest&) {
            return FakeService::errorReply(413, QStringLiteral("File too large"));
        });
        // Declared outside the try block because the error, which carries the id, is gone once the
        // catch block ends.
        QString taskId;
        try {
            awaitTask(f->store->createTask(
                {.title = QStringLiteral("T"), .columnId = todo, .files = {first, second}}));
            // Reached when no exception was thrown. Without it, a creation that hides the failed
            // upload would go on to the checks below with an empty task id.
            QFAIL("the creation should fail");
        } catch (const TaskAttachmentUploadError& error) {
            QCOMPARE(error.description(), QStringLiteral("File too large"));
            QCOMPARE(error.failedUpload(), first);
            // Counts the files uploaded before the failure. The first file is refused here, so the
            // count is 0.
            QCOMPARE(error.uploadedCount(), 0);
            taskId = error.taskId();
        }
        // One request for two files: the second is not tried after the first is refused.
        QCOMPARE(
            f->sent("POST", QStringLiteral("/api/brevant/tasks/") + taskId + QStringLiteral("/attachments"))
                .size(),
            1);
        // The write must be taken off the count on the failure path too. A count that stays above
        // 0 would make later writes look as if another were still running, and they would not
        // reload.
        QCOMPARE(f->store->pendingWrites(), 0);
        // The task can be in the store only through a reload, so this shows that a failed upload
        // still leads to one.
        QCOMPARE(f->store->tasks().size(), 1);
        QCOMPARE(f->store->tasks().first().id, taskId);
        QVERIFY(f->fake.state.task(taskId)->attachments.isEmpty());
    }

    void failedCreationUploadsNothingAndDoesNotReload()
    {
        // The creation is answered without error but with a body that holds no task. There is then
        // no id to upload to, and the call has to end in a decoding error.
        f->server.route("POST", QStringLiteral("/api/brevant/tasks"), ScriptedReply::json(R"({"ok":true})"));
        const APIError error = errorOf(f->store->createTask(
            {.title = QStringLiteral("T"),
             .columnId = todo,
             .files = {PendingUpload::make(QStringLiteral("a"), QStringLiteral("b"), "c")}}));
        QCOMPARE(error.kind(), APIError::Kind::decoding);
        // The log holds the creation alone: no upload and no reload follow it.
        QCOMPARE(f->log(), QStringList{QStringLiteral("POST /api/brevant/tasks")});
        QCOMPARE(f->store->pendingWrites(), 0);
    }

    // Of overlapping writes only the last to finish reloads, and only when it
    // succeeds.
    void overlappingWritesReloadOnce_data()
    {
        QTest::addColumn<bool>("secondFails");
        QTest::newRow("both succeed") << false;
        QTest::newRow("the second fails") << true;
    }
    // Holds back both replies and lets them go one at a time, so that the order in which the
    // writes finish is fixed.
    void overlappingWritesReloadOnce()
    {
        QFETCH(bool, secondFails);
        const auto firstGate = std::make_shared<ReplyGate>();
        const auto secondGate = std::make_shared<ReplyGate>();
        f->server.route("POST", QStringLiteral("/api/brevant/labels"), [&](const RecordedRequest& r) {
            // The fake service applies the write as soon as the request arrives. The gate delays
            // the reply alone, so the label exists on the service before the store hears of it.
            ScriptedReply reply = f->fake.handle(r);
            reply.gate = firstGate;
            return reply;
        });
        f->server.route("POST", QStringLiteral("/api/brevant/columns"), [&](const RecordedRequest& r) {
            ScriptedReply reply =
                secondFails ? FakeService::errorReply(403, QStringLiteral("Owners only")) : f->fake.handle(r);
            reply.gate = secondGate;
            return reply;
        });
        // Kept in a variable and not awaited yet, so that the second write starts while this one
        // is still waiting.
        auto first = f->store->createLabel(QStringLiteral("Ops"), QStringLiteral("#00ff00"));
        auto second =
            f->store->createColumn(QStringLiteral("Later"), QStringLiteral("blue"), QStringLiteral(""));
        // Compared before anything waits for the server: a write counts as pending from the moment
        // it is called, not from its first reply.
        QCOMPARE(f->store->pendingWrites(), 2);
        // Both requests must have arrived before a gate opens. Otherwise the first write could
        // finish before the second reaches the service, and the overlap would not be tested.
        QVERIFY(f->server.waitForRequests(2));

        firstGate->open();
        awaitTask(std::move(first));
        // The first write has succeeded but leaves the reload to the one still running, so no
        // bootstrap is read yet.
        QCOMPARE(f->store->pendingWrites(), 1);
        QCOMPARE(f->bootstraps(), 0);

        secondGate->open();
        if (secondFails)
            QCOMPARE(errorOf(std::move(second)).description(), QStringLiteral("Owners only"));
        else
            awaitTask(std::move(second));
        QCOMPARE(f->store->pendingWrites(), 0);
        // When the second write fails, nobody reloads, although the first one succeeded.
        QCOMPARE(f->bootstraps(), secondFails ? 0 : 1);
        // With no reload, the store still has just the seeded label while the service already has
        // two. After a reload it has both.
        QCOMPARE(f->store->labels().size(), secondFails ? 1 : 2);
        // The refusal goes to the caller as an exception and is not also put into the store's
        // error.
        QCOMPARE(f->store->error(), std::nullopt);
    }

    void updateTaskSendsTheFieldsWithTheId_data()
    {
        QTest::addColumn<QJsonObject>("fields");
        // An update without fields is still sent, with the id as its whole body.
        QTest::newRow("nothing") << QJsonObject{};
        // The id passed as the argument wins over an "id" among the fields: "other" must not reach
        // the service.
        QTest::newRow("a given id is replaced")
            << QJsonObject{{QStringLiteral("id"), QStringLiteral("other")},
                           {QStringLiteral("title"), QStringLiteral("New")}};
        // A null clears a field, so it has to be sent as null. Dropping the key would leave the
        // old value in place.
        QTest::newRow("cleared fields stay null")
            << QJsonObject{{QStringLiteral("description"), QJsonValue::Null},
                           {QStringLiteral("startDate"), QJsonValue::Null},
                           {QStringLiteral("status"), QStringLiteral("blocked")}};
    }
    void updateTaskSendsTheFieldsWithTheId()
    {
        QFETCH(QJsonObject, fields);
        // Added on the service after the board was loaded, so the store does not know this task
        // yet. The update needs just its id, and the task appears with the reload.
        const QString id = f->fake.addTask(f->boardId, todo, QStringLiteral("Old"));
        // A starting value is needed to tell a cleared description from one that was left alone.
        f->fake.state.task(id)->description = QStringLiteral("text");
        awaitTask(f->store->updateTask(id, fields));
        // Replaces the row's own "id" where it has one, which turns the given fields into the
        // expected body.
        fields.insert(QStringLiteral("id"), id);
        QCOMPARE(f->bodies("PATCH", QStringLiteral("/api/brevant/tasks")), QList<QJsonObject>{fields});
        QCOMPARE(f->bootstraps(), 1);
        const Task& task = f->store->tasks().first();
        if (fields.contains(QStringLiteral("description")))
            QCOMPARE(task.description, std::nullopt);
        else
            QCOMPARE(task.description, std::optional<QString>(QStringLiteral("text")));
    }

    void failedUpdateIsPassedOnWithoutReload()
    {
        const QString id = f->fake.addTask(f->boardId, todo, QStringLiteral("Old"));
        // Set beforehand to show that a failed update neither replaces nor clears a message
        // already there.
        f->store->setError(QStringLiteral("earlier"));
        // The prefix makes an id the fake service does not have, so the refusal comes from the
        // service and not from a scripted reply.
        const APIError error = errorOf(f->store->updateTask(
            QStringLiteral("missing-") + id, QJsonObject{{QStringLiteral("title"), QStringLiteral("x")}}));
        QCOMPARE(error.kind(), APIError::Kind::server);
        QCOMPARE(f->bootstraps(), 0);
        QCOMPARE(f->store->pendingWrites(), 0);
        QCOMPARE(f->store->error(), std::optional<QString>(QStringLiteral("earlier")));
    }

    // Holds the reply to the deletion to show that the store does not drop the task early. If the
    // service refused, a task removed early would have to be put back.
    void deletedTaskLeavesOnlyWithTheReload()
    {
        const QString id = f->fake.addTask(f->boardId, todo, QStringLiteral("Doomed"));
        // The store must list the task before the deletion starts, or the check that it is still
        // there would have nothing to find.
        f->load();
        const auto gate = f->hold("DELETE", QStringLiteral("/api/brevant/tasks"));
        auto deletion = f->store->deleteTask(id);
        QVERIFY(f->server.waitForRequests(int(f->server.requests().size())));
        QVERIFY(f->settle());
        // The reply is still held, so the task has to be in the list.
        QCOMPARE(f->store->tasks().size(), 1);
        gate->open();
        awaitTask(std::move(deletion));
        QVERIFY(f->store->tasks().isEmpty());
        const RecordedRequest request = f->sent("DELETE", QStringLiteral("/api/brevant/tasks")).first();
        // The id travels in the query and the body stays empty.
        QCOMPARE(request.queryValue(QStringLiteral("id")), id);
        QVERIFY(request.body.isEmpty());
    }

    // Each row pairs the requested reviewers with the reply to the save. The rows that fail have
    // replies that carry no error status, so the store has to notice from the body that nothing
    // was saved.
    void reviewerSaveChecksTheEcho_data()
    {
        QTest::addColumn<QStringList>("requested");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("stored"); // empty with failure
        QTest::addColumn<bool>("fails");
        // Order does not matter for the check, but the list that is kept follows the reply: "a, b"
        // is requested, and "b, a" is stored.
        QTest::newRow("another order") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                       << QByteArray(R"({"reviewers":["b","a"]})")
                                       << QStringList{QStringLiteral("b"), QStringLiteral("a")} << false;
        // The lists are compared as sets: "a, a, b" and "b, a, b" both come down to a and b, so
        // the save counts as done. The reply's list is stored with its repeat.
        QTest::newRow("repeats") << QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b")}
                                 << QByteArray(R"({"id":"x","reviewers":["b","a","b"]})")
                                 << QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}
                                 << false;
        // An empty list in the reply confirms an empty request. It is not treated like a missing
        // list.
        QTest::newRow("empty") << QStringList{} << QByteArray(R"({"reviewers":[]})") << QStringList{}
                               << false;
        QTest::newRow("missing") << QStringList{QStringLiteral("a")} << QByteArray(R"({"id":"x"})")
                                 << QStringList{} << true;
        QTest::newRow("null") << QStringList{QStringLiteral("a")} << QByteArray(R"({"reviewers":null})")
                              << QStringList{} << true;
        // A reply that holds just part of the request is a failure, even though each id in it was
        // asked for.
        QTest::newRow("another set") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                     << QByteArray(R"({"reviewers":["a"]})") << QStringList{} << true;
    }
    void reviewerSaveChecksTheEcho()
    {
        QFETCH(QStringList, requested);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, stored);
        QFETCH(bool, fails);
        const QString id = f->fake.addTask(f->boardId, todo, QStringLiteral("Review me"));
        f->load();
        f->server.clearRequests();
        // The scripted reply keeps the request from the fake service, whose task therefore still
        // has no reviewers when the store reloads.
        f->server.route("PATCH", QStringLiteral("/api/brevant/tasks"), ScriptedReply::json(reply));

        if (fails) {
            const APIError error = errorOf(f->store->updateReviewers(id, requested));
            QCOMPARE(error.kind(), APIError::Kind::server);
            // The store makes this status itself, since the reply was not an error. There is no
            // code either, as no service error stands behind it.
            QCOMPARE(error.status(), 409);
            QCOMPARE(error.code(), std::nullopt);
            QCOMPARE(
                error.description(),
                QStringLiteral("The server did not save the reviewers. Reviewer support needs to be deployed "
                               "on the website before this app can save selections."));
            QCOMPARE(f->bootstraps(), 0);
            // After a failed check the task keeps the empty list it was loaded with, and nothing
            // from the reply is taken over.
            QCOMPARE(f->store->tasks().first().reviewers, std::optional<QStringList>(QStringList{}));
        } else {
            awaitTask(f->store->updateReviewers(id, requested));
            QCOMPARE(f->bootstraps(), 1);
            // The service (scripted here) kept none: the reply's list is patched in after the reload.
            QCOMPARE(f->store->tasks().first().reviewers, std::optional<QStringList>(stored));
        }
        // The request carries the list just as the caller gave it, repeats included.
        const QJsonObject sent{{QStringLiteral("id"), id},
                               {QStringLiteral("reviewers"), QJsonArray::fromStringList(requested)}};
        QCOMPARE(f->bodies("PATCH", QStringLiteral("/api/brevant/tasks")), QList<QJsonObject>{sent});
        QCOMPARE(f->store->pendingWrites(), 0);
    }

    // Covers a save that is not the last write running. It may not reload, so the new reviewers
    // have to reach the task from the reply.
    void reviewerSaveDuringAnotherWrite()
    {
        const QString id = f->fake.addTask(f->boardId, todo, QStringLiteral("Review me"));
        f->load();
        f->server.clearRequests();
        // The label write stays pending until the gate opens, which keeps the count above 0 while
        // the reviewers are saved.
        const auto gate = f->hold("POST", QStringLiteral("/api/brevant/labels"));
        auto other = f->store->createLabel(QStringLiteral("Other"), QStringLiteral("#000000"));
        awaitTask(f->store->updateReviewers(id, {memberId}));
        QCOMPARE(f->bootstraps(), 0);
        QCOMPARE(f->store->tasks().first().reviewers, std::optional<QStringList>(QStringList{memberId}));
        gate->open();
        // Lets the held write end, with its reload, before cleanup destroys the store it runs on.
        awaitTask(std::move(other));
    }

    // Each row holds a write and the request it must cause. Placeholders in braces stand for ids
    // and paths that exist once init has run.
    void boardWritesSendTheirRequests_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path"); // "{members}" for the board's members path
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("query"); // "name=value" or empty

        QTest::newRow("invite") << Write([](BoardStore& s) {
            return s.inviteMember(QStringLiteral("cy@example.org"), QStringLiteral("member"));
        }) << QByteArray("POST") << QStringLiteral("{members}")
                                << QJsonObject{{QStringLiteral("email"), QStringLiteral("cy@example.org")},
                                               {QStringLiteral("role"), QStringLiteral("member")}}
                                << QString();
        // Captures this and reads memberId when the write is called. Capturing its value here
        // would fix whatever the field held before the row's own init.
        QTest::newRow("role") << Write([this](BoardStore& s) {
            return s.updateMemberRole(memberId, QStringLiteral("owner"));
        }) << QByteArray("PUT")
                              << QStringLiteral("{members}")
                              << QJsonObject{{QStringLiteral("userId"), QStringLiteral("{member}")},
                                             {QStringLiteral("role"), QStringLiteral("owner")}}
                              << QString();
        // Deletions name their target in the query, so the expected body is empty and the last
        // column is filled instead.
        QTest::newRow("remove") << Write([this](BoardStore& s) { return s.removeMember(memberId); })
                                << QByteArray("DELETE") << "{members}" << QJsonObject{} << "userId={member}";
        // An empty column type means a normal column, and the body then has no "columnType" key.
        // The typed row below expects the key.
        QTest::newRow("column, normal") << Write([](BoardStore& s) {
            return s.createColumn(QStringLiteral("Ideas"), QStringLiteral("amber"), QStringLiteral(""));
        }) << QByteArray("POST") << QStringLiteral("/api/brevant/columns")
                                        << QJsonObject{{QStringLiteral("boardId"), QStringLiteral("{board}")},
                                                       {QStringLiteral("name"), QStringLiteral("Ideas")},
                                                       {QStringLiteral("color"), QStringLiteral("amber")}}
                                        << QString();
        QTest::newRow("column, typed")
            << Write([](BoardStore& s) {
                   return s.createColumn(QStringLiteral("PRs"), QStringLiteral("blue"),
                                         QStringLiteral("pull_request"));
               })
            << QByteArray("POST") << QStringLiteral("/api/brevant/columns")
            << QJsonObject{{QStringLiteral("boardId"), QStringLiteral("{board}")},
                           {QStringLiteral("name"), QStringLiteral("PRs")},
                           {QStringLiteral("color"), QStringLiteral("blue")},
                           {QStringLiteral("columnType"), QStringLiteral("pull_request")}}
            << QString();
        // The "id" among the fields gives way to the argument, and the null column type must
        // arrive as null, which differs from leaving the key out.
        QTest::newRow("column update") << Write([this](BoardStore& s) {
            return s.updateColumn(todo, QJsonObject{{QStringLiteral("id"), QStringLiteral("x")},
                                                    {QStringLiteral("name"), QStringLiteral("Next")},
                                                    {QStringLiteral("columnType"), QJsonValue::Null}});
        }) << QByteArray("PUT") << QStringLiteral("/api/brevant/columns")
                                       << QJsonObject{{QStringLiteral("id"), QStringLiteral("{todo}")},
                                                      {QStringLiteral("name"), QStringLiteral("Next")},
                                                      {QStringLiteral("columnType"), QJsonValue::Null}}
                                       << QString();
        QTest::newRow("label") << Write([](BoardStore& s) {
            return s.createLabel(QStringLiteral("Ops"), QStringLiteral("#00ff00"));
        }) << QByteArray("POST")
                               << QStringLiteral("/api/brevant/labels")
                               << QJsonObject{{QStringLiteral("boardId"), QStringLiteral("{board}")},
                                              {QStringLiteral("name"), QStringLiteral("Ops")},
                                              {QStringLiteral("color"), QStringLiteral("#00ff00")}}
                               << QString();
        QTest::newRow("label update") << Write([this](BoardStore& s) {
            return s.updateLabel(labelId, QStringLiteral("Bugs"), QStringLiteral("#0000ff"));
        }) << QByteArray("PUT") << QStringLiteral("/api/brevant/labels")
                                      << QJsonObject{{QStringLiteral("id"), QStringLiteral("{label}")},
                                                     {QStringLiteral("name"), QStringLiteral("Bugs")},
                                                     {QStringLiteral("color"), QStringLiteral("#0000ff")}}
                                      << QString();
        QTest::newRow("label deletion")
            << Write([this](BoardStore& s) { return s.deleteLabel(labelId); }) << QByteArray("DELETE")
            << "/api/brevant/labels" << QJsonObject{} << "id={label}";
    }
    // Fills in the placeholders, runs the write and compares the full log: the write itself, then
    // the two GETs of one reload.
    void boardWritesSendTheirRequests()
    {
        QFETCH(Write, write);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(QString, query);
        // Works on a copy and leaves text without placeholders as it is, so it can be applied to
        // every string in a row.
        const auto resolve = [&](QString text) {
            return text.replace(QStringLiteral("{member}"), memberId)
                .replace(QStringLiteral("{board}"), f->boardId)
                .replace(QStringLiteral("{todo}"), todo)
                .replace(QStringLiteral("{label}"), labelId);
        };
        // The check for strings keeps the null column type. Turned into text, it would become ""
        // and no longer match the request.
        for (auto it = body.begin(); it != body.end(); ++it)
            if (it.value().isString())
                it.value() = resolve(it.value().toString());
        path = path == QStringLiteral("{members}") ? f->membersPath() : path;

        awaitTask(write(*f->store));
        QCOMPARE(f->log(), QStringList({QString::fromLatin1(method) + QStringLiteral(" ") + path,
                                        QStringLiteral("GET ") + f->bootstrapPath(),
                                        QStringLiteral("GET ") + f->membersPath()}));
        // The log comparison above has shown that the write comes first, ahead of the reload.
        const RecordedRequest request = f->server.requests().first();
        // A row expects its data either in the body or in the query, and the other one must then
        // be empty.
        if (query.isEmpty()) {
            QCOMPARE(f->body(request), body);
            QVERIFY(request.rawQuery.isEmpty());
        } else {
            QVERIFY(request.body.isEmpty());
            // "userId={member}" becomes the pair "userId" and the member's id, which are compared
            // as the parameter's name and value.
            const QStringList pair = resolve(query).split(u'=');
            QCOMPARE(request.queryValue(pair[0]), pair[1]);
        }
    }

    void deleteColumnMovesItsTasksFirst_data()
    {
        QTest::addColumn<int>("tasks");
        QTest::addColumn<bool>("target");
        QTest::addColumn<int>("refused"); // the refused request's number from 1, or 0
        QTest::newRow("no tasks") << 0 << true << 0;
        QTest::newRow("three tasks") << 3 << true << 0;
        QTest::newRow("second move refused") << 3 << true << 2;
        QTest::newRow("first move refused") << 3 << true << 1;
    }
    // Creates tasks in a known display order, refuses the chosen move if there is one, and checks
    // the exact order of moves, board reads and deletion.
    void deleteColumnMovesItsTasksFirst()
    {
        QFETCH(int, tasks);
        QFETCH(bool, target);
        QFETCH(int, refused);
        QStringList displayOrder;
        for (int i = 0; i < tasks; ++i) {
            FakeTask t;
            t.boardId = f->boardId;
            t.columnId = todo;
            t.title = QString::number(i);
            // Tasks 0, 1 and 2 get the orders 10, 9 and 8, so they are displayed as 2, 1, 0.
            // Prepending each id builds that same list, which shows that moves follow the display
            // order and not the order of creation.
            t.order = 10 - i; // display order is the reverse of creation
            displayOrder.prepend(f->fake.addTask(t));
        }
        f->load();
        f->server.clearRequests();
        int patches = 0;
        // Counts the moves from 1, so a refused value of 0 matches none of them and every move
        // goes through to the fake service.
        f->server.route("PATCH", QStringLiteral("/api/brevant/tasks"), [&](const RecordedRequest& r) {
            return ++patches == refused ? FakeService::errorReply(500, QStringLiteral("Move refused"))
                                        : f->fake.handle(r);
        });

        auto deletion = f->store->deleteColumn(todo, target ? std::optional<QString>(done) : std::nullopt);
        if (refused) {
            QCOMPARE(errorOf(std::move(deletion)).description(), QStringLiteral("Move refused"));
        } else {
            // True tells the caller that the column was deleted. The test for unseen tasks covers
            // the false result.
            QVERIFY(awaitTask(std::move(deletion)));
        }
        QStringList expected;
        // The refused move is in the log as well, and none follows it. With 3 tasks and the second
        // refused, that makes 2 moves; without a refusal it is 3.
        const int moves = refused ? refused : (target ? tasks : 0);
        for (int i = 0; i < moves; ++i)
            expected.append(QStringLiteral("PATCH /api/brevant/tasks"));
        // The board is read again right before the deletion.
        if (!refused)
            expected << QStringLiteral("GET ") + f->bootstrapPath()
                     << QStringLiteral("DELETE /api/brevant/columns");
        // A failure after an accepted request reloads, so the board shows what moved.
        if (!refused || refused > 1)
            expected << QStringLiteral("GET ") + f->bootstrapPath()
                     << QStringLiteral("GET ") + f->membersPath();
        // Three tasks give three PATCHes, a bootstrap GET, the DELETE and the two reload GETs.
        // With the first move refused the log is a single PATCH, because nothing has changed on
        // the service and no reload is needed.
        QCOMPARE(f->log(), expected);
        const QList<QJsonObject> bodies = f->bodies("PATCH", QStringLiteral("/api/brevant/tasks"));
        // The body of a refused move is checked too, since the request was sent. Each body sets
        // the id and the new column and nothing else.
        for (int i = 0; i < bodies.size(); ++i)
            QCOMPARE(bodies[i], QJsonObject({{QStringLiteral("id"), displayOrder[i]},
                                             {QStringLiteral("columnId"), done}}));
        if (!refused)
            QCOMPARE(f->sent("DELETE", QStringLiteral("/api/brevant/columns"))
                         .first()
                         .queryValue(QStringLiteral("id")),
                     todo);
        // With the second move refused, one task has reached the other column, and the store shows
        // it there. Both columns are still present.
        if (refused > 1) {
            QCOMPARE(f->store->tasks(done).size(), refused - 1);
            QCOMPARE(f->store->columns().size(), 2);
        }
        QCOMPARE(f->store->pendingWrites(), 0);
    }

    // The service deletes whatever is still in a column, and the store's
    // tasks may be a poll interval old: tasks found in the column right
    // before the deletion keep it, and the store lists them.
    void deleteColumnKeepsTasksItHadNotSeen_data()
    {
        QTest::addColumn<int>("seen");         // tasks in the column at the last reload
        QTest::addColumn<bool>("target");      // a destination is given
        QTest::addColumn<bool>("duringMoves"); // the teammate's task arrives during the moves
        QTest::addColumn<bool>("reloadFails"); // the reload after the write fails
        // The store sees an empty column and so has nothing to move. The read before the deletion
        // is what finds the new task.
        QTest::newRow("empty column, task added since the reload") << 0 << false << false << false;
        QTest::newRow("task moved in during the moves") << 2 << true << true << false;
        // Without a destination there is nowhere to move the tasks, so the column has to stay.
        QTest::newRow("seen tasks without a destination") << 2 << false << false << false;
        // The first board read works and the second fails, so the store can know the new task just
        // from the read before the deletion.
        QTest::newRow("found tasks show without the reload") << 0 << false << false << true;
    }
    void deleteColumnKeepsTasksItHadNotSeen()
    {
        QFETCH(int, seen);
        QFETCH(bool, target);
        QFETCH(bool, duringMoves);
        QFETCH(bool, reloadFails);
        QStringList seenIds;
        for (int i = 0; i < seen; ++i)
            seenIds.append(f->fake.addTask(f->boardId, todo, QString::number(i)));
        // The load has to come before the teammate's task is added, or the store would know of it
        // from the start.
        f->load();
        f->server.clearRequests();
        QString teammates;
        const auto teammateAdds = [&] {
            teammates = f->fake.addTask(f->boardId, todo, QStringLiteral("Teammate's"));
        };
        if (duringMoves) {
            f->server.route("PATCH", QStringLiteral("/api/brevant/tasks"), [&](const RecordedRequest& r) {
                ScriptedReply reply = f->fake.handle(r);
                // Adds the task with the first move alone, after that move was applied. The store
                // has listed its moves by then and does not include it.
                if (teammates.isEmpty())
                    teammateAdds();
                return reply;
            });
        } else {
            teammateAdds();
        }
        int loads = 0;
        // Set after the load, so the count starts with the deletion's own reads: the first is the
        // check before deleting, the second the reload.
        f->server.route("GET", f->bootstrapPath(), [&](const RecordedRequest& r) {
            return ++loads > 1 && reloadFails ? FakeService::errorReply(503, QStringLiteral("Down"))
                                              : f->fake.handle(r);
        });

        // Keeping the column is reported as false and not as an exception, even in the row where
        // the reload fails.
        QVERIFY(
            !awaitTask(f->store->deleteColumn(todo, target ? std::optional<QString>(done) : std::nullopt)));
        QVERIFY(f->sent("DELETE", QStringLiteral("/api/brevant/columns")).isEmpty());
        QVERIFY(f->fake.state.column(todo));
        QVERIFY(f->fake.state.task(teammates));
        QStringList inTodo;
        for (const Task& t : f->store->tasks(todo))
            inTodo.append(t.id);
        // With a destination the two seen tasks have left and the teammate's alone remains.
        // Without one all stay, in the order they were added.
        QCOMPARE(inTodo, target ? QStringList{teammates} : seenIds + QStringList{teammates});
        if (target)
            QCOMPARE(f->store->tasks(done).size(), seen);
        QCOMPARE(f->store->pendingWrites(), 0);
    }

    void columnWidthIsRoundedAndSetLocally_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<bool>("known");
        // The three roundings are 240.5 to 241, 240.49 to 240 and -0.5 to -1: halves go away from
        // zero.
        QTest::newRow("half rounds up") << 240.5 << qint64(241) << true;
        QTest::newRow("below half rounds down") << 240.49 << qint64(240) << true;
        QTest::newRow("negative half away from zero") << -0.5 << qint64(-1) << true;
        // A column the store does not have is still sent to the service, but no local column may
        // change.
        QTest::newRow("unknown column") << 300.0 << qint64(300) << false;
    }
    void columnWidthIsRoundedAndSetLocally()
    {
        QFETCH(double, width);
        QFETCH(qint64, sent);
        QFETCH(bool, known);
        const QString id = known ? todo : QStringLiteral("elsewhere");
        // The scripted reply leaves the fake service's column alone, so a new width in the store
        // can come from the store's own update and not from the service.
        f->server.route("PUT", QStringLiteral("/api/brevant/columns"), ScriptedReply::json(R"({"ok":true})"));
        const QList<Column> before = f->store->columns();
        awaitTask(f->store->saveColumnWidth(id, width));
        const RecordedRequest request = f->sent("PUT", QStringLiteral("/api/brevant/columns")).first();
        // Compares the raw bytes, as parsed JSON would not tell 241 from 241.0. The width has to
        // be written as a whole number.
        QCOMPARE(request.body,
                 QByteArray(R"({"id":")" + id.toUtf8() + R"(","width":)" + QByteArray::number(sent) + "}"));
        // A saved width causes no reload, unlike the other column writes.
        QCOMPARE(f->bootstraps(), 0);
        QCOMPARE(f->store->pendingWrites(), 0);
        if (known)
            QCOMPARE(f->store->columns().first().width, std::optional<double>(double(sent)));
        else
            QCOMPARE(f->store->columns(), before);
    }

    void refusedColumnWidthShowsAfterTheReload()
    {
        // Set on the service after the store was loaded, so 280 can show up in the store through a
        // reload and in no other way.
        f->fake.state.column(todo)->width = 280;
        f->server.route("PUT", QStringLiteral("/api/brevant/columns"),
                        FakeService::errorReply(403, QStringLiteral("Owners only")));
        // The refusal is not thrown here. It ends up in the store's error, with a prefix that
        // names what was not saved, and the test reads it from there.
        awaitTask(f->store->saveColumnWidth(todo, 500));
        QCOMPARE(f->bootstraps(), 1);
        // The reload has replaced the requested 500 with the service's 280, so the board does not
        // go on showing a width that was refused.
        QCOMPARE(f->store->columns().first().width, std::optional<double>(280));
        QCOMPARE(f->store->error(),
                 std::optional<QString>(QStringLiteral("Column width wasn't saved: Owners only")));
    }

    // A manager who is not the board's owner removes themself: the service
    // takes them off, and the reload after the write may no longer read the
    // board's members. The store shows the removal all the same, and with it
    // that they no longer manage the board. A role change shows the same way.
    void memberWritesShowWhenTheReloadCannotReadTheMembers_data()
    {
        QTest::addColumn<bool>("removal");
        QTest::newRow("the user leaves") << true;
        QTest::newRow("the user steps down") << false;
    }
    void memberWritesShowWhenTheReloadCannotReadTheMembers()
    {
        QFETCH(bool, removal);
        // The board belongs to the second member. The fixture's user is added with the role
        // "owner" and can therefore manage members without being the one who owns the board.
        const QString board = f->fake.addBoard(QStringLiteral("Theirs"), memberId);
        f->fake.addMember(board, f->userId, QStringLiteral("owner"));
        // A store of its own, because the fixture's store is bound to the fixture's board.
        BoardStore store(board, *f->client);
        // The members must be read once while that is still allowed. The role check below confirms
        // the starting point that the write then changes.
        awaitTask(store.refresh());
        QCOMPARE(store.role(f->userId), std::optional<QString>(QStringLiteral("owner")));
        // From now on the board's members are read no more (the user left,
        // or the read fails as it may).
        f->server.route("GET", QStringLiteral("/api/brevant/boards/") + board + QStringLiteral("/members"),
                        ScriptedReply::json(R"({"message":"Forbidden"})", 403));
        if (removal)
            awaitTask(store.removeMember(f->userId));
        else
            awaitTask(store.updateMemberRole(f->userId, QStringLiteral("member")));
        QCOMPARE(store.role(f->userId),
                 removal ? std::optional<QString>() : std::optional<QString>(QStringLiteral("member")));
        // The board starts with two members, its owner and the user. Leaving makes that 1, while
        // stepping down keeps both and changes a role.
        QCOMPARE(store.members().size(), removal ? 1 : 2);
    }

    void roleLookup_data()
    {
        QTest::addColumn<std::optional<QString>>("user");
        QTest::addColumn<std::optional<QString>>("role");
        QTest::newRow("no user") << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("owner") << std::optional<QString>(QStringLiteral("{owner}"))
                               << std::optional<QString>(QStringLiteral("owner"));
        QTest::newRow("member") << std::optional<QString>(QStringLiteral("{member}"))
                                << std::optional<QString>(QStringLiteral("member"));
        QTest::newRow("stranger") << std::optional<QString>(QStringLiteral("nobody"))
                                  << std::optional<QString>();
        // A member listed without a role gives the same empty result as someone who is not on the
        // board.
        QTest::newRow("member without a role")
            << std::optional<QString>(QStringLiteral("norole")) << std::optional<QString>();
    }
    void roleLookup()
    {
        QFETCH(std::optional<QString>, user);
        QFETCH(std::optional<QString>, role);
        // Both ids go in with a single arg call, which fills %1 and %2 in one pass, so the text of
        // the first id is not searched for markers.
        f->server.route("GET", f->membersPath(),
                        ScriptedReply::json(QStringLiteral(R"({"members":[{"id":"%1","role":"owner"},)"
                                                           R"({"id":"%2","role":"member"},{"id":"norole"}]})")
                                                .arg(f->userId, memberId)
                                                .toUtf8()));
        // The seed has already loaded the usual members, so the scripted list takes effect with
        // this second load.
        f->load();
        // The row without a user has no text to replace and passes the empty value straight on to
        // the lookup.
        if (user)
            user = user->replace(QStringLiteral("{owner}"), f->userId)
                       .replace(QStringLiteral("{member}"), memberId);
        QCOMPARE(f->store->role(user), role);
    }
};

} // namespace tst_BoardStoreWrites

ZELVANE_GUILESS_TEST_MAIN(tst_BoardStoreWrites::TestBoardStoreWrites)
#include "tst_BoardStoreWrites.moc"
