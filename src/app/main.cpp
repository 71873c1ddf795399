#include "core/platform/AppVersion.h"
#include "core/platform/SingleInstance.h"
#include "ui/account/AccountParts.h"
#include "ui/board/BoardView.h"
#include "ui/notifications/NotificationBellButton.h"
#include "ui/admin/AdminParts.h"
#include "ui/pullrequests/PullRequestParts.h"
#include "ui/shell/ContentViewParts.h"
#include "core/session/Keychain.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ZelvaneApp.h"
#include "ui/task/TaskPanels.h"
#include "ui/workspace/FullTaskView.h"

#include <QApplication>
#include <QIcon>

using namespace zelvane;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelvane"));
    QApplication::setOrganizationName(QStringLiteral("Zelvane"));
    QApplication::setDesktopFileName(QStringLiteral("zelvane"));
    QApplication::setApplicationVersion(AppVersion::shortVersion());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zelvane.svg")));

    // One instance per user: a later launch hands its "zelvane:" address to
    // the running one and exits.
    const QUrl link = SingleInstance::linkFromArguments(QApplication::arguments());
    SingleInstance instance;
    if (instance.start(link) == SingleInstance::Role::handedOff)
        return 0;

    installAccountParts(ContentViewParts::installed());
    installBoardScreen();
    // The bell is the first item of the board screen's toolbar.
    ContentViewParts::installed().notificationBell = [](AppState& state) -> QWidget* {
        return new NotificationBellButton(state);
    };
    installTaskPanels(ContentViewParts::installed());
    FullTaskView::install();
    installAdminParts(ContentViewParts::installed());
    installPullRequestParts(ContentViewParts::installed());
    ZelvaneApp app;
    QObject::connect(&instance, &SingleInstance::urlReceived, &app, [&app](const QUrl& url) {
        if (!url.isEmpty())
            app.openURL(url);
        MainWindow* window = app.window();
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        window->activateWindow();
    });
    app.show();
    // Handed over at once, also while the session is still being restored.
    if (!link.isEmpty())
        app.openURL(link);
    const int status = application.exec();
    // A sign-out just before Quit queued the token's deletion: let the keyring
    // finish it (briefly) rather than find the token at the next start.
    Keychain::finishPendingWork(std::chrono::seconds(2));
    return status;
}
