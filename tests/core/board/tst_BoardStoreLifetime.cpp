// A shared store lives while anything holds it and while a write it began is
// still sending, so a panel's save or a drag's move always has its store.

#include "BoardFixture.h"
#include "EventQueue.h"
#include "TestMain.h"
#include "core/async/Detached.h"

using namespace zelvane;

namespace tst_BoardStoreLifetime {

class TestBoardStoreLifetime : public QObject {
    Q_OBJECT

private slots:
    // The last reference goes while a write waits on the service: the write
    // is sent and finishes, then the store goes.
    void lastReferenceWaitsForTheWrite()
    {
        BoardFixture f;
        const QString column = f.fake.addColumn(f.boardId, QStringLiteral("To Do"));
        const QString id = f.fake.addTask(f.boardId, column, QStringLiteral("Old"));
        auto gate = std::make_shared<ReplyGate>();
        f.server.route("PATCH", QStringLiteral("/api/brevant/tasks"), [&](const RecordedRequest&) {
            ScriptedReply reply = ScriptedReply::json(R"({"id":"x"})");
            reply.gate = gate;
            return reply;
        });

        QPointer<BoardStore> watch;
        bool finished = false;
        {
            BoardStoreRef store = BoardStore::create(f.boardId, *f.client);
            watch = store.get();
            awaitTask(store->refresh());
            const QJsonObject fields{{QStringLiteral("title"), QStringLiteral("New")}};
            runDetached(
                nullptr,
                [](BoardStoreRef held, QString task, QJsonObject change, bool* done) -> QCoro::Task<void> {
                    co_await held->updateTask(task, change);
                    *done = true;
                }(store, id, fields, &finished));
            QTRY_COMPARE(f.sent("PATCH", QStringLiteral("/api/brevant/tasks")).size(), 1);
        }
        // Only the write holds the store now; the screen's reference is gone.
        QVERIFY(drainEventQueue());
        QVERIFY(watch);
        QVERIFY(!watch->isPollRunning());
        gate->open();
        QTRY_VERIFY(finished);
        QTRY_VERIFY(!watch);
    }

    // With no write under way the last reference deletes the store, and a
    // second reference keeps it.
    void referencesShareTheStore()
    {
        BoardFixture f;
        QPointer<BoardStore> watch;
        {
            BoardStoreRef first = BoardStore::create(f.boardId, *f.client);
            watch = first.get();
            {
                BoardStoreRef second = first;
                first = BoardStore::create(f.boardId, *f.client);
                QVERIFY(drainEventQueue());
                QVERIFY(watch);
            }
            QTRY_VERIFY(!watch);
            watch = first.get();
        }
        QTRY_VERIFY(!watch);
    }

    // A store made with `new` belongs to its owner: a reference that a
    // request still holds when the owner deletes it leaves it alone.
    void referenceOutlivingAnOwnedStore()
    {
        BoardFixture f;
        auto* owned = new BoardStore(f.boardId, *f.client);
        std::optional<BoardStoreRef> held(std::in_place, *owned);
        const BoardStoreRef copy = *held;
        delete owned;
        held.reset();
    }
};

} // namespace tst_BoardStoreLifetime

ZELVANE_GUILESS_TEST_MAIN(tst_BoardStoreLifetime::TestBoardStoreLifetime)
#include "tst_BoardStoreLifetime.moc"
