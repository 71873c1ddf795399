#include "ui/kit/MenuCurrentItem.h"

#include "ui/kit/ListAnnouncement.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <utility>

namespace zelvane {

namespace {

const char* const destructiveProperty = "destructiveEntry";
const char* const openerNameProperty = "nameFromOpener";
const char* const tellsFocusBackProperty = "tellsFocusBackItself";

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

void tellsFocusBackItself(QWidget* widget)
{
    widget->setProperty(tellsFocusBackProperty, true);
}

void tellFocusBackWhenClosedUnchosen(QMenu* menu)
{
    // A choice moves the keyboard on or tells what it did; with none, the
    // keyboard's place is told again once the menu has gone (a menu closed
    // on the way to a submenu or a parent menu leaves it to the last). A
    // choice made inside the menu (a list of its own) that moved the
    // keyboard is a choice too.
    auto chosen = std::make_shared<bool>(false);
    auto opener = std::make_shared<QPointer<QWidget>>();
    QObject::connect(menu, &QMenu::triggered, menu, [chosen] { *chosen = true; });
    QObject::connect(menu, &QMenu::aboutToShow, menu, [opener] { *opener = QApplication::focusWidget(); });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [chosen, opener] {
        // Later: the choice comes after the menu hides, and a menu deleted
        // on close is gone by then.
        QTimer::singleShot(0, qApp, [chosen, before = *opener] {
            if (std::exchange(*chosen, false) || QApplication::activePopupWidget())
                return;
            QWidget* focus = QApplication::focusWidget();
            if (focus && focus == before && !focus->property(tellsFocusBackProperty).toBool())
                announceFocusBack(focus);
        });
    });
}

void openOnCurrentItem(QMenu* menu)
{
    tellFocusBackWhenClosedUnchosen(menu);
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
                if (!current->menu()) {
                    menu->setActiveAction(current);
                    return;
                }
                // Made current by code, an entry opens its submenu at once;
                // the arrow keys walk onto it and leave the submenu closed
                // until Right or Return asks for it.
                for (qsizetype step = 0; step < menu->actions().size() && menu->activeAction() != current;
                     ++step) {
                    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                    QCoreApplication::sendEvent(menu, &down);
                }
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
