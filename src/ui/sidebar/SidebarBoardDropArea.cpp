/*
 * Draws the strip at the end of a section and decides its size. Drag handling and the targeted
 * flag come from the base class, which requests a repaint when the flag changes. The wording is
 * fixed by the `empty` given at construction, and sizing and painting both take it from text(), so
 * they agree.
 */
#include "ui/sidebar/SidebarBoardDropArea.h"

#include "core/platform/Tr.h"
#include "ui/kit/Theme.h"
#include "ui/sidebar/SidebarMetrics.h"

#include <QFontMetrics>
#include <QPainter>

namespace zelvane {

SidebarBoardDropArea::SidebarBoardDropArea(bool empty, QWidget* parent)
    : SidebarDropTarget(parent), m_empty(empty)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString SidebarBoardDropArea::text() const
{
    return m_empty ? Tr::tr("Drop boards here") : Tr::tr("Drop here to move to end");
}

QSize SidebarBoardDropArea::sizeHint() const
{
    const QFontMetrics metrics(Theme::font(Theme::TextStyle::caption2));
    // Room for the text plus an inset on both sides; the height is the font's but at least 24, so
    // a 14-pixel line still gives 24 and a 30-pixel one gives 30.
    return {metrics.horizontalAdvance(text()) + 2 * SidebarMetrics::inset,
            qMax(SidebarMetrics::dropAreaMinHeight, metrics.height())};
}

void SidebarBoardDropArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isTargeted()) {
        QColor tint = Theme::primary(palette());
        tint.setAlphaF(0.15);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), SidebarMetrics::dropAreaRadius,
                                SidebarMetrics::dropAreaRadius);
    }
    painter.setFont(Theme::font(Theme::TextStyle::caption2));
    painter.setPen(Theme::muted(palette()));
    const QRect textRect = rect().adjusted(SidebarMetrics::inset, 0, -SidebarMetrics::inset, 0);
    // A strip narrower than its hint ends the text in an ellipsis instead of cutting through a
    // letter.
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

} // namespace zelvane
