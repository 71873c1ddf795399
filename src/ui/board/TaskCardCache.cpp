#include "ui/board/TaskCardCache.h"

#include "ui/board/TaskCardPainter.h"

namespace zelvane {

bool TaskCardCache::matches(const Entry& entry, const Task& task, qreal width, qreal zoom, bool reviewer,
                            const QString& reviewerSummary)
{
    return entry.width == width && entry.zoom == zoom && entry.reviewer == reviewer &&
           entry.reviewerSummary == reviewerSummary && entry.task == task;
}

TaskCardCache::Entry& TaskCardCache::build(const Task& task, qreal width, const TaskCardStyle& style,
                                           bool showReviewerCapsule, const QList<BoardMember>& members)
{
    Entry& entry = m_entries[task.id];
    const QString summary = showReviewerCapsule ? TaskCardPainter::reviewerSummary(task, members) : QString();
    if (entry.layout && matches(entry, task, width, style.zoom, showReviewerCapsule, summary))
        return entry;
    if (!entry.layout)
        ++m_layoutsKept;
    if (!entry.plainDescription || !(entry.task == task)) {
        entry.plainDescription =
            task.description ? TaskCardLayout::plainDescription(*task.description) : QString();
        entry.dateText = TaskCardPainter::dateText(task);
    }
    entry.task = task;
    entry.width = width;
    entry.zoom = style.zoom;
    entry.reviewer = showReviewerCapsule;
    entry.reviewerSummary = summary;
    entry.layout = TaskCardLayout::build(task, width, style, showReviewerCapsule, members,
                                         m_reviewersAssignable, &*entry.plainDescription, &entry.dateText);
    entry.height = entry.layout->size.height();
    return entry;
}

const TaskCardLayout& TaskCardCache::layout(const Task& task, qreal width, const TaskCardStyle& style,
                                            bool showReviewerCapsule, const QList<BoardMember>& members)
{
    return *build(task, width, style, showReviewerCapsule, members).layout;
}

qreal TaskCardCache::measure(const Task& task, qreal width, const TaskCardStyle& style,
                             bool showReviewerCapsule, const QList<BoardMember>& members)
{
    if (const std::optional<qreal> known = exactHeight(task, width, style, showReviewerCapsule, members))
        return *known;
    Entry& entry = build(task, width, style, showReviewerCapsule, members);
    entry.layout.reset();
    --m_layoutsKept;
    return entry.height;
}

std::optional<qreal> TaskCardCache::exactHeight(const Task& task, qreal width, const TaskCardStyle& style,
                                                bool showReviewerCapsule,
                                                const QList<BoardMember>& members) const
{
    const auto it = m_entries.constFind(task.id);
    if (it == m_entries.constEnd() || it->zoom <= 0)
        return std::nullopt;
    const QString summary = showReviewerCapsule ? TaskCardPainter::reviewerSummary(task, members) : QString();
    if (!matches(*it, task, width, style.zoom, showReviewerCapsule, summary))
        return std::nullopt;
    return it->height;
}

std::optional<qreal> TaskCardCache::estimatedHeight(const Task& task, qreal zoom) const
{
    const auto it = m_entries.constFind(task.id);
    if (it == m_entries.constEnd() || it->zoom <= 0 || !(it->task == task))
        return std::nullopt;
    return it->height * zoom / it->zoom;
}

void TaskCardCache::setReviewersAssignable(bool assignable)
{
    if (assignable == m_reviewersAssignable)
        return;
    m_reviewersAssignable = assignable;
    clear();
}

void TaskCardCache::prune(const QList<Task>& tasks)
{
    QSet<QString> keep;
    keep.reserve(tasks.size());
    for (const Task& task : tasks)
        keep.insert(task.id);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (keep.contains(it.key())) {
            ++it;
            continue;
        }
        if (it->layout)
            --m_layoutsKept;
        it = m_entries.erase(it);
    }
}

void TaskCardCache::dropLayoutsExcept(const QSet<QString>& keep)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->layout && !keep.contains(it.key())) {
            it->layout.reset();
            --m_layoutsKept;
        }
}

} // namespace zelvane
