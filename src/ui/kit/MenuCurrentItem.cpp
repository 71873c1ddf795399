#include "ui/kit/MenuCurrentItem.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace zelvane {

namespace {

const char* const destructiveProperty = "destructiveEntry";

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
        // Once on show: a menu sets its current item afresh as it opens.
        QTimer::singleShot(0, menu, [menu = QPointer<QMenu>(menu)] {
            if (menu && menu->isVisible() && !menu->activeAction())
                menu->setActiveAction(currentItem(menu));
        });
    });
}

} // namespace zelvane
