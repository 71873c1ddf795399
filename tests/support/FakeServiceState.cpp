#include "FakeServiceState.h"

#include <algorithm>

namespace zelvane {

namespace {

QJsonValue orNull(const std::optional<QString>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue orNull(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue textOrNull(const QString& value)
{
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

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

} // namespace

const FakeMember* FakeBoard::member(const QString& userId) const
{
    for (const FakeMember& m : members)
        if (m.userId == userId)
            return &m;
    return nullptr;
}

QJsonObject FakeBoard::toJson(const std::optional<QString>& currentMemberRole) const
{
    QJsonObject o{
        {"id", id},
        {"name", name},
        {"description", description},
        {"viewMode", viewMode},
        {"ownerUserId", ownerUserId},
        {"githubRepo", orNull(githubRepo)},
        {"visibility", visibility},
        {"slug", slug},
        {"requireMergeVerification", requireMergeVerification},
        {"autoCreateTasksFromPRs", autoCreateTasksFromPRs},
        {"shareToken", orNull(shareToken)},
    };
    o.insert("currentMemberRole", orNull(currentMemberRole));
    return o;
}

QJsonObject FakeColumn::toJson() const
{
    return {
        {"id", id},
        {"name", name},
        {"color", orNull(color)},
        {"order", order},
        {"boardId", boardId},
        {"columnType", orNull(columnType)},
        {"moveToColumnOnApproved", orNull(moveToColumnOnApproved)},
        {"moveToColumnOnMerge", orNull(moveToColumnOnMerge)},
        {"moveToColumnOnClosed", orNull(moveToColumnOnClosed)},
        {"moveToColumnOnRequestChanges", orNull(moveToColumnOnRequestChanges)},
        {"requiresPr", requiresPr},
        {"x", orNull(x)},
        {"y", orNull(y)},
        {"width", orNull(width)},
        {"height", orNull(height)},
    };
}

QJsonObject FakeLabel::toJson() const
{
    return {{"id", id}, {"name", name}, {"color", color}, {"boardId", boardId}};
}

QJsonObject FakeChecklistItem::toJson() const
{
    return {
        {"id", id},
        {"content", content},
        {"completed", completed},
        {"createdAt", textOrNull(createdAt)},
        {"updatedAt", textOrNull(updatedAt)},
    };
}

QJsonObject FakeAttachment::toJson() const
{
    return {
        {"id", id},
        {"originalFilename", originalFilename},
        {"fileUrl", fileUrl},
        {"fileSize", fileSize},
        {"mimeType", textOrNull(mimeType)},
        {"createdAt", textOrNull(createdAt)},
    };
}

QJsonObject FakeComment::toJson() const
{
    return {
        {"id", id},
        {"taskId", taskId},
        {"author", author},
        {"content", content},
        {"imageUrl", orNull(imageUrl)},
        {"prApproved", prApproved},
        {"prChangesRequested", prChangesRequested},
        {"prClosed", prClosed},
        {"prMerged", prMerged},
        {"mergeCommitSha", orNull(mergeCommitSha)},
        {"createdAt", createdAt},
    };
}

FakeUser* FakeServiceState::user(const QString& id)
{
    return findById(users, id);
}

const FakeUser* FakeServiceState::user(const QString& id) const
{
    return findById(users, id);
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
    return findById(labels, id);
}

const FakeLabel* FakeServiceState::label(const QString& id) const
{
    return findById(labels, id);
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
    std::stable_sort(out.begin(), out.end(),
                     [](const FakeColumn& a, const FakeColumn& b) { return a.order < b.order; });
    return out;
}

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

QJsonObject FakeServiceState::taskJson(const FakeTask& t) const
{
    QJsonArray labelObjects;
    for (const QString& id : t.labels)
        if (const FakeLabel* l = label(id))
            labelObjects.append(l->toJson());
    QJsonArray checklist;
    for (const FakeChecklistItem& item : t.checklist)
        checklist.append(item.toJson());
    QJsonArray attachments;
    for (const FakeAttachment& a : t.attachments)
        attachments.append(a.toJson());
    QJsonValue createdBy = QJsonValue::Null;
    if (!t.createdBy.isEmpty()) {
        QJsonObject author{{"id", t.createdBy}};
        if (const FakeUser* u = user(t.createdBy)) {
            author.insert("name", textOrNull(u->name));
            author.insert("email", u->email);
        }
        createdBy = author;
    }
    return {
        {"id", t.id},
        {"title", t.title},
        {"description", orNull(t.description)},
        {"columnId", orNull(t.columnId)},
        {"status", orNull(t.status)},
        {"prUrl", orNull(t.prUrl)},
        {"assignee", t.assignees.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t.assignees.first())},
        {"assignees", QJsonArray::fromStringList(t.assignees)},
        {"reviewers", QJsonArray::fromStringList(t.reviewers)},
        {"labels", QJsonArray::fromStringList(t.labels)},
        {"labelObjects", labelObjects},
        {"checklist", checklist},
        {"createdBy", createdBy},
        {"createdAt", t.createdAt},
        {"updatedAt", t.updatedAt},
        {"order", orNull(t.order)},
        {"boardId", t.boardId},
        {"isLocked", t.isLocked},
        {"lockedBy", orNull(t.lockedBy)},
        {"startDate", orNull(t.startDate)},
        {"endDate", orNull(t.endDate)},
        {"attachments", attachments},
    };
}

QJsonObject FakeServiceState::memberJson(const FakeMember& m) const
{
    QJsonObject o{{"id", m.userId}, {"role", m.role}, {"joinedAt", textOrNull(m.joinedAt)}};
    const FakeUser* u = user(m.userId);
    o.insert("name", u ? textOrNull(u->name) : QJsonValue(QJsonValue::Null));
    o.insert("email", u ? textOrNull(u->email) : QJsonValue(QJsonValue::Null));
    return o;
}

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
    return {{"columns", columnsJson}, {"tasks", tasksJson}, {"labels", labelsJson}};
}

} // namespace zelvane
