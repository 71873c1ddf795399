#include "ui/task/TaskChip.h"

#include "ui/kit/ControlText.h"
#include "ui/kit/Theme.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace zelvane {

namespace {
constexpr int chipPadX = 10;
constexpr int chipPadY = 6;

QFont chipFont()
{
    QFont font = Theme::font(Theme::TextStyle::caption);
    font.setWeight(QFont::DemiBold);
    return font;
}
} // namespace

TaskChip::TaskChip(const QString& text, Kind kind, std::optional<QColor> labelColor, QWidget* parent)
    : QAbstractButton(parent), m_label(text), m_kind(kind), m_labelColor(std::move(labelColor))
{
    setText(controlText(text));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFont(chipFont());
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize TaskChip::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(m_label) + 2 * chipPadX + 1, metrics.height() + 2 * chipPadY);
}

QSize TaskChip::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(2 * chipPadX + metrics.horizontalAdvance(QStringLiteral("…")),
                 metrics.height() + 2 * chipPadY);
}

void TaskChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    QColor fill = Theme::fill(pal);
    QColor outline = Theme::border(pal);
    QColor ink = Theme::muted(pal);
    if (isChecked()) {
        if (m_kind == Kind::label) {
            fill = m_labelColor.value_or(Theme::primary(pal));
            outline = Qt::transparent;
            ink = Qt::white;
        } else {
            const QColor base = m_kind == Kind::assignee ? Theme::primary(pal) : Theme::accent(pal);
            fill = base;
            fill.setAlphaF(0.14);
            outline = base;
            outline.setAlphaF(0.35);
            ink = base;
        }
    }
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = shape.height() / 2;
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    p.drawRoundedRect(shape, r, r);
    if (m_focusRing.shows(this)) {
        // Two rings, so that the focus shows on any fill, a chosen label's
        // own colour or the accent's tint included: the outer one in the
        // accent where that stands out 3:1 from the chip, else in the ink,
        // and inside it one in the panel's background.
        const QColor background = Theme::background(pal);
        QColor ring = Theme::accent(pal);
        if (Theme::contrastOver(ring, fill, background) < 3.0)
            ring = Theme::ink(pal);
        const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ring, 2));
        p.drawRoundedRect(outer, outer.height() / 2, outer.height() / 2);
        const QRectF inner = outer.adjusted(1.75, 1.75, -1.75, -1.75);
        p.setPen(QPen(background, 1.5));
        p.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    }
    p.setPen(ink);
    p.setFont(font());
    const QRect textRect = rect().adjusted(chipPadX, 0, -chipPadX, 0);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(font()).elidedText(m_label, Qt::ElideRight, textRect.width()));
}

void TaskChip::focusInEvent(QFocusEvent* event)
{
    m_focusRing.focusIn(event);
    QAbstractButton::focusInEvent(event);
}

} // namespace zelvane
