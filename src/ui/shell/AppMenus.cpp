#include "ui/shell/AppMenus.h"
#include "core/async/Detached.h"

#include "core/platform/Browser.h"
#include "core/session/AppLinks.h"
#include "core/session/AppState.h"
#include "ui/kit/HeldInput.h"
#include "ui/shell/ZelvaneApp.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace zelvane {

AppMenus::AppMenus(AppState& app, QMenuBar* bar, QObject* parent) : QObject(parent), m_app(app)
{
    enum class Needs { always, boardOpen, signedIn, boardSelected };
    auto add = [this](QMenu* menu, const QString& title, QKeySequence shortcut, Needs needs,
                      std::function<void()> action) {
        QAction* a = menu->addAction(title);
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
        m_actions.insert(title, a);
        if (needs == Needs::boardOpen)
            m_needBoardOpen.append(a);
        else if (needs == Needs::signedIn)
            m_needSignedIn.append(a);
        else if (needs == Needs::boardSelected)
            m_needBoardSelected.append(a);
        return a;
    };
    AppState* state = &m_app;
    auto pane = [state](BoardPane p) { return [state, p] { state->setBoardPane(p); }; };
    auto command = [state](BoardCommand c) { return [state, c] { ZelvaneApp::command(*state, c); }; };
    auto open = [](const QUrl& (*link)()) { return [link] { Browser::open(link()); }; };
    const QKeySequence none;

    // The application's own items come first, where a Linux user looks for them.
    QMenu* appMenu = bar->addMenu(QStringLiteral("Zelvane"));
    add(appMenu, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), Needs::signedIn,
        pane(BoardPane::profile));
    add(appMenu, QStringLiteral("Git Connect"), QKeySequence(Qt::CTRL | Qt::Key_4), Needs::boardOpen,
        pane(BoardPane::gitConnect));
    appMenu->addSeparator();
    // Signing out closes every screen: input held anywhere in the window is
    // asked about first.
    add(appMenu, QStringLiteral("Sign Out"), none, Needs::signedIn, [this, state, bar] {
        HeldInput::confirmDiscard(bar, {bar->window()},
                                  [this, state] { runDetached(this, state->signOut(), {}, lcSession()); });
    });
    appMenu->addSeparator();
    QAction* quit = add(appMenu, QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), Needs::always,
                        [] { QCoreApplication::quit(); });
    quit->setMenuRole(QAction::QuitRole);

    QMenu* file = bar->addMenu(QStringLiteral("File"));
    add(file, QStringLiteral("New Task"), QKeySequence(Qt::CTRL | Qt::Key_N), Needs::boardOpen,
        command(BoardCommand::newTask));
    add(file, QStringLiteral("New Column…"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N), Needs::boardOpen,
        command(BoardCommand::newColumn));
    add(file, QStringLiteral("New Board…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), Needs::signedIn,
        [state] { state->setShowNewBoardSheet(true); });
    add(file, QStringLiteral("Join a Board…"), none, Needs::signedIn, [state] { state->setShowJoin(true); });
    file->addSeparator();
    add(file, QStringLiteral("Open Pull Request…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
        Needs::boardOpen, pane(BoardPane::openPR));
    file->addSeparator();
    add(file, QStringLiteral("Export as PNG…"), none, Needs::boardOpen, command(BoardCommand::exportPNG));
    add(file, QStringLiteral("Export as PDF…"), none, Needs::boardOpen, command(BoardCommand::exportPDF));

    QMenu* view = bar->addMenu(QStringLiteral("View"));
    add(view, QStringLiteral("Workspace"), QKeySequence(Qt::CTRL | Qt::Key_1), Needs::boardOpen,
        pane(BoardPane::workspace));
    add(view, QStringLiteral("Show Filters"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), Needs::boardOpen,
        command(BoardCommand::toggleFilters));
    view->addSeparator();

    QMenu* board = bar->addMenu(QStringLiteral("Board"));
    add(board, QStringLiteral("Members"), QKeySequence(Qt::CTRL | Qt::Key_2), Needs::boardOpen,
        pane(BoardPane::members));
    add(board, QStringLiteral("Board Settings"), QKeySequence(Qt::CTRL | Qt::Key_3), Needs::boardOpen,
        pane(BoardPane::boardSettings));
    add(board, QStringLiteral("Manage Labels…"), none, Needs::boardOpen, pane(BoardPane::labels));
    board->addSeparator();
    add(board, QStringLiteral("Reload Boards"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), Needs::always,
        [this, state] { runDetached(this, state->loadBoards(), {}, lcSession()); });
    add(board, QStringLiteral("Open Current Board on Website"), none, Needs::boardSelected, [state] {
        // Read again when chosen: the selection may have gone meanwhile.
        if (const auto id = state->selectedBoardID())
            state->openBoardOnWebsite(*id);
    });

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    add(help, QStringLiteral("Replay Tutorial"), none, Needs::signedIn,
        [state] { state->setShowTour(true); });
    add(help, QStringLiteral("Zelvane Help"), none, Needs::always, open(&AppLinks::docs));
    add(help, QStringLiteral("Zelvane Support"), none, Needs::always, open(&AppLinks::support));
    help->addSeparator();
    add(help, QStringLiteral("Terms and Conditions"), none, Needs::always, open(&AppLinks::terms));
    add(help, QStringLiteral("Privacy Policy"), none, Needs::always, open(&AppLinks::privacy));

    connect(&m_app, &AppState::authStateChanged, this, &AppMenus::updateEnablement);
    connect(&m_app, &AppState::selectedBoardIDChanged, this, &AppMenus::updateEnablement);
    updateEnablement();
}

QAction* AppMenus::action(const QString& title) const
{
    return m_actions.value(title);
}

void AppMenus::updateEnablement()
{
    const bool signedIn = m_app.authState() == AppState::AuthState::signedIn;
    const bool boardOpen = ZelvaneApp::boardOpen(m_app);
    const bool boardSelected = m_app.selectedBoardID().has_value();
    for (QAction* a : std::as_const(m_needBoardOpen))
        a->setEnabled(boardOpen);
    for (QAction* a : std::as_const(m_needSignedIn))
        a->setEnabled(signedIn);
    for (QAction* a : std::as_const(m_needBoardSelected))
        a->setEnabled(boardSelected);
}

} // namespace zelvane
