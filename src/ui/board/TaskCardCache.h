#pragma once

#include "core/model/BoardMember.h"
#include "core/model/Task.h"
#include "ui/board/TaskCardLayout.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPalette>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

class QPainter;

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
    // Paints the task's card at `origin`, from a picture of it kept with its
    // layout: a repaint of a card whose text, look and place (to the fraction
    // of a device pixel) did not change copies pixels instead of shaping text
    // and filling shapes again. The picture holds the card drawn on
    // `background`, the opaque colour it lies on, so that the copy gives the
    // pixels drawing it there would. Where the painter cannot be matched (a
    // world transform, opacity, another blend, a background that is not
    // opaque) the card is drawn directly.
    void paint(QPainter& painter, const QPointF& origin, const Task& task, qreal width,
               const TaskCardStyle& style, bool showReviewerCapsule, const QList<BoardMember>& members,
               const QPalette& palette, bool selected, const QColor& background);
    // The card laid out for its height only: its layout is not kept.
    qreal measure(const Task& task, qreal width, const TaskCardStyle& style, bool showReviewerCapsule,
                  const QList<BoardMember>& members);
    // The height of this revision of the task's card as last laid out at
    // another width or zoom, scaled to `zoom`: a stand-in until the card is
    // laid out again. None when the task changed since.
    std::optional<qreal> estimatedHeight(const Task& task, qreal zoom) const;
    // The list the cards' tasks are read from (the board store's), held: an
    // entry built from a task of that list refers to its record there instead
    // of keeping a copy of it. While held, the list is neither freed nor
    // written in place (a write copies it first), so a task at a record's
    // address is that record, unchanged. The entries of the list held before
    // move to the same tasks' records in this one where those are equal, and
    // are laid out anew where they changed.
    void holdRecords(const QList<Task>& records);
    // Drops the entries of tasks not in `keep`.
    void prune(const QList<Task>& keep);
    // Drops the layouts of cards not in `keep`; their heights stay.
    void dropLayoutsExcept(const QSet<QString>& keep);
    qsizetype size() const { return m_entries.size(); }
    qsizetype layoutsKept() const { return m_layoutsKept; }
    void clear()
    {
        m_entries.clear();
        m_dateTexts.clear();
        m_layoutsKept = 0;
    }
    // Whether the signed-in user may assign reviewers (the capsule's chevron).
    // True when that changed the cards, which then need painting again.
    bool setReviewersAssignable(bool assignable);

private:
    struct Picture {
        QImage image;
        QPointF fraction; // of the card's origin within its device pixel
        qreal scale = 0;
        bool selected = false;
        qint64 palette = 0;
        QRgb background = 0;
    };
    // The card at one width, zoom and reviewer capsule.
    struct Shape {
        qreal width = 0;
        qreal zoom = 0; // 0: never laid out
        bool reviewer = false;
        QString reviewerSummary;
        qreal height = 0;
        // Only while the card is in or near the view, and held apart: a
        // layout is large and most of a big board's cards have none.
        std::shared_ptr<const TaskCardLayout> layout;
        // Pictures of that layout, the last drawn first: two, so that a card
        // that moves back and forth between two places (a letter typed into
        // the search and taken back) is found at either.
        QList<Picture> pictures;

        bool matches(qreal width, qreal zoom, bool reviewer, const QString& reviewerSummary) const
        {
            return this->width == width && this->zoom == zoom && this->reviewer == reviewer &&
                   this->reviewerSummary == reviewerSummary;
        }
    };
    // A shape kept apart from its entry, copied with it.
    struct KeptShape {
        std::unique_ptr<Shape> shape;

        KeptShape() = default;
        KeptShape(KeptShape&&) = default;
        KeptShape& operator=(KeptShape&&) = default;
        KeptShape(const KeptShape& other)
            : shape(other.shape ? std::make_unique<Shape>(*other.shape) : nullptr)
        {
        }
        KeptShape& operator=(const KeptShape& other)
        {
            shape = other.shape ? std::make_unique<Shape>(*other.shape) : nullptr;
            return *this;
        }
        Shape* operator->() const { return shape.get(); }
        explicit operator bool() const { return bool(shape); }
    };
    struct Entry {
        // The task the entry was built from: its record in the held list, or
        // a copy for a task from elsewhere. A copy per card was most of the
        // cache's memory on a large board; the held records are the store's.
        const Task* record = nullptr;
        std::shared_ptr<const Task> copy;
        // What a new layout of the same task reuses (a zoom step, a new
        // width): the description as plain text and the footer's date.
        // Converting the markdown and placing the date in the local time
        // zone cost more than the rest of a card's layout but for shaping.
        // The plain text is the largest part of a big board's cards: kept
        // in Latin-1 where it fits, half the bytes, and widened again for a
        // layout, which costs far less than converting the markdown.
        std::variant<QString, QByteArray> plainDescription;
        // Shared with the other cards that show the same date.
        QString dateText;
        Shape shape;
        // The shape before the last zoom step or change of width, kept so
        // that a step back (zooming in and out again) finds the card laid
        // out, measured and drawn as it was. Apart, as most cards of a board
        // just opened have none.
        KeptShape previous;
    };
    bool isHeld(const Task* task) const
    {
        return task >= m_records.constData() && task < m_records.constData() + m_records.size();
    }
    static bool builtFrom(const Entry& entry, const Task& task)
    {
        return entry.record == &task || (entry.record && *entry.record == task);
    }
    void refer(Entry& entry, const Task& task);
    QString sharedDateText(QString text);
    Entry& build(const Task& task, qreal width, const TaskCardStyle& style, bool showReviewerCapsule,
                 const QList<BoardMember>& members);
    QHash<QString, Entry> m_entries;
    // The date texts the cards show: one copy of each.
    QSet<QString> m_dateTexts;
    QList<Task> m_records;
    qsizetype m_layoutsKept = 0;
    bool m_reviewersAssignable = false;
};

} // namespace zelvane
