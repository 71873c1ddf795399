// Opening the board screen, taken apart, at 200, 2,000 and 10,000 tasks over 8
// columns (the in-process test service over loopback, offscreen platform):
// - service: the bootstrap reply fetched raw over HTTP: the test service
//   building and serialising the board, plus the transfer;
// - decode: the strict decode of those bytes into records, beside a plain
//   QJsonDocument parse of the same bytes ("plainParse");
// - store: a fresh board store loaded (fetch, decode on the worker, and the
//   store taking the records in); less the two above, the store's own part;
// - columns: every column's cards chosen, filtered and ordered (no filter,
//   then a search for "fix");
// - layout: every card laid out at a column's width at zoom 1;
// - first paint: the screen built, and once its board is in, everything
//   queued run and the window painted; the time until the board is in is
//   left out of it and shown as "untilLoadedMs": the service, the decode,
//   the store and the screen's reaction to the new board (its columns and
//   card layouts), all on the GUI thread but the decode.
// The parts follow the board's size where the times at 2,000 are ten times
// those at 200; the screen's cost follows what is in view where they are not.

#include "BenchService.h"
#include "StandInMakers.h"
#include "core/api/APIClient.h"
#include "core/board/BoardFilters.h"
#include "core/board/BoardStore.h"
#include "core/board/ColumnTasks.h"
#include "core/board/TaskGrouping.h"
#include "core/model/BootstrapResponse.h"
#include "core/platform/AllocatorSetup.h"
#include "core/platform/Settings.h"
#include "ui/board/BoardView.h"
#include "ui/board/TaskCardLayout.h"
#include "ui/screens/ScreenMakers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace zelvane;

namespace {

// The screens measured here open no panel or sheet.
const ScreenMakers theMakers = standInMakers();

constexpr int openPartsColumns = 8;
// A column's card width at zoom 1 (its default width less its padding).
constexpr qreal openPartsCardWidth = 296;

struct OpenPartsService : bench::BenchService {
    QHash<int, QString> boards; // by task count
    QHash<int, QByteArray> replies;

    OpenPartsService()
    {
        for (const int tasks : {200, 2000, 10000})
            boards.insert(tasks, fake.seedLargeBoard(user.userId, tasks, openPartsColumns));
        signIn();
        for (const int tasks : {200, 2000, 10000})
            replies.insert(tasks, fetchBootstrap(tasks));
    }

    QByteArray fetchBootstrap(int tasks)
    {
        static QNetworkAccessManager network;
        QNetworkRequest request(api->url(QStringLiteral("/api/brevant/boards/") +
                                         APIClient::segment(boards.value(tasks)) +
                                         QStringLiteral("/bootstrap")));
        request.setRawHeader("Authorization", "Bearer " + user.token.toUtf8());
        QNetworkReply* reply = network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError || body.isEmpty())
            qFatal("the bootstrap reply failed");
        return body;
    }

    Board board(int tasks) const
    {
        for (const Board& b : app->boards())
            if (b.id == boards.value(tasks))
                return b;
        qFatal("no board of %d tasks", tasks);
    }
};

std::unique_ptr<OpenPartsService> theOpenPartsService;

OpenPartsService& openPartsService()
{
    if (!theOpenPartsService)
        theOpenPartsService = std::make_unique<OpenPartsService>();
    return *theOpenPartsService;
}

// A store of the board, loaded.
std::unique_ptr<BoardStore> loadedStore(int tasks)
{
    auto store =
        std::make_unique<BoardStore>(openPartsService().boards.value(tasks), *openPartsService().api);
    awaitTask(store->refresh());
    if (store->tasks().size() != tasks)
        qFatal("the board did not load whole");
    return store;
}

void service(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    OpenPartsService& s = openPartsService();
    for (auto _ : state) {
        const QByteArray body = s.fetchBootstrap(tasks);
        benchmark::DoNotOptimize(body);
    }
    state.counters["replyKiB"] = double(s.replies.value(tasks).size()) / 1024;
}

void decode(benchmark::State& state)
{
    const QByteArray& bytes = openPartsService().replies.value(int(state.range(0)));
    for (auto _ : state) {
        BootstrapResponse board = decodeJson<BootstrapResponse>(bytes);
        benchmark::DoNotOptimize(board);
    }
}

void plainParse(benchmark::State& state)
{
    const QByteArray& bytes = openPartsService().replies.value(int(state.range(0)));
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
}

void store(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    openPartsService();
    for (auto _ : state) {
        std::unique_ptr<BoardStore> loaded = loadedStore(tasks);
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
}

void columns(benchmark::State& state)
{
    const std::unique_ptr<BoardStore> loaded = loadedStore(int(state.range(0)));
    BoardFilters filters;
    if (state.range(1))
        filters.search = QStringLiteral("fix");
    for (auto _ : state) {
        qsizetype shown = 0;
        for (const Column& column : loaded->columns())
            shown += ColumnTasks::build(*loaded, column.id, filters, TaskGrouping::none).tasks.size();
        benchmark::DoNotOptimize(shown);
    }
}

void layout(benchmark::State& state)
{
    const std::unique_ptr<BoardStore> loaded = loadedStore(int(state.range(0)));
    const TaskCardStyle style = TaskCardStyle::forZoom(1);
    for (auto _ : state) {
        qreal height = 0;
        for (const Task& task : loaded->tasks())
            height +=
                TaskCardLayout::build(task, openPartsCardWidth, style, true, loaded->members()).size.height();
        benchmark::DoNotOptimize(height);
    }
}

void firstPaint(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    OpenPartsService& s = openPartsService();
    double untilLoaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<QWidget>();
        window->resize(1400, 900);
        auto* box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        auto* view = new BoardView(*s.app, theMakers, s.board(tasks), window.get());
        box->addWidget(view);
        window->show();
        state.PauseTiming();
        bench::waitUntil([view] { return view->store().lastSyncedAt().has_value(); });
        untilLoaded += double(clock.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        window->repaint();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["untilLoadedMs"] = untilLoaded / double(state.iterations());
}

} // namespace

BENCHMARK(service)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(decode)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(plainParse)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(store)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(columns)
    ->Args({200, 0})
    ->Args({2000, 0})
    ->Args({10000, 0})
    ->Args({200, 1})
    ->Args({2000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(layout)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(firstPaint)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // As the app's own main does, before any thread starts.
    AllocatorSetup::atStartup();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtWarningMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication app(argc, argv);
    QTemporaryDir settings;
    Settings::useFolder(settings.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theOpenPartsService.reset();
    return 0;
}
