// Boards, invitations, members, the board bootstrap and the pull-request sync.

#include "FakeService.h"
#include "FakeServiceBody.h"

#include <QRandomGenerator>

namespace zelvane {

namespace {

// Handles boards and their members in state, and turns open pull requests into tasks. Handlers
// that are given a board id get the board through boardFor, passing true where the board or its
// member list is changed and false where it is read or synced. Body fields are read and checked
// before anything is stored, so a refused request does not leave a board half changed. joinBoard
// is the exception to the lookup by id, as it finds the board by its share token.
const QStringList kVisibilities{QStringLiteral("private"), QStringLiteral("semi_public"),
                                QStringLiteral("public")};
const QStringList kRoles{QStringLiteral("owner"), QStringLiteral("member")};

// Returns the value unchanged if it is allowed, so it can be used inside an assignment. The match
// is exact: "Public" is refused.
QString checkedVisibility(const QString& value)
{
    if (!kVisibilities.contains(value))
        FakeBody::refuse(400, QStringLiteral("visibility must be private, semi_public or public"));
    return value;
}

QString checkedRole(const QString& value)
{
    if (!kRoles.contains(value))
        FakeBody::refuse(400, QStringLiteral("role must be owner or member"));
    return value;
}

// 18 random bytes become exactly 24 Base64 characters (18 / 3 * 4). The URL variant uses "-" and
// "_", so the token can stand in a link without escaping.
QString newShareToken()
{
    QByteArray bytes(18, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

ScriptedReply FakeService::listBoards(Call& call)
{
    QJsonArray boards;
    // The role does two jobs: without one the board is left out, and with one it goes into the
    // board's JSON.
    for (const FakeBoard& b : state.boards)
        if (const auto role = roleOf(b, call.user->id))
            boards.append(b.toJson(role));
    return jsonReply(QJsonObject{{QStringLiteral("boards"), boards}});
}

ScriptedReply FakeService::createBoard(Call& call)
{
    FakeBoard board;
    board.name = FakeBody::nonBlankText(call.body, QStringLiteral("name"));
    // The optional has two levels: no outer value means the field is absent, and an outer value
    // with nothing inside means null. Here null gives an empty description, while for viewMode and
    // visibility both cases keep the board's default.
    if (const auto d = FakeBody::nullableText(call.body, QStringLiteral("description")))
        board.description = d->value_or(QString());
    if (const auto v = FakeBody::nullableText(call.body, QStringLiteral("viewMode")); v && *v)
        board.viewMode = **v;
    if (const auto v = FakeBody::nullableText(call.body, QStringLiteral("visibility")); v && *v)
        board.visibility = checkedVisibility(**v);
    board.ownerUserId = call.user->id;
    // The board is stored first because the columns need its id. The answer is then read back from
    // state, so it shows the board as stored rather than the local copy.
    const QString id = addBoard(board);
    for (const QString& name : newBoardColumns)
        addColumn(id, name);
    return jsonReply(state.board(id)->toJson(QStringLiteral("owner")), 201);
}

ScriptedReply FakeService::updateBoard(Call& call)
{
    FakeBoard& board = boardFor(call, FakeBody::text(call.body, QStringLiteral("id")), true);
    // Changes are collected in a copy and stored in one step at the end. A good name sent with a
    // bad visibility therefore changes neither.
    FakeBoard updated = board;
    if (call.body.contains(QStringLiteral("name")))
        updated.name = FakeBody::nonBlankText(call.body, QStringLiteral("name"));
    if (const auto v = FakeBody::nullableText(call.body, QStringLiteral("description")))
        updated.description = v->value_or(QString());
    // An absent field keeps the stored value, while null resets it: viewMode to "traditional",
    // visibility to "private".
    if (const auto v = FakeBody::nullableText(call.body, QStringLiteral("viewMode")))
        updated.viewMode = v->value_or(QStringLiteral("traditional"));
    if (const auto v = FakeBody::nullableText(call.body, QStringLiteral("visibility")))
        updated.visibility = checkedVisibility(v->value_or(QStringLiteral("private")));
    // Both null and an empty string unlink the repository, so a stored link is never empty after
    // an update that sends this field.
    if (const auto v = FakeBody::nullableText(call.body, QStringLiteral("githubRepo")))
        updated.githubRepo = v->has_value() && !(*v)->isEmpty() ? *v : std::nullopt;
    // The contains() check keeps an absent field from being switched off by value_or(false).
    if (call.body.contains(QStringLiteral("requireMergeVerification")))
        updated.requireMergeVerification =
            FakeBody::boolean(call.body, QStringLiteral("requireMergeVerification")).value_or(false);
    if (call.body.contains(QStringLiteral("autoCreateTasksFromPRs")))
        updated.autoCreateTasksFromPRs =
            FakeBody::boolean(call.body, QStringLiteral("autoCreateTasksFromPRs")).value_or(false);
    board = updated;
    // The update answers with the stored board, which knows no caller's role.
    return jsonReply(board.toJson(std::nullopt));
}

ScriptedReply FakeService::deleteBoard(Call& call)
{
    const QString id = call.query(QStringLiteral("id"));
    boardFor(call, id, true);
    // Comments are matched by task id, so the ids must be collected before the tasks are removed.
    // Activity events stay in state, and listActivity skips them once the board is gone.
    QStringList taskIds;
    for (const FakeTask& t : state.tasks)
        if (t.boardId == id)
            taskIds.append(t.id);
    state.comments.removeIf([&](const FakeComment& c) { return taskIds.contains(c.taskId); });
    state.tasks.removeIf([&](const FakeTask& t) { return t.boardId == id; });
    state.columns.removeIf([&](const FakeColumn& c) { return c.boardId == id; });
    state.labels.removeIf([&](const FakeLabel& l) { return l.boardId == id; });
    state.boards.removeIf([&](const FakeBoard& b) { return b.id == id; });
    return jsonReply(QJsonObject{{QStringLiteral("success"), true}});
}

ScriptedReply FakeService::joinBoard(Call& call)
{
    const QString token = FakeBody::text(call.body, QStringLiteral("shareToken"));
    for (FakeBoard& b : state.boards) {
        if (!token.isEmpty() && b.shareToken == token) {
            // Using the link again is not an error: the answer is the same and the existing role
            // is kept, so an owner who opens it stays owner.
            if (!b.member(call.user->id))
                b.members.append({call.user->id, QStringLiteral("member"), now()});
            return jsonReply(
                QJsonObject{{QStringLiteral("boardId"), b.id}, {QStringLiteral("boardName"), b.name}});
        }
    }
    return errorReply(404, QStringLiteral("This invite link is invalid or has been reset"));
}

ScriptedReply FakeService::rotateShareToken(Call& call)
{
    FakeBoard& board = boardFor(call, call.args.value(0), true);
    // The old link stops working at once, because joinBoard compares with the current token only.
    // People who already joined stay members.
    board.shareToken = newShareToken();
    return jsonReply(QJsonObject{{QStringLiteral("shareToken"), *board.shareToken}});
}

ScriptedReply FakeService::bootstrap(Call& call)
{
    const FakeBoard& board = boardFor(call, call.args.value(0), false);
    return ScriptedReply::json(state.bootstrapBody(board.id));
}

ScriptedReply FakeService::listMembers(Call& call)
{
    const FakeBoard& board = boardFor(call, call.args.value(0), false);
    QJsonArray members;
    for (const FakeMember& m : board.members)
        members.append(state.memberJson(m));
    return jsonReply(QJsonObject{{QStringLiteral("members"), members}});
}

ScriptedReply FakeService::inviteMember(Call& call)
{
    FakeBoard& board = boardFor(call, call.args.value(0), true);
    const QString email = FakeBody::nonBlankText(call.body, QStringLiteral("email")).trimmed();
    const QString role = checkedRole(FakeBody::text(call.body, QStringLiteral("role")));
    // The address and role are both checked before addUser below, so a refused invitation creates
    // no account.
    if (!email.contains(QLatin1Char('@')))
        return errorReply(400, QStringLiteral("Enter a valid e-mail address"));
    QString userId;
    if (const FakeUser* existing = state.userByEmail(email))
        userId = existing->id;
    else
        userId = addUser(QString(), email);
    if (board.member(userId))
        return errorReply(409, QStringLiteral("That person is already a member of this board"));
    // The new member goes to the end of the list, which is why the answer can read it from last().
    board.members.append({userId, role, now()});
    return jsonReply(QJsonObject{{QStringLiteral("success"), true},
                                 {QStringLiteral("member"), state.memberJson(board.members.last())}},
                     201);
}

ScriptedReply FakeService::updateMember(Call& call)
{
    FakeBoard& board = boardFor(call, call.args.value(0), true);
    const QString userId = FakeBody::text(call.body, QStringLiteral("userId"));
    const QString role = checkedRole(FakeBody::text(call.body, QStringLiteral("role")));
    // The board's owner is the user in ownerUserId, whose role is fixed. Other members can be
    // given the role "owner" too, but that does not change ownerUserId.
    if (userId == board.ownerUserId)
        return errorReply(400, QStringLiteral("The board owner's role cannot be changed"));
    for (FakeMember& m : board.members) {
        if (m.userId == userId) {
            m.role = role;
            return jsonReply(QJsonObject{{QStringLiteral("success"), true}});
        }
    }
    return errorReply(404, QStringLiteral("Member not found"));
}

ScriptedReply FakeService::removeMember(Call& call)
{
    FakeBoard& board = boardFor(call, call.args.value(0), true);
    const QString userId = call.query(QStringLiteral("userId"));
    if (userId == board.ownerUserId)
        return errorReply(400, QStringLiteral("The board owner cannot be removed"));
    // Checked first because removeIf would quietly remove nothing for an unknown user, and the
    // answer would still report success.
    if (!board.member(userId))
        return errorReply(404, QStringLiteral("Member not found"));
    board.members.removeIf([&](const FakeMember& m) { return m.userId == userId; });
    return jsonReply(QJsonObject{{QStringLiteral("success"), true}});
}

// Adds a task for each unmerged pull request that no task on this board links to yet, so running
// it again adds no second task. With three pull requests, one merged and one already linked,
// created is 1.
ScriptedReply FakeService::syncPulls(Call& call)
{
    // A copy, so the list of pull requests being walked does not depend on what addTask does to
    // state.
    const FakeBoard board = boardFor(call, call.args.value(0), false);
    // Describes the board's settings, not the result: a board without columns can answer enabled
    // true with created 0. Repositories marked "gitlab:" share the githubRepo field but are not
    // synced here.
    const bool enabled = board.autoCreateTasksFromPRs && board.githubRepo && !board.githubRepo->isEmpty() &&
                         !board.githubRepo->startsWith(QLatin1String("gitlab:"));
    int created = 0;
    const QList<FakeColumn> columns = state.columnsOf(board.id);
    if (enabled && !columns.isEmpty()) {
        for (const FakePullRequest& pr : board.pullRequests) {
            if (pr.merged)
                continue;
            bool linked = false;
            // Only this board's tasks count, so the same pull request can have a task on another
            // board too. The tasks are scanned afresh for each pull request, which lets the scan
            // see those added in this run.
            for (const FakeTask& t : state.tasks)
                linked = linked || (t.boardId == board.id && t.prUrl == pr.url);
            if (linked)
                continue;
            FakeTask task;
            task.boardId = board.id;
            task.columnId = columns.first().id;
            task.title = pr.title;
            task.prUrl = pr.url;
            task.createdBy = call.user->id;
            addTask(task);
            ++created;
        }
    }
    return jsonReply(QJsonObject{{QStringLiteral("created"), created}, {QStringLiteral("enabled"), enabled}});
}

} // namespace zelvane
