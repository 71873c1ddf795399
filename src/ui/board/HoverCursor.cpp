#include "ui/board/HoverCursor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace zelvane {

HoverCursor* HoverCursor::attach(QWidget* view, const QCursor& cursor)
{
    return new HoverCursor(view, cursor);
}

HoverCursor::HoverCursor(QWidget* view, const QCursor& cursor) : QObject(view), m_cursor(cursor)
{
    view->installEventFilter(this);
}

HoverCursor::~HoverCursor()
{
    pop();
}

bool HoverCursor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        push();
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        pop();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void HoverCursor::push()
{
    if (m_pushed)
        return;
    QGuiApplication::setOverrideCursor(m_cursor);
    m_pushed = true;
}

void HoverCursor::pop()
{
    if (!m_pushed)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_pushed = false;
}

} // namespace zelvane
