// A 2,000-task board through the board store, all in process: the network
// manager answers from memory. For a reload, "Time" is the whole reload and
// "CPU" the GUI thread's share of it (the large reply is decoded on a worker
// thread; sorting, applying and signals stay on the GUI thread); drawing
// every column is tasks(in:) per column. Each is reported beside a peer: a raw
// fetch and plain JSON parse of the same replies, and a single pass that
// buckets the tasks by column.

#include "core/board/BoardStore.h"
#include "core/model/BootstrapResponse.h"
#include "core/platform/AllocatorSetup.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <benchmark/benchmark.h>

using namespace zelvane;

namespace {

// Builds one board as JSON in memory and hands it out through a network manager that never opens a
// socket, so the client and the store run their own code over canned replies. The benchmarks share
// one fixture, made on first use. Those that time the store or read its tasks load it once outside
// the timed loop, so none depends on another having run first. Reloads are coroutines, and each is
// driven to its end by a local event loop, which also delivers the replies' queued finish; the
// application object must therefore exist before a benchmark runs.
constexpr int TASKS = 2000;
constexpr int COLUMNS = 8;

QByteArray bootstrapReply()
{
    QJsonArray columns, tasks, labels;
    // The order values run against the array: column-0 gets 8 and column-7 gets 1, so sorting by
    // order has to move the columns.
    for (int i = 0; i < COLUMNS; ++i)
        columns.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("column-%1").arg(i)},
                                   {QStringLiteral("name"), QStringLiteral("Column %1").arg(i)},
                                   {QStringLiteral("color"), QStringLiteral("blue")},
                                   {QStringLiteral("order"), COLUMNS - i},
                                   {QStringLiteral("boardId"), QStringLiteral("board-1")},
                                   {QStringLiteral("width"), 336}});
    for (int i = 0; i < 20; ++i)
        labels.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("label-%1").arg(i)},
                                  {QStringLiteral("name"), QStringLiteral("Label")},
                                  {QStringLiteral("color"), QStringLiteral("#336699")}});
    // Each column gets 250 tasks (i % 8) and each label 100 (i % 20). The order is (2000 - i) %
    // 97: task-0 gets 60, task-60 gets 0 and task-61 gets 96. Within a column every value occurs
    // two or three times, so a sort by order also meets ties.
    for (int i = 0; i < TASKS; ++i) {
        QJsonArray checklist;
        for (int k = 0; k < 4; ++k)
            checklist.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("c-%1-%2").arg(i).arg(k)},
                                         {QStringLiteral("content"), QStringLiteral("Step")},
                                         {QStringLiteral("completed"), k % 2 == 0}});
        tasks.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("task-%1").arg(i)},
            {QStringLiteral("title"), QStringLiteral("Make the thing number %1 work").arg(i)},
            {QStringLiteral("description"), QStringLiteral("Some **markdown** text.\n\n- one\n- two\n")},
            {QStringLiteral("columnId"), QStringLiteral("column-%1").arg(i % COLUMNS)},
            {QStringLiteral("status"), QStringLiteral("in_progress")},
            {QStringLiteral("prUrl"), QStringLiteral("https://github.com/acme/app/pull/%1").arg(i)},
            {QStringLiteral("assignees"), QJsonArray{QStringLiteral("user-1"), QStringLiteral("user-2")}},
            {QStringLiteral("reviewers"), QJsonArray{QStringLiteral("user-3")}},
            {QStringLiteral("labels"), QJsonArray{QStringLiteral("label-%1").arg(i % 20)}},
            {QStringLiteral("checklist"), checklist},
            {QStringLiteral("createdBy"), QJsonObject{{QStringLiteral("id"), QStringLiteral("user-1")},
                                                      {QStringLiteral("name"), QStringLiteral("Ann")}}},
            {QStringLiteral("createdAt"), QStringLiteral("2024-05-01T10:00:00.000Z")},
            {QStringLiteral("updatedAt"), QStringLiteral("2024-05-03T09:15:00.000Z")},
            {QStringLiteral("order"), (TASKS - i) % 97},
            {QStringLiteral("boardId"), QStringLiteral("board-1")},
            {QStringLiteral("isLocked"), false}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("columns"), columns},
                                     {QStringLiteral("tasks"), tasks},
                                     {QStringLiteral("labels"), labels}})
        .toJson(QJsonDocument::Compact);
}

// Lists every user the tasks name. The third has no role, so a decode of this reply also meets
// that key missing.
const QByteArray kMembers =
    R"({"members":[{"id":"user-1","role":"owner"},{"id":"user-2","role":"member"},{"id":"user-3"}]})";

// A finished reply with a 200 status and a body from memory.
class MemoryReply : public QNetworkReply {
public:
    MemoryReply(const QNetworkRequest& request, QByteArray body, QObject* parent)
        : QNetworkReply(parent), m_body(std::move(body))
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        // Reading needs the device open; unbuffered, QIODevice keeps no second copy of the body
        // and reads go to readData.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // Queued, because the caller has no pointer to connect to until the constructor returns: a
        // finished signal sent from here would be lost, and a loop waiting for it would never
        // quit. With this reply as the context, the call is dropped if the reply is deleted first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Set before the signals, so that a handler asking isFinished() gets true.
                setFinished(true);
                emit readyRead();
                emit finished();
            },
            Qt::QueuedConnection);
    }
    void abort() override {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        // The base class adds whatever QIODevice itself holds for reading.
        return m_body.size() - m_offset + QNetworkReply::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Never more than is left, so the offset cannot pass the end: a body of 100 bytes read 64
        // at a time gives 64, 36, then 0.
        const qint64 n = std::min<qint64>(maxSize, m_body.size() - m_offset);
        memcpy(data, m_body.constData() + m_offset, size_t(n));
        m_offset += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_offset = 0;
};

class MemoryManager : public QNetworkAccessManager {
public:
    // Built once with the manager, so no benchmark counts the making of the JSON; the replies
    // share its bytes, as QByteArray is implicitly shared.
    QByteArray bootstrap = bootstrapReply();

protected:
    QNetworkReply* createRequest(Operation, const QNetworkRequest& request, QIODevice*) override
    {
        // Only the path counts: whatever does not end in /members gets the board, whichever
        // operation or host is asked for.
        const bool members = request.url().path().endsWith(QLatin1String("/members"));
        return new MemoryReply(request, members ? kMembers : bootstrap, this);
    }
};

// Runs the event loop until the task is done.
void run(QCoro::Task<void> task)
{
    QEventLoop loop;
    bool done = false;
    // The task, flag and loop are passed as parameters, not captured: the lambda object is gone
    // after this statement, while the coroutine may still be suspended. The two references stay
    // valid because run() does not return before the flag is set.
    auto waiter = [](QCoro::Task<void> t, bool& finished, QEventLoop& l) -> QCoro::Task<void> {
        co_await std::move(t);
        finished = true;
        l.quit();
    }(std::move(task), done, loop);
    // A task that finishes without suspending has already called quit(), which does nothing to a
    // loop not yet running; exec() would then wait forever.
    if (!done)
        loop.exec();
}

struct Fixture {
    // Declared in the order of use: the client takes the manager and the store takes the client,
    // and destruction runs the other way.
    MemoryManager manager;
    APIClient client{&manager};
    BoardStore store{QStringLiteral("board-1"), client};
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_StoreReload(benchmark::State& state)
{
    Fixture& f = fixture();
    // The first load fills the store, so the timed ones are reloads of a board that has not
    // changed.
    run(f.store.refresh());
    // The refresh gives no result to test, so a failed load is told by the task count.
    if (f.store.tasks().size() != TASKS) {
        state.SkipWithError("the board did not load");
        return;
    }
    for (auto _ : state)
        run(f.store.refresh());
}
BENCHMARK(BM_StoreReload)->Unit(benchmark::kMillisecond);

void BM_PeerFetchAndParse(benchmark::State& state)
{
    Fixture& f = fixture();
    const auto fetch = [&](const char* path) {
        QNetworkReply* reply =
            f.manager.get(QNetworkRequest(QUrl(QStringLiteral("http://local") + QLatin1String(path))));
        QEventLoop loop;
        // Connected in time, since the reply finishes only once the loop below runs.
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        benchmark::DoNotOptimize(doc);
        // Takes effect when an event loop next runs, such as the following fetch's.
        reply->deleteLater();
    };
    for (auto _ : state) {
        fetch("/bootstrap");
        fetch("/members");
    }
}
BENCHMARK(BM_PeerFetchAndParse)->Unit(benchmark::kMillisecond);

// The strict decode alone: the part of a reload that is not the store's own.
void BM_PeerStrictDecode(benchmark::State& state)
{
    // Read straight from the manager, so no reply or event loop is in the figure.
    const QByteArray& bytes = fixture().manager.bootstrap;
    state.counters["replyKiB"] = double(bytes.size()) / 1024;
    for (auto _ : state) {
        BootstrapResponse board = decodeJson<BootstrapResponse>(bytes);
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_PeerStrictDecode)->Unit(benchmark::kMillisecond);

void BM_StoreTasksOfEveryColumn(benchmark::State& state)
{
    Fixture& f = fixture();
    run(f.store.refresh());
    for (auto _ : state) {
        // One iteration covers all eight columns, not one.
        for (const Column& column : f.store.columns()) {
            QList<Task> tasks = f.store.tasks(column.id);
            benchmark::DoNotOptimize(tasks);
        }
    }
}
BENCHMARK(BM_StoreTasksOfEveryColumn)->Unit(benchmark::kMicrosecond);

// The least any view needs: one pass copying each task into its column's list.
void BM_PeerBucketByColumn(benchmark::State& state)
{
    Fixture& f = fixture();
    run(f.store.refresh());
    for (auto _ : state) {
        // A new hash each pass, so its allocations are counted too.
        QHash<QString, QList<Task>> buckets;
        for (const Task& task : f.store.tasks())
            buckets[task.columnId.value_or(QString())].append(task);
        benchmark::DoNotOptimize(buckets);
    }
}
BENCHMARK(BM_PeerBucketByColumn)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // As the app's own main does, before any thread starts.
    AllocatorSetup::atStartup();
    // Made before the benchmarks run, since their event loops and network manager need an
    // application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
