#pragma once

#include "core/model/Task.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <optional>

namespace zelvane {

// The eleven fields the edit-task panel edits, as values that compare: the
// panel seeds them from the task it opened with and sends what differs.
struct TaskEditFields {
    QString title{};
    QString description{};
    QString status{};
    QString columnId{};
    QString prUrl{};
    QSet<QString> assignees{};
    QSet<QString> reviewers{};
    QSet<QString> labelIds{};
    bool isLocked = false;
    std::optional<QString> startDate{};
    std::optional<QString> endDate{};

    // A task's values: "" for a missing description, column or address,
    // "pending" for a missing status, false for a missing lock.
    static TaskEditFields of(const Task& task);
    // The ids of `labelObjects` when the task has that list (even empty),
    // else `labels`, else none.
    static QSet<QString> labelIdsOf(const Task& task);

    // The update body: only the keys whose field differs from `base`. Texts
    // go as typed (an emptied address is ""), sets as lists in a stable
    // order, a removed date as null.
    QJsonObject changes(const TaskEditFields& base) const;
    // The three lists as the update body sends them ("assignees",
    // "reviewers", "labels").
    QJsonObject lists() const;

    friend bool operator==(const TaskEditFields&, const TaskEditFields&) = default;
};

} // namespace zelvane
