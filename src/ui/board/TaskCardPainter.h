#pragma once

#include "core/model/BoardMember.h"
#include "core/model/Task.h"
#include "core/model/TaskLabel.h"
#include "ui/board/TaskCardLayout.h"

#include <QList>
#include <QPalette>
#include <QRectF>
#include <QString>

class QPainter;

namespace zelvane {

// The label capsule: the name (or "Label" when it has none) in 10 z semibold
// on the label's colour (the palette's accent when that is not six hex
// digits), black text on "#ffffff" in any case and white otherwise; a name
// longer than the capsule is elided. Cards draw it; the label widgets of
// other screens reuse it, so a label looks the same everywhere.
QSizeF labelChipSize(const TaskLabel& label, qreal zoom);
void paintLabelChip(QPainter& painter, const QRectF& rect, const TaskLabel& label, qreal zoom,
                    const QPalette& palette);

// What a point of a card is over, for tooltips and clicks.
enum class TaskCardPart { body, lock, pullRequest, assignees, reviewers, reviewerCapsule };

// The one painter of task cards: the columns, the grid and the exported
// picture all draw through it, from a card's layout (TaskCardLayout).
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

} // namespace zelvane
