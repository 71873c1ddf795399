// The app's own window on one board under a real X server, for the outside
// key-to-screen measure (scripts/measure-key-to-screen.sh): signs in to the
// service at ZELVANE_BASE_URL as a user would, opens the board of the given
// name, lets its layout settle, puts the keyboard in the board's search field
// and prints "ready <X window id>"; then it runs as the app does until it is
// ended. The search field's caret does not blink: its paints would be taken
// for the answer to a key. With --trace-paints every paint after "ready" is
// written to the standard error: when, which widget, which rectangle.
//
//     ZELVANE_BASE_URL=http://127.0.0.1:47321 app_on_board --board "Large Board"

#include "AppSignIn.h"
#include "app/InstallScreens.h"
#include "core/api/APIClient.h"
#include "core/platform/AllocatorSetup.h"
#include "core/platform/Settings.h"
#include "core/session/AppState.h"
#include "core/session/TokenStore.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ZelvaneApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace zelvane;

namespace {

// Writes each paint: milliseconds since it was made, the widget, the rectangle.
struct PaintTrace : QObject {
    QElapsedTimer clock;
    PaintTrace() { clock.start(); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRect r = static_cast<QPaintEvent*>(event)->rect();
            std::fprintf(stderr, "%8lld paint %s#%s %dx%d+%d+%d\n", static_cast<long long>(clock.elapsed()),
                         watched->metaObject()->className(), qPrintable(watched->objectName()), r.width(),
                         r.height(), r.x(), r.y());
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // As the app's own main does, before any thread starts.
    AllocatorSetup::atStartup();
    QApplication application(argc, argv);
    QApplication::setCursorFlashTime(0);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption boardOption(QStringLiteral("board"),
                                         QStringLiteral("Name of the board to open."), QStringLiteral("name"),
                                         QStringLiteral("Large Board"));
    parser.addOption(boardOption);
    const QCommandLineOption traceOption(QStringLiteral("trace-paints"),
                                         QStringLiteral("Write every paint after \"ready\" to stderr."));
    parser.addOption(traceOption);
    parser.process(application);
    if (qEnvironmentVariableIsEmpty("ZELVANE_BASE_URL"))
        qFatal("set ZELVANE_BASE_URL to the service's address");

    // The user's own settings stay untouched.
    QTemporaryDir settings;
    Settings::useFolder(settings.path());

    APIClient api;
    bench::AppOnBoard opened(api, parser.value(boardOption));
    MainWindow* window = opened.app->window();
    // Idle layout and the first paints settle.
    QEventLoop settle;
    QTimer::singleShot(3000, &settle, &QEventLoop::quit);
    settle.exec();
    auto* search = window->findChild<QLineEdit*>(QStringLiteral("boardSearch"));
    if (!search)
        qFatal("no search field");
    window->activateWindow();
    search->setFocus(Qt::ShortcutFocusReason);
    PaintTrace trace;
    if (parser.isSet(traceOption))
        application.installEventFilter(&trace);
    std::printf("ready %llu\n", static_cast<unsigned long long>(window->winId()));
    std::fflush(stdout);
    return application.exec();
}
