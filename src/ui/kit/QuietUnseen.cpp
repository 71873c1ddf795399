#include "ui/kit/QuietUnseen.h"

#include <QAccessible>
#include <QWidget>

namespace zelvane {

namespace {

struct Quiet {
    int scopes = 0;
    QAccessible::UpdateHandler previous = nullptr;
};

Quiet& quiet()
{
    static Quiet q;
    return q;
}

// Nothing outside a window on screen can be reached by a reader anyway.
bool unseen(const QObject* object)
{
    return object && object->isWidgetType() && !static_cast<const QWidget*>(object)->window()->isVisible();
}

void untoldUnseen(QAccessibleEvent* event)
{
    if (unseen(event->object()))
        return;
    // On to whatever heard them before: another handler, or Qt's own bridge
    // to the screen readers.
    if (QAccessible::UpdateHandler previous = quiet().previous) {
        previous(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(untoldUnseen);
}

} // namespace

QuietUnseen::QuietUnseen()
{
    Quiet& q = quiet();
    if (q.scopes++ == 0)
        q.previous = QAccessible::installUpdateHandler(untoldUnseen);
}

QuietUnseen::~QuietUnseen()
{
    Quiet& q = quiet();
    if (--q.scopes == 0) {
        QAccessible::installUpdateHandler(q.previous);
        q.previous = nullptr;
    }
}

} // namespace zelvane
