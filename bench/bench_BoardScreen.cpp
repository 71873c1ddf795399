// The board screen on a board of 2,000 tasks over 8 columns, each measure
// beside the same on 200 tasks (the aim is linear or better: at most 10×)
// and on 10,000 tasks,
// against the in-process test service over loopback HTTP, on the offscreen
// platform:
// - opening: the screen built, the board loaded from the service and the
//   window painted once, in a fresh window and in a window that stays open,
//   with the service's time ("serviceMs": building its replies and handing
//   them to the socket) apart from the client's (the rest, "clientMs"), and
//   the client's part from the board's reply in hand to the settled paint
//   ("replyToPaintMs"); and in the window that stays open with the service
//   in a process of its own, where none of the service's work shares the
//   GUI thread (the socket's writing and its answer to the members' request
//   counted as the client's in the others);
// - a search keystroke: from the search field's text change to the end of
//   the repaint, once the opened board's idle layout has finished (every
//   column's list says it is no longer laying out);
// - a zoom step: from the zoom button's click to the end of the repaint
//   (what is in view laid out; the rest follows while idle, and is let
//   finish before the next step);
// - scrolling: one page down a column of 2,000 cards (a board of one
//   column), from the scroll to the end of the repaint: the GUI thread's
//   time for one frame, beside the same on a column of 200;
// - widgets: how many widgets the screen holds (the aim: the same for both);
// - an unchanged reload of the 2,000-task board with the screen open (its
//   idle layout finished) beside the same reload of a store with no screen
//   ("CPU" is the GUI thread's time, which also serves the in-process
//   service in both);
// - resident memory of the app's main window with the 2,000 and the
//   10,000-task board open (its idle layout finished) beside the same window
//   with no board open, each in a fresh process with the allocator set up as
//   the app's main does and the service in a process of its own, printed
//   after the table.

#include "BenchRun.h"
#include "BenchService.h"
#include "ForkedService.h"
#include "GuiStretch.h"
#include "SignedInApp.h"
#include "StandInMakers.h"
#include "app/InstallScreens.h"
#include "core/board/BoardStore.h"
#include "ui/board/BoardView.h"
#include "ui/board/BoardZoomControl.h"
#include "ui/kit/TextField.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/shell/ContentView.h"
#include "ui/shell/MainWindow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace zelvane;

namespace {

// The board screens measured alone open no panel or sheet.
const ScreenMakers theMakers = standInMakers();

constexpr int columnCount = 8;

// The service, a signed-in app state, and the boards: of 200 and 2,000
// tasks over eight columns, and the same in one column.
struct Service : bench::BenchService {
    QHash<int, QString> boards;          // by task count
    QHash<int, QString> oneColumnBoards; // by task count

    Service()
    {
        for (const int tasks : {200, 2000, 10000})
            boards.insert(tasks, fake.seedLargeBoard(user.userId, tasks, columnCount));
        signIn();
    }

    // Seeded on first use only: the service looks through every task it
    // holds for each board it serves, and that time counts in the other
    // measures, which run first.
    QString oneColumnBoard(int tasks)
    {
        if (!oneColumnBoards.contains(tasks)) {
            oneColumnBoards.insert(tasks, fake.seedLargeBoard(user.userId, tasks, 1));
            awaitTask(app->loadBoards());
        }
        return oneColumnBoards.value(tasks);
    }

    Board board(int tasks) const { return boardWithId(boards.value(tasks)); }
};

// Made on first use, gone before the application object.
std::unique_ptr<Service> theService;

Service& service()
{
    if (!theService)
        theService = std::make_unique<Service>();
    return *theService;
}

using bench::settleAndPaint;
using bench::waitUntil;

// The event loop left to run with no input until every column's cards out
// of view are laid out, as they would be before a user's next keystroke:
// however large the board, the measures that follow hold none of it.
void letIdleLayoutFinish(QWidget& window)
{
    const QList<QAbstractScrollArea*> lists =
        window.findChildren<QAbstractScrollArea*>(QStringLiteral("columnCards"));
    waitUntil([&lists] {
        return std::none_of(lists.cbegin(), lists.cend(), [](const QAbstractScrollArea* list) {
            return list->property("layingOut").toBool();
        });
    });
}

// A window with the board screen of the board of `tasks` tasks, loaded and
// painted.
struct OpenScreen {
    std::unique_ptr<QWidget> window;
    BoardView* view = nullptr;

    explicit OpenScreen(int tasks) : OpenScreen(service().board(tasks)) {}

    explicit OpenScreen(const Board& board)
    {
        window = std::make_unique<QWidget>();
        window->resize(1400, 900);
        auto* box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        view = new BoardView(*service().app, theMakers, board, window.get());
        box->addWidget(view);
        window->show();
        waitUntil([this] { return view->store().lastSyncedAt().has_value(); });
        settleAndPaint(*window);
    }
};

// The service's share of an opening (building and writing its replies, on
// this thread) beside the client's (the rest of the wall time), per opening;
// and the client's part from the board's reply in hand (its last byte read)
// to the settled first paint: decoding, the store and the screen's first
// layout and paint, with no service or transfer time in it.
struct OpeningParts {
    double serviceMs = 0;
    double clientMs = 0;
    double replyToPaintMs = 0;
    qint64 busyBefore = 0;
    qint64 replyInHand = -1;
    qint64 busyAtReply = 0;
    QElapsedTimer clock;
    QMetaObject::Connection replies;

    OpeningParts()
    {
        replies = QObject::connect(&service().manager, &QNetworkAccessManager::finished,
                                   [this](QNetworkReply* reply) {
                                       if (!reply->url().path().endsWith(u"/bootstrap"))
                                           return;
                                       replyInHand = clock.nsecsElapsed();
                                       busyAtReply = service().server.busyNanoseconds();
                                   });
    }
    ~OpeningParts() { QObject::disconnect(replies); }

    void begin()
    {
        busyBefore = service().server.busyNanoseconds();
        replyInHand = -1;
        clock.start();
    }
    void end()
    {
        const qint64 wall = clock.nsecsElapsed();
        const qint64 busy = service().server.busyNanoseconds() - busyBefore;
        serviceMs += double(busy) / 1e6;
        clientMs += double(wall - busy) / 1e6;
        if (replyInHand < 0)
            qFatal("the board's reply was not seen");
        // The members' reply that follows the board's is answered within
        // this span; its service time is not the client's.
        const qint64 busyAfterReply = service().server.busyNanoseconds() - busyAtReply;
        replyToPaintMs += double(wall - replyInHand - busyAfterReply) / 1e6;
    }
    void report(benchmark::State& state) const
    {
        state.counters["serviceMs"] = serviceMs / double(state.iterations());
        state.counters["clientMs"] = clientMs / double(state.iterations());
        state.counters["replyToPaintMs"] = replyToPaintMs / double(state.iterations());
    }
};

void openBoardScreen(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    service();
    OpeningParts parts;
    for (auto _ : state) {
        parts.begin();
        OpenScreen screen(tasks);
        parts.end();
        state.PauseTiming();
        screen.window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    parts.report(state);
}

// The service's words (ForkedService::words): the signed-in user's token,
// then the boards as "tasks=id".
QString tokenOf(const bench::ForkedService& forked)
{
    return QString::fromUtf8(forked.words().split(' ').value(0));
}
QHash<int, QString> boardsOf(const bench::ForkedService& forked)
{
    const QList<QByteArray> words = forked.words().split(' ');
    QHash<int, QString> boards;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QList<QByteArray> pair = words[i].split('=');
        boards.insert(pair.value(0).toInt(), QString::fromUtf8(pair.value(1)));
    }
    return boards;
}

// Seeds a signed-in user and a board of each size in the service's process.
QByteArray seedBoards(TestServer& server, std::initializer_list<int> sizes)
{
    auto* fake = new FakeService; // as long as the service's process
    fake->install(server);
    const auto user = fake->addSignedInUser(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
    QByteArray words = user.token.toUtf8();
    for (const int tasks : sizes)
        words += ' ' + QByteArray::number(tasks) + '=' +
                 fake->seedLargeBoard(user.userId, tasks, columnCount).toUtf8();
    return words;
}

// The app builds the board screen inside its main window, which stays open
// and active. A fresh top-level window per opening (above) also makes the
// application inactive and active again, and the screen reloads the board
// on the app's return, as it does when the user comes back to it: that
// second board load counts there, not here.
std::unique_ptr<QWidget> theHost;

QWidget& hostWindow()
{
    if (!theHost) {
        theHost = std::make_unique<QWidget>();
        theHost->resize(1400, 900);
        auto* box = new QVBoxLayout(theHost.get());
        box->setContentsMargins(0, 0, 0, 0);
        theHost->show();
        QApplication::setActiveWindow(theHost.get());
        QCoreApplication::processEvents();
    }
    return *theHost;
}

// The board screen of `board` built in `host`, once its board is loaded and
// painted.
BoardView* openInHost(QWidget& host, AppState& app, const Board& board)
{
    auto* view = new BoardView(app, theMakers, board, &host);
    host.layout()->addWidget(view);
    waitUntil([view] { return view->store().lastSyncedAt().has_value(); });
    settleAndPaint(host);
    return view;
}

// Takes the screen down again, outside the timing.
void closeUntimed(BoardView* view, benchmark::State& state)
{
    state.PauseTiming();
    delete view;
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

void openBoardScreenInWindow(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    service();
    QWidget& host = hostWindow();
    OpeningParts parts;
    for (auto _ : state) {
        parts.begin();
        BoardView* view = openInHost(host, *service().app, service().board(tasks));
        parts.end();
        closeUntimed(view, state);
    }
    parts.report(state);
}

// The same with the service in a process of its own, as the app meets a
// service on another machine: neither the service's work on the replies nor
// its writing them to the socket takes the app's GUI thread (in process, it
// answers the members' request only once the screen's first layout and
// paint are done). It answers each board from the reply it kept, so the wall
// time is the client's and the loopback's ("clientMs", as above).
std::unique_ptr<bench::ForkedService> theServiceApart;
std::unique_ptr<bench::SignedInApp> theAppApart;

void openBoardScreenServiceApart(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    const QHash<int, QString> boards = boardsOf(*theServiceApart);
    if (!theAppApart)
        theAppApart = std::make_unique<bench::SignedInApp>(theServiceApart->url(), tokenOf(*theServiceApart));
    const Board board = theAppApart->board(boards.value(tasks));
    QWidget& host = hostWindow();
    // The service builds each board's reply once, at its first request.
    delete openInHost(host, *theAppApart->app, board);
    QCoreApplication::processEvents();
    double wallMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        BoardView* view = openInHost(host, *theAppApart->app, board);
        wallMs += double(clock.nsecsElapsed()) / 1e6;
        closeUntimed(view, state);
    }
    state.counters["clientMs"] = wallMs / double(state.iterations());
}

void searchKeystroke(benchmark::State& state)
{
    OpenScreen screen(int(state.range(0)));
    auto* search = screen.window->findChild<TextField*>(QStringLiteral("boardSearch"));
    letIdleLayoutFinish(*screen.window);
    // Typing one more letter and taking it back: "fi" matches many tasks,
    // "fix" fewer.
    int i = 0;
    for (auto _ : state) {
        search->setText(++i % 2 ? QStringLiteral("fix") : QStringLiteral("fi"));
        settleAndPaint(*screen.window);
    }
}

void zoomStep(benchmark::State& state)
{
    OpenScreen screen(int(state.range(0)));
    auto* in = screen.window->findChild<QAbstractButton*>(QStringLiteral("zoomInButton"));
    auto* out = screen.window->findChild<QAbstractButton*>(QStringLiteral("zoomOutButton"));
    letIdleLayoutFinish(*screen.window);
    int i = 0;
    for (auto _ : state) {
        (++i % 2 ? in : out)->click();
        settleAndPaint(*screen.window);
        // The cards out of view are laid out at the new zoom while idle: left
        // running, that work would be counted in the next step's figure.
        state.PauseTiming();
        letIdleLayoutFinish(*screen.window);
        state.ResumeTiming();
    }
}

// One page down the column per frame, back to the top at its end; the
// column's cards are laid out first, as they are once the user has looked
// at the board for a moment.
void scrollColumnPage(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    OpenScreen screen(service().boardWithId(service().oneColumnBoard(tasks)));
    auto* cards = screen.window->findChild<QAbstractScrollArea*>(QStringLiteral("columnCards"));
    letIdleLayoutFinish(*screen.window);
    QScrollBar* bar = cards->verticalScrollBar();
    if (bar->maximum() <= 0)
        qFatal("the column does not scroll");
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        settleAndPaint(*screen.window);
    }
}

void widgetsOnScreen(benchmark::State& state)
{
    OpenScreen screen(int(state.range(0)));
    qsizetype widgets = 0;
    for (auto _ : state)
        widgets = screen.view->findChildren<QWidget*>().size();
    state.counters["widgets"] = double(widgets);
}

void unchangedReloadWithScreen(benchmark::State& state)
{
    OpenScreen screen(2000);
    // One reload before the measure, as the store alone below has had one
    // beyond its first load.
    awaitTask(screen.view->store().refresh());
    // The opened screen lays out its cards out of view while idle, which
    // would otherwise be counted in the first reloads.
    letIdleLayoutFinish(*screen.window);
    for (auto _ : state) {
        awaitTask(screen.view->store().refresh());
        settleAndPaint(*screen.window);
    }
}

void unchangedReloadWithoutScreen(benchmark::State& state)
{
    BoardStore store(service().boards.value(2000), *service().api);
    awaitTask(store.refresh());
    for (auto _ : state) {
        awaitTask(store.refresh());
        QCoreApplication::processEvents();
    }
}

// --- Resident memory, one fresh process per case.

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// The service for the memory measure, in a process of its own as another
// machine would be: the replies it builds and the boards it holds are not
// the app's memory. Returns the signed-in token and the boards by task count.
QByteArray seedResidentBoards(TestServer& server)
{
    return seedBoards(server, {2000, 10000});
}

// Runs the event loop until the GUI thread has been quiet for half a second:
// the columns' idle layout has measured every card, as a user who opened the
// board a moment ago finds it. The loop sleeps while it waits.
void waitUntilQuiet()
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 before = bench::threadNanoseconds();
        QEventLoop loop;
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec();
        if (bench::threadNanoseconds() - before < 10'000'000 || clock.elapsed() > 120'000)
            return;
    }
}

// The app's own window, with every part installed as at start-up and the
// allocator set up as the app's main does; with `tasks`, the board of that
// many tasks selected and loaded.
int measureResident(int& argc, char** argv, std::optional<int> tasks)
{
    const bench::ForkedService forked(seedResidentBoards);
    const QHash<int, QString> boards = boardsOf(forked);
    bench::ScreenBenchApp app(argc, argv);
    int status = 0;
    {
        bench::SignedInApp signedIn(forked.url(), tokenOf(forked));
        AppState& state = *signedIn.app;
        ScreenMakers makers;
        installScreens(makers);
        MainWindow window(state, makers, [&makers](AppState& s, QWidget* parent) {
            return new ContentView(s, makers, parent);
        });
        window.resize(1400, 900);
        window.show();
        state.setSelectedBoardID(tasks ? std::optional(boards.value(*tasks)) : std::nullopt);
        settleAndPaint(window);
        if (tasks) {
            waitUntil(
                [&state] { return state.activeStore() && state.activeStore()->lastSyncedAt().has_value(); });
            settleAndPaint(window);
        }
        waitUntilQuiet();
        const qint64 kilobytes = residentKilobytes();
        std::printf("%lld\n", static_cast<long long>(kilobytes));
        std::fflush(stdout);
        status = kilobytes > 0 ? 0 : 1;
    }
    return status;
}

void printResident(const QString& program)
{
    const auto run = [&program](const char* which) {
        QProcess child;
        child.start(program, {QStringLiteral("--resident=%1").arg(QLatin1String(which))});
        child.waitForFinished(120'000);
        return child.readAllStandardOutput().trimmed().toLongLong() / 1024.0;
    };
    const double none = run("none");
    const double board = run("2000");
    const double large = run("10000");
    std::printf(
        "Resident memory of the main window: no board open %.1f MB; the 2,000-task board open %.1f MB "
        "(+%.1f MB); the 10,000-task board open %.1f MB (+%.1f MB, %.2fx the 2,000 figure)\n",
        none, board, board - none, large, large - none, large / board);
}

} // namespace

BENCHMARK(openBoardScreen)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(openBoardScreenInWindow)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(openBoardScreenServiceApart)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(searchKeystroke)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(zoomStep)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(widgetsOnScreen)->Arg(200)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
// Reloads vary with what the machine does meanwhile: two seconds of them
// each, so that no single slow one stands for the row.
BENCHMARK(unchangedReloadWithScreen)->MinTime(bench::minTime(2))->Unit(benchmark::kMillisecond);
BENCHMARK(unchangedReloadWithoutScreen)->MinTime(bench::minTime(2))->Unit(benchmark::kMillisecond);
// Last: it seeds boards of its own.
BENCHMARK(scrollColumnPage)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (const QByteArray arg(argv[i]); arg.startsWith("--resident=")) {
            const QByteArray which = arg.mid(11);
            return measureResident(argc, argv, which == "none" ? std::nullopt : std::optional(which.toInt()));
        }
    // Forked before the application starts any thread.
    theServiceApart = std::make_unique<bench::ForkedService>([](TestServer& server) {
        return seedBoards(server, {200, 2000, 10000});
    });
    bench::ScreenBenchApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theAppApart.reset();
    theHost.reset();
    theService.reset();
    theServiceApart.reset();
    printResident(QCoreApplication::applicationFilePath());
    return 0;
}
