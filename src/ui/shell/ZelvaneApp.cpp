#include "ui/shell/ZelvaneApp.h"

#include "core/session/AppState.h"
#include "ui/kit/AppStyle.h"
#include "ui/kit/MenuKey.h"
#include "ui/kit/ReturnPressesButtons.h"
#include "ui/shell/MainWindow.h"

#include <QApplication>

namespace zelvane {

ZelvaneApp::ZelvaneApp(APIClient& api, const ScreenMakers& makers, QObject* parent) : QObject(parent)
{
    // Before any window exists.
    AppStyle::install();
    m_ownApp = std::make_unique<AppState>(api);
    m_app = m_ownApp.get();
    init(makers, {});
}

ZelvaneApp::ZelvaneApp(AppState& app, const ScreenMakers& makers, RootView::MainScreenFactory mainScreen,
                       QObject* parent)
    : QObject(parent), m_app(&app)
{
    AppStyle::install();
    init(makers, std::move(mainScreen));
}

ZelvaneApp::~ZelvaneApp()
{
    // The window's screens refer to the state: they go first.
    m_window.reset();
}

void ZelvaneApp::init(const ScreenMakers& makers, RootView::MainScreenFactory mainScreen)
{
    installReturnPressesButtons(qApp);
    installMenuKeyOpensMenus(qApp);
    m_window = std::make_unique<MainWindow>(*m_app, makers, std::move(mainScreen));
}

void ZelvaneApp::show()
{
    m_window->show();
}

void ZelvaneApp::openURL(const QUrl& url)
{
    m_app->handleDeepLink(url);
}

void ZelvaneApp::handOff(const QUrl& url, const QString& activationToken)
{
    if (!url.isEmpty())
        openURL(url);
    // A Wayland compositor lets a window come forward only with a token it
    // gave out: the one the desktop gave the later launch. Qt's Wayland
    // platform takes it from the environment when the window asks.
    if (!activationToken.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toLatin1());
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace zelvane
