#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

class BoardStore;
struct Task;

// How the columns group and head their cards; offered by the control bar's
// Group menu. Each task falls into exactly one group.
class TaskGrouping {
public:
    enum Value { none, status, assignee, label };

    constexpr TaskGrouping(Value value = none) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // In declared order.
    static QList<TaskGrouping> allCases();
    // Exact and case-sensitive: "Status" gives none.
    static std::optional<TaskGrouping> fromRawValue(const QString& rawValue);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    // The display name of the grouping itself.
    QString title() const;
    // The heading of the task's group: its status, its first assignee's name or
    // its first embedded label's name; empty for none.
    QString title(const Task& task, const BoardStore& store) const;

private:
    Value m_value;
};

size_t qHash(TaskGrouping grouping, size_t seed = 0);

} // namespace zelvane
