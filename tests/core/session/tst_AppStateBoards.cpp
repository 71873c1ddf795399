// The board list, the board records and the git-provider state.

#include "AppStateFixture.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

using namespace zelvane;

namespace tst_AppStateBoards {

namespace {

// Drives the board and git-provider operations of an AppState against a scripted local server and
// checks what was sent, what the state holds afterwards and what it signals. The fixture supplies
// a state, a server and a fake service. A test seeds the state through setters or adds boards to
// the service, may route a path to a canned reply, awaits the operation and then compares both
// sides. Where no route is scripted, board requests are answered from the fake service's own data.
// Slots ending in _data feed rows to the slot of the same name, and each row runs on a fresh,
// signed-in fixture.
Board board(const QString& id, std::optional<QString> role = {}, std::optional<QString> token = {})
{
    Board b;
    b.id = id;
    b.name = id.toUpper();
    b.currentMemberRole = std::move(role);
    b.shareToken = std::move(token);
    return b;
}

// Builds the object shape the list request expects, with the boards under a "boards" key. Names
// are the upper-cased ids, as in board(), so "a" is listed as "A".
QByteArray boardsReply(const QStringList& ids)
{
    QJsonArray list;
    for (const QString& id : ids)
        list.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), id.toUpper()}});
    return QJsonDocument(QJsonObject{{QStringLiteral("boards"), list}}).toJson(QJsonDocument::Compact);
}

// Keeps list order and duplicates, so comparing the result checks positions as well as membership.
QStringList idsOf(const QList<Board>& boards)
{
    QStringList ids;
    for (const Board& b : boards)
        ids << b.id;
    return ids;
}

// The error a task fails with; fails the test when it succeeds.
template <typename Error, typename Task> std::optional<Error> failureOf(Task task)
{
    // Only the named error type is caught; a different exception leaves this function and reaches
    // the test. A task that succeeds gives nullopt, so callers have to check the result before
    // they read the error.
    try {
        awaitTask(std::move(task));
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

// The fixture pointer is the only state the slots share. It is replaced before each test function
// and each data row, so routes, recorded requests and selections do not carry over.
class TestAppStateBoards : public QObject {
    Q_OBJECT

    std::unique_ptr<AppStateFixture> f;

    // Looks at the last request to the path whatever its method, so a list request sent after a
    // write would hide the write's body. An empty object comes back when nothing was recorded, and
    // also when the body is not a JSON object.
    QJsonObject lastBody(const QString& path) const
    {
        const QList<RecordedRequest> requests = f->server.requestsTo(path);
        return requests.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(requests.last().body).object();
    }

private slots:
    // Qt Test runs this once before the first test, so the settings are redirected before any
    // fixture creates a state.
    void initTestCase() { useTemporarySettings(); }
    // Runs before every test function and every data row. Signing in here means the tests start
    // with a session and with f->userId usable as a board owner or member.
    void init()
    {
        f = std::make_unique<AppStateFixture>();
        f->signIn();
    }
    void cleanup() { f.reset(); }

    // An empty string stands for "no selection" because the column is a plain QString; the test
    // turns it into nullopt. Selection falls to the first listed board when the old one is
    // missing: with a and b listed, "gone" becomes "a", while "b" stays.
    void loadKeepsOrMovesTheSelection_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("selectedBefore"); // "" = none
        QTest::addColumn<QString>("selectedAfter");
        QTest::addColumn<bool>("paneReset");
        QTest::newRow("nothing selected") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                          << QStringLiteral("") << QStringLiteral("a") << true;
        QTest::newRow("still listed") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                      << QStringLiteral("b") << QStringLiteral("b") << false;
        QTest::newRow("no longer listed") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                          << QStringLiteral("gone") << QStringLiteral("a") << true;
        QTest::newRow("empty list") << QStringList{} << "gone"
                                    << "" << true;
    }
    void loadKeepsOrMovesTheSelection()
    {
        QFETCH(QStringList, listed);
        QFETCH(QString, selectedBefore);
        QFETCH(QString, selectedAfter);
        QFETCH(bool, paneReset);
        // The selection is set directly rather than through selectBoard, so an id that is not in
        // any list, such as "gone", can be put in place before the load.
        f->state->setSelectedBoardID(selectedBefore.isEmpty() ? std::nullopt : std::optional(selectedBefore));
        // Starts on a pane other than the workspace, otherwise a reset to the workspace could not
        // be told from no reset.
        f->state->navigator().setBoardPane(BoardPane::members);
        f->server.route("GET", QStringLiteral("/api/brevant/boards"),
                        ScriptedReply::json(boardsReply(listed)));
        QSignalSpy loading(f->state.get(), &AppState::isLoadingBoardsChanged);

        awaitTask(f->state->loadBoards());

        QCOMPARE(idsOf(f->state->boards()), listed);
        QCOMPARE(f->state->selectedBoardID(),
                 selectedAfter.isEmpty() ? std::nullopt : std::optional(selectedAfter));
        QCOMPARE(f->state->navigator().boardPane(), paneReset ? BoardPane::workspace : BoardPane::members);
        // One signal for the flag going up and one for it coming down. A missing signal would
        // leave a view showing the wrong loading state even though the final value is right.
        QCOMPARE(loading.size(), 2);
        QVERIFY(!f->state->isLoadingBoards());
    }

    // A failed load must leave the list and selection usable. The error shown is the reply's
    // "message" text with nothing added to it.
    void failedLoadKeepsTheListAndShowsWhy()
    {
        f->state->setBoards({board(QStringLiteral("a"))});
        f->state->setSelectedBoardID(QStringLiteral("a"));
        f->server.route("GET", QStringLiteral("/api/brevant/boards"),
                        ScriptedReply::json(R"({"message":"Database unavailable"})", 500));
        awaitTask(f->state->loadBoards());
        QCOMPARE(f->state->boardsError(), QStringLiteral("Database unavailable"));
        QCOMPARE(idsOf(f->state->boards()), QStringList{QStringLiteral("a")});
        QCOMPARE(f->state->selectedBoardID(), QStringLiteral("a"));
        QVERIFY(!f->state->isLoadingBoards());

        // The next load starts without the old error.
        f->server.clearRoutes();
        QSignalSpy errors(f->state.get(), &AppState::boardsErrorChanged);
        awaitTask(f->state->loadBoards());
        QVERIFY(!f->state->boardsError());
        // The spy starts while an error is set, so the single signal is the change from that text
        // to none. A successful load must not signal the error again.
        QCOMPARE(errors.size(), 1);
    }

    // Choosing the board already selected must be silent, so a repeated click does not throw the
    // user out of the pane they are in. A real change goes to the workspace and signals the pane
    // once.
    void selectBoardAsksForTheWorkspaceOnlyOnChange()
    {
        f->state->setSelectedBoardID(QStringLiteral("a"));
        QSignalSpy pane(&f->state->navigator(), &Navigator::boardPaneChanged);
        QSignalSpy selection(f->state.get(), &AppState::selectedBoardIDChanged);
        f->state->selectBoard(QStringLiteral("a"));
        QCOMPARE(pane.size(), 0);
        QCOMPARE(selection.size(), 0);
        f->state->navigator().setBoardPane(BoardPane::labels);
        // Setting the labels pane has just signalled, so the spy is emptied; the count of one
        // further down then belongs to selectBoard alone.
        pane.clear();
        f->state->selectBoard(QStringLiteral("b"));
        QCOMPARE(f->state->selectedBoardID(), QStringLiteral("b"));
        QCOMPARE(f->state->navigator().boardPane(), BoardPane::workspace);
        QCOMPARE(pane.size(), 1);
        // nullopt is a valid choice and clears the selection.
        f->state->selectBoard(std::nullopt);
        QVERIFY(!f->state->selectedBoardID());
    }

    // Another board waits for the switch check's answer; the same board and
    // a check whose owner has gone do not ask; an answer given after a
    // sign-out changes nothing.
    void boardSwitchWaitsForTheCheck()
    {
        // Holds the check's continuation so that the test decides when, or whether, the switch is
        // allowed to go on.
        std::function<void()> pending;
        int asked = 0;
        auto owner = std::make_unique<QObject>();
        // The owner object bounds the life of the check. Once it is destroyed the state must stop
        // calling the function and switch without asking.
        f->state->setBoardSwitchCheck(owner.get(), [&](std::function<void()> proceed) {
            ++asked;
            pending = std::move(proceed);
        });
        f->state->setSelectedBoardID(QStringLiteral("a"));
        bool then = false;
        // The board is already selected, so there is nothing to approve: the follow-up runs before
        // selectBoard returns and the check is not asked.
        f->state->selectBoard(QStringLiteral("a"), [&then] { then = true; });
        QVERIFY(then);
        QCOMPARE(asked, 0);

        f->state->navigator().setBoardPane(BoardPane::labels);
        then = false;
        // Until the continuation is called, the selection, the pane and the follow-up must all
        // stay as they were. Changing one of them early would show a half-made switch.
        f->state->selectBoard(QStringLiteral("b"), [&then] { then = true; });
        QCOMPARE(asked, 1);
        QCOMPARE(f->state->selectedBoardID(), QStringLiteral("a"));
        QCOMPARE(f->state->navigator().boardPane(), BoardPane::labels);
        QVERIFY(!then);
        // Answering performs the whole switch at once: selection, then-callback and return to the
        // workspace are all visible when the call returns.
        pending();
        QCOMPARE(f->state->selectedBoardID(), QStringLiteral("b"));
        QCOMPARE(f->state->navigator().boardPane(), BoardPane::workspace);
        QVERIFY(then);

        // This second question replaces the stored continuation. It is answered only after the
        // sign-out, and must not select "c" in a session that has ended.
        f->state->selectBoard(QStringLiteral("c"));
        f->state->signOutLocally();
        pending();
        QVERIFY(!f->state->selectedBoardID());

        owner.reset();
        f->state->selectBoard(QStringLiteral("d"));
        // The two questions were for "b" and "c". The count stays at two for "d" because the owner
        // has gone, and the switch happens immediately.
        QCOMPARE(asked, 2);
        QCOMPARE(f->state->selectedBoardID(), QStringLiteral("d"));
    }

    // Covers a successful create: the new board goes to the front of the list, is selected and
    // opens in the workspace.
    void createInsertsFirstAndSelects()
    {
        // With a board already listed, the first position has a meaning: appending the new one
        // would put "Existing" in front.
        f->service.addBoard(QStringLiteral("Existing"), f->userId);
        awaitTask(f->state->loadBoards());
        f->state->navigator().setBoardPane(BoardPane::profile);

        const Board created = awaitTask(f->state->createBoard(QStringLiteral("  Roadmap ")));

        // The name is sent with its spaces, since no trimming takes place here. The body is read
        // from the last request to this path, so the check also fails if a successful create were
        // followed by a list reload, whose body is empty.
        QCOMPARE(lastBody(QStringLiteral("/api/brevant/boards")),
                 (QJsonObject{{QStringLiteral("name"), QStringLiteral("  Roadmap ")},
                              {QStringLiteral("description"), QStringLiteral("")},
                              {QStringLiteral("viewMode"), QStringLiteral("traditional")},
                              {QStringLiteral("visibility"), QStringLiteral("private")}}));
        QCOMPARE(created.name, QStringLiteral("  Roadmap "));
        QCOMPARE(f->state->boards().first().id, created.id);
        QCOMPARE(f->state->boards().size(), 2);
        QCOMPARE(f->state->selectedBoardID(), created.id);
        QCOMPARE(f->state->navigator().boardPane(), BoardPane::workspace);
    }

    // The service made the change but its reply is not a board: the decoder's
    // error reaches the caller and the list is reloaded, so the change shows
    // and a retry does not make a second board.
    void undecodableWriteReplyReloadsTheList_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("create") << QByteArray("POST");
        QTest::newRow("update") << QByteArray("PUT");
    }
    void undecodableWriteReplyReloadsTheList()
    {
        QFETCH(QByteArray, method);
        const QString boardId = f->service.addBoard(QStringLiteral("Old name"), f->userId);
        awaitTask(f->state->loadBoards());
        // The request is handled by the fake service first, so the write really happens; only the
        // reply is then spoiled, with a number where the id should be a string. The route covers
        // one method, which leaves the GET of the reload to the service.
        f->server.route(method, QStringLiteral("/api/brevant/boards"), [this](const RecordedRequest& r) {
            ScriptedReply reply = f->service.handle(r);
            reply.body = R"({"id": 42, "name": "x"})";
            return reply;
        });
        // Drops the earlier load from the record so the comparison below sees only the write and
        // what follows it.
        f->server.clearRequests();

        std::optional<DecodingError> error;
        if (method == "POST")
            error = failureOf<DecodingError>(f->state->createBoard(QStringLiteral("New board")));
        else
            error = failureOf<DecodingError>(f->state->updateBoard(
                boardId, QJsonObject{{QStringLiteral("name"), QStringLiteral("New name")}}));

        QVERIFY(error);
        // The message has to name the field that could not be decoded, which is more use to the
        // caller than a general complaint about the response.
        QVERIFY2(error->description().contains(QStringLiteral("id")), qPrintable(error->description()));
        QVERIFY(!error->description().startsWith(QStringLiteral("Unexpected response")));
        // Exactly one write followed by one list request: the write must not be repeated, because
        // it has already taken effect.
        QCOMPARE(f->requestPaths(),
                 (QStringList{QString::fromLatin1(method) + QStringLiteral(" /api/brevant/boards"),
                              QStringLiteral("GET /api/brevant/boards")}));
        // The names are read with no further load by the test, so the reload must have finished by
        // the time the caller gets the error.
        QStringList names;
        for (const Board& b : f->state->boards())
            names << b.name;
        // After a create, the new board comes second. That is the service's order and not the
        // front position a successful create gives, which shows that the list came from the
        // reload.
        QCOMPARE(names, method == "POST"
                            ? QStringList({QStringLiteral("Old name"), QStringLiteral("New board")})
                            : QStringList{QStringLiteral("New name")});
    }

    // The connection closes after the service acted on a board write: the
    // write went out once, its caller hears of the lost connection, and the
    // list already shows what the service holds.
    void lostWriteReplyReloadsTheList_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QStringList>("names"); // the list afterwards
        QTest::newRow("create") << QByteArray("POST")
                                << QStringList{QStringLiteral("Old name"), QStringLiteral("New board")};
        QTest::newRow("update") << QByteArray("PUT") << QStringList{QStringLiteral("New name")};
        QTest::newRow("delete") << QByteArray("DELETE") << QStringList{};
    }
    void lostWriteReplyReloadsTheList()
    {
        QFETCH(QByteArray, method);
        QFETCH(QStringList, names);
        const QString boardId = f->service.addBoard(QStringLiteral("Old name"), f->userId);
        awaitTask(f->state->loadBoards());
        // Set after the first load and limited to writes, so the GET that follows the lost reply
        // can still succeed.
        f->server.setFault(*ServerFault::parse(QStringLiteral("close writes")));
        f->server.clearRequests();

        std::optional<APIError> error;
        if (method == "POST")
            error = failureOf<APIError>(f->state->createBoard(QStringLiteral("New board")));
        else if (method == "PUT")
            error = failureOf<APIError>(f->state->updateBoard(
                boardId, QJsonObject{{QStringLiteral("name"), QStringLiteral("New name")}}));
        else
            error = failureOf<APIError>(f->state->deleteBoard(boardId));

        QVERIFY(error);
        QCOMPARE(error->description(), QStringLiteral("Network error: Connection closed"));
        // The recorded paths carry no query, so the delete compares equal to the bare path
        // although its board id travels in the query string.
        QCOMPARE(f->requestPaths(),
                 (QStringList{QString::fromLatin1(method) + QStringLiteral(" /api/brevant/boards"),
                              QStringLiteral("GET /api/brevant/boards")}));
        QStringList shown;
        for (const Board& b : f->state->boards())
            shown << b.name;
        QCOMPARE(shown, names);
    }

    // The rows fix which side wins for each field. The role already known stays even if the reply
    // names another, so "owner" survives "member". The token follows the reply when it has one, so
    // "tok" becomes "fresh", and is kept when the reply leaves it out.
    void updateMergesRoleAndToken_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("token");
        QTest::newRow("reply with another role")
            << QByteArray(R"({"id":"b","name":"N","currentMemberRole":"member"})") << "owner"
            << "tok";
        QTest::newRow("reply without token") << QByteArray(R"({"id":"b","name":"N"})") << "owner"
                                             << "tok";
        QTest::newRow("reply with new token")
            << QByteArray(R"({"id":"b","name":"N","shareToken":"fresh"})") << "owner"
            << "fresh";
    }
    void updateMergesRoleAndToken()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, role);
        QFETCH(QString, token);
        // The updated board sits between two others, so a merge that moved it to the front or the
        // end would show up in the order check.
        f->state->setBoards({board(QStringLiteral("a")),
                             board(QStringLiteral("b"), QStringLiteral("owner"), QStringLiteral("tok")),
                             board(QStringLiteral("c"))});
        f->server.route("PUT", QStringLiteral("/api/brevant/boards"), ScriptedReply::json(reply));

        // The fields contain a conflicting "id" on purpose. The id argument has to win, otherwise
        // the request would change a different board from the one named by the caller.
        const Board merged = awaitTask(f->state->updateBoard(
            QStringLiteral("b"), QJsonObject{{QStringLiteral("id"), QStringLiteral("other")},
                                             {QStringLiteral("githubRepo"), QJsonValue()}}));

        // The null for githubRepo must reach the service as an explicit JSON null. Dropping it
        // would turn "clear this field" into "leave it alone".
        QCOMPARE(lastBody(QStringLiteral("/api/brevant/boards")),
                 (QJsonObject{{QStringLiteral("id"), QStringLiteral("b")},
                              {QStringLiteral("githubRepo"), QJsonValue()}}));
        QCOMPARE(idsOf(f->state->boards()),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        const Board& listed = f->state->boards()[1];
        // The returned board and the listed one must be equal, so a caller may use either without
        // seeing a different role or token.
        QCOMPARE(listed, merged);
        QCOMPARE(listed.name, QStringLiteral("N"));
        QCOMPARE(listed.currentMemberRole, role);
        QCOMPARE(listed.shareToken, token);
    }

    // A list the service wrote before a board write landed comes back after
    // it: the list is asked for again rather than undoing the write on screen.
    void listOlderThanAWriteIsAskedForAgain()
    {
        f->state->setBoards(
            {board(QStringLiteral("a")), board(QStringLiteral("b"), QStringLiteral("owner"))});
        // Shared between the test and the reply, since the reply has to wait on the same gate the
        // test opens later.
        const auto gate = std::make_shared<ReplyGate>();
        int lists = 0;
        f->server.route("GET", QStringLiteral("/api/brevant/boards"), [&](const RecordedRequest&) {
            // The first list leaves before the rename; the service answers it
            // only once the rename is done.
            ScriptedReply reply = ScriptedReply::json(
                lists++ == 0 ? QByteArray(R"({"boards":[{"id":"a","name":"A"},{"id":"b","name":"Old"}]})")
                             : QByteArray(R"({"boards":[{"id":"a","name":"A"},{"id":"b","name":"New"}]})"));
            if (lists == 1)
                reply.gate = gate;
            return reply;
        });
        f->server.route("PUT", QStringLiteral("/api/brevant/boards"),
                        ScriptedReply::json(R"({"id":"b","name":"New"})"));

        // Started but not awaited, because its reply is held back and awaiting it here would
        // block.
        QCoro::Task<void> load = f->state->loadBoards();
        // Runs the event loop until the server has the list request. Without this wait the rename
        // could go out first and the two would not overlap.
        QTRY_COMPARE(lists, 1);
        awaitTask(f->state->updateBoard(QStringLiteral("b"),
                                        QJsonObject{{QStringLiteral("name"), QStringLiteral("New")}}));
        QCOMPARE(f->state->boards().value(1).name, QStringLiteral("New"));

        // Not even for a moment.
        QStringList shown;
        // Records the name at each change of the list, so an old name that appears and is then
        // corrected is caught even though the final state is right.
        connect(f->state.get(), &AppState::boardsChanged, this,
                [&] { shown << f->state->boards().value(1).name; });
        gate->open();
        // The load ends only after its second request, which is why the count is two and the new
        // name is still there.
        awaitTask(std::move(load));
        QCOMPARE(lists, 2);
        QCOMPARE(f->state->boards().value(1).name, QStringLiteral("New"));
        QVERIFY2(!shown.contains(QStringLiteral("Old")), qPrintable(shown.join(u", ")));
    }

    // Deleting the selected board moves to the first one left and resets the pane; deleting
    // another leaves both alone. With no board left the selection becomes none.
    void deleteMovesTheSelectionOnlyWhenSelected_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("selectedAfter");
        QTest::addColumn<bool>("paneReset");
        QTest::newRow("selected one") << "b"
                                      << "b"
                                      << "a" << true;
        QTest::newRow("another one") << "b"
                                     << "a"
                                     << "b" << false;
        QTest::newRow("the last one") << "solo"
                                      << "solo"
                                      << "" << true;
    }
    void deleteMovesTheSelectionOnlyWhenSelected()
    {
        QFETCH(QString, selected);
        QFETCH(QString, deleted);
        QFETCH(QString, selectedAfter);
        QFETCH(bool, paneReset);
        // Two entries share the id "b", so the check that the deleted id is no longer listed
        // passes only if both are removed. For the "selected one" row that leaves "a" as the new
        // selection.
        f->state->setBoards(selected == QLatin1String("solo")
                                ? QList<Board>{board(QStringLiteral("solo"))}
                                : QList<Board>{board(QStringLiteral("a")), board(QStringLiteral("b")),
                                               board(QStringLiteral("b"))});
        f->state->setSelectedBoardID(selected);
        // A pane other than the workspace, so that both outcomes, reset and left alone, can be
        // told apart.
        f->state->navigator().setBoardPane(BoardPane::boardSettings);
        f->server.route("DELETE", QStringLiteral("/api/brevant/boards"), ScriptedReply::empty());

        awaitTask(f->state->deleteBoard(deleted));

        // Reads the last request to this path, so it holds only while a successful delete is not
        // followed by a list request: that one would carry no id.
        QCOMPARE(f->server.requestsTo(QStringLiteral("/api/brevant/boards"))
                     .last()
                     .queryValue(QStringLiteral("id")),
                 deleted);
        QVERIFY(!idsOf(f->state->boards()).contains(deleted));
        QCOMPARE(f->state->selectedBoardID(),
                 selectedAfter.isEmpty() ? std::nullopt : std::optional(selectedAfter));
        QCOMPARE(f->state->navigator().boardPane(),
                 paneReset ? BoardPane::workspace : BoardPane::boardSettings);
    }

    // A refusal by the service must not remove the board. The board exists only in the state and
    // was not added to the service, so a list fetched from there would lose it. The error text is
    // the reply's "error" value as it stands.
    void failedWritesChangeNothing()
    {
        f->state->setBoards({board(QStringLiteral("a"))});
        f->server.route("DELETE", QStringLiteral("/api/brevant/boards"),
                        ScriptedReply::json(R"({"error":"Only the owner can delete"})", 403));
        const auto error = failureOf<APIError>(f->state->deleteBoard(QStringLiteral("a")));
        QVERIFY(error);
        QCOMPARE(error->description(), QStringLiteral("Only the owner can delete"));
        QCOMPARE(idsOf(f->state->boards()), QStringList{QStringLiteral("a")});
    }

    // Each row pairs the pasted text with the token that must be sent. Text recognised as a link
    // gives its token item, tidied of what surrounds it; other text is sent as typed apart from
    // the white space at its ends.
    void joinSendsTheTokenOfALinkOrABareToken_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("sent");
        // Three rules in one row: the outer white space goes, the first of two token items is
        // used, and percent escapes are decoded while a plus stays a plus. So "a+b%2Fc" becomes
        // "a+b/c".
        QTest::newRow("link with white space")
            << " \n https://app.zelvane.com/brevant/join?token=a+b%2Fc&token=2 \n"
            << "a+b/c";
        QTest::newRow("bare token") << "\t tok-123 \n"
                                    << "tok-123";
        // With no token item to take, the trimmed text is sent whole and the service decides what
        // it is worth.
        QTest::newRow("link without token item") << " https://app.zelvane.com/brevant/join?x=1 "
                                                 << "https://app.zelvane.com/brevant/join?x=1";
        // An item that is present but empty counts as found, so an empty token is sent and not the
        // whole link. This differs from the row above.
        QTest::newRow("empty token item") << "https://app.zelvane.com/brevant/join?token="
                                          << "";
        // Links as people paste them from mail, chat and browsers.
        QTest::newRow("space elsewhere in the query")
            << "https://app.zelvane.com/brevant/join?token=tok-123&note=see you"
            << "tok-123";
        QTest::newRow("braces elsewhere in the query")
            << "https://app.zelvane.com/brevant/join?utm_source={email}&token=tok-123"
            << "tok-123";
        QTest::newRow("trailing full stop") << "https://app.zelvane.com/brevant/join?token=tok-123."
                                            << "tok-123";
        // Both ends need tidying here: the opening bracket sits before the scheme, and the closing
        // bracket and comma come straight after the token.
        QTest::newRow("in a sentence's brackets") << "(https://app.zelvane.com/brevant/join?token=tok-123),"
                                                  << "tok-123";
        QTest::newRow("mail's angle brackets") << "<https://app.zelvane.com/brevant/join?token=tok-123>"
                                               << "tok-123";
        QTest::newRow("quoted") << "\"https://app.zelvane.com/brevant/join?token=tok-123\""
                                << "tok-123";
        QTest::newRow("app link") << "zelvane://join?token=tok-123"
                                  << "tok-123";
        QTest::newRow("without its scheme") << "app.zelvane.com/brevant/join?token=tok-123"
                                            << "tok-123";
        QTest::newRow("fragment after the token") << "https://app.zelvane.com/brevant/join?token=tok-123#top"
                                                  << "tok-123";
        // The escape becomes a space only when decoded, so trimming the pasted text beforehand is
        // not enough; the decoded token has to be trimmed too.
        QTest::newRow("encoded space after the token")
            << "https://app.zelvane.com/brevant/join?token=tok-123%20"
            << "tok-123";
        // The full stop is removed from a link, where it ends a sentence, but in a bare token it
        // may be part of the token and has to stay.
        QTest::newRow("bare token keeps its punctuation") << "tok-123."
                                                          << "tok-123.";
    }
    void joinSendsTheTokenOfALinkOrABareToken()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, sent);
        // The reply holds a board id and no name, and the service behind the reload does not know
        // that id. The joined board's name therefore cannot be found, and the general wording "the
        // board" is returned.
        f->server.route("POST", QStringLiteral("/api/brevant/boards/invite"),
                        ScriptedReply::json(R"({"boardId":"joined"})"));
        const QString name = awaitTask(f->state->joinBoard(pasted));
        QCOMPARE(lastBody(QStringLiteral("/api/brevant/boards/invite")),
                 (QJsonObject{{QStringLiteral("shareToken"), sent}}));
        QCOMPARE(name, QStringLiteral("the board"));
        // Selected even though the reloaded list does not hold it.
        QCOMPARE(f->state->selectedBoardID(), QStringLiteral("joined"));
    }

    // Uses no scripted route, so the invite, the membership and the reloaded list all come from
    // the fake service and have to agree.
    void joinAddsTheBoardEndToEnd()
    {
        // The board belongs to a second user, so it can enter the signed-in user's list only
        // through the join.
        const QString ownerId =
            f->service.addUser(QStringLiteral("Grace"), QStringLiteral("grace@example.org"));
        FakeBoard shared;
        shared.name = QStringLiteral("Compiler");
        shared.ownerUserId = ownerId;
        shared.shareToken = QStringLiteral("invite-xyz");
        const QString boardId = f->service.addBoard(shared);
        // The link's host is the local address and not the one used in the rows above; the token
        // is still taken from it.
        const QString name =
            awaitTask(f->state->joinBoard(QStringLiteral("http://127.0.0.1/brevant/join?token=invite-xyz")));
        QCOMPARE(name, QStringLiteral("Compiler"));
        QVERIFY(idsOf(f->state->boards()).contains(boardId));
        QCOMPARE(f->state->selectedBoardID(), boardId);
        // Checks the service's own record as well, since a listed and selected board alone would
        // not prove that the membership was stored.
        QVERIFY(f->service.state.board(boardId)->member(f->userId));
    }

    void shareLinks()
    {
        // A board without a token has no link, and an empty token counts as no token; otherwise a
        // link ending in "token=" could be handed out.
        QVERIFY(!f->state->shareURL(board(QStringLiteral("a"))));
        QVERIFY(!f->state->shareURL(board(QStringLiteral("a"), {}, QString(QStringLiteral("")))));
        const QString base = f->server.baseUrl().toString();
        // The plus must be escaped as %2B because many query readers take a bare plus for a space.
        // Token "a+b c" therefore ends up as "a%2Bb%20c".
        QCOMPARE(f->state->shareURL(board(QStringLiteral("a"), {}, QStringLiteral("a+b c")))
                     ->toString(QUrl::FullyEncoded),
                 base + QStringLiteral("/brevant/join?token=a%2Bb%20c"));

        // The board being reset is second in the list, so the new token has to be stored by id and
        // not on the first entry.
        f->state->setBoards(
            {board(QStringLiteral("x")), board(QStringLiteral("b"), {}, QStringLiteral("old"))});
        f->server.route("POST", QStringLiteral("/api/brevant/boards/b/share-token"),
                        ScriptedReply::json(R"({"shareToken":"new"})"));
        const std::optional<QUrl> link = awaitTask(f->state->resetShareLink(QStringLiteral("b")));
        QCOMPARE(lastBody(QStringLiteral("/api/brevant/boards/b/share-token")), QJsonObject());
        QCOMPARE(link->toString(), base + QStringLiteral("/brevant/join?token=new"));
        QCOMPARE(f->state->boards()[1].shareToken, QStringLiteral("new"));
        // The returned link must match the one built from the listed board, so a view that builds
        // it again later shows the same address.
        QCOMPARE(*f->state->shareURL(f->state->boards()[1]), *link);

        // A board that is not listed gets its token replaced at the service only.
        f->server.route("POST", QStringLiteral("/api/brevant/boards/zz/share-token"),
                        ScriptedReply::json(R"({"shareToken":"other"})"));
        QVERIFY(!awaitTask(f->state->resetShareLink(QStringLiteral("zz"))));
    }

    // The slashes of an id have to be escaped in the request path. Left as they are,
    // "a/../../api/user" would split into several segments and could resolve to another endpoint.
    void boardIdentifiersStayOneSegment()
    {
        f->state->setBoards({board(QStringLiteral("a/../../api/user"))});
        f->server.routePrefix("POST", QStringLiteral("/api/brevant/boards/"), [](const RecordedRequest&) {
            return ScriptedReply::json(R"({"shareToken":"t"})");
        });
        awaitTask(f->state->resetShareLink(QStringLiteral("a/../../api/user")));
        // Compares the raw path, since a decoded one would show plain slashes whether or not they
        // had been escaped.
        QCOMPARE(f->server.requests().last().rawPath,
                 "/api/brevant/boards/a%2F..%2F..%2Fapi%2Fuser/share-token");
    }

    // Either a matching owner id or the role "owner" is enough. The role is compared exactly, so
    // "Owner" does not count.
    void isOwner_data()
    {
        QTest::addColumn<QString>("userId"); // "" = unknown
        QTest::addColumn<QString>("ownerUserId");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("owner");
        QTest::newRow("owner id matches") << "u1"
                                          << "u1"
                                          << "" << true;
        QTest::newRow("other owner") << "u1"
                                     << "u2"
                                     << "member" << false;
        QTest::newRow("role owner") << "u1"
                                    << "u2"
                                    << "owner" << true;
        // Both ids are unset here. Two missing values must not count as a match, or a user who is
        // not known yet would own every board without an owner id.
        QTest::newRow("unknown user, no owner") << ""
                                                << ""
                                                << "" << false;
        QTest::newRow("unknown user, role owner") << ""
                                                  << ""
                                                  << "owner" << true;
        QTest::newRow("role in other case") << ""
                                            << ""
                                            << "Owner" << false;
    }
    void isOwner()
    {
        QFETCH(QString, userId);
        QFETCH(QString, ownerUserId);
        QFETCH(QString, role);
        QFETCH(bool, owner);
        f->state->setUserId(userId.isEmpty() ? std::nullopt : std::optional(userId));
        Board b = board(QStringLiteral("b"), role.isEmpty() ? std::nullopt : std::optional(role));
        // Leaves the field at its default for the empty rows, so that they test a missing owner
        // and not one set to an empty string.
        if (!ownerUserId.isEmpty())
            b.ownerUserId = ownerUserId;
        QCOMPARE(f->state->isOwner(b), owner);
    }

    // Known state before a refresh: both providers connected with one repository.
    void providerFailures_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<int>("statusCode"); // 0: no connection at all
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<int>("reposCode");
        QTest::addColumn<QByteArray>("repos");
        QTest::addColumn<QString>("expectedStatus"); // "old", "none", "connected", "disconnected"
        QTest::addColumn<QStringList>("expectedRepos");
        QTest::addColumn<bool>("reposAsked");

        const QByteArray connected = R"({"connected":true,"username":"ada"})";
        // Holds a list under each of two keys. The one under "repos" must win, so "ada/new" is
        // expected and "ignored" must not appear.
        const QByteArray fresh = R"({"repos":[{"fullName":"ada/new"}],"repositories":[{"name":"ignored"}]})";
        for (const QString& provider : {QStringLiteral("github"), QStringLiteral("gitlab")}) {
            const bool gh = provider == QLatin1String("github");
            const char* p = gh ? "GitHub: " : "GitLab: ";
            QTest::addRow("%sstatus fails", p)
                << provider << 500 << QByteArray("{}") << 200 << QByteArray()
                << (gh ? QStringLiteral("old") : QStringLiteral("none"))
                << (gh ? QStringList{QStringLiteral("ada/old")} : QStringList{}) << false;
            QTest::addRow("%sstatus 401", p)
                << provider << 401 << QByteArray(R"({"error":"x"})") << 200 << QByteArray()
                << (gh ? QStringLiteral("old") : QStringLiteral("none"))
                << (gh ? QStringList{QStringLiteral("ada/old")} : QStringList{}) << false;
            // A null body with code 200 is a valid answer meaning no status, not a failure. That
            // is why GitHub loses its old status here too.
            QTest::addRow("%sstatus null", p) << provider << 200 << QByteArray("null") << 200 << QByteArray()
                                              << "none" << QStringList{} << false;
            // A disconnected answer still replaces the status, username included, but empties the
            // repositories without asking for them.
            QTest::addRow("%snot connected", p)
                << provider << 200 << QByteArray(R"({"connected":false,"username":"ada"})") << 200
                << QByteArray() << "disconnected" << QStringList{} << false;
            QTest::addRow("%srepos fail", p)
                << provider << 200 << connected << 502 << QByteArray("<html>") << QStringLiteral("connected")
                << (gh ? QStringList{QStringLiteral("ada/old")} : QStringList{}) << true;
            // A null repository list is treated like a failed request: GitHub goes on showing
            // "ada/old" and does not change to an empty list.
            QTest::addRow("%srepos null", p)
                << provider << 200 << connected << 200 << QByteArray("null") << QStringLiteral("connected")
                << (gh ? QStringList{QStringLiteral("ada/old")} : QStringList{}) << true;
            QTest::addRow("%srepos under both keys", p)
                << provider << 200 << connected << 200 << fresh << QStringLiteral("connected")
                << QStringList{QStringLiteral("ada/new")} << true;
        }
    }
    void providerFailures()
    {
        QFETCH(QString, provider);
        QFETCH(int, statusCode);
        QFETCH(QByteArray, status);
        QFETCH(int, reposCode);
        QFETCH(QByteArray, repos);
        QFETCH(QString, expectedStatus);
        QFETCH(QStringList, expectedRepos);
        QFETCH(bool, reposAsked);
        const bool github = provider == QLatin1String("github");
        // The same old values go to both providers, so the one that is not refreshed can be
        // checked for being untouched afterwards.
        const GitHubStatus old{true, QStringLiteral("old-user"), {}};
        const QList<GitHubRepo> oldRepos{GitHubRepo{QStringLiteral("ada/old"), {}, {}, {}}};
        f->state->setGithubStatus(old);
        f->state->setRepos(oldRepos);
        f->state->setGitlabStatus(old);
        f->state->setGitlabRepos(oldRepos);
        const QString base = QStringLiteral("/api/user/") + provider;
        f->server.route("GET", base + QStringLiteral("/status"), ScriptedReply::json(status, statusCode));
        f->server.route("GET", base + QStringLiteral("/repos"), ScriptedReply::json(repos, reposCode));
        // Requests made before the refresh are dropped so that the count of repository requests
        // covers this refresh only.
        f->server.clearRequests();

        awaitTask(github ? f->state->refreshGitHub() : f->state->refreshGitLab());
        QVERIFY(f->settle());

        const std::optional<GitHubStatus>& s = github ? f->state->githubStatus() : f->state->gitlabStatus();
        if (expectedStatus == QLatin1String("old"))
            QCOMPARE(s->username, QStringLiteral("old-user"));
        else if (expectedStatus == QLatin1String("none"))
            QVERIFY(!s);
        else {
            QCOMPARE(s->connected, expectedStatus == QLatin1String("connected"));
            QCOMPARE(s->username, QStringLiteral("ada"));
        }
        QStringList names;
        for (const GitHubRepo& r : github ? f->state->repos() : f->state->gitlabRepos())
            names << r.displayName();
        QCOMPARE(names, expectedRepos);
        // The repositories are worth asking for only once the status says connected; in the other
        // rows no request may go out.
        QCOMPARE(f->server.requestsTo(base + QStringLiteral("/repos")).size(), reposAsked ? 1 : 0);
        // The other provider is left alone, and no provider failure ends the session.
        QCOMPARE((github ? f->state->gitlabRepos() : f->state->repos()), oldRepos);
        // A provider's 401 concerns the link to that provider and not the session, so the user
        // must stay signed in.
        QCOMPARE(f->state->authState(), AppState::AuthState::signedIn);
        QVERIFY(!f->state->globalBanner());
    }

    // The failing row checks GitHub's order of work: the local status is cleared before the
    // refresh, because a failed GitHub refresh would otherwise keep showing the old connection.
    void disconnect_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("refreshFails");
        QTest::newRow("GitHub") << "github" << false;
        QTest::newRow("GitHub, refresh fails") << "github" << true;
        QTest::newRow("GitLab") << "gitlab" << false;
    }
    void disconnect()
    {
        QFETCH(QString, provider);
        QFETCH(bool, refreshFails);
        FakeUser* user = f->service.state.user(f->userId);
        // A reference into the fake service's user record, so the assignment below changes what
        // the service reports. A copy would leave the account unconnected.
        auto& account = provider == QLatin1String("github") ? user->github : user->gitlab;
        account = {true, QStringLiteral("ada"), {}, {{QStringLiteral("ada/x")}}};
        // Both providers are loaded while connected, so there is a status and a repository for the
        // disconnect to remove.
        awaitTask(f->state->refreshGitHub());
        awaitTask(f->state->refreshGitLab());
        if (refreshFails)
            f->server.route("GET", QStringLiteral("/api/user/github/status"), ScriptedReply::json("{}", 500));

        awaitTask(f->state->disconnect(provider));

        QCOMPARE(f->server.requestsTo(QStringLiteral("/api/user/") + provider + QStringLiteral("/disconnect"))
                     .size(),
                 1);
        const bool github = provider == QLatin1String("github");
        const std::optional<GitHubStatus>& status =
            github ? f->state->githubStatus() : f->state->gitlabStatus();
        // Cleared first for GitHub, so a failed refresh leaves nothing behind.
        if (refreshFails)
            QVERIFY(!status);
        else
            QVERIFY(status && !status->connected);
        QVERIFY((github ? f->state->repos() : f->state->gitlabRepos()).isEmpty());
    }

    // The local status may be cleared only after the service has accepted the disconnect. When the
    // request gets no answer the error reaches the caller and the account still shows as
    // connected.
    void failedDisconnectChangesNothing()
    {
        f->state->setGithubStatus(GitHubStatus{true, QStringLiteral("ada"), {}});
        // Points the state at an address where no server answers, so the failure is one of the
        // network kind and not an error reply.
        f->connectTo(deadAddress());
        f->state->setGithubStatus(GitHubStatus{true, QStringLiteral("ada"), {}});
        const auto error = failureOf<APIError>(f->state->disconnect(QStringLiteral("github")));
        QVERIFY(error);
        QCOMPARE(error->kind(), APIError::Kind::network);
        QVERIFY(f->state->githubStatus()->connected);
    }
};

} // namespace tst_AppStateBoards

// Qt Test finds the test slots through the class's meta-object. As the Q_OBJECT class is defined
// in a .cpp, the generated moc file has to be included after it.
ZELVANE_TEST_MAIN(tst_AppStateBoards::TestAppStateBoards)
#include "tst_AppStateBoards.moc"
