/*
 * Turns Qt's drag events into a targeted flag and a call of the receive function. Enter, move and
 * drop each check the mime data for themselves, and data that fails the check is ignored.
 */
#include "ui/sidebar/SidebarDropTarget.h"

#include "core/sidebar/SidebarBoardMimeData.h"

#include <QDragEnterEvent>
#include <QDropEvent>

namespace zelvane {

SidebarDropTarget::SidebarDropTarget(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
}

void SidebarDropTarget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!SidebarBoardMimeData::accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void SidebarDropTarget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!SidebarBoardMimeData::accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void SidebarDropTarget::dragLeaveEvent(QDragLeaveEvent* event)
{
    setTargeted(false);
    event->accept();
}

void SidebarDropTarget::dropEvent(QDropEvent* event)
{
    // Cleared before anything else, because Qt sends no leave event after a drop; a refused drop
    // loses its highlight too.
    setTargeted(false);
    // The order matters: the receive function runs only if the data is accepted and a function is
    // set, and its false refuses the drop.
    if (!SidebarBoardMimeData::accepts(event->mimeData()) || !m_receive || !m_receive(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void SidebarDropTarget::setTargeted(bool targeted)
{
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    update();
}

} // namespace zelvane
