#pragma once

// A board on the in-memory service behind a loopback server, a signed-in
// client and a store of that board, made afresh for each test.

#include "AwaitTask.h"
#include "ClientNetwork.h"
#include "FakeService.h"
#include "TestServer.h"
#include "core/board/BoardStore.h"
#include "core/model/BootstrapResponse.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <memory>

namespace zelvane {

struct BoardFixture {
    TestServer server;
    FakeService fake;
    ClientNetwork network;
    std::unique_ptr<APIClient> client;
    std::unique_ptr<BoardStore> store;
    QString userId;
    QString boardId;
    int unauthorizedCalls = 0;

    BoardFixture()
    {
        fake.install(server);
        if (!server.listen())
            qFatal("the test server did not start");
        qputenv("ZELVANE_BASE_URL", server.baseUrl().toString().toUtf8());
        client = std::make_unique<APIClient>(&network);
        qunsetenv("ZELVANE_BASE_URL");
        const FakeService::Account account =
            fake.addSignedInUser(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
        userId = account.userId;
        client->setSessionToken(account.token);
        client->setOnUnauthorized([this] { ++unauthorizedCalls; });
        boardId = fake.addBoard(QStringLiteral("Roadmap"), userId);
        store = std::make_unique<BoardStore>(boardId, *client);
    }

    ~BoardFixture()
    {
        store.reset();
        // Replies still on their way land in a store that is gone.
        (void)settle();
    }

    // Waits until the replies on their way (but those the server holds
    // back) have landed and what they set going has run.
    bool settle() const { return network.settle(server); }

    QString path(const char* rest) const
    {
        return QStringLiteral("/api/brevant/boards/") + boardId + QLatin1String(rest);
    }
    QString bootstrapPath() const { return path("/bootstrap"); }
    QString membersPath() const { return path("/members"); }

    // The requests of one method to one path, in the order received.
    QList<RecordedRequest> sent(const QByteArray& method, const QString& to) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : server.requests())
            if (r.method == method && r.path == to)
                out.append(r);
        return out;
    }
    int bootstraps() const { return int(sent("GET", bootstrapPath()).size()); }

    // "METHOD path" of every request, in order.
    QStringList log() const
    {
        QStringList out;
        for (const RecordedRequest& r : server.requests())
            out.append(QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path);
        return out;
    }

    static QJsonObject body(const RecordedRequest& request)
    {
        return QJsonDocument::fromJson(request.body).object();
    }
    QList<QJsonObject> bodies(const QByteArray& method, const QString& to) const
    {
        QList<QJsonObject> out;
        for (const RecordedRequest& r : sent(method, to))
            out.append(body(r));
        return out;
    }

    // The board as the service holds it now, read the way the client reads it.
    BootstrapResponse serviceBoard() const
    {
        const QByteArray json =
            QJsonDocument(fake.state.bootstrapJson(boardId)).toJson(QJsonDocument::Compact);
        return decodeJson<BootstrapResponse>(json);
    }
    QList<BoardMember> serviceMembers() const
    {
        QJsonArray members;
        for (const FakeMember& m : fake.state.board(boardId)->members)
            members.append(fake.state.memberJson(m));
        return decodeJson<MembersResponse>(
                   QJsonDocument(QJsonObject{{QStringLiteral("members"), members}}).toJson())
            .members;
    }

    void load() { awaitTask(store->refresh()); }

    // A column and a task of the board on the service; a task's title is its id.
    void addColumn(const QString& id, const QString& name, const std::optional<QString>& type = {},
                   bool requiresPr = false)
    {
        FakeColumn c;
        c.id = id;
        c.boardId = boardId;
        c.name = name;
        c.columnType = type;
        c.requiresPr = requiresPr;
        fake.addColumn(c);
    }
    void addTask(const QString& id, const std::optional<QString>& column, std::optional<double> order,
                 const std::optional<QString>& prUrl = {}, const std::optional<QString>& status = {})
    {
        FakeTask t;
        t.id = id;
        t.boardId = boardId;
        t.title = id;
        t.columnId = column;
        t.order = order;
        t.prUrl = prUrl;
        t.status = status;
        fake.addTask(t);
    }

    // Replies to method+path pass through the service but wait for the gate.
    std::shared_ptr<ReplyGate> hold(const QByteArray& method, const QString& to)
    {
        auto gate = std::make_shared<ReplyGate>();
        server.route(method, to, [this, gate](const RecordedRequest& r) {
            ScriptedReply reply = fake.handle(r);
            reply.gate = gate;
            return reply;
        });
        return gate;
    }
};

// The ids of records, in their order.
QStringList ids(const auto& records)
{
    QStringList out;
    for (const auto& r : records)
        out.append(r.id);
    return out;
}

// The error a call fails with; fails the test (fatally) when it succeeds.
template <typename T> APIError errorOf(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const APIError& error) {
        return error;
    }
    qFatal("expected the call to fail");
}

} // namespace zelvane
