// The app alone, against a service in another process (scripts/measure-app-alone.sh
// starts the standalone test service with its large board and runs this):
// - resident memory with the board open, and where it goes (heap in use and
//   free, the largest mappings);
// - the app left alone on the board for a while with its loops running (board
//   refresh, pull-request sync, activity feed), then as long again with the
//   loops stopped: CPU time, wake-ups (context switches of all threads),
//   requests sent, and every timer that fired, by the object it fired on.
// Only the loops' own requests should tell the two idle phases apart.
// With --use, a minute of use comes first instead (search typing, zoom,
// eight reloads, four task titles edited, each with its reload, a preview, a
// full task view), with the memory before and
// after it and the time each step took: bench/compare-allocators.sh runs it
// once per allocator. With --plain-glibc the allocator is set up as the app
// did before it gave memory back (two arenas, glibc's own thresholds, no
// trims), for other allocators and tunables to be compared with.
//
//     ZELVANE_BASE_URL=http://127.0.0.1:47321 measure_app_alone [--seconds 60] [--board "Large Board"]

#include "AppSignIn.h"
#include "app/InstallScreens.h"
#include "core/api/APIClient.h"
#include "core/board/BoardStore.h"
#include "core/notifications/BoardNotificationStore.h"
#include "core/platform/AllocatorSetup.h"
#include "core/platform/Settings.h"
#include "core/session/AppState.h"
#include "core/session/Navigator.h"
#include "core/session/TokenStore.h"
#include "ui/board/BoardView.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ZelvaneApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <sys/resource.h>

using namespace zelvane;

namespace {

// The event loop as the app runs it, for `ms` milliseconds.
void runFor(qint64 ms)
{
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts timer events delivered on the GUI thread, by receiver.
class TimerCount : public QObject {
public:
    QMap<QString, int> byReceiver;
    int total = 0;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            QString name = QString::fromLatin1(receiver->metaObject()->className());
            if (!receiver->objectName().isEmpty())
                name += QLatin1Char('#') + receiver->objectName();
            else if (receiver->parent())
                name += QStringLiteral(" in ") +
                        QString::fromLatin1(receiver->parent()->metaObject()->className());
            ++byReceiver[name];
            ++total;
        }
        return false;
    }
};

double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Context switches of every thread of the process, ended ones included:
// each is a wake-up.
qint64 contextSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_nvcsw) + qint64(usage.ru_nivcsw);
}

struct Memory {
    double residentMb = 0;
    double anonymousMb = 0;
};

Memory printMemory()
{
    // Resident memory by mapping: the heap, anonymous memory, and each file.
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    QMap<QString, qint64> rssByName;
    qint64 total = 0, anonymous = 0;
    if (smaps.open(QIODevice::ReadOnly)) {
        QString current;
        for (const QByteArray& line : smaps.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 5 && parts[0].contains('-') && !line.endsWith(':')) {
                current = parts.size() >= 6 ? QString::fromUtf8(parts[5]) : QStringLiteral("[anonymous]");
                current = current.section(QLatin1Char('/'), -1);
            } else if (line.startsWith("Rss:")) {
                const qint64 kb = parts.value(1).toLongLong();
                rssByName[current] += kb;
                total += kb;
            } else if (line.startsWith("Anonymous:")) {
                anonymous += parts.value(1).toLongLong();
            }
        }
    }
    // The app's own pages (not shared with another process: its heap, its
    // private copies of library data) and the highest resident figure so far.
    qint64 privateKb = 0, peakKb = 0;
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (rollup.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:"))
                privateKb += line.simplified().split(' ').value(1).toLongLong();
        }
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peakKb = line.simplified().split(' ').value(1).toLongLong();
        }
    }
    const struct mallinfo2 heap = mallinfo2();
    std::printf(
        "Resident memory: %.1f MB (anonymous %.1f MB, files %.1f MB), private %.1f MB, peak %.1f MB\n",
        total / 1024.0, anonymous / 1024.0, (total - anonymous) / 1024.0, privateKb / 1024.0,
        peakKb / 1024.0);
    std::printf("  malloc: %.1f MB in use, %.1f MB free in the heap, %.1f MB in mmapped blocks\n",
                double(heap.uordblks) / 1048576.0, double(heap.fordblks) / 1048576.0,
                double(heap.hblkhd) / 1048576.0);
    QList<std::pair<qint64, QString>> largest;
    for (auto it = rssByName.cbegin(); it != rssByName.cend(); ++it)
        largest.append({it.value(), it.key()});
    std::sort(largest.begin(), largest.end(), std::greater<>());
    std::printf("  largest mappings:");
    for (qsizetype i = 0; i < std::min<qsizetype>(10, largest.size()); ++i)
        std::printf("%s %s %.1f MB", i ? "," : "", qPrintable(largest[i].second), largest[i].first / 1024.0);
    std::printf("\n");
    return {total / 1024.0, anonymous / 1024.0};
}

// CPU and wall time of one step, the events it set off included.
struct Step {
    double cpu = 0;
    double wall = 0;
};

template <typename Do> Step timed(Do&& work, qint64 settleMs = 30)
{
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuMilliseconds();
    work();
    runFor(settleMs);
    return {cpuMilliseconds() - cpuBefore, double(clock.nsecsElapsed()) / 1e6};
}

void key(QWidget* to, int code, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
}

// A minute of use, as a user spends it on the board: searching, zooming,
// reloads, a task's preview and its full view. Prints the median of each kind
// of step.
void use(AppState& state, ZelvaneApp& app)
{
    QWidget* window = app.window();
    auto* search = window->findChild<QLineEdit*>(QStringLiteral("boardSearch"));
    auto* zoomIn = window->findChild<QAbstractButton*>(QStringLiteral("zoomInButton"));
    auto* zoomOut = window->findChild<QAbstractButton*>(QStringLiteral("zoomOutButton"));
    auto* board = window->findChild<BoardView*>();
    if (!search || !zoomIn || !zoomOut || !board)
        qFatal("the board screen is not complete");
    const auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0.0 : v[v.size() / 2];
    };
    QList<double> keys, zooms, reloads;
    for (int round = 0; round < 3; ++round) {
        search->setFocus();
        for (const QChar c : QStringLiteral("task 1%1").arg(round + 2))
            keys.append(
                timed([&] { key(search, c == u' ' ? Qt::Key_Space : Qt::Key_A, QString(c)); }, 60).cpu);
        while (!search->text().isEmpty())
            keys.append(timed([&] { key(search, Qt::Key_Backspace); }, 60).cpu);
        for (int i = 0; i < 3; ++i)
            zooms.append(timed([&] { zoomIn->click(); }, 60).cpu);
        for (int i = 0; i < 3; ++i)
            zooms.append(timed([&] { zoomOut->click(); }, 60).cpu);
    }
    for (int i = 0; i < 8; ++i) {
        reloads.append(timed([&] { QCoro::waitFor(state.activeStore()->refresh()); }).wall);
        runFor(1000);
    }
    // A few changes, each followed by the reload that brings the board anew
    // (as a teammate's change would): the tasks that did not change come in
    // as new records too.
    QList<double> edits;
    for (int i = 0; i < 4; ++i) {
        const QList<Task> now = state.activeStore()->tasks();
        const Task& task = now.value((i + 1) * now.size() / 5);
        QJsonObject fields;
        fields.insert(QStringLiteral("title"), QString(task.title + QStringLiteral(" (edited)")));
        edits.append(timed([&] { QCoro::waitFor(state.activeStore()->updateTask(task.id, fields)); }).wall);
        runFor(1000);
    }
    const QList<Task> tasks = state.activeStore()->tasks();
    const Step preview = timed([&] { board->selectTask(tasks.value(tasks.size() / 2)); }, 1500);
    const Step full = timed([&] { board->openFullTask(tasks.value(tasks.size() / 3)); }, 3000);
    state.navigator().setFullTask(std::nullopt);
    board->closeSidePanel();
    runFor(3000);
    std::printf(
        "Use: keystroke CPU %.1f ms (median of %lld), zoom step CPU %.1f ms, reload %.0f ms "
        "(median of 8), preview %.0f ms, full task view %.0f ms, edit and reload %.0f ms (median of 4)\n",
        median(keys), static_cast<long long>(keys.size()), median(zooms), median(reloads), preview.wall,
        full.wall, median(edits));
}

struct Phase {
    double cpu = 0;
    qint64 wakeups = 0;
    int requests = 0;
    int timers = 0;
    QMap<QString, int> timersByReceiver;
};

Phase idle(qint64 ms, TimerCount& timers, const int& requests)
{
    timers.byReceiver.clear();
    timers.total = 0;
    const int requestsBefore = requests;
    const double cpuBefore = cpuMilliseconds();
    const qint64 switchesBefore = contextSwitches();
    runFor(ms);
    return {cpuMilliseconds() - cpuBefore, contextSwitches() - switchesBefore, requests - requestsBefore,
            timers.total, timers.byReceiver};
}

// One timer event of each phase is the phase's own end (a QSingleShotTimer).
void printPhase(const char* name, const Phase& p, double seconds)
{
    std::printf("%s: CPU %.0f ms (%.2f %%), %lld wake-ups, %d requests, %d timer events\n", name, p.cpu,
                p.cpu / (seconds * 10), static_cast<long long>(p.wakeups), p.requests, p.timers);
    for (auto it = p.timersByReceiver.cbegin(); it != p.timersByReceiver.cend(); ++it)
        std::printf("    %5d  %s\n", it.value(), qPrintable(it.key()));
}

} // namespace

int main(int argc, char** argv)
{
    // As the app's own main does, before any thread starts.
    const bool plainGlibc = std::find_if(argv + 1, argv + argc, [](const char* arg) {
                                return std::strcmp(arg, "--plain-glibc") == 0;
                            }) != argv + argc;
    if (plainGlibc)
        mallopt(M_ARENA_MAX, 2);
    else
        AllocatorSetup::atStartup();
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption secondsOption(QStringLiteral("seconds"),
                                           QStringLiteral("Length of each idle phase (default 60)."),
                                           QStringLiteral("seconds"), QStringLiteral("60"));
    const QCommandLineOption boardOption(
        QStringLiteral("board"), QStringLiteral("Name of the board to open (default \"Large Board\")."),
        QStringLiteral("name"), QStringLiteral("Large Board"));
    const QCommandLineOption useOption(QStringLiteral("use"),
                                       QStringLiteral("A minute of use before the idle phases."));
    const QCommandLineOption plainOption(
        QStringLiteral("plain-glibc"),
        QStringLiteral("Two arenas and glibc's own thresholds, no trims (read before QApplication)."));
    parser.addOption(secondsOption);
    parser.addOption(boardOption);
    parser.addOption(useOption);
    parser.addOption(plainOption);
    parser.process(application);
    if (qEnvironmentVariableIsEmpty("ZELVANE_BASE_URL"))
        qFatal("set ZELVANE_BASE_URL to the service's address");
    const double seconds = parser.value(secondsOption).toDouble();

    // The user's own settings stay untouched.
    QTemporaryDir settings;
    Settings::useFolder(settings.path());

    QNetworkAccessManager network;
    int requests = 0;
    QObject::connect(&network, &QNetworkAccessManager::finished, &network, [&requests] { ++requests; });
    APIClient api(&network);
    QElapsedTimer opening;
    opening.start();
    bench::AppOnBoard opened(api, parser.value(boardOption));
    std::printf("Signed in and opened in %lld ms\n", static_cast<long long>(opening.elapsed()));
    AppState& state = opened.state;
    ZelvaneApp& app = *opened.app;
    std::printf("Board \"%s\": %lld tasks\n", qPrintable(parser.value(boardOption)),
                static_cast<long long>(state.activeStore()->tasks().size()));
    // Idle layout and the first paints settle.
    runFor(3000);
    const Memory atOpen = printMemory();
    if (parser.isSet(useOption)) {
        use(state, app);
        const Memory afterUse = printMemory();
        std::printf("After use: resident %.2fx the opened figure, anonymous %.1f MB\n",
                    afterUse.residentMb / atOpen.residentMb, afterUse.anonymousMb);
    }

    TimerCount timers;
    application.installEventFilter(&timers);
    const Phase running = idle(qint64(seconds * 1000), timers, requests);
    printPhase("Left alone, loops running", running, seconds);

    state.activeStore()->stop();
    for (BoardNotificationStore* feed : app.window()->findChildren<BoardNotificationStore*>())
        feed->stop();
    const Phase stopped = idle(qint64(seconds * 1000), timers, requests);
    printPhase("Left alone, loops stopped", stopped, seconds);
    printMemory();
    std::fflush(stdout);
    return 0;
}
