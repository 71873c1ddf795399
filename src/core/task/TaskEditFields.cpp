/*
 * Turns a task into plain values that compare, and the difference between two such values into the
 * JSON body of an update. of() fills in defaults, so for most fields a missing value and its
 * default are equal and send nothing. People and labels are held as sets, so a new order or a
 * repeat is no change; they are sorted on the way out, because a set has no fixed order.
 */
#include "core/task/TaskEditFields.h"

#include <QJsonArray>
#include <algorithm>

namespace zelvane {

namespace {

// The same ids give the same array each time: {"b", "a"} goes out as ["a", "b"].
QJsonArray sortedArray(const QSet<QString>& ids)
{
    QStringList list(ids.cbegin(), ids.cend());
    std::sort(list.begin(), list.end());
    return QJsonArray::fromStringList(list);
}

// An explicit null tells a removed date apart from an unchanged one, whose key changes() leaves
// out.
QJsonValue dateValue(const std::optional<QString>& date)
{
    return date ? QJsonValue(*date) : QJsonValue(QJsonValue::Null);
}

} // namespace

QSet<QString> TaskEditFields::labelIdsOf(const Task& task)
{
    QSet<QString> ids;
    if (task.labelObjects) {
        ids.reserve(task.labelObjects->size());
        for (const TaskLabel& label : *task.labelObjects)
            ids.insert(label.id);
    } else if (task.labels) {
        ids = QSet<QString>(task.labels->cbegin(), task.labels->cend());
    }
    return ids;
}

TaskEditFields TaskEditFields::of(const Task& task)
{
    TaskEditFields fields;
    fields.title = task.title;
    fields.description = task.description.value_or(QString());
    // A task without a status equals one that is "pending", so picking "pending" for it sends no
    // status.
    fields.status = task.status.value_or(QStringLiteral("pending"));
    fields.columnId = task.columnId.value_or(QString());
    fields.prUrl = task.prUrl.value_or(QString());
    const QStringList assignees = task.assigneeIds();
    fields.assignees = QSet<QString>(assignees.cbegin(), assignees.cend());
    const QStringList reviewers = task.reviewerIds();
    fields.reviewers = QSet<QString>(reviewers.cbegin(), reviewers.cend());
    fields.labelIds = labelIdsOf(task);
    fields.isLocked = task.isLocked.value_or(false);
    // The dates stay optional, with no default text, so that changes() can send null for a date
    // that was taken away.
    fields.startDate = task.startDate;
    fields.endDate = task.endDate;
    return fields;
}

// All three keys are there even when a set is empty or unchanged, unlike in changes().
QJsonObject TaskEditFields::lists() const
{
    return QJsonObject{
        {QStringLiteral("assignees"), sortedArray(assignees)},
        {QStringLiteral("reviewers"), sortedArray(reviewers)},
        {QStringLiteral("labels"), sortedArray(labelIds)},
    };
}

QJsonObject TaskEditFields::changes(const TaskEditFields& base) const
{
    QJsonObject map;
    if (title != base.title)
        map.insert(QStringLiteral("title"), title);
    if (description != base.description)
        map.insert(QStringLiteral("description"), description);
    if (status != base.status)
        map.insert(QStringLiteral("status"), status);
    if (columnId != base.columnId)
        map.insert(QStringLiteral("columnId"), columnId);
    if (prUrl != base.prUrl)
        map.insert(QStringLiteral("prUrl"), prUrl);
    // A list that differs goes out whole, not as additions and removals: going from {a} to {a, b}
    // sends ["a", "b"].
    if (assignees != base.assignees)
        map.insert(QStringLiteral("assignees"), sortedArray(assignees));
    if (reviewers != base.reviewers)
        map.insert(QStringLiteral("reviewers"), sortedArray(reviewers));
    if (labelIds != base.labelIds)
        map.insert(QStringLiteral("labels"), sortedArray(labelIds));
    if (isLocked != base.isLocked)
        map.insert(QStringLiteral("isLocked"), isLocked);
    if (startDate != base.startDate)
        map.insert(QStringLiteral("startDate"), dateValue(startDate));
    if (endDate != base.endDate)
        map.insert(QStringLiteral("endDate"), dateValue(endDate));
    return map;
}

} // namespace zelvane
