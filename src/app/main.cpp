#include "FontConfigPreload.h"
#include "StartupProbe.h"
#include "app/InstallScreens.h"
#include "core/api/APIClient.h"
#include "core/platform/AllocatorSetup.h"
#include "core/platform/AppVersion.h"
#include "core/platform/DesktopColorScheme.h"
#include "core/platform/QtTranslations.h"
#include "core/platform/Settings.h"
#include "core/platform/SingleInstance.h"
#include "core/session/Keychain.h"
#include "ui/kit/DeferredIcon.h"
#include "ui/kit/DesktopPalette.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ZelvaneApp.h"

#include <QApplication>
#include <QIcon>

using namespace zelvane;

int main(int argc, char* argv[])
{
    // Before any thread starts.
    AllocatorSetup::atStartup();
    FontConfigPreload fonts;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelvane"));
    QApplication::setOrganizationName(QStringLiteral("Zelvane"));
    QApplication::setDesktopFileName(QStringLiteral("zelvane"));
    QApplication::setApplicationVersion(AppVersion::shortVersion());
    // Read from its SVG when a platform first draws it (X11 as the window is
    // made; offscreen and Wayland never): the SVG icon plug-in and Qt SVG
    // stay unloaded until then.
    QApplication::setWindowIcon(
        QIcon(new DeferredIcon([] { return QIcon(QStringLiteral(":/zelvane.svg")); })));

    // One instance per user: a later launch hands its "zelvane:" address to
    // the running one and exits, with the token a Wayland desktop gives the
    // launch it starts, which lets the running window come forward.
    const QUrl link = SingleInstance::linkFromArguments(QApplication::arguments());
    SingleInstance instance;
    if (instance.start(link, qEnvironmentVariable("XDG_ACTIVATION_TOKEN")) == SingleInstance::Role::handedOff)
        return 0;
    fonts.applicationReady();
    Settings::checkWritable();
    // Qt's own texts (file dialogs, context menus, standard buttons) in the
    // user's language, before the first of them is made.
    QtTranslations::install();
    // Dark when the desktop is dark, from the first window on.
    DesktopColorScheme colorScheme;
    DesktopPalette desktopPalette(colorScheme);

    ScreenMakers makers;
    installScreens(makers);
    // The one client of the process, handed to every screen that talks to the service.
    APIClient api;
    ZelvaneApp app(api, makers);
    QObject::connect(&instance, &SingleInstance::urlReceived, &app, &ZelvaneApp::handOff);
    // A log-out or `systemctl --user stop` ends the app as Quit does, and
    // typed input holds a log-out back.
    app.window()->followSessionEnd();
    StartupProbe::watch(app.window());
    // The portal has mostly answered while the window was built.
    colorScheme.takeAnswerIfIn();
    fonts.finish();
    app.show();
    // Handed over at once, also while the session is still being restored.
    if (!link.isEmpty())
        app.openURL(link);
    const int status = application.exec();
    // A sign-out just before Quit queued the token's deletion: let the keyring
    // finish it (briefly) rather than find the token at the next start.
    Keychain::finishPendingWork(std::chrono::seconds(2));
    // What the run arranged and could not write is at least logged.
    Settings::checkWritable();
    return status;
}
