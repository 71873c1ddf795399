#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QMenuBar;

namespace zelvane {

class AppState;

// The menu bar: "Zelvane" (settings, Git Connect, sign-out, quit), File, View,
// Board and Help. No item does the work itself: each sets a request of
// AppState, sends a board command, calls one AppState operation or opens a page
// in the browser. Enablement follows AppState's change signals, so a disabled
// item's shortcut does nothing even if its menu was never opened.
class AppMenus : public QObject {
    Q_OBJECT

public:
    AppMenus(AppState& app, QMenuBar* bar, QObject* parent = nullptr);

    // The item titled `title` ("New Task", "Settings…"); none if there is none.
    QAction* action(const QString& title) const;
    QList<QAction*> actions() const { return m_actions.values(); }

private:
    void updateEnablement();

    AppState& m_app;
    QHash<QString, QAction*> m_actions;
    QList<QAction*> m_needBoardOpen;
    QList<QAction*> m_needSignedIn;
    QList<QAction*> m_needBoardSelected;
};

} // namespace zelvane
