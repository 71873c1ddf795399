// Hostile content by count: what a board's members can pile up on it (labels
// by the hundred thousand, all on one task; members by the ten thousand,
// each an assignee and a reviewer of one task), and texts the size bound
// does not cover (a pull-request address of a megabyte, a title behind ten
// thousand direction overrides, a board whose name runs right to left), and
// every name a teammate gives in each hostile shape, a board of each.

#include "FakeService.h"
#include "HostileTexts.h"

namespace zelvane {

namespace {

const QString palette[] = {QStringLiteral("#ef4444"), QStringLiteral("#f59e0b"), QStringLiteral("#22c55e"),
                           QStringLiteral("#0ea5e9"), QStringLiteral("#8b5cf6"), QStringLiteral("#ec4899"),
                           QStringLiteral("#ffffff"), QStringLiteral("#64748b")};

} // namespace

QString FakeService::seedManyLabels(const QString& boardId, const QString& columnId, const QString& authorId,
                                    int labelCount)
{
    FakeTask task;
    task.boardId = boardId;
    task.columnId = columnId;
    task.title = QStringLiteral("%L1 labels on one task").arg(labelCount);
    task.description = QStringLiteral("Every label of the board is on this task.");
    task.createdBy = authorId;
    task.labels.reserve(labelCount);
    state.labels.reserve(state.labels.size() + labelCount);
    for (int i = 1; i <= labelCount; ++i)
        task.labels.append(addLabel(boardId, QStringLiteral("Label %1").arg(i), palette[i % 8]));
    return addTask(task);
}

QString FakeService::seedManyMembers(const QString& boardId, const QString& columnId, const QString& authorId,
                                     int memberCount)
{
    FakeTask task;
    task.boardId = boardId;
    task.columnId = columnId;
    task.title = QStringLiteral("%L1 assignees and reviewers").arg(memberCount);
    task.description = QStringLiteral("Every member of the board works on this task.");
    task.createdBy = authorId;
    task.prUrl = QStringLiteral("https://github.com/acme/widgets/pull/12");
    FakeBoard* board = state.board(boardId);
    state.users.reserve(state.users.size() + memberCount);
    board->members.reserve(board->members.size() + memberCount);
    for (int i = 1; i <= memberCount; ++i) {
        const QString user =
            addUser(QStringLiteral("Member %1").arg(i), QStringLiteral("member%1@example.org").arg(i));
        // (A new user is no member yet: no need to look for one.)
        board->members.append({user, QStringLiteral("member"), now()});
        task.assignees.append(user);
        task.reviewers.append(user);
    }
    return addTask(task);
}

void FakeService::seedHostileTexts(const QString& boardId, const QString& columnId, const QString& authorId)
{
    constexpr qsizetype megabyte = 1024 * 1024;
    FakeTask address;
    address.boardId = boardId;
    address.columnId = columnId;
    address.title = QStringLiteral("A pull-request address of a megabyte");
    address.prUrl = QStringLiteral("https://github.com/acme/widgets/pull/7?from=") +
                    QStringLiteral("abcdefghij").repeated(megabyte / 10);
    address.createdBy = authorId;
    addTask(address);

    FakeTask override;
    override.boardId = boardId;
    override.columnId = columnId;
    override.title = QString(QChar(0x202E)).repeated(10'000) +
                     QStringLiteral("The words after ten thousand direction overrides");
    override.description = QStringLiteral("The title begins with 10,000 U+202E characters.");
    override.createdBy = authorId;
    addTask(override);
}

QString FakeService::seedHostileNames(const QString& ownerUserId, const QString& text, const QString& address)
{
    FakeBoard board;
    board.name = text;
    board.ownerUserId = ownerUserId;
    board.githubRepo = QStringLiteral("acme/widgets");
    const QString boardId = addBoard(board);
    const QString column = addColumn(boardId, text);
    const QString label = addLabel(boardId, text, palette[0]);
    const QString teammate = addUser(text, QStringLiteral("teammate%1@example.org").arg(state.users.size()));
    addMember(boardId, teammate);
    FakeTask task;
    task.boardId = boardId;
    task.columnId = column;
    task.title = text;
    task.description = text;
    task.labels = {label};
    task.assignees = {teammate};
    task.reviewers = {teammate};
    task.prUrl = address.isEmpty() ? text : address;
    task.createdBy = teammate;
    FakeAttachment file;
    file.originalFilename = text;
    file.mimeType = QStringLiteral("application/pdf");
    file.data = QByteArrayLiteral("%PDF-1.4\n%%EOF\n");
    file.fileSize = file.data.size();
    task.attachments.append(file);
    const QString taskId = addTask(task);
    FakeComment comment;
    comment.taskId = taskId;
    comment.author = text;
    comment.content = text;
    addComment(comment);
    state.board(boardId)->pullRequests.append(
        {42, text, QStringLiteral("https://github.com/acme/widgets/pull/42"), false});
    FakeActivityEvent event;
    event.boardId = boardId;
    event.taskId = taskId;
    event.taskTitle = text;
    event.actorUserId = teammate;
    event.fromColumn = text;
    event.toColumn = text;
    event.createdAt = now();
    addActivity(event);
    return boardId;
}

void FakeService::seedHostileCounts(const QString& boardId, const QString& columnId,
                                    const QString& ownerUserId)
{
    seedManyLabels(boardId, columnId, ownerUserId, 100'000);
    seedManyMembers(boardId, columnId, ownerUserId, 10'000);
    seedHostileTexts(boardId, columnId, ownerUserId);
    // Exported, this board's picture is proposed under a name that reads
    // "exe.png" backwards unless the override is left out.
    FakeBoard reversed;
    reversed.name = QChar(0x202E) + QStringLiteral("gnp.exe");
    reversed.ownerUserId = ownerUserId;
    const QString reversedId = addBoard(reversed);
    addTask(reversedId, addColumn(reversedId, QStringLiteral("Inbox")), QStringLiteral("Export me"));
    // A board of each name a teammate can give, in each hostile shape.
    for (const hostile::Shape& shape : hostile::shapes())
        seedHostileNames(ownerUserId, shape.text);
}

} // namespace zelvane
