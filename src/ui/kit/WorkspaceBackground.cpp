/*
 * Fills the exposed area with the theme's background, resolved from the current palette on each
 * paint.
 */
#include "ui/kit/WorkspaceBackground.h"

#include "ui/kit/Theme.h"

#include <QPaintEvent>
#include <QPainter>

namespace zelvane {

WorkspaceBackground::WorkspaceBackground(QWidget* parent) : QWidget(parent)
{
    // Qt then skips erasing first, so paintEvent must cover the whole exposed rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WorkspaceBackground::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), Theme::background(palette()));
}

} // namespace zelvane
