#include "ui/shell/MainWindow.h"

#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/kit/MessageBoxes.h"
#include "ui/kit/OverlayHost.h"
#include "ui/shell/AppMenus.h"
#include "ui/shell/QuitGuard.h"
#include "ui/shell/WindowPlacement.h"

#include <QCloseEvent>

#include <memory>
#include <utility>

namespace zelvane {

MainWindow::MainWindow(AppState& app, const ScreenMakers& makers, RootView::MainScreenFactory mainScreen,
                       QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Zelvane"));
    m_root = new RootView(app, makers, std::move(mainScreen), this);
    m_root->setObjectName(QStringLiteral("rootView"));
    setCentralWidget(m_root);
    m_host = new OverlayHost(m_root);
    m_host->setObjectName(QStringLiteral("overlayHost"));
    m_menus = new AppMenus(app, app.navigator(), menuBar(), this);
    m_menus->setObjectName(QStringLiteral("menus"));
    m_quit = new QuitGuard(app, app.navigator(), *this);
    WindowPlacement::restore(*this, defaultSize);
    // A completed browser sign-in brings the window to the front (Wayland may
    // only mark it as wanting attention).
    connect(&app, &AppState::activationRequested, this, [this] {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    });
    // A join link only asks: any web page can open one, so the board is
    // joined only when the user says so here.
    connect(&app.navigator(), &Navigator::joinLinkTokenChanged, this, [this, &app] { askToJoin(app); });
}

void MainWindow::followSessionEnd()
{
    m_quit->followSessionEnd();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->setAccepted(m_quit->mayClose());
    if (event->isAccepted())
        WindowPlacement::save(*this);
}

void MainWindow::askToJoin(AppState& app)
{
    // A question that a newer link replaces says nothing when it closes.
    if (const QPointer<QWidget> old = std::exchange(m_joinQuestion, nullptr))
        OverlayHost::dismiss(old);
    if (!app.navigator().joinLinkToken())
        return;
    // Any web page can fire a join link: Return must not join, so Cancel is
    // the default.
    const QPointer<MainWindow> self(this);
    const auto joined = std::make_shared<bool>(false);
    const auto asked = std::make_shared<QPointer<QWidget>>();
    *asked = confirm(
        this,
        Confirmation{.name = QStringLiteral("joinLinkQuestion"),
                     .question = Tr::tr("Join board?"),
                     .message = Tr::tr("An invite link asks to add you to a board. You'll see it in your "
                                       "sidebar once you join."),
                     .action = Tr::tr("Join Board"),
                     .destructive = false,
                     .overOthers = true},
        [joined] { *joined = true; },
        [self, joined, asked, &app] {
            if (!self || self->m_joinQuestion != *asked)
                return;
            self->m_joinQuestion = nullptr;
            if (*joined)
                app.confirmJoinLink();
            else
                app.navigator().setJoinLinkToken(std::nullopt);
        });
    m_joinQuestion = *asked;
}

} // namespace zelvane
