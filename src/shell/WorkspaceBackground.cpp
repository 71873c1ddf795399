/*
 * Fills the exposed rectangle with the theme's background, worked out from the current palette at
 * each paint.
 */
#include "shell/WorkspaceBackground.h"

#include "shell/Theme.h"

#include <QPaintEvent>
#include <QPainter>

WorkspaceBackground::WorkspaceBackground(QWidget* parent) : QWidget(parent)
{
    // Qt no longer erases first, so paintEvent must cover the exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WorkspaceBackground::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), Theme::background(palette()));
}
