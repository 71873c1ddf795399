// The board drag's payload and its drop rules. No network: the store is
// never loaded here.

#include "AwaitTask.h"
#include "EventQueue.h"
#include "TestMain.h"
#include "TestServer.h"
#include "core/board/BoardStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QTest>

using namespace zelvane;

namespace tst_BoardDrag {

using Kind = BoardDragPayload::Kind;

// Checks the text a board drag carries and the rules by which its drop is accepted, refused or
// completed. The store keeps the active drag, and beginDrag hands back mime data holding the same
// payload as text; BoardDrag::accepts and BoardDrag::performDrop then judge that data against the
// store. A drop that is taken queues its action, so the tests look at the state right after the
// call and again once the event loop has run. Between the two they start a newer drag, finish the
// drag or delete the store, to see what the queued completion does then.
class TestBoardDrag : public QObject {
    Q_OBJECT

    std::unique_ptr<APIClient> client;
    // Declared after the client it is built over, because members are destroyed in reverse order
    // and the store has to go first.
    std::unique_ptr<BoardStore> store;

    // Builds mime data that holds plain text and nothing else, as a drag from another program
    // could. The bytes are read as UTF-8.
    static std::unique_ptr<QMimeData> text(const QByteArray& bytes)
    {
        auto data = std::make_unique<QMimeData>();
        data->setText(QString::fromUtf8(bytes));
        return data;
    }

private slots:
    void init()
    {
        client = std::make_unique<APIClient>();
        store = std::make_unique<BoardStore>(QStringLiteral("board-1"), *client);
    }
    void cleanup()
    {
        // The store goes before the client, to which it was given a reference.
        store.reset();
        client.reset();
    }

    void payloadTextHasExactlyItsFourMembers()
    {
        // The caller owns what beginDrag returns, hence the unique_ptr. The slash in the id has to
        // survive the trip through JSON unchanged.
        std::unique_ptr<QMimeData> data(store->beginDrag(Kind::column, QStringLiteral("col/7")));
        QCOMPARE(BoardDrag::types(), QStringList{QStringLiteral("text/plain")});
        QVERIFY(data->hasText());
        const QString json = data->text();
        // None of the values here holds a space or a line break, so one found in the text could
        // come only from indented JSON.
        QVERIFY(!json.contains(u' ') && !json.contains(u'\n'));
        const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing
        // whole lists fails on an extra member as well as on a missing one.
        QCOMPARE(object.keys(), QStringList({QStringLiteral("boardId"), QStringLiteral("id"),
                                             QStringLiteral("kind"), QStringLiteral("session")}));
        QCOMPARE(object.value(QStringLiteral("kind")).toString(), QStringLiteral("column"));
        QCOMPARE(object.value(QStringLiteral("boardId")).toString(), QStringLiteral("board-1"));
        QCOMPARE(object.value(QStringLiteral("id")).toString(), QStringLiteral("col/7"));
        const QString session = object.value(QStringLiteral("session")).toString();
        // The session is written in upper case and without braces, unlike the default form of
        // QUuid::toString. The anchors refuse anything before or after it.
        QVERIFY(QRegularExpression(
                    QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(session)
                    .hasMatch());
        // Reading the text back has to give the payload the store holds as active, since that is
        // what ties a drop to its drag.
        QCOMPARE(BoardDragPayload::fromJson(json.toUtf8()), store->activeDrag());
        // The dragged id shows under its own kind; the accessor for the other kind stays empty.
        QCOMPARE(store->draggingColumnId(), std::optional<QString>(QStringLiteral("col/7")));
        QCOMPARE(store->draggingTaskId(), std::nullopt);
    }

    void payloadReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        const QString uuid = QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
        // Starts from a readable task payload, lets changes overwrite or add members, and takes
        // out the member named by without last. Each row thus differs from a good payload just in
        // what it names.
        const auto payload = [&](QJsonObject changes, const QString& without = {}) {
            QJsonObject object{{QStringLiteral("kind"), QStringLiteral("task")},
                               {QStringLiteral("boardId"), QStringLiteral("b")},
                               {QStringLiteral("id"), QStringLiteral("t")},
                               {QStringLiteral("session"), uuid}};
            for (auto it = changes.begin(); it != changes.end(); ++it)
                object.insert(it.key(), it.value());
            object.remove(without);
            // toJson indents by default, so these rows also show that the reader takes spaced JSON
            // although the store writes it compactly.
            return QJsonDocument(object).toJson();
        };
        QTest::newRow("task") << payload({}) << true;
        // The reader is looser than the writer: the case of the session does not matter and an
        // unknown member is passed over.
        QTest::newRow("column, lower-case session, extra member")
            << payload({{QStringLiteral("kind"), QStringLiteral("column")},
                        {QStringLiteral("session"), uuid.toLower()},
                        {QStringLiteral("x"), 1}})
            << true;
        QTest::newRow("nil session") << payload({{QStringLiteral("session"),
                                                  QStringLiteral("00000000-0000-0000-0000-000000000000")}})
                                     << true;
        QTest::newRow("unknown kind")
            << payload({{QStringLiteral("kind"), QStringLiteral("board")}}) << false;
        QTest::newRow("no session") << payload({}, QStringLiteral("session")) << false;
        // QUuid itself parses the braced form, so a plain conversion would let this row through.
        QTest::newRow("braced session")
            << payload(
                   {{QStringLiteral("session"), QString(QStringLiteral("{") + uuid + QStringLiteral("}"))}})
            << false;
        QTest::newRow("not a uuid") << payload({{QStringLiteral("session"), QStringLiteral("nope")}})
                                    << false;
        // A number is not turned into text: 7 is refused rather than read as "7".
        QTest::newRow("number id") << payload({{QStringLiteral("id"), 7}}) << false;
        QTest::newRow("null board") << payload({{QStringLiteral("boardId"), QJsonValue::Null}}) << false;
        QTest::newRow("plain text") << QByteArray("Buy milk") << false;
        // Valid JSON, but no object, so there are no members to read.
        QTest::newRow("array") << QByteArray("[]") << false;
    }
    void payloadReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QCOMPARE(BoardDragPayload::fromJson(json).has_value(), readable);
    }

    void eachDragIsANewSession()
    {
        // The mime data is not needed here and is deleted at once; the active drag lives in the
        // store and stays.
        delete store->beginDrag(Kind::task, QStringLiteral("t1"));
        const BoardDragPayload first = *store->activeDrag();
        delete store->beginDrag(Kind::task, QStringLiteral("t1"));
        const BoardDragPayload second = *store->activeDrag();
        // Kind, id and board are shown equal below, which leaves the session as the difference.
        QVERIFY(first != second);
        QCOMPARE(first.kind, second.kind);
        QCOMPARE(first.id, second.id);
        QCOMPARE(first.boardId, second.boardId);
        // A new drag replaces the one before it without finishDrag, so the task id goes as the
        // column id comes.
        delete store->beginDrag(Kind::column, QStringLiteral("c1"));
        QCOMPARE(store->draggingTaskId(), std::nullopt);
        QCOMPARE(store->draggingColumnId(), std::optional<QString>(QStringLiteral("c1")));
    }

    // The action runs later, once, with the kind, and the drag is then over.
    void ownDropRunsTheActionFromTheEventLoop()
    {
        std::unique_ptr<QMimeData> data(store->beginDrag(Kind::task, QStringLiteral("t1")));
        QList<Kind> ran;
        QVERIFY(BoardDrag::accepts(data.get(), store.get()));
        // A true result means the drop was taken, not that the action has run.
        QVERIFY(BoardDrag::performDrop(data.get(), store.get(), [&](Kind kind) {
            ran.append(kind);
            return true;
        }));
        data.reset(); // the drop event's data does not outlive it
        // Nothing has run yet and the drag is still active: both wait for the event loop, which
        // QTRY_COMPARE turns below.
        QVERIFY(ran.isEmpty());
        QVERIFY(store->activeDrag());
        QTRY_COMPARE(ran, QList<Kind>{Kind::task});
        QCOMPARE(store->activeDrag(), std::nullopt);
        QCOMPARE(store->draggingTaskId(), std::nullopt);
    }

    void dropsThatAreRefused_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("text from another application") << "foreign";
        QTest::newRow("an earlier drag's text") << "stale";
        QTest::newRow("no active drag") << "none";
        QTest::newRow("a write is pending") << "pending";
        QTest::newRow("no text") << "empty";
    }
    void dropsThatAreRefused()
    {
        QFETCH(QString, situation);
        // A pending write needs a request in flight: a server that never answers.
        TestServer server;
        QVERIFY(server.listen());
        server.route("POST", QStringLiteral("/api/brevant/labels"), ScriptedReply::stall());
        // The variable is set just around the client's construction, where the base URL is picked
        // up, so that clients made by later tests do not see it.
        qputenv("ZELVANE_BASE_URL", server.baseUrl().toString().toUtf8());
        client = std::make_unique<APIClient>();
        qunsetenv("ZELVANE_BASE_URL");
        store = std::make_unique<BoardStore>(QStringLiteral("board-1"), *client);

        // Both drags carry the same task, so the earlier text differs from the active drag by its
        // session alone. That is what the "stale" row is refused for.
        std::unique_ptr<QMimeData> earlier(store->beginDrag(Kind::task, QStringLiteral("t1")));
        std::unique_ptr<QMimeData> data(store->beginDrag(Kind::task, QStringLiteral("t1")));
        std::optional<QCoro::Task<void>> write;
        if (situation == QStringLiteral("foreign"))
            data = text("Meeting notes");
        else if (situation == QStringLiteral("stale"))
            data = std::move(earlier);
        else if (situation == QStringLiteral("none"))
            store->finishDrag(*store->activeDrag());
        else if (situation == QStringLiteral("pending"))
            write.emplace(store->createLabel(QStringLiteral("x"), QStringLiteral("#000000")));
        else
            data = std::make_unique<QMimeData>();
        // Taken after the situation is set up: empty for "none", the second drag for the others. A
        // refusal has to leave it as it was.
        const auto active = store->activeDrag();

        bool ran = false;
        QVERIFY(!BoardDrag::accepts(data.get(), store.get()));
        QVERIFY(!BoardDrag::performDrop(data.get(), store.get(), [&](Kind) { return ran = true; }));
        // Gives an action queued by mistake the chance to run, so that ran being false means it
        // will not run, rather than not yet.
        QVERIFY(drainEventQueue());
        QVERIFY(!ran);
        QCOMPARE(store->activeDrag(), active);
        // The store goes while the pending write and the server, both locals, still exist.
        store.reset();
    }

    // A completion of an earlier gesture neither acts nor ends the newer drag.
    void staleCompletionLeavesTheNewDrag()
    {
        std::unique_ptr<QMimeData> data(store->beginDrag(Kind::task, QStringLiteral("t1")));
        bool ran = false;
        QVERIFY(BoardDrag::performDrop(data.get(), store.get(), [&](Kind) { return ran = true; }));
        // The new drag begins between the drop and its completion. It has the same kind and id, so
        // the completion can tell it from its own drag just by the session.
        delete store->beginDrag(Kind::task, QStringLiteral("t1"));
        const auto newer = store->activeDrag();
        QVERIFY(drainEventQueue());
        QVERIFY(!ran);
        QCOMPARE(store->activeDrag(), newer);
    }

    void dragEndingWithoutADrop()
    {
        // Ends drags through finishDrag, which acts when the payload it is given is the active one
        // and no drop of it is waiting to complete.
        std::unique_ptr<QMimeData> data(store->beginDrag(Kind::task, QStringLiteral("t1")));
        const BoardDragPayload first = *store->activeDrag();
        delete store->beginDrag(Kind::column, QStringLiteral("c1"));
        store->finishDrag(first); // an earlier gesture's end leaves the newer drag
        QCOMPARE(store->draggingColumnId(), std::optional<QString>(QStringLiteral("c1")));
        store->finishDrag(*store->activeDrag());
        QCOMPARE(store->activeDrag(), std::nullopt);

        // A drag whose drop is still being completed ends through the drop.
        data.reset(store->beginDrag(Kind::task, QStringLiteral("t2")));
        bool ran = false;
        QVERIFY(BoardDrag::performDrop(data.get(), store.get(), [&](Kind) { return ran = true; }));
        // With a completion queued, finishDrag leaves the drag alone. If it ended it here, the
        // completion would find no matching drag and the action would be lost.
        store->finishDrag(*store->activeDrag());
        QVERIFY(store->activeDrag());
        QTRY_VERIFY(ran);
        QCOMPARE(store->activeDrag(), std::nullopt);
    }

    void storeGoneBeforeTheDropCompletes()
    {
        std::unique_ptr<QMimeData> data(store->beginDrag(Kind::task, QStringLiteral("t1")));
        bool ran = false;
        QVERIFY(BoardDrag::performDrop(data.get(), store.get(), [&](Kind) { return ran = true; }));
        // The completion is still queued when the store goes, so it has to notice that before it
        // touches the store or runs the action.
        store.reset();
        QVERIFY(drainEventQueue());
        QVERIFY(!ran);
    }
};

} // namespace tst_BoardDrag

ZELVANE_GUILESS_TEST_MAIN(tst_BoardDrag::TestBoardDrag)
#include "tst_BoardDrag.moc"
