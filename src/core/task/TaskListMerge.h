#pragma once

#include "core/model/Task.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace zelvane {

// Every write that sends one of a task's whole lists ("checklist", "labels",
// "assignees", "reviewers") goes through here first: the service replaces
// the list with what it is sent, so a screen that sends its own copy would
// undo whatever a teammate changed since the screen took it. The merge sends
// the user's own change applied to the list the service holds now (see
// ListMerge), and takes out ids the board no longer knows, which the service
// would refuse the whole write for.
class TaskListMerge {
public:
    // The list keys of an update body.
    static const QStringList keys;

    // The task's lists in the form an update body sends them.
    static QJsonObject listsOf(const Task& task);

    // The ids the board knows, as read just before the write; none: not
    // known, and nothing is taken out.
    struct Known {
        std::optional<QSet<QString>> members;
        std::optional<QSet<QString>> labels;
    };

    // `fields` is the update body as the screen built it, `base` the lists
    // as the screen took them and `fresh` as the service now holds them
    // (both as listsOf() gives them). Other keys of `fields` pass unchanged.
    static TaskListMerge merge(QJsonObject fields, const QJsonObject& base, const QJsonObject& fresh,
                               const Known& known);

    // The update body to send.
    const QJsonObject& fields() const { return m_fields; }
    // What the screen should tell the user: items a teammate changed too,
    // where the user's version was kept, and ids left out. Empty: nothing.
    QString line() const;

private:
    QJsonObject m_fields;
    QStringList m_overruled;
    qsizetype m_goneMembers = 0;
    qsizetype m_goneLabels = 0;
};

} // namespace zelvane
