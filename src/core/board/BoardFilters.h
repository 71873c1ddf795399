#pragma once

#include "core/model/Task.h"

#include <QSet>
#include <QString>
#include <optional>

namespace zelvane {

// The board screen's task filter. `matches` is the one rule the columns, the
// grid and the exported picture apply, so a task hidden here is hidden in
// all three. The board screen owns the value; nothing of it is stored.
struct BoardFilters {
    // Free text, matched case-insensitively against title and description.
    QString search{};
    // Ids of chosen board labels; a task passes with any one of them.
    QSet<QString> labels{};
    // Ids of chosen board members; a task passes with any one of them.
    QSet<QString> assignees{};
    // None: any; true: has a linked pull request; false: has none.
    std::optional<bool> hasPR{};
    // The pull-request number exactly as typed.
    QString prNumber{};

    // Whether any filter is set. Texts count as typed, without trimming.
    bool isActive() const;
    // Whether the task passes every filter that is set.
    bool matches(const Task& task) const;

    friend bool operator==(const BoardFilters&, const BoardFilters&) = default;
};

} // namespace zelvane
