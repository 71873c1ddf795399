/*
 * Builds the window's menu bar and keeps its items' availability in step with the session. The
 * constructor makes five empty menus; fill() adds the items later, once, either after the first
 * paint or as soon as action() or actions() asks for them. Each item goes through addItem, which
 * wires its action, files it under its plain title and puts it in the list for its Needs value.
 * updateEnablement then switches those lists as a whole. The items do little themselves: they hand
 * panes and commands to the Navigator, or call the app state, the browser or the sign-out guard.
 */
#include "ui/shell/AppMenus.h"

#include "core/platform/AppVersion.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppLinks.h"
#include "core/session/AppState.h"
#include "core/session/Navigator.h"
#include "ui/kit/AfterFirstPaint.h"
#include "ui/kit/MessageBoxes.h"
#include "ui/screens/SignOutGuard.h"
#include "ui/shell/EditActions.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <functional>
#include <utility>

namespace zelvane {

namespace {

// What an item does: show a pane, send a board command, or open a page.
std::function<void()> showPane(Navigator& navigator, BoardPane pane)
{
    // The closure holds a reference to the Navigator and not a copy, so the Navigator must outlive
    // the menu items.
    return [&navigator, pane] { navigator.setBoardPane(pane); };
}
std::function<void()> sendCommand(Navigator& navigator, BoardCommand command)
{
    return [&navigator, command] { navigator.sendBoardCommand(command); };
}
std::function<void()> openPage(const QUrl& (*link)())
{
    // The link function is called when the item is chosen, not while the menus are built.
    return [link] { Browser::open(link()); };
}

const QKeySequence noShortcut;

} // namespace

AppMenus::AppMenus(AppState& app, Navigator& nav, QMenuBar* bar, QObject* parent)
    : QObject(parent), m_app(app), m_nav(nav), m_bar(bar)
{
    // As Linux programs lay them out: signing out and quitting end File, the
    // settings end Edit.
    m_menus = {addMenu(bar, Tr::tr("&File"), QStringLiteral("fileMenu")),
               addMenu(bar, Tr::tr("&Edit"), QStringLiteral("editMenu")),
               addMenu(bar, Tr::tr("&View"), QStringLiteral("viewMenu")),
               addMenu(bar, Tr::tr("&Board"), QStringLiteral("boardMenu")),
               addMenu(bar, Tr::tr("&Help"), QStringLiteral("helpMenu"))};
    // The first paint shows only the titles: the items and their shortcuts
    // are made once the window is on screen.
    AfterFirstPaint::run(bar->window(), this, [this] { fill(); });

    // Either signal may arrive before fill() has run. The lists are still empty then, so the
    // update does nothing, and fill() makes up for it with its own call at the end.
    connect(&m_app, &AppState::authStateChanged, this, &AppMenus::updateEnablement);
    connect(&m_app, &AppState::selectedBoardIDChanged, this, &AppMenus::updateEnablement);
}

void AppMenus::fill()
{
    // The flag is set before anything is built, so whichever caller comes first fills the menus
    // and later calls return here. A second run would add every item and shortcut again.
    if (std::exchange(m_filled, true))
        return;
    // The indices follow the order in which the constructor lists the menus; a menu inserted there
    // shifts them.
    fillFileMenu(m_menus.at(0));
    fillEditMenu(m_menus.at(1));
    fillViewMenu(m_menus.at(2));
    fillBoardMenu(m_menus.at(3));
    fillHelpMenu(m_menus.at(4));

    // F10 opens the first menu, as in the other programs of a Linux desktop.
    QMenuBar* bar = m_bar;
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar);
    f10->setContext(Qt::WindowShortcut);
    // The bar is the connection's context and the shortcut's parent, so the captured pointer is
    // not used after the bar is gone. constFirst() needs a non-empty list, hence the check.
    connect(f10, &QShortcut::activated, bar, [bar] {
        if (!bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().constFirst());
    });
    // New actions start out enabled, so the present state has to be applied once all of them are
    // in their lists.
    updateEnablement();
}

// Titles carry their mnemonic ("&File", "New &Task"); items are looked up by
// the title without it.
QAction* AppMenus::addItem(QMenu* menu, const QString& title, const QKeySequence& shortcut, Needs needs,
                           std::function<void()> action)
{
    QAction* a = menu->addAction(title);
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    // The edit items pass no action, and calling an empty std::function would throw, so they are
    // left unconnected here and handed to EditActions instead.
    if (action)
        connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
    // "New &Task" is stored as "New Task". The ellipsis stays part of the key, so "&Settings…" is
    // found as "Settings…". The titles are the translated ones, so a lookup has to use the same
    // language.
    m_actions.insert(QString(title).remove(QLatin1Char('&')), a);
    if (needs == Needs::boardOpen)
        m_needBoardOpen.append(a);
    else if (needs == Needs::signedIn)
        m_needSignedIn.append(a);
    else if (needs == Needs::boardSelected)
        m_needBoardSelected.append(a);
    return a;
}

void AppMenus::fillFileMenu(QMenu* file)
{
    // The lambdas below run long after this method returns, so they copy these pointers instead of
    // referring to local variables.
    AppState* state = &m_app;
    Navigator* navigator = &m_nav;
    QMenuBar* bar = m_bar;
    addItem(file, Tr::tr("New &Task"), QKeySequence(Qt::CTRL | Qt::Key_N), Needs::boardOpen,
            sendCommand(m_nav, BoardCommand::newTask));
    addItem(file, Tr::tr("New &Column…"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N), Needs::boardOpen,
            sendCommand(m_nav, BoardCommand::newColumn));
    addItem(file, Tr::tr("New &Board…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), Needs::signedIn,
            [navigator] { navigator->setShowNewBoardSheet(true); });
    addItem(file, Tr::tr("&Join a Board…"), noShortcut, Needs::signedIn,
            [navigator] { navigator->setShowJoin(true); });
    file->addSeparator();
    addItem(file, Tr::tr("Open &Pull Request…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
            Needs::boardOpen, showPane(m_nav, BoardPane::openPR));
    file->addSeparator();
    addItem(file, Tr::tr("Export as P&NG…"), noShortcut, Needs::boardOpen,
            sendCommand(m_nav, BoardCommand::exportPNG));
    addItem(file, Tr::tr("Export as P&DF…"), noShortcut, Needs::boardOpen,
            sendCommand(m_nav, BoardCommand::exportPDF));
    file->addSeparator();
    addItem(file, Tr::tr("Sign &Out"), noShortcut, Needs::signedIn,
            [state, bar] { SignOutGuard::signOut(bar, *state); });
    file->addSeparator();
    // Quitting closes the window, which asks about held input and lets
    // writes still being sent finish first; the app ends once it is closed.
    QAction* quit = addItem(file, Tr::tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), Needs::always, [bar] {
        // close() returns false when the window refuses to close, and the program then keeps
        // running.
        if (bar->window()->close())
            QCoreApplication::quit();
    });
    quit->setMenuRole(QAction::QuitRole);
}

// The text editing every Linux program offers, on whatever text has the
// keyboard, the way to the board's search field, and the settings.
void AppMenus::fillEditMenu(QMenu* edit)
{
    auto editItem = [&](const QString& title, QKeySequence::StandardKey keys) {
        QAction* a = addItem(edit, title, noShortcut, Needs::always, {});
        // Replaces the empty shortcut given to addItem with every binding the platform has for the
        // standard key; Redo, for one, can have more than one.
        a->setShortcuts(keys);
        return a;
    };
    QList<QAction*> editing;
    editing << editItem(Tr::tr("&Undo"), QKeySequence::Undo) << editItem(Tr::tr("&Redo"), QKeySequence::Redo);
    edit->addSeparator();
    editing << editItem(Tr::tr("Cu&t"), QKeySequence::Cut) << editItem(Tr::tr("&Copy"), QKeySequence::Copy)
            << editItem(Tr::tr("&Paste"), QKeySequence::Paste);
    edit->addSeparator();
    editing << editItem(Tr::tr("Select &All"), QKeySequence::SelectAll);
    auto* editActions = new EditActions(editing, this);
    // Refreshes the editing items each time the menu is about to open. They are registered as
    // Needs::always, so updateEnablement leaves them alone.
    connect(edit, &QMenu::aboutToShow, editActions, &EditActions::update);
    edit->addSeparator();
    addItem(edit, Tr::tr("&Find"), QKeySequence(QKeySequence::Find), Needs::boardOpen,
            sendCommand(m_nav, BoardCommand::find));
    edit->addSeparator();
    addItem(edit, Tr::tr("&Git Connect"), QKeySequence(Qt::CTRL | Qt::Key_4), Needs::boardOpen,
            showPane(m_nav, BoardPane::gitConnect));
    QAction* settings = addItem(edit, Tr::tr("&Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma),
                                Needs::signedIn, showPane(m_nav, BoardPane::profile));
    // The menu roles matter on macOS, where Qt moves such items into the application menu.
    settings->setMenuRole(QAction::PreferencesRole);
}

void AppMenus::fillViewMenu(QMenu* view)
{
    addItem(view, Tr::tr("&Workspace"), QKeySequence(Qt::CTRL | Qt::Key_1), Needs::boardOpen,
            showPane(m_nav, BoardPane::workspace));
    addItem(view, Tr::tr("Show &Filters"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), Needs::boardOpen,
            sendCommand(m_nav, BoardCommand::toggleFilters));
    view->addSeparator();
    // Works at any width: a narrow window lays the sidebar over the board.
    Navigator* nav = &m_nav;
    // The new state is worked out from the Navigator and not from the item's check mark, which Qt
    // has already flipped when triggered is emitted.
    QAction* sidebar = addItem(view, Tr::tr("Show &Sidebar"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S),
                               Needs::signedIn, [nav] { nav->setShowSidebar(!nav->showSidebar()); });
    sidebar->setCheckable(true);
    // Keeps the check mark right when the sidebar is changed from elsewhere. setChecked() does not
    // emit triggered, so following the Navigator cannot toggle the sidebar again.
    const auto follow = [sidebar, nav] { sidebar->setChecked(nav->showSidebar()); };
    connect(nav, &Navigator::showSidebarChanged, sidebar, follow);
    // The signal reports later changes only, so the starting state is read once here.
    follow();
}

void AppMenus::fillBoardMenu(QMenu* board)
{
    AppState* state = &m_app;
    addItem(board, Tr::tr("&Members"), QKeySequence(Qt::CTRL | Qt::Key_2), Needs::boardOpen,
            showPane(m_nav, BoardPane::members));
    addItem(board, Tr::tr("Board &Settings"), QKeySequence(Qt::CTRL | Qt::Key_3), Needs::boardOpen,
            showPane(m_nav, BoardPane::boardSettings));
    addItem(board, Tr::tr("Manage &Labels…"), noShortcut, Needs::boardOpen,
            showPane(m_nav, BoardPane::labels));
    board->addSeparator();
    // Needs::always puts the item in none of the lists, so it stays enabled while signed out or
    // without a board.
    addItem(board, Tr::tr("&Reload Boards"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), Needs::always,
            [this, state] { m_requests.start(state->loadBoards()); });
    // Depends on the app state's selected board ID, whereas the boardOpen items follow the
    // Navigator, so the two groups are switched separately.
    addItem(board, Tr::tr("Open Current Board on &Website"), noShortcut, Needs::boardSelected, [state] {
        // Read again when chosen: the selection may have gone meanwhile.
        if (const auto id = state->selectedBoardID())
            state->openBoardOnWebsite(*id);
    });
}

void AppMenus::fillHelpMenu(QMenu* help)
{
    Navigator* navigator = &m_nav;
    QMenuBar* bar = m_bar;
    addItem(help, Tr::tr("&Replay Tutorial"), noShortcut, Needs::signedIn,
            [navigator] { navigator->setShowTour(true); });
    addItem(help, Tr::tr("Zelvane &Help"), noShortcut, Needs::always, openPage(&AppLinks::docs));
    addItem(help, Tr::tr("Zelvane &Support"), noShortcut, Needs::always, openPage(&AppLinks::support));
    help->addSeparator();
    addItem(help, Tr::tr("&Terms and Conditions"), noShortcut, Needs::always, openPage(&AppLinks::terms));
    addItem(help, Tr::tr("&Privacy Policy"), noShortcut, Needs::always, openPage(&AppLinks::privacy));
    help->addSeparator();
    QAction* about = addItem(help, Tr::tr("&About Zelvane"), noShortcut, Needs::always,
                             [this, bar] { showAbout(bar->window()); });
    about->setMenuRole(QAction::AboutRole);
}

QMenu* AppMenus::addMenu(QMenuBar* bar, const QString& title, const QString& name)
{
    QMenu* m = bar->addMenu(title);
    m->setObjectName(name);
    return m;
}

void AppMenus::showAbout(QWidget* window)
{
    // Choosing the item again while the box is up brings that box forward instead of opening a
    // second one.
    if (m_about) {
        m_about->raise();
        m_about->activateWindow();
        return;
    }
    Notice about{.name = QStringLiteral("aboutBox"),
                 .text = QStringLiteral("Zelvane"),
                 .message = AppVersion::footerText(AppVersion::shortVersion(), AppVersion::buildNumber()),
                 .windowTitle = Tr::tr("About Zelvane"),
                 .warning = false};
    // Without an application icon the notice simply has no picture.
    if (const QIcon icon = QApplication::windowIcon(); !icon.isNull())
        about.picture = icon.pixmap(64, 64);
    // The legal page lives in the settings panel, which only a signed-in
    // window shows; signed out, the Help menu's terms and privacy items remain.
    if (m_app.authState() == AppState::AuthState::signedIn)
        about.action = Tr::tr("Legal and Privacy");
    // The answer comes after this method has returned. By then this object may be gone, which the
    // QPointer shows, or the user may have signed out, so both are checked before the legal pane
    // is opened.
    m_about = notify(window, about, [self = QPointer(this)](bool legal) {
        if (self && legal && self->m_app.authState() == AppState::AuthState::signedIn)
            self->m_nav.setBoardPane(BoardPane::legal);
    });
}

QAction* AppMenus::action(const QString& title)
{
    // Fills the menus first, so a lookup made before the first paint still finds its item. A title
    // that is not known gives nullptr.
    fill();
    return m_actions.value(title);
}

QList<QAction*> AppMenus::actions()
{
    fill();
    return m_actions.values();
}

void AppMenus::updateEnablement()
{
    // Recomputes all three conditions on every call, so it can be called at any time and in any
    // order. Signed in with no board open or selected, "New Board…" is enabled while "New Task"
    // and "Open Current Board on Website" are not. A disabled action's shortcut does not fire
    // either, so this also governs the keys.
    const bool signedIn = m_app.authState() == AppState::AuthState::signedIn;
    const bool boardOpen = m_nav.boardOpen();
    const bool boardSelected = m_app.selectedBoardID().has_value();
    for (QAction* a : std::as_const(m_needBoardOpen))
        a->setEnabled(boardOpen);
    for (QAction* a : std::as_const(m_needSignedIn))
        a->setEnabled(signedIn);
    for (QAction* a : std::as_const(m_needBoardSelected))
        a->setEnabled(boardSelected);
}

} // namespace zelvane
