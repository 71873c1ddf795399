#include "shell/MainWindow.h"

#include "service/AppState.h"
#include "shell/AppMenus.h"
#include "shell/OverlayHost.h"

MainWindow::MainWindow(AppState& app, RootView::MainScreenFactory mainScreen, QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Zelvane"));
    m_root = new RootView(app, std::move(mainScreen), this);
    setCentralWidget(m_root);
    m_host = new OverlayHost(m_root);
    m_menus = new AppMenus(app, menuBar(), this);
    resize(defaultSize);
    // A completed browser sign-in brings the window to the front (Wayland may
    // only mark it as wanting attention).
    connect(&app, &AppState::activationRequested, this, [this] {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    });
}
