#include "ui/task/TaskChip.h"

#include "core/text/ShownText.h"
#include "ui/kit/LongText.h"
#include "ui/kit/Theme.h"
#include "ui/task/TaskStyle.h"

#include <QFontMetricsF>
#include <QPainter>

namespace zelvane::TaskChip {

namespace {

// Only what a chip can show is laid out, whatever the name's length.
QString chipText(const QString& text)
{
    return ShownText::label(text);
}

} // namespace

QFont font()
{
    return Theme::font(Theme::TextStyle::caption, QFont::DemiBold);
}

QSizeF size(const QString& text)
{
    const QFontMetricsF metrics(font());
    return {metrics.horizontalAdvance(chipText(text)) + 2 * TaskStyle::chipPaddingX + 1,
            metrics.height() + 2 * TaskStyle::chipPaddingY};
}

void paint(QPainter& p, const QRectF& rect, const QString& text, const Look& look, const QPalette& pal)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = Theme::fill(pal);
    QColor outline = Theme::border(pal);
    QColor ink = Theme::muted(pal);
    if (look.chosen) {
        if (look.kind == Kind::label) {
            fill = look.labelColor.value_or(Theme::primary(pal));
            outline = Qt::transparent;
            // Black on the palette's white label, white on every other.
            ink = fill == QColor(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
        } else {
            const QColor base = look.kind == Kind::assignee ? Theme::primary(pal) : Theme::accent(pal);
            fill = Theme::withAlpha(base, 0.14);
            outline = Theme::withAlpha(base, 0.35);
            ink = base;
        }
    }
    const QRectF shape = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    p.drawRoundedRect(shape, shape.height() / 2, shape.height() / 2);
    if (look.focusRing) {
        // Two rings, so that the focus shows on any fill, a chosen label's
        // own colour or the accent's tint included: the outer one in the
        // accent where that stands out 3:1 from the chip, else in the ink,
        // and inside it one in the panel's background.
        const QColor background = Theme::background(pal);
        QColor ring = Theme::accent(pal);
        if (Theme::contrastOver(ring, fill, background) < 3.0)
            ring = Theme::ink(pal);
        const QRectF outer = rect.adjusted(1, 1, -1, -1);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ring, 2));
        p.drawRoundedRect(outer, outer.height() / 2, outer.height() / 2);
        const QRectF inner = outer.adjusted(1.75, 1.75, -1.75, -1.75);
        p.setPen(QPen(background, 1.5));
        p.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    }
    p.setPen(ink);
    p.setFont(font());
    const QRectF textRect = rect.adjusted(TaskStyle::chipPaddingX, 0, -TaskStyle::chipPaddingX, 0);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               QFontMetricsF(p.font()).elidedText(chipText(text), Qt::ElideRight, textRect.width()));
    p.restore();
}

} // namespace zelvane::TaskChip
