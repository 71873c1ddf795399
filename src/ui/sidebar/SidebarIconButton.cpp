#include "ui/sidebar/SidebarIconButton.h"

#include "ui/kit/Theme.h"

#include <QPainter>

namespace zelvane {

void SidebarIconButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    Theme::paintFocusRing(painter, QRectF(rect()), 5, palette());
}

} // namespace zelvane
