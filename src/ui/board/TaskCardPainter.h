#pragma once

#include "core/model/BoardMember.h"
#include "core/model/Task.h"
#include "core/model/TaskLabel.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

class QPainter;

namespace zelvane {

// The measures of a task card at one zoom factor: every font size, spacing
// and padding is its value at 100 % times the factor; radii and borders stay.
struct TaskCardStyle {
    qreal zoom = 1.0;
    QFont title;      // 13 z, medium
    QFont small;      // 10 z
    QFont smallBold;  // 10 z, semibold
    QFont capsule;    // the reviewer capsule's font; not zoomed
    qreal padding = 10;
    qreal rowSpacing = 6;
    qreal itemSpacing = 6;
    qreal titleSpacing = 4;

    static TaskCardStyle forZoom(qreal zoom);
};

// The label capsule: the name (or "Label" when it has none) in 10 z semibold
// on the label's colour (the palette's accent when that is not six hex
// digits), black text on "#ffffff" in any case and white otherwise; a name
// longer than the capsule is elided. Cards draw it; the label widgets of
// other screens reuse it, so a label looks the same everywhere.
QSizeF labelChipSize(const TaskLabel& label, qreal zoom);
void paintLabelChip(QPainter& painter, const QRectF& rect, const TaskLabel& label, qreal zoom,
                    const QPalette& palette);

// Where everything of one card goes, relative to the card's top-left corner,
// for one task at one width and zoom. Pure: built from the task and the
// style alone, so it can be cached per task revision.
struct TaskCardLayout {
    struct Text {
        QString text;
        QRectF rect;
    };
    struct Chip {
        TaskLabel label;
        QRectF rect;
    };
    QSizeF size;
    QList<Text> titleLines;
    std::optional<QRectF> lock;
    QList<Text> descriptionLines;
    bool hasDescription = false;
    QList<Chip> chips;
    std::optional<Text> moreLabels; // "+N"
    std::optional<QRectF> checklistBar;
    std::optional<Text> checklistText;
    int checklistDone = 0;
    int checklistTotal = 0;
    std::optional<QRectF> reviewerCapsule; // whole capsule, the picker's hit area
    QString reviewerSummary;
    bool reviewerChevron = false; // the capsule opens the picker
    std::optional<Text> status;
    std::optional<QRectF> statusCapsule;
    std::optional<Text> pullRequest; // "#N", icon before it
    std::optional<Text> assignees;   // count, icon before it
    std::optional<Text> reviewers;   // count, icon before it
    std::optional<Text> author;
    std::optional<Text> date;

    // `members` names the reviewer in the capsule; the capsule shows only
    // when `showReviewerCapsule`, with a chevron when `reviewersAssignable`.
    // `plainDescription`, when given, is the description already converted
    // to plain text.
    static TaskCardLayout build(const Task& task, qreal width, const TaskCardStyle& style,
                                bool showReviewerCapsule, const QList<BoardMember>& members = {},
                                bool reviewersAssignable = false, const QString* plainDescription = nullptr);
};

// What a point of a card is over, for tooltips and clicks.
enum class TaskCardPart { body, lock, pullRequest, assignees, reviewers, reviewerCapsule };

// The one painter of task cards: the columns, the grid and the exported
// picture all draw through it.
namespace TaskCardPainter {

void paint(QPainter& painter, const QPointF& origin, const TaskCardLayout& layout, const Task& task,
           const TaskCardStyle& style, const QPalette& palette, bool selected);

TaskCardPart partAt(const TaskCardLayout& layout, const QPointF& pointInCard);
// The tooltip of a part; empty for none.
QString toolTip(const TaskCardLayout& layout, const Task& task, TaskCardPart part);
// The visible rows as text, for screen readers.
QString accessibleDescription(const TaskCardLayout& layout, const Task& task);

// The reviewer summary: "Assign reviewer", the one member among the
// reviewers by name (else e-mail, else "Reviewer"), or "N reviewers".
QString reviewerSummary(const Task& task, const QList<BoardMember>& members);
// The footer's date: "Due " + the end date as stored, else the creation date
// in the short month style, else empty.
QString dateText(const Task& task);

} // namespace TaskCardPainter

// Card layouts kept per task, rebuilt only when the task, the width, the zoom
// or the reviewer setting changed. The description's plain text and the
// line breaks are computed once per task revision.
class TaskCardCache {
public:
    const TaskCardLayout& layout(const Task& task, qreal width, const TaskCardStyle& style,
                                 bool showReviewerCapsule, const QList<BoardMember>& members);
    // The layout kept for exactly these inputs; none when `layout` would
    // have to build it.
    const TaskCardLayout* find(const Task& task, qreal width, const TaskCardStyle& style, bool showReviewerCapsule,
                               const QList<BoardMember>& members) const;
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
