#include "core/platform/AppVersion.h"
#include "core/platform/SingleInstance.h"
#include "ui/account/AccountParts.h"
#include "ui/pullrequests/PullRequestParts.h"
#include "ui/shell/ContentViewParts.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ZelvaneApp.h"

#include <QApplication>

using namespace zelvane;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelvane"));
    QApplication::setOrganizationName(QStringLiteral("Zelvane"));
    QApplication::setDesktopFileName(QStringLiteral("zelvane"));
    QApplication::setApplicationVersion(AppVersion::shortVersion());

    // One instance per user: a later launch hands its "zelvane:" address to
    // the running one and exits.
    const QUrl link = SingleInstance::linkFromArguments(QApplication::arguments());
    SingleInstance instance;
    if (instance.start(link) == SingleInstance::Role::handedOff)
        return 0;

    installAccountParts(ContentViewParts::installed());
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
    return application.exec();
}
