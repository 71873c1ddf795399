#pragma once

// What a menu offers, read the way a test compares it.

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace zelvane {

// The texts of a menu's items in order, "-" for each separator.
inline QStringList menuTitles(const QMenu* menu)
{
    QStringList out;
    for (QAction* action : menu->actions())
        out.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

// The item with this text, if the menu has one.
inline QAction* menuAction(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace zelvane
