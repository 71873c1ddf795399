#include "ui/task/TaskChip.h"

#include "ui/kit/ControlText.h"
#include "ui/kit/Theme.h"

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
    if (hasFocus()) {
        QColor focus = Theme::accent(pal);
        focus.setAlphaF(0.6);
        p.setPen(QPen(focus, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(shape.adjusted(1, 1, -1, -1), r - 1, r - 1);
    }
    p.setPen(ink);
    p.setFont(font());
    const QRect textRect = rect().adjusted(chipPadX, 0, -chipPadX, 0);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(font()).elidedText(m_label, Qt::ElideRight, textRect.width()));
}

} // namespace zelvane
