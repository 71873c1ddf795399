#pragma once

#include "core/model/BoardMember.h"
#include "core/model/Task.h"
#include "ui/board/TaskCardLayout.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// Card layouts kept per task, rebuilt only when the task, the width, the zoom
// or the reviewer setting changed. The description's plain text and the
// line breaks are computed once per task revision.
class TaskCardCache {
public:
    const TaskCardLayout& layout(const Task& task, qreal width, const TaskCardStyle& style,
                                 bool showReviewerCapsule, const QList<BoardMember>& members);
    // The layout kept for exactly these inputs; none when `layout` would
    // have to build it.
    const TaskCardLayout* find(const Task& task, qreal width, const TaskCardStyle& style,
                               bool showReviewerCapsule, const QList<BoardMember>& members) const;
    // The height of this revision of the task's card as last laid out at
    // another width or zoom, scaled to `zoom`: a stand-in until the card is
    // laid out again. None when the task changed since.
    std::optional<qreal> estimatedHeight(const Task& task, qreal zoom) const;
    // Drops the layouts of tasks not in `keep`.
    void prune(const QList<Task>& keep);
    void clear() { m_entries.clear(); }
    // Whether the signed-in user may assign reviewers (the capsule's chevron).
    void setReviewersAssignable(bool assignable);

private:
    struct Entry {
        Task task;
        qreal width = 0;
        qreal zoom = 0;
        bool reviewer = false;
        QString reviewerSummary;
        QString plainDescription; // of this revision of the task
        TaskCardLayout layout;
    };
    static bool matches(const Entry& entry, const Task& task, qreal width, qreal zoom, bool reviewer,
                        const QString& reviewerSummary);
    QHash<QString, Entry> m_entries;
    bool m_reviewersAssignable = false;
};

} // namespace zelvane
