#include "ui/shell/MainWindow.h"

#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/kit/OverlayHost.h"
#include "ui/shell/AppMenus.h"
#include "ui/shell/QuitGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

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
    resize(defaultSize);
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

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->setAccepted(m_quit->mayClose());
}

void MainWindow::askToJoin(AppState& app)
{
    if (m_joinQuestion) {
        m_joinQuestion->disconnect(this);
        m_joinQuestion->close();
        m_joinQuestion->deleteLater();
    }
    if (!app.navigator().joinLinkToken())
        return;
    auto* box = new QMessageBox(QMessageBox::Question, QApplication::applicationDisplayName(),
                                Tr::tr("Join board?"), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("joinLinkQuestion"));
    box->setInformativeText(
        Tr::tr("An invite link asks to add you to a board. You'll see it in your sidebar once you join."));
    box->setTextFormat(Qt::PlainText);
    QPushButton* join = box->addButton(Tr::tr("Join Board"), QMessageBox::AcceptRole);
    // Any web page can fire a join link: Return must not join.
    QPushButton* cancel = box->addButton(Tr::tr("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_joinQuestion = box;
    connect(box, &QMessageBox::finished, this, [this, box, join, &app] {
        const bool accepted = box->clickedButton() == join;
        m_joinQuestion = nullptr;
        if (accepted)
            app.confirmJoinLink();
        else
            app.navigator().setJoinLinkToken(std::nullopt);
    });
    box->open();
}

} // namespace zelvane
