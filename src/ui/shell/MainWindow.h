#pragma once

#include "ui/shell/RootView.h"

#include <QMainWindow>
#include <QPointer>

namespace zelvane {

class AppMenus;
class QuitGuard;
class AppState;
struct ScreenMakers;
class OverlayHost;

// The one window: the root view as its content, the overlay host over it, and
// the menu bar. It opens where it was last closed on the same screens, else at
// 1100 × 700 or as much of it as the screen has room for, and can never be
// smaller than the screen it shows allows.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultSize{1100, 700};

    // `makers` builds the screens the window shows; it outlives the window.
    MainWindow(AppState& app, const ScreenMakers& makers, RootView::MainScreenFactory mainScreen = {},
               QWidget* parent = nullptr);

    // SIGTERM and the desktop session's log-out reach the window from now
    // on (see QuitGuard::followSessionEnd); the program calls it once.
    void followSessionEnd();

protected:
    // Closing the window ends the app: the quit guard decides when.
    void closeEvent(QCloseEvent* event) override;

private:
    void askToJoin(AppState& app);

    RootView* m_root;
    OverlayHost* m_host;
    AppMenus* m_menus;
    QuitGuard* m_quit;
    QPointer<QWidget> m_joinQuestion;
};

} // namespace zelvane
