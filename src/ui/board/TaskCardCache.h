#pragma once

#include "core/model/BoardMember.h"
#include "core/model/Task.h"
#include "ui/board/TaskCardLayout.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace zelvane {

// Card layouts kept per task, rebuilt only when the task, the width, the zoom
// or the reviewer setting changed. A card's height outlives its layout: the
// lists keep the heights of every card, so that a filter change or a scroll
// needs no new layout for the cards that stay, and the layouts (their lines
// of text) only for cards in or near the view.
class TaskCardCache {
public:
    const TaskCardLayout& layout(const Task& task, qreal width, const TaskCardStyle& style,
                                 bool showReviewerCapsule, const QList<BoardMember>& members);
    // The height of the task's card for exactly these inputs; none when it
    // would have to be laid out.
    std::optional<qreal> exactHeight(const Task& task, qreal width, const TaskCardStyle& style,
                                     bool showReviewerCapsule, const QList<BoardMember>& members) const;
    // The card laid out for its height only: its layout is not kept.
    qreal measure(const Task& task, qreal width, const TaskCardStyle& style, bool showReviewerCapsule,
                  const QList<BoardMember>& members);
    // The height of this revision of the task's card as last laid out at
    // another width or zoom, scaled to `zoom`: a stand-in until the card is
    // laid out again. None when the task changed since.
    std::optional<qreal> estimatedHeight(const Task& task, qreal zoom) const;
    // Drops the entries of tasks not in `keep`.
    void prune(const QList<Task>& keep);
    // Drops the layouts of cards not in `keep`; their heights stay.
    void dropLayoutsExcept(const QSet<QString>& keep);
    qsizetype size() const { return m_entries.size(); }
    qsizetype layoutsKept() const { return m_layoutsKept; }
    void clear()
    {
        m_entries.clear();
        m_layoutsKept = 0;
    }
    // Whether the signed-in user may assign reviewers (the capsule's chevron).
    void setReviewersAssignable(bool assignable);

private:
    struct Entry {
        Task task;
        qreal width = 0;
        qreal zoom = 0;
        bool reviewer = false;
        QString reviewerSummary;
        qreal height = 0;
        // What a new layout of the same task reuses (a zoom step, a new
        // width): the description as plain text and the footer's date.
        // Converting the markdown and placing the date in the local time
        // zone cost more than the rest of a card's layout but for shaping.
        std::optional<QString> plainDescription;
        QString dateText;
        // Only while the card is in or near the view.
        std::optional<TaskCardLayout> layout;
    };
    static bool matches(const Entry& entry, const Task& task, qreal width, qreal zoom, bool reviewer,
                        const QString& reviewerSummary);
    Entry& build(const Task& task, qreal width, const TaskCardStyle& style, bool showReviewerCapsule,
                 const QList<BoardMember>& members);
    QHash<QString, Entry> m_entries;
    qsizetype m_layoutsKept = 0;
    bool m_reviewersAssignable = false;
};

} // namespace zelvane
