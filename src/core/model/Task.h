#pragma once

#include "core/model/ChecklistItem.h"
#include "core/model/JsonDecoder.h"
#include "core/model/TaskAttachment.h"
#include "core/model/TaskAuthor.h"
#include "core/model/TaskLabel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zelvane {

// One task card of a board. `id` is its identity.
struct Task {
    QString id{};
    QString title{};
    // Markdown.
    std::optional<QString> description{};
    std::optional<QString> columnId{};
    // As a rule one of TASK_STATUSES, but not checked.
    std::optional<QString> status{};
    // The linked pull or merge request; empty text means none as well.
    std::optional<QString> prUrl{};
    // The older single-assignee form of `assignees`.
    std::optional<QString> assignee{};
    std::optional<QStringList> assignees{};
    std::optional<QStringList> reviewers{};
    // Label ids; `labelObjects` carries the same labels whole.
    std::optional<QStringList> labels{};
    std::optional<QList<TaskLabel>> labelObjects{};
    std::optional<QList<ChecklistItem>> checklist{};
    std::optional<TaskAuthor> createdBy{};
    // Timestamps stay the text the service sends.
    std::optional<QString> createdAt{};
    std::optional<QString> updatedAt{};
    // Place within the column; absent sorts as 0.
    std::optional<double> order{};
    std::optional<QString> boardId{};
    std::optional<bool> isLocked{};
    std::optional<QString> lockedBy{};
    // "yyyy-MM-dd" as text.
    std::optional<QString> startDate{};
    std::optional<QString> endDate{};
    std::optional<QList<TaskAttachment>> attachments{};

    // `assignees` when present and not empty, else the single `assignee`,
    // else nothing.
    QStringList assigneeIds() const;
    // `reviewers`, or an empty list.
    QStringList reviewerIds() const;
    // The number of the linked request as it stands in `prUrl` (after the
    // first "/pull/", else the first "/-/merge_requests/"): the leading run of
    // characters that Unicode counts as numeric, digits of any script included.
    std::optional<QString> prNumber() const;
    // Whether the signed-in user may change the task: board owners always;
    // otherwise its creator and assignees, and anybody when it is unlocked
    // and has no assignees. Ids match when canonically equivalent.
    bool canEdit(const std::optional<QString>& userId, bool isBoardOwner) const;

    static Task fromJson(const JsonField& field);
    friend bool operator==(const Task&, const Task&) = default;
};
size_t qHash(const Task& task, size_t seed = 0);

// The status words the edit-task panel offers, in order.
inline const QStringList TASK_STATUSES{
    QStringLiteral("pending"),           QStringLiteral("in_progress"), QStringLiteral("completed"),
    QStringLiteral("blocked"),           QStringLiteral("approved"),    QStringLiteral("merged"),
    QStringLiteral("changes_requested"), QStringLiteral("closed"),
};

} // namespace zelvane
