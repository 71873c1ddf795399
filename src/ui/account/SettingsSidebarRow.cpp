#include "ui/account/SettingsSidebarRow.h"

#include "ui/kit/Icons.h"
#include "ui/kit/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace zelvane {

namespace {
constexpr int paddingX = 10;
constexpr int paddingY = 7;
constexpr int rowSymbolSize = 16;
constexpr int settingsRowGap = 8;
} // namespace

SettingsSidebarRow::SettingsSidebarRow(BoardPane pane, bool compact, QWidget* parent)
    : QAbstractButton(parent), m_pane(pane), m_compact(compact)
{
    setObjectName(QStringLiteral("settingsRow-") + pane.rawValue());
    setCheckable(true);
    setText(pane.title());
    setAccessibleName(pane.title());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    if (compact)
        setToolTip(pane.title());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The selection only changes through the panel's selection.
    connect(this, &QAbstractButton::toggled, this, [this] { update(); });
}

QSize SettingsSidebarRow::sizeHint() const
{
    const int h = qMax(rowSymbolSize, fontMetrics().height()) + 2 * paddingY;
    if (m_compact)
        return {rowSymbolSize + 2 * paddingX, h};
    return {2 * paddingX + rowSymbolSize + settingsRowGap + fontMetrics().horizontalAdvance(text()), h};
}

bool SettingsSidebarRow::event(QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        m_hovered = event->type() == QEvent::Enter;
        update();
    }
    return QAbstractButton::event(event);
}

void SettingsSidebarRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    if (isChecked() || m_hovered || isDown()) {
        QColor fill = Theme::fill(pal);
        if (!isChecked())
            fill.setAlphaF(fill.alphaF() * 0.5);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(shape, fill);
    }
    if (hasFocus()) {
        p.setPen(QPen(Theme::primary(pal), 1.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
    }
    const QColor tint = isChecked() ? Theme::primary(pal) : Theme::ink(pal);
    const qreal top = (height() - rowSymbolSize) / 2.0;
    if (m_compact) {
        Icons::paint(p, QRectF((width() - rowSymbolSize) / 2.0, top, rowSymbolSize, rowSymbolSize),
                     m_pane.symbol(), tint);
        return;
    }
    Icons::paint(p, QRectF(paddingX, top, rowSymbolSize, rowSymbolSize), m_pane.symbol(), tint);
    p.setPen(Theme::ink(pal));
    const int left = paddingX + rowSymbolSize + settingsRowGap;
    p.drawText(QRect(left, 0, width() - left - paddingX, height()), Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideRight, width() - left - paddingX));
}

} // namespace zelvane
