#include "ui/board/TaskCardCache.h"

#include "core/markdown/MarkdownPlainText.h"
#include "ui/board/TaskCardPainter.h"

#include <QSet>

namespace zelvane {

bool TaskCardCache::matches(const Entry& entry, const Task& task, qreal width, qreal zoom, bool reviewer,
                            const QString& reviewerSummary)
{
    return entry.width == width && entry.zoom == zoom && entry.reviewer == reviewer &&
           entry.reviewerSummary == reviewerSummary && entry.task == task;
}

const TaskCardLayout& TaskCardCache::layout(const Task& task, qreal width, const TaskCardStyle& style,
                                            bool showReviewerCapsule, const QList<BoardMember>& members)
{
    Entry& entry = m_entries[task.id];
    const QString summary = showReviewerCapsule ? TaskCardPainter::reviewerSummary(task, members) : QString();
    if (!matches(entry, task, width, style.zoom, showReviewerCapsule, summary)) {
        // The plain text changes only with the task, not with the width or
        // the zoom.
        if (!(entry.task == task))
            entry.plainDescription =
                task.description ? MarkdownPlainText::convert(*task.description) : QString();
        entry.task = task;
        entry.width = width;
        entry.zoom = style.zoom;
        entry.reviewer = showReviewerCapsule;
        entry.reviewerSummary = summary;
        entry.layout = TaskCardLayout::build(task, width, style, showReviewerCapsule, members,
                                             m_reviewersAssignable, &entry.plainDescription);
    }
    return entry.layout;
}

const TaskCardLayout* TaskCardCache::find(const Task& task, qreal width, const TaskCardStyle& style,
                                          bool showReviewerCapsule, const QList<BoardMember>& members) const
{
    const auto it = m_entries.constFind(task.id);
    if (it == m_entries.constEnd())
        return nullptr;
    const QString summary = showReviewerCapsule ? TaskCardPainter::reviewerSummary(task, members) : QString();
    return matches(*it, task, width, style.zoom, showReviewerCapsule, summary) ? &it->layout : nullptr;
}

std::optional<qreal> TaskCardCache::estimatedHeight(const Task& task, qreal zoom) const
{
    const auto it = m_entries.constFind(task.id);
    if (it == m_entries.constEnd() || it->zoom <= 0 || !(it->task == task))
        return std::nullopt;
    return it->layout.size.height() * zoom / it->zoom;
}

void TaskCardCache::setReviewersAssignable(bool assignable)
{
    if (assignable == m_reviewersAssignable)
        return;
    m_reviewersAssignable = assignable;
    m_entries.clear();
}

void TaskCardCache::prune(const QList<Task>& tasks)
{
    QSet<QString> keep;
    for (const Task& task : tasks)
        keep.insert(task.id);
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = keep.contains(it.key()) ? std::next(it) : m_entries.erase(it);
}

} // namespace zelvane
