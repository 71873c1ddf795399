#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;

namespace zelvane::TaskChip {

// A toggling capsule of the new-task panel: a member chosen as assignee or
// reviewer, or a label. Its text is plain text: an "&" in a name shows as it
// stands.
enum class Kind { assignee, reviewer, label };

QFont font();
// The capsule's size around `text` (any length: it is cut first).
QSizeF size(const QString& text);

struct Look {
    Kind kind = Kind::assignee;
    bool chosen = false;
    // Only for labels: none fills a chosen label with the primary colour.
    std::optional<QColor> labelColor;
    bool focusRing = false;
};

// Draws the capsule in `rect`, its text elided to fit.
void paint(QPainter& painter, const QRectF& rect, const QString& text, const Look& look,
           const QPalette& palette);

} // namespace zelvane::TaskChip
