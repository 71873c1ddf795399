#pragma once

#include "core/async/Requests.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;
class QDialog;
class QWidget;

namespace zelvane {

class AppState;
class Navigator;

// The menu bar: File (ending with sign-out and quit), Edit (ending with Git
// Connect and the settings), View, Board and Help. No item does the work itself: each sets a request of
// AppState, sends a board command, calls one AppState operation or opens a page
// in the browser; the Edit menu's text items act on the focused text
// (EditActions), and About shows the version. Enablement follows AppState's
// change signals, so a disabled item's shortcut does nothing even if its menu
// was never opened. Every title and item has a mnemonic (Alt+F opens File),
// underlined while Alt is held (AppStyle), and F10 opens the first menu.
class AppMenus : public QObject {
    Q_OBJECT

public:
    AppMenus(AppState& app, Navigator& nav, QMenuBar* bar, QObject* parent = nullptr);

    // The item titled `title`, without its mnemonic ("New Task", "Settings…");
    // none if there is none.
    QAction* action(const QString& title) const;
    QList<QAction*> actions() const { return m_actions.values(); }

private:
    // What an item needs to be enabled.
    enum class Needs { always, boardOpen, signedIn, boardSelected };

    QAction* addItem(QMenu* menu, const QString& title, const QKeySequence& shortcut, Needs needs,
                     std::function<void()> action);
    void addFileMenu(QMenuBar* bar);
    void addEditMenu(QMenuBar* bar);
    void addViewMenu(QMenuBar* bar);
    void addBoardMenu(QMenuBar* bar);
    void addHelpMenu(QMenuBar* bar);
    static QMenu* addMenu(QMenuBar* bar, const QString& title, const QString& name);
    void showAbout(QWidget* window);
    void updateEnablement();

    AppState& m_app;
    Navigator& m_nav;
    QHash<QString, QAction*> m_actions;
    QList<QAction*> m_needBoardOpen;
    QList<QAction*> m_needSignedIn;
    QList<QAction*> m_needBoardSelected;
    QPointer<QDialog> m_about;
    // Sign-out and the board list's reload, begun from a menu.
    Requests m_requests{this, lcSession()};
};

} // namespace zelvane
