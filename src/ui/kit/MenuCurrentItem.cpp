#include "ui/kit/MenuCurrentItem.h"

#include <QAccessible>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace zelvane {

namespace {

const char* const destructiveProperty = "destructiveEntry";
const char* const openerNameProperty = "nameFromOpener";

QAction* currentItem(const QMenu* menu)
{
    QAction* first = nullptr;
    const QList<QAction*> entries = menu->actions();
    for (QAction* entry : entries) {
        if (entry->isSeparator() || !entry->isVisible() || !entry->isEnabled())
            continue;
        if (entry->isCheckable() && entry->isChecked())
            return entry;
        if (!first && !isDestructive(entry))
            first = entry;
    }
    return first;
}

// A reader says a menu's name as the keyboard enters it: a menu with none
// of its own is named after what opened it (the button's name), read
// afresh each time, as that name can change while the menu lives.
void nameAfterOpener(QMenu* menu)
{
    const bool ownName = !menu->title().isEmpty() ||
                         (!menu->accessibleName().isEmpty() && !menu->property(openerNameProperty).toBool());
    if (ownName || !menu->parentWidget())
        return;
    menu->setAccessibleName(
        QAccessible::queryAccessibleInterface(menu->parentWidget())->text(QAccessible::Name));
    menu->setProperty(openerNameProperty, true);
}

} // namespace

void markDestructive(QAction* entry)
{
    entry->setProperty(destructiveProperty, true);
}

bool isDestructive(const QAction* entry)
{
    return entry->property(destructiveProperty).toBool();
}

void openOnCurrentItem(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        // A press opens menus from the pointer; the keys open them with no
        // button down.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        nameAfterOpener(menu);
        // Once on show: a menu sets its current item afresh as it opens.
        QTimer::singleShot(0, menu, [menu = QPointer<QMenu>(menu)] {
            if (!menu || !menu->isVisible() || menu->activeAction())
                return;
            if (QAction* current = currentItem(menu)) {
                menu->setActiveAction(current);
                return;
            }
            // With no entry current Qt tells a reader nothing until an arrow
            // moves: the menu itself takes the reader's focus, so its name is
            // heard as it opens.
            QAccessibleEvent focus(menu.data(), QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        });
    });
}

} // namespace zelvane
