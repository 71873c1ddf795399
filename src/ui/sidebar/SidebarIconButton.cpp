/*
 * Paints the theme's focus ring over an ordinary tool button, whenever its FocusRing says that it
 * shows.
 */
#include "ui/sidebar/SidebarIconButton.h"

#include "ui/kit/Theme.h"

#include <QFocusEvent>
#include <QPainter>

namespace zelvane {

void SidebarIconButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (!m_focusRing.shows(this))
        return;
    QPainter painter(this);
    Theme::paintFocusRing(painter, QRectF(rect()), 5, palette());
}

void SidebarIconButton::focusInEvent(QFocusEvent* event)
{
    // The ring is told of the focus event, and the base class still handles it.
    m_focusRing.focusIn(event);
    QToolButton::focusInEvent(event);
}

} // namespace zelvane
