// The board store's writes: the wrapper, task creation with uploads, task
// updates, reviewers, deletion, and member, column and label writes.

#include "BoardFixture.h"
#include "MultipartBody.h"
#include "core/board/TaskAttachmentUploadError.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

using Write = std::function<QCoro::Task<void>(BoardStore&)>;
Q_DECLARE_METATYPE(Write)

class TestBoardStoreWrites : public QObject {
    Q_OBJECT

    std::unique_ptr<BoardFixture> f;
    QString todo;
    QString done;
    QString labelId;
    QString memberId;

    // Seeds two columns, a label and a second member, and loads the board.
    void seed()
    {
        todo = f->fake.addColumn(f->boardId, u"To Do"_s);
        done = f->fake.addColumn(f->boardId, u"Done"_s);
        labelId = f->fake.addLabel(f->boardId, u"Bug"_s, u"#ff0000"_s);
        memberId = f->fake.addUser(u"Bo"_s, u"bo@example.org"_s);
        f->fake.addMember(f->boardId, memberId);
        f->load();
        f->server.clearRequests();
    }

private slots:
    void init()
    {
        f = std::make_unique<BoardFixture>();
        seed();
    }
    void cleanup() { f.reset(); }

    void createTaskSendsTheGivenFields_data()
    {
        QTest::addColumn<BoardStore::NewTask>("task");
        QTest::addColumn<QJsonObject>("expected"); // beside title, boardId, columnId

        QTest::newRow("required only")
            << BoardStore::NewTask{.title = u"T"_s} << QJsonObject{{u"isLocked"_s, false}};
        QTest::newRow("empty dates are sent, other empties are not")
            << BoardStore::NewTask{.title = u"T"_s, .startDate = u""_s, .endDate = u""_s}
            << QJsonObject{{u"isLocked"_s, false}, {u"startDate"_s, u""_s}, {u"endDate"_s, u""_s}};
        ChecklistItem withId;
        withId.id = u"item-9"_s;
        withId.content = u"Check"_s;
        withId.completed = true;
        ChecklistItem bare;
        bare.text = u"Old text"_s;
        QTest::newRow("everything") << BoardStore::NewTask{.title = u"T"_s,
                                                           .description = u"Body"_s,
                                                           .labels = {u"L"_s},
                                                           .assignees = {u"A1"_s, u"A2"_s},
                                                           .reviewers = {u"R"_s},
                                                           .prUrl = u"https://github.com/o/r/pull/1"_s,
                                                           .isLocked = true,
                                                           .startDate = u"2026-01-02"_s,
                                                           .endDate = u"2026-01-03"_s,
                                                           .checklist = {withId, bare}}
                                    << QJsonObject{{u"isLocked"_s, true},
                                                   {u"description"_s, u"Body"_s},
                                                   {u"labels"_s, QJsonArray{u"L"_s}},
                                                   {u"assignees"_s, QJsonArray{u"A1"_s, u"A2"_s}},
                                                   {u"reviewers"_s, QJsonArray{u"R"_s}},
                                                   {u"prUrl"_s, u"https://github.com/o/r/pull/1"_s},
                                                   {u"startDate"_s, u"2026-01-02"_s},
                                                   {u"endDate"_s, u"2026-01-03"_s},
                                                   {u"checklist"_s,
                                                    QJsonArray{QJsonObject{{u"id"_s, u"item-9"_s},
                                                                           {u"content"_s, u"Check"_s},
                                                                           {u"completed"_s, true}},
                                                               QJsonObject{{u"content"_s, u"Old text"_s},
                                                                           {u"completed"_s, false}}}}};
    }
    void createTaskSendsTheGivenFields()
    {
        QFETCH(BoardStore::NewTask, task);
        QFETCH(QJsonObject, expected);
        task.columnId = todo;
        // Ids the service knows, so that it accepts the task.
        const auto known = [&](QStringList ids) {
            for (QString& id : ids)
                id = id == u"L"_s ? labelId : (id == u"R"_s || id == u"A2"_s) ? memberId : f->userId;
            return ids;
        };
        task.labels = known(task.labels);
        task.assignees = known(task.assignees);
        task.reviewers = known(task.reviewers);
        for (const QString& key : {u"labels"_s, u"assignees"_s, u"reviewers"_s}) {
            if (expected.contains(key)) {
                QStringList list;
                for (const QJsonValue& v : expected.value(key).toArray())
                    list.append(v.toString());
                expected.insert(key, QJsonArray::fromStringList(known(list)));
            }
        }
        expected.insert(u"title"_s, u"T"_s);
        expected.insert(u"boardId"_s, f->boardId);
        expected.insert(u"columnId"_s, todo);

        const QString id = awaitTask(f->store->createTask(task));
        QCOMPARE(f->bodies("POST", u"/api/brevant/tasks"_s), QList<QJsonObject>{expected});
        QCOMPARE(f->store->tasks().size(), 1);
        QCOMPARE(f->store->tasks().first().id, id);
    }

    void createTaskUploadsFilesOneAfterAnother()
    {
        const PendingUpload first = PendingUpload::make(u"notes.txt"_s, u"text/plain"_s, "hello");
        const PendingUpload second =
            PendingUpload::make(u"shot.png"_s, u"image/png"_s, QByteArray("\x89PNG\0", 5));
        const QString id =
            awaitTask(f->store->createTask({.title = u"T"_s, .columnId = todo, .files = {first, second}}));

        const QString attachments = u"/api/brevant/tasks/"_s + id + u"/attachments"_s;
        QCOMPARE(f->log(), QStringList({u"POST /api/brevant/tasks"_s, u"POST "_s + attachments,
                                        u"POST "_s + attachments, u"GET "_s + f->bootstrapPath(),
                                        u"GET "_s + f->membersPath()}));
        const QList<RecordedRequest> uploads = f->sent("POST", attachments);
        for (int i = 0; i < 2; ++i) {
            const PendingUpload& file = i == 0 ? first : second;
            const auto body = MultipartBody::parse(uploads[i].header("Content-Type"), uploads[i].body);
            QVERIFY(body && body->part(u"file"_s));
            QCOMPARE(body->part(u"file"_s)->filename, std::optional<QString>(file.name));
            QCOMPARE(body->part(u"file"_s)->contentType, file.mimeType.toUtf8());
            QCOMPARE(body->part(u"file"_s)->data, file.data);
        }
        QCOMPARE(f->store->tasks().first().attachments->size(), 2);
    }

    // The task exists once created: the caller learns its id and the failed
    // file, and the board shows it, so a retry cannot create it twice.
    void failedUploadStopsTheRestAndReportsTheTask()
    {
        const PendingUpload first = PendingUpload::make(u"a.txt"_s, u"text/plain"_s, "a");
        const PendingUpload second = PendingUpload::make(u"b.txt"_s, u"text/plain"_s, "b");
        f->server.routePrefix("POST", u"/api/brevant/tasks/"_s, [](const RecordedRequest&) {
            return FakeService::errorReply(413, u"File too large"_s);
        });
        QString taskId;
        try {
            awaitTask(f->store->createTask({.title = u"T"_s, .columnId = todo, .files = {first, second}}));
            QFAIL("the creation should fail");
        } catch (const TaskAttachmentUploadError& error) {
            QCOMPARE(error.description(), QStringLiteral("File too large"));
            QCOMPARE(error.failedUpload(), first);
            QCOMPARE(error.uploadedCount(), 0);
            taskId = error.taskId();
        }
        QCOMPARE(f->sent("POST", u"/api/brevant/tasks/"_s + taskId + u"/attachments"_s).size(), 1);
        QCOMPARE(f->store->pendingWrites(), 0);
        QCOMPARE(f->store->tasks().size(), 1);
        QCOMPARE(f->store->tasks().first().id, taskId);
        QVERIFY(f->fake.state.task(taskId)->attachments.isEmpty());
    }

    void failedCreationUploadsNothingAndDoesNotReload()
    {
        f->server.route("POST", u"/api/brevant/tasks"_s, ScriptedReply::json(R"({"ok":true})"));
        const APIError error = errorOf(f->store->createTask(
            {.title = u"T"_s, .columnId = todo, .files = {PendingUpload::make(u"a"_s, u"b"_s, "c")}}));
        QCOMPARE(error.kind(), APIError::Kind::decoding);
        QCOMPARE(f->log(), QStringList{u"POST /api/brevant/tasks"_s});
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
    void overlappingWritesReloadOnce()
    {
        QFETCH(bool, secondFails);
        const auto firstGate = std::make_shared<ReplyGate>();
        const auto secondGate = std::make_shared<ReplyGate>();
        f->server.route("POST", u"/api/brevant/labels"_s, [&](const RecordedRequest& r) {
            ScriptedReply reply = f->fake.handle(r);
            reply.gate = firstGate;
            return reply;
        });
        f->server.route("POST", u"/api/brevant/columns"_s, [&](const RecordedRequest& r) {
            ScriptedReply reply =
                secondFails ? FakeService::errorReply(403, u"Owners only"_s) : f->fake.handle(r);
            reply.gate = secondGate;
            return reply;
        });
        auto first = f->store->createLabel(u"Ops"_s, u"#00ff00"_s);
        auto second = f->store->createColumn(u"Later"_s, u"blue"_s, u""_s);
        QCOMPARE(f->store->pendingWrites(), 2);
        QVERIFY(f->server.waitForRequests(2));

        firstGate->open();
        awaitTask(std::move(first));
        QCOMPARE(f->store->pendingWrites(), 1);
        QCOMPARE(f->bootstraps(), 0);

        secondGate->open();
        if (secondFails)
            QCOMPARE(errorOf(std::move(second)).description(), QStringLiteral("Owners only"));
        else
            awaitTask(std::move(second));
        QCOMPARE(f->store->pendingWrites(), 0);
        QCOMPARE(f->bootstraps(), secondFails ? 0 : 1);
        QCOMPARE(f->store->labels().size(), secondFails ? 1 : 2);
        QCOMPARE(f->store->error(), std::nullopt);
    }

    void updateTaskSendsTheFieldsWithTheId_data()
    {
        QTest::addColumn<QJsonObject>("fields");
        QTest::newRow("nothing") << QJsonObject{};
        QTest::newRow("a given id is replaced") << QJsonObject{{u"id"_s, u"other"_s}, {u"title"_s, u"New"_s}};
        QTest::newRow("cleared fields stay null") << QJsonObject{{u"description"_s, QJsonValue::Null},
                                                                 {u"startDate"_s, QJsonValue::Null},
                                                                 {u"status"_s, u"blocked"_s}};
    }
    void updateTaskSendsTheFieldsWithTheId()
    {
        QFETCH(QJsonObject, fields);
        const QString id = f->fake.addTask(f->boardId, todo, u"Old"_s);
        f->fake.state.task(id)->description = u"text"_s;
        awaitTask(f->store->updateTask(id, fields));
        fields.insert(u"id"_s, id);
        QCOMPARE(f->bodies("PATCH", u"/api/brevant/tasks"_s), QList<QJsonObject>{fields});
        QCOMPARE(f->bootstraps(), 1);
        const Task& task = f->store->tasks().first();
        if (fields.contains(u"description"_s))
            QCOMPARE(task.description, std::nullopt);
        else
            QCOMPARE(task.description, std::optional<QString>(u"text"_s));
    }

    void failedUpdateIsPassedOnWithoutReload()
    {
        const QString id = f->fake.addTask(f->boardId, todo, u"Old"_s);
        f->store->setError(QStringLiteral("earlier"));
        const APIError error =
            errorOf(f->store->updateTask(u"missing-"_s + id, QJsonObject{{u"title"_s, u"x"_s}}));
        QCOMPARE(error.kind(), APIError::Kind::server);
        QCOMPARE(f->bootstraps(), 0);
        QCOMPARE(f->store->pendingWrites(), 0);
        QCOMPARE(f->store->error(), std::optional<QString>(u"earlier"_s));
    }

    void deletedTaskLeavesOnlyWithTheReload()
    {
        const QString id = f->fake.addTask(f->boardId, todo, u"Doomed"_s);
        f->load();
        const auto gate = f->hold("DELETE", u"/api/brevant/tasks"_s);
        auto deletion = f->store->deleteTask(id);
        QVERIFY(f->server.waitForRequests(int(f->server.requests().size())));
        QVERIFY(f->settle());
        QCOMPARE(f->store->tasks().size(), 1);
        gate->open();
        awaitTask(std::move(deletion));
        QVERIFY(f->store->tasks().isEmpty());
        const RecordedRequest request = f->sent("DELETE", u"/api/brevant/tasks"_s).first();
        QCOMPARE(request.queryValue(u"id"_s), id);
        QVERIFY(request.body.isEmpty());
    }

    void reviewerSaveChecksTheEcho_data()
    {
        QTest::addColumn<QStringList>("requested");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("stored"); // empty with failure
        QTest::addColumn<bool>("fails");
        QTest::newRow("another order")
            << QStringList{u"a"_s, u"b"_s} << QByteArray(R"({"reviewers":["b","a"]})")
            << QStringList{u"b"_s, u"a"_s} << false;
        QTest::newRow("repeats") << QStringList{u"a"_s, u"a"_s, u"b"_s}
                                 << QByteArray(R"({"id":"x","reviewers":["b","a","b"]})")
                                 << QStringList{u"b"_s, u"a"_s, u"b"_s} << false;
        QTest::newRow("empty") << QStringList{} << QByteArray(R"({"reviewers":[]})") << QStringList{}
                               << false;
        QTest::newRow("missing") << QStringList{u"a"_s} << QByteArray(R"({"id":"x"})") << QStringList{}
                                 << true;
        QTest::newRow("null") << QStringList{u"a"_s} << QByteArray(R"({"reviewers":null})") << QStringList{}
                              << true;
        QTest::newRow("another set") << QStringList{u"a"_s, u"b"_s} << QByteArray(R"({"reviewers":["a"]})")
                                     << QStringList{} << true;
    }
    void reviewerSaveChecksTheEcho()
    {
        QFETCH(QStringList, requested);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, stored);
        QFETCH(bool, fails);
        const QString id = f->fake.addTask(f->boardId, todo, u"Review me"_s);
        f->load();
        f->server.clearRequests();
        f->server.route("PATCH", u"/api/brevant/tasks"_s, ScriptedReply::json(reply));

        if (fails) {
            const APIError error = errorOf(f->store->updateReviewers(id, requested));
            QCOMPARE(error.kind(), APIError::Kind::server);
            QCOMPARE(error.status(), 409);
            QCOMPARE(error.code(), std::nullopt);
            QCOMPARE(
                error.description(),
                QStringLiteral("The server did not save the reviewers. Reviewer support needs to be deployed "
                               "on the website before this app can save selections."));
            QCOMPARE(f->bootstraps(), 0);
            QCOMPARE(f->store->tasks().first().reviewers, std::optional<QStringList>(QStringList{}));
        } else {
            awaitTask(f->store->updateReviewers(id, requested));
            QCOMPARE(f->bootstraps(), 1);
            // The service (scripted here) kept none: the reply's list is patched in after the reload.
            QCOMPARE(f->store->tasks().first().reviewers, std::optional<QStringList>(stored));
        }
        const QJsonObject sent{{u"id"_s, id}, {u"reviewers"_s, QJsonArray::fromStringList(requested)}};
        QCOMPARE(f->bodies("PATCH", u"/api/brevant/tasks"_s), QList<QJsonObject>{sent});
        QCOMPARE(f->store->pendingWrites(), 0);
    }

    void reviewerSaveDuringAnotherWrite()
    {
        const QString id = f->fake.addTask(f->boardId, todo, u"Review me"_s);
        f->load();
        f->server.clearRequests();
        const auto gate = f->hold("POST", u"/api/brevant/labels"_s);
        auto other = f->store->createLabel(u"Other"_s, u"#000000"_s);
        awaitTask(f->store->updateReviewers(id, {memberId}));
        QCOMPARE(f->bootstraps(), 0);
        QCOMPARE(f->store->tasks().first().reviewers, std::optional<QStringList>(QStringList{memberId}));
        gate->open();
        awaitTask(std::move(other));
    }

    void boardWritesSendTheirRequests_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path"); // "{members}" for the board's members path
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("query"); // "name=value" or empty

        QTest::newRow("invite") << Write([](BoardStore& s) {
            return s.inviteMember(u"cy@example.org"_s, u"member"_s);
        }) << QByteArray("POST") << u"{members}"_s
                                << QJsonObject{{u"email"_s, u"cy@example.org"_s}, {u"role"_s, u"member"_s}}
                                << QString();
        QTest::newRow("role") << Write([this](BoardStore& s) {
            return s.updateMemberRole(memberId, u"owner"_s);
        }) << QByteArray("PUT")
                              << u"{members}"_s
                              << QJsonObject{{u"userId"_s, u"{member}"_s}, {u"role"_s, u"owner"_s}}
                              << QString();
        QTest::newRow("remove") << Write([this](BoardStore& s) { return s.removeMember(memberId); })
                                << QByteArray("DELETE") << "{members}" << QJsonObject{} << "userId={member}";
        QTest::newRow("column, normal")
            << Write([](BoardStore& s) { return s.createColumn(u"Ideas"_s, u"amber"_s, u""_s); })
            << QByteArray("POST") << u"/api/brevant/columns"_s
            << QJsonObject{{u"boardId"_s, u"{board}"_s}, {u"name"_s, u"Ideas"_s}, {u"color"_s, u"amber"_s}}
            << QString();
        QTest::newRow("column, typed")
            << Write([](BoardStore& s) { return s.createColumn(u"PRs"_s, u"blue"_s, u"pull_request"_s); })
            << QByteArray("POST") << u"/api/brevant/columns"_s
            << QJsonObject{{u"boardId"_s, u"{board}"_s},
                           {u"name"_s, u"PRs"_s},
                           {u"color"_s, u"blue"_s},
                           {u"columnType"_s, u"pull_request"_s}}
            << QString();
        QTest::newRow("column update") << Write([this](BoardStore& s) {
            return s.updateColumn(
                todo,
                QJsonObject{{u"id"_s, u"x"_s}, {u"name"_s, u"Next"_s}, {u"columnType"_s, QJsonValue::Null}});
        }) << QByteArray("PUT") << u"/api/brevant/columns"_s
                                       << QJsonObject{{u"id"_s, u"{todo}"_s},
                                                      {u"name"_s, u"Next"_s},
                                                      {u"columnType"_s, QJsonValue::Null}}
                                       << QString();
        QTest::newRow("label") << Write([](BoardStore& s) { return s.createLabel(u"Ops"_s, u"#00ff00"_s); })
                               << QByteArray("POST") << u"/api/brevant/labels"_s
                               << QJsonObject{{u"boardId"_s, u"{board}"_s},
                                              {u"name"_s, u"Ops"_s},
                                              {u"color"_s, u"#00ff00"_s}}
                               << QString();
        QTest::newRow("label update")
            << Write([this](BoardStore& s) { return s.updateLabel(labelId, u"Bugs"_s, u"#0000ff"_s); })
            << QByteArray("PUT") << u"/api/brevant/labels"_s
            << QJsonObject{{u"id"_s, u"{label}"_s}, {u"name"_s, u"Bugs"_s}, {u"color"_s, u"#0000ff"_s}}
            << QString();
        QTest::newRow("label deletion")
            << Write([this](BoardStore& s) { return s.deleteLabel(labelId); }) << QByteArray("DELETE")
            << "/api/brevant/labels" << QJsonObject{} << "id={label}";
    }
    void boardWritesSendTheirRequests()
    {
        QFETCH(Write, write);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(QString, query);
        const auto resolve = [&](QString text) {
            return text.replace(u"{member}"_s, memberId)
                .replace(u"{board}"_s, f->boardId)
                .replace(u"{todo}"_s, todo)
                .replace(u"{label}"_s, labelId);
        };
        for (auto it = body.begin(); it != body.end(); ++it)
            if (it.value().isString())
                it.value() = resolve(it.value().toString());
        path = path == u"{members}"_s ? f->membersPath() : path;

        awaitTask(write(*f->store));
        QCOMPARE(f->log(), QStringList({QString::fromLatin1(method) + u" "_s + path,
                                        u"GET "_s + f->bootstrapPath(), u"GET "_s + f->membersPath()}));
        const RecordedRequest request = f->server.requests().first();
        if (query.isEmpty()) {
            QCOMPARE(f->body(request), body);
            QVERIFY(request.rawQuery.isEmpty());
        } else {
            QVERIFY(request.body.isEmpty());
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
            t.order = 10 - i; // display order is the reverse of creation
            displayOrder.prepend(f->fake.addTask(t));
        }
        f->load();
        f->server.clearRequests();
        int patches = 0;
        f->server.route("PATCH", u"/api/brevant/tasks"_s, [&](const RecordedRequest& r) {
            return ++patches == refused ? FakeService::errorReply(500, u"Move refused"_s) : f->fake.handle(r);
        });

        auto deletion = f->store->deleteColumn(todo, target ? std::optional<QString>(done) : std::nullopt);
        if (refused) {
            QCOMPARE(errorOf(std::move(deletion)).description(), QStringLiteral("Move refused"));
        } else {
            QVERIFY(awaitTask(std::move(deletion)));
        }
        QStringList expected;
        const int moves = refused ? refused : (target ? tasks : 0);
        for (int i = 0; i < moves; ++i)
            expected.append(u"PATCH /api/brevant/tasks"_s);
        // The board is read again right before the deletion.
        if (!refused)
            expected << u"GET "_s + f->bootstrapPath() << u"DELETE /api/brevant/columns"_s;
        // A failure after an accepted request reloads, so the board shows what moved.
        if (!refused || refused > 1)
            expected << u"GET "_s + f->bootstrapPath() << u"GET "_s + f->membersPath();
        QCOMPARE(f->log(), expected);
        const QList<QJsonObject> bodies = f->bodies("PATCH", u"/api/brevant/tasks"_s);
        for (int i = 0; i < bodies.size(); ++i)
            QCOMPARE(bodies[i], QJsonObject({{u"id"_s, displayOrder[i]}, {u"columnId"_s, done}}));
        if (!refused)
            QCOMPARE(f->sent("DELETE", u"/api/brevant/columns"_s).first().queryValue(u"id"_s), todo);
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
        QTest::newRow("empty column, task added since the reload") << 0 << false << false << false;
        QTest::newRow("task moved in during the moves") << 2 << true << true << false;
        QTest::newRow("seen tasks without a destination") << 2 << false << false << false;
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
        f->load();
        f->server.clearRequests();
        QString teammates;
        const auto teammateAdds = [&] { teammates = f->fake.addTask(f->boardId, todo, u"Teammate's"_s); };
        if (duringMoves) {
            f->server.route("PATCH", u"/api/brevant/tasks"_s, [&](const RecordedRequest& r) {
                ScriptedReply reply = f->fake.handle(r);
                if (teammates.isEmpty())
                    teammateAdds();
                return reply;
            });
        } else {
            teammateAdds();
        }
        int loads = 0;
        f->server.route("GET", f->bootstrapPath(), [&](const RecordedRequest& r) {
            return ++loads > 1 && reloadFails ? FakeService::errorReply(503, u"Down"_s) : f->fake.handle(r);
        });

        QVERIFY(
            !awaitTask(f->store->deleteColumn(todo, target ? std::optional<QString>(done) : std::nullopt)));
        QVERIFY(f->sent("DELETE", u"/api/brevant/columns"_s).isEmpty());
        QVERIFY(f->fake.state.column(todo));
        QVERIFY(f->fake.state.task(teammates));
        QStringList inTodo;
        for (const Task& t : f->store->tasks(todo))
            inTodo.append(t.id);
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
        QTest::newRow("half rounds up") << 240.5 << qint64(241) << true;
        QTest::newRow("below half rounds down") << 240.49 << qint64(240) << true;
        QTest::newRow("negative half away from zero") << -0.5 << qint64(-1) << true;
        QTest::newRow("unknown column") << 300.0 << qint64(300) << false;
    }
    void columnWidthIsRoundedAndSetLocally()
    {
        QFETCH(double, width);
        QFETCH(qint64, sent);
        QFETCH(bool, known);
        const QString id = known ? todo : QStringLiteral("elsewhere");
        f->server.route("PUT", u"/api/brevant/columns"_s, ScriptedReply::json(R"({"ok":true})"));
        const QList<Column> before = f->store->columns();
        awaitTask(f->store->saveColumnWidth(id, width));
        const RecordedRequest request = f->sent("PUT", u"/api/brevant/columns"_s).first();
        QCOMPARE(request.body,
                 QByteArray(R"({"id":")" + id.toUtf8() + R"(","width":)" + QByteArray::number(sent) + "}"));
        QCOMPARE(f->bootstraps(), 0);
        QCOMPARE(f->store->pendingWrites(), 0);
        if (known)
            QCOMPARE(f->store->columns().first().width, std::optional<double>(double(sent)));
        else
            QCOMPARE(f->store->columns(), before);
    }

    void refusedColumnWidthShowsAfterTheReload()
    {
        f->fake.state.column(todo)->width = 280;
        f->server.route("PUT", u"/api/brevant/columns"_s, FakeService::errorReply(403, u"Owners only"_s));
        awaitTask(f->store->saveColumnWidth(todo, 500));
        QCOMPARE(f->bootstraps(), 1);
        QCOMPARE(f->store->columns().first().width, std::optional<double>(280));
        QCOMPARE(f->store->error(), std::optional<QString>(u"Column width wasn't saved: Owners only"_s));
    }

    void roleLookup_data()
    {
        QTest::addColumn<std::optional<QString>>("user");
        QTest::addColumn<std::optional<QString>>("role");
        QTest::newRow("no user") << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("owner") << std::optional<QString>(u"{owner}"_s) << std::optional<QString>(u"owner"_s);
        QTest::newRow("member") << std::optional<QString>(u"{member}"_s)
                                << std::optional<QString>(u"member"_s);
        QTest::newRow("stranger") << std::optional<QString>(u"nobody"_s) << std::optional<QString>();
        QTest::newRow("member without a role")
            << std::optional<QString>(u"norole"_s) << std::optional<QString>();
    }
    void roleLookup()
    {
        QFETCH(std::optional<QString>, user);
        QFETCH(std::optional<QString>, role);
        f->server.route("GET", f->membersPath(),
                        ScriptedReply::json(QStringLiteral(R"({"members":[{"id":"%1","role":"owner"},)"
                                                           R"({"id":"%2","role":"member"},{"id":"norole"}]})")
                                                .arg(f->userId, memberId)
                                                .toUtf8()));
        f->load();
        if (user)
            user = user->replace(u"{owner}"_s, f->userId).replace(u"{member}"_s, memberId);
        QCOMPARE(f->store->role(user), role);
    }
};

QTEST_GUILESS_MAIN(TestBoardStoreWrites)
#include "tst_BoardStoreWrites.moc"
