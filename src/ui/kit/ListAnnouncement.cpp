#include "ui/kit/ListAnnouncement.h"

#include <QAccessible>
#include <QWidget>

namespace zelvane {

namespace {

std::function<void(QAccessibleEvent*)>& listener()
{
    static std::function<void(QAccessibleEvent*)> heard;
    return heard;
}

void send(QAccessibleEvent& event)
{
    QAccessible::updateAccessibility(&event);
    if (listener())
        listener()(&event);
}

} // namespace

void announceListItem(QWidget* list, int child, bool selects)
{
    if (child < 0)
        return;
    QAccessibleEvent focus(list, QAccessible::Focus);
    focus.setChild(child);
    send(focus);
    if (!selects)
        return;
    QAccessibleEvent selection(list, QAccessible::Selection);
    selection.setChild(child);
    send(selection);
}

void announceListChanged(QWidget* list)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(list, QAccessible::ObjectReorder);
    send(event);
}

void setListAnnouncementListener(std::function<void(QAccessibleEvent*)> heard)
{
    listener() = std::move(heard);
}

} // namespace zelvane
