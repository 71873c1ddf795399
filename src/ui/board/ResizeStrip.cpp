/*
 * Turns a left-button press, the moves after it and the release into a sideways drag: the press
 * stores the x that moves are measured from, and the release clears it.
 */
#include "ui/board/ResizeStrip.h"

#include "ui/board/HoverCursor.h"

#include <QMouseEvent>

namespace zelvane {

ResizeStrip::ResizeStrip(const QString& toolTip, QWidget* parent) : QWidget(parent)
{
    setToolTip(toolTip);
    HoverCursor::attach(this, QCursor(Qt::SizeHorCursor));
}

void ResizeStrip::mousePressEvent(QMouseEvent* event)
{
    // Without this press, m_pressX stays empty and moves are ignored.
    if (event->button() == Qt::LeftButton)
        m_pressX = event->globalPosition().x();
}

void ResizeStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressX || !(event->buttons() & Qt::LeftButton))
        return;
    const double translation = event->globalPosition().x() - *m_pressX;
    // The threshold only holds back the start: once dragging, a move back to 0 is reported too.
    if (!m_dragging && std::abs(translation) < 1)
        return;
    m_dragging = true;
    emit dragged(translation);
}

void ResizeStrip::mouseReleaseEvent(QMouseEvent*)
{
    m_pressX.reset();
    if (std::exchange(m_dragging, false))
        emit finished();
}

} // namespace zelvane
