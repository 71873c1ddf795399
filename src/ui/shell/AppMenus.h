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
// The titles are in the bar from the start; the items are added just after
// the window's first paint, or at once when a key or click comes first.
class AppMenus : public QObject {
    Q_OBJECT

public:
    AppMenus(AppState& app, Navigator& nav, QMenuBar* bar, QObject* parent = nullptr);

    // The item titled `title`, without its mnemonic ("New Task", "Settings…");
    // none if there is none.
    QAction* action(const QString& title);
    QList<QAction*> actions();

private:
    // What an item needs to be enabled.
    enum class Needs { always, boardOpen, signedIn, boardSelected };

    QAction* addItem(QMenu* menu, const QString& title, const QKeySequence& shortcut, Needs needs,
                     std::function<void()> action);
    void fill();
    void fillFileMenu(QMenu* file);
    void fillEditMenu(QMenu* edit);
    void fillViewMenu(QMenu* view);
    void fillBoardMenu(QMenu* board);
    void fillHelpMenu(QMenu* help);
    static QMenu* addMenu(QMenuBar* bar, const QString& title, const QString& name);
    void showAbout(QWidget* window);
    void updateEnablement();

    AppState& m_app;
    Navigator& m_nav;
    QMenuBar* m_bar;
    // File, Edit, View, Board and Help, as the bar shows them.
    QList<QMenu*> m_menus;
    bool m_filled = false;
    QHash<QString, QAction*> m_actions;
    QList<QAction*> m_needBoardOpen;
    QList<QAction*> m_needSignedIn;
    QList<QAction*> m_needBoardSelected;
    QPointer<QDialog> m_about;
    // Sign-out and the board list's reload, begun from a menu.
    Requests m_requests{this, lcSession()};
};

} // namespace zelvane
