#pragma once

#include "ui/shell/RootView.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

namespace zelvane {

class APIClient;
class AppState;
class MainWindow;
struct ScreenMakers;

// The program: the one AppState for the whole run and its one window. Made
// after the QApplication; it hides scroll bars for the whole process before the
// window exists.
class ZelvaneApp : public QObject {
    Q_OBJECT

public:
    // The screens come from `makers` (see installScreens), which must outlive
    // the app.
    // With a state of its own on `api` and the system keyring.
    ZelvaneApp(APIClient& api, const ScreenMakers& makers, QObject* parent = nullptr);
    // With a state of the caller's, which must outlive the app, and optionally
    // a main screen of the caller's (tests).
    ZelvaneApp(AppState& app, const ScreenMakers& makers, RootView::MainScreenFactory mainScreen = {},
               QObject* parent = nullptr);
    ~ZelvaneApp() override;

    AppState& app() const { return *m_app; }
    MainWindow* window() const { return m_window.get(); }

    // Shows the window; its content starts the session restore.
    void show();

    // Every address the program is opened with, passed on at once whatever the
    // sign-in state.
    void openURL(const QUrl& url);

    // What a later launch handed over: its address (may be empty) is opened
    // and the window comes forward, with that launch's activation token
    // where it has one.
    void handOff(const QUrl& url, const QString& activationToken = {});

private:
    void init(const ScreenMakers& makers, RootView::MainScreenFactory mainScreen);

    std::unique_ptr<AppState> m_ownApp;
    AppState* m_app;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace zelvane
