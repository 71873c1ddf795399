#pragma once

// The screens of the whole app that hold menus, opened as a user opens
// them, and the menu buttons on them: shared by the tables that open every
// menu of every screen.

#include "FreeWaits.h"
#include "WholeAppFixture.h"
#include "core/session/BoardCommand.h"
#include "core/session/Navigator.h"
#include "ui/kit/Menu.h"
#include "ui/sidebar/OrganizedBoardList.h"

#include <QAccessible>
#include <QPushButton>
#include <QToolButton>

namespace zelvane::screenmenus {

inline bool isMenuButton(QWidget* widget)
{
    if (qobject_cast<Menu*>(widget))
        return true;
    if (auto* tool = qobject_cast<QToolButton*>(widget))
        return tool->menu();
    auto* push = qobject_cast<QPushButton*>(widget);
    return push && push->menu();
}

inline QString heardName(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Opens `screen` of the whole app, signed in on its board; the widget that
// shows it ("board": the window, with the filter bar and a folder's
// options on show), none when it did not show.
inline QWidget* openScreen(WholeAppFixture& w, const QString& screen)
{
    Navigator& nav = w.state().navigator();
    QString shown;
    if (screen == QLatin1String("board")) {
        nav.sendBoardCommand(BoardCommand::toggleFilters);
        auto* list = w.window()->findChild<OrganizedBoardList*>();
        if (!list || !list->arrangement().createFolder(QStringLiteral("Soon")))
            return nullptr;
        const bool made = waitFor([&w] { return w.find(QStringLiteral("optionsButton")); });
        drainEvents(); // the rows of the build before go
        return made ? w.window() : nullptr;
    }
    if (screen == QLatin1String("fullTask")) {
        auto* cards = w.find(QStringLiteral("columnCards"));
        cards->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cards, Qt::Key_Return);
        shown = QStringLiteral("fullTaskView");
    } else if (screen == QLatin1String("newTask")) {
        nav.sendBoardCommand(BoardCommand::newTask);
        shown = QStringLiteral("newTaskView");
    } else if (screen == QLatin1String("editTask")) {
        nav.setEditTask(EditTaskRequest{w.state().activeStore(), w.state().activeStore()->tasks().first()});
        shown = QStringLiteral("taskDetailView");
    } else {
        nav.setBoardPane(*BoardPane::fromRawValue(screen));
        shown = QStringLiteral("settingsPanel");
    }
    if (!waitFor([&w, &shown] { return w.find(shown) && w.find(shown)->isVisible(); }, 10000))
        return nullptr;
    sendMarker(*w.f.api); // the screen's replies are in
    drainEvents();
    return w.find(shown);
}

} // namespace zelvane::screenmenus
