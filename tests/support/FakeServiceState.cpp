/*
 * Looks up and filters the records of the local service's state and writes them as JSON. Lookups
 * by id return a pointer into the state's own lists, or null, while the functions that select by
 * board, column or task return copies. Users and labels are found through a position index that
 * repairs itself; the other kinds are searched from the front. For a whole board, bootstrapBody
 * calls bootstrapJson, which gathers columns, tasks and labels and has taskJson resolve label and
 * creator ids. The finished bytes are kept per board and reused while the lists they came from
 * still compare equal.
 */
#include "FakeServiceState.h"
#include "FakeServiceJson.h"

#include <QJsonDocument>

#include <algorithm>

namespace zelvane {

namespace {

using FakeJson::orNull;
using FakeJson::textOrNull;

// The pointer leads into the list itself, so it must not be kept across an append or removal,
// which can move the items. With duplicate ids the first one wins.
template <typename T> T* findById(QList<T>& list, const QString& id)
{
    for (T& item : list)
        if (item.id == id)
            return &item;
    return nullptr;
}

template <typename T> const T* findById(const QList<T>& list, const QString& id)
{
    for (const T& item : list)
        if (item.id == id)
            return &item;
    return nullptr;
}

// Where the item with the id stands (-1: nowhere), through `index`, which is
// made again when it does not match the list (an item added, removed or
// moved). An id the index lacks while the list kept its size is looked for
// in the list itself, for a change the size did not show.
template <typename T>
qsizetype findIndexed(const QList<T>& list, QHash<QString, qsizetype>& index, const QString& id)
{
    // Checks a remembered position against the list, so an outdated index can cost time but never
    // return the wrong item.
    const auto at = [&](qsizetype i) { return i >= 0 && i < list.size() && list.at(i).id == id; };
    if (const auto it = index.constFind(id); it != index.constEnd() && at(*it))
        return *it;
    // Reached with the id in the index only if its position was wrong. Example: the index says
    // a:0, b:1 and the list is now b, a. Looking up a finds b at 0, so the index is rebuilt and
    // gives 1.
    if (index.size() != list.size() || index.contains(id)) {
        index.clear();
        index.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i)
            index.insert(list.at(i).id, i);
        // The index is complete now, so an id it lacks is not in the list.
        return index.value(id, -1);
    }
    // Covers an item swapped for another: with a, b, c indexed and the list now a, d, c, both
    // sizes are 3 and d is unknown, yet the scan finds it at 1. The index is left as it is, so an
    // id that does not exist costs a full scan each time.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).id == id)
            return i;
    return -1;
}

} // namespace

// Looks at the member entries only. An owner known just through ownerUserId gives null here, so
// callers have to check that field themselves.
const FakeMember* FakeBoard::member(const QString& userId) const
{
    for (const FakeMember& m : members)
        if (m.userId == userId)
            return &m;
    return nullptr;
}

// The role depends on who is asking, so the caller passes it in instead of the board storing it.
// Members and pull requests are not part of this object.
QJsonObject FakeBoard::toJson(const std::optional<QString>& currentMemberRole) const
{
    QJsonObject o{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("description"), description},
        {QStringLiteral("viewMode"), viewMode},
        {QStringLiteral("ownerUserId"), ownerUserId},
        {QStringLiteral("githubRepo"), orNull(githubRepo)},
        {QStringLiteral("visibility"), visibility},
        {QStringLiteral("slug"), slug},
        {QStringLiteral("requireMergeVerification"), requireMergeVerification},
        {QStringLiteral("autoCreateTasksFromPRs"), autoCreateTasksFromPRs},
        {QStringLiteral("shareToken"), orNull(shareToken)},
    };
    o.insert(QStringLiteral("currentMemberRole"), orNull(currentMemberRole));
    return o;
}

QJsonObject FakeColumn::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("color"), orNull(color)},
        {QStringLiteral("order"), order},
        {QStringLiteral("boardId"), boardId},
        {QStringLiteral("columnType"), orNull(columnType)},
        {QStringLiteral("moveToColumnOnApproved"), orNull(moveToColumnOnApproved)},
        {QStringLiteral("moveToColumnOnMerge"), orNull(moveToColumnOnMerge)},
        {QStringLiteral("moveToColumnOnClosed"), orNull(moveToColumnOnClosed)},
        {QStringLiteral("moveToColumnOnRequestChanges"), orNull(moveToColumnOnRequestChanges)},
        {QStringLiteral("requiresPr"), requiresPr},
        {QStringLiteral("x"), orNull(x)},
        {QStringLiteral("y"), orNull(y)},
        {QStringLiteral("width"), orNull(width)},
        {QStringLiteral("height"), orNull(height)},
    };
}

QJsonObject FakeLabel::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("color"), color},
            {QStringLiteral("boardId"), boardId}};
}

QJsonObject FakeChecklistItem::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("content"), content},
        {QStringLiteral("completed"), completed},
        {QStringLiteral("createdAt"), textOrNull(createdAt)},
        {QStringLiteral("updatedAt"), textOrNull(updatedAt)},
    };
}

// The bytes themselves are left out; a client gets the size and the fileUrl to fetch them from.
QJsonObject FakeAttachment::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("originalFilename"), originalFilename},
        {QStringLiteral("fileUrl"), fileUrl},
        {QStringLiteral("fileSize"), fileSize},
        {QStringLiteral("mimeType"), textOrNull(mimeType)},
        {QStringLiteral("createdAt"), textOrNull(createdAt)},
    };
}

QJsonObject FakeComment::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("taskId"), taskId},
        {QStringLiteral("author"), author},
        {QStringLiteral("content"), content},
        {QStringLiteral("imageUrl"), orNull(imageUrl)},
        {QStringLiteral("prApproved"), prApproved},
        {QStringLiteral("prChangesRequested"), prChangesRequested},
        {QStringLiteral("prClosed"), prClosed},
        {QStringLiteral("prMerged"), prMerged},
        {QStringLiteral("mergeCommitSha"), orNull(mergeCommitSha)},
        {QStringLiteral("createdAt"), createdAt},
    };
}

// Indexing the non-const list detaches it from any copy that shares its data, such as the one in
// bootstrapCache, so a write through the pointer leaves that copy unchanged.
FakeUser* FakeServiceState::user(const QString& id)
{
    const qsizetype i = findIndexed(users, userIndex, id);
    return i < 0 ? nullptr : &users[i];
}

// Works on a const state although findIndexed may rebuild userIndex, so even const lookups write
// to shared data and must not run on several threads at once.
const FakeUser* FakeServiceState::user(const QString& id) const
{
    const qsizetype i = findIndexed(users, userIndex, id);
    return i < 0 ? nullptr : &users.at(i);
}

FakeUser* FakeServiceState::userByEmail(const QString& email)
{
    for (FakeUser& u : users)
        if (u.email.compare(email, Qt::CaseInsensitive) == 0)
            return &u;
    return nullptr;
}

FakeBoard* FakeServiceState::board(const QString& id)
{
    return findById(boards, id);
}

const FakeBoard* FakeServiceState::board(const QString& id) const
{
    return findById(boards, id);
}

FakeColumn* FakeServiceState::column(const QString& id)
{
    return findById(columns, id);
}

const FakeColumn* FakeServiceState::column(const QString& id) const
{
    return findById(columns, id);
}

FakeLabel* FakeServiceState::label(const QString& id)
{
    const qsizetype i = findIndexed(labels, labelIndex, id);
    return i < 0 ? nullptr : &labels[i];
}

// taskJson calls this once for each label of each task, which is why a lookup through the index
// pays off for a full board.
const FakeLabel* FakeServiceState::label(const QString& id) const
{
    const qsizetype i = findIndexed(labels, labelIndex, id);
    return i < 0 ? nullptr : &labels.at(i);
}

FakeTask* FakeServiceState::task(const QString& id)
{
    return findById(tasks, id);
}

const FakeTask* FakeServiceState::task(const QString& id) const
{
    return findById(tasks, id);
}

QList<FakeColumn> FakeServiceState::columnsOf(const QString& boardId) const
{
    QList<FakeColumn> out;
    for (const FakeColumn& c : columns)
        if (c.boardId == boardId)
            out.append(c);
    // The sort is stable, so columns with the same order value stay in the sequence in which they
    // stand in the list.
    std::stable_sort(out.begin(), out.end(),
                     [](const FakeColumn& a, const FakeColumn& b) { return a.order < b.order; });
    return out;
}

// Selects by boardId alone and keeps the list's sequence, so a task without a column is included.
// Use tasksIn for the sorted content of one column.
QList<FakeTask> FakeServiceState::tasksOf(const QString& boardId) const
{
    QList<FakeTask> out;
    for (const FakeTask& t : tasks)
        if (t.boardId == boardId)
            out.append(t);
    return out;
}

QList<FakeTask> FakeServiceState::tasksIn(const QString& columnId) const
{
    QList<FakeTask> out;
    for (const FakeTask& t : tasks)
        if (t.columnId == columnId)
            out.append(t);
    // A task without an order counts as 0: orders 2, none, 1 come out as none, 1, 2. Ties keep
    // their place in the list.
    std::stable_sort(out.begin(), out.end(), [](const FakeTask& a, const FakeTask& b) {
        return a.order.value_or(0) < b.order.value_or(0);
    });
    return out;
}

QList<FakeLabel> FakeServiceState::labelsOf(const QString& boardId) const
{
    QList<FakeLabel> out;
    for (const FakeLabel& l : labels)
        if (l.boardId == boardId)
            out.append(l);
    return out;
}

QList<FakeComment> FakeServiceState::commentsOf(const QString& taskId) const
{
    QList<FakeComment> out;
    for (const FakeComment& c : comments)
        if (c.taskId == taskId)
            out.append(c);
    return out;
}

// Resolves the ids a task holds against the current users and labels, so a renamed label or user
// shows up without touching the task.
QJsonObject FakeServiceState::taskJson(const FakeTask& t) const
{
    QJsonArray labelObjects;
    // An id whose label no longer exists is skipped here but stays in "labels" below: with one of
    // two labels gone, "labels" has two entries and "labelObjects" one.
    for (const QString& id : t.labels)
        if (const FakeLabel* l = label(id))
            labelObjects.append(l->toJson());
    QJsonArray checklist;
    for (const FakeChecklistItem& item : t.checklist)
        checklist.append(item.toJson());
    QJsonArray attachments;
    for (const FakeAttachment& a : t.attachments)
        attachments.append(a.toJson());
    // Three outcomes: null without a creator, an object with only the id when that user is
    // unknown, and id, name and email otherwise.
    QJsonValue createdBy = QJsonValue::Null;
    if (!t.createdBy.isEmpty()) {
        QJsonObject author{{QStringLiteral("id"), t.createdBy}};
        if (const FakeUser* u = user(t.createdBy)) {
            author.insert(QStringLiteral("name"), textOrNull(u->name));
            author.insert(QStringLiteral("email"), u->email);
        }
        createdBy = author;
    }
    return {
        {QStringLiteral("id"), t.id},
        {QStringLiteral("title"), t.title},
        {QStringLiteral("description"), orNull(t.description)},
        {QStringLiteral("columnId"), orNull(t.columnId)},
        {QStringLiteral("status"), orNull(t.status)},
        {QStringLiteral("prUrl"), orNull(t.prUrl)},
        {QStringLiteral("assignee"),
         t.assignees.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t.assignees.first())},
        {QStringLiteral("assignees"), QJsonArray::fromStringList(t.assignees)},
        {QStringLiteral("reviewers"), QJsonArray::fromStringList(t.reviewers)},
        {QStringLiteral("labels"), QJsonArray::fromStringList(t.labels)},
        {QStringLiteral("labelObjects"), labelObjects},
        {QStringLiteral("checklist"), checklist},
        {QStringLiteral("createdBy"), createdBy},
        {QStringLiteral("createdAt"), t.createdAt},
        {QStringLiteral("updatedAt"), t.updatedAt},
        {QStringLiteral("order"), orNull(t.order)},
        {QStringLiteral("boardId"), t.boardId},
        {QStringLiteral("isLocked"), t.isLocked},
        {QStringLiteral("lockedBy"), orNull(t.lockedBy)},
        {QStringLiteral("startDate"), orNull(t.startDate)},
        {QStringLiteral("endDate"), orNull(t.endDate)},
        {QStringLiteral("attachments"), attachments},
    };
}

// Always writes name and email, as null when the user is unknown, whereas the creator in taskJson
// leaves those keys out.
QJsonObject FakeServiceState::memberJson(const FakeMember& m) const
{
    QJsonObject o{{QStringLiteral("id"), m.userId},
                  {QStringLiteral("role"), m.role},
                  {QStringLiteral("joinedAt"), textOrNull(m.joinedAt)}};
    const FakeUser* u = user(m.userId);
    o.insert(QStringLiteral("name"), u ? textOrNull(u->name) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("email"), u ? textOrNull(u->email) : QJsonValue(QJsonValue::Null));
    return o;
}

// Columns come sorted, tasks in list sequence with their own columnId and order for the reader to
// sort by. An unknown board id gives three empty arrays, not an error.
QJsonObject FakeServiceState::bootstrapJson(const QString& boardId) const
{
    QJsonArray columnsJson;
    for (const FakeColumn& c : columnsOf(boardId))
        columnsJson.append(c.toJson());
    QJsonArray tasksJson;
    for (const FakeTask& t : tasksOf(boardId))
        tasksJson.append(taskJson(t));
    QJsonArray labelsJson;
    for (const FakeLabel& l : labelsOf(boardId))
        labelsJson.append(l.toJson());
    return {{QStringLiteral("columns"), columnsJson},
            {QStringLiteral("tasks"), tasksJson},
            {QStringLiteral("labels"), labelsJson}};
}

// The cache is filled from a const method. It compares the four lists that bootstrapJson reads,
// users included because tasks show their creator's name. If the reply starts to use another list,
// such as comments, that list must join both the comparison and the stored entry, or old replies
// would be served.
QByteArray FakeServiceState::bootstrapBody(const QString& boardId) const
{
    const auto cached = bootstrapCache.constFind(boardId);
    // Lists nothing touched since share their data with the cache's copies
    // and compare at once; touched ones compare element by element, which
    // costs far less than writing the reply again.
    if (cached != bootstrapCache.constEnd() && cached->columns == columns && cached->tasks == tasks &&
        cached->labels == labels && cached->users == users)
        return cached->body;
    const QByteArray body = QJsonDocument(bootstrapJson(boardId)).toJson(QJsonDocument::Compact);
    // Replaces the board's previous entry. The stored lists share data with the state, so fetch a
    // pointer anew before writing after this call: the non-const lookups detach first, while a
    // pointer from before would change the stored copy as well and hide the change from the
    // comparison.
    bootstrapCache.insert(boardId, {columns, tasks, labels, users, body});
    return body;
}

} // namespace zelvane
