// The strict decode of a whole board (2,000 tasks with labels, checklists and
// attachments) beside a plain QJsonDocument parse of the same bytes. The
// decode includes its own parse, so the ratio of the two is what the strict
// rules cost on top of reading JSON at all. The allocations one decode makes
// (and the freeing of the records after) are counted too, per task: each is
// time at the decode and memory overhead for as long as the board is open.

#include "core/model/BootstrapResponse.h"
#include "core/platform/AllocatorSetup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstddef>

using namespace zelvane;

// Every allocation of the process counted, on the way to glibc's own.
extern "C" {
// Names under which glibc also exports its allocator. The replacements below must forward to
// these: calling malloc from inside the replaced malloc would recurse without end.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
}

namespace {
// Set at compile time, so it is ready even for allocations made by static initializers before
// main. Atomic because any thread of the process may allocate.
std::atomic<long long> allocations{0};
}

// Defined in the executable, this takes the place of the library's malloc for the whole process,
// so operator new, which calls malloc, is counted as well. free is not replaced: the blocks still
// come from glibc's heap, so its own free takes them back, and freeing does not move the counter.
extern "C" void* malloc(size_t size)
{
    // Relaxed order is enough: only the total matters, and no other data is published through the
    // counter.
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

// Adds one per call, whether the block grows in place, moves, or is new because p is null.
extern "C" void* realloc(void* p, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

namespace {

constexpr int TASKS = 2000;
constexpr int COLUMNS = 8;
constexpr int LABELS = 20;

// Used both for the board's own label list and inside each task, so the two copies of a label
// agree. The color stays at six hex digits for the whole range: label 1 gives 0x100000 + 4099,
// "#101003".
QJsonObject label(int i)
{
    return {
        {QStringLiteral("id"), QStringLiteral("label-%1").arg(i)},
        {QStringLiteral("name"), QStringLiteral("Label %1").arg(i)},
        {QStringLiteral("color"), QStringLiteral("#%1").arg(0x100000 + i * 4099, 6, 16, QLatin1Char('0'))}};
}

// Depends on nothing but i, so each run decodes the same text.
QJsonObject task(int i)
{
    QJsonArray labelIds, labelObjects, checklist, attachments;
    for (int k = 0; k < 3; ++k) {
        // Steps of 7 modulo 20 give three different labels: task 10 gets 10, 17 and 4.
        const int l = (i + k * 7) % LABELS;
        labelIds.append(QStringLiteral("label-%1").arg(l));
        labelObjects.append(label(l));
    }
    for (int k = 0; k < 5; ++k) {
        checklist.append(
            QJsonObject{{QStringLiteral("id"), QStringLiteral("check-%1-%2").arg(i).arg(k)},
                        {QStringLiteral("content"), QStringLiteral("Step %1 of task %2").arg(k).arg(i)},
                        {QStringLiteral("completed"), k % 2 == 0},
                        {QStringLiteral("createdAt"), QStringLiteral("2024-05-01T10:00:00.000Z")},
                        {QStringLiteral("updatedAt"), QStringLiteral("2024-05-02T11:30:00.000Z")}});
    }
    for (int k = 0; k < 2; ++k) {
        attachments.append(
            QJsonObject{{QStringLiteral("id"), QStringLiteral("att-%1-%2").arg(i).arg(k)},
                        {QStringLiteral("originalFilename"), QStringLiteral("screenshot-%1.png").arg(k)},
                        {QStringLiteral("fileUrl"), QStringLiteral("/uploads/%1/%2.png").arg(i).arg(k)},
                        {QStringLiteral("fileSize"), 120000 + i * 13 + k},
                        {QStringLiteral("mimeType"), QStringLiteral("image/png")},
                        {QStringLiteral("createdAt"), QStringLiteral("2024-05-01T10:00:00.000Z")}});
    }
    // Tasks are dealt to the columns in turn, and order is the row within the column: task 17
    // lands in column-1 with order 2. With 2,000 tasks and 8 columns, each column holds 250,
    // ordered 0 to 249.
    return {{QStringLiteral("id"), QStringLiteral("task-%1").arg(i)},
            {QStringLiteral("title"), QStringLiteral("Make the thing number %1 work on every screen").arg(i)},
            {QStringLiteral("description"),
             QStringLiteral("Some **markdown** describing task %1.\n\n- one\n- two\n").arg(i)},
            {QStringLiteral("columnId"), QStringLiteral("column-%1").arg(i % COLUMNS)},
            {QStringLiteral("status"), QStringLiteral("in_progress")},
            {QStringLiteral("prUrl"), QStringLiteral("https://github.com/acme/app/pull/%1").arg(i)},
            {QStringLiteral("assignees"), QJsonArray{QStringLiteral("user-1"), QStringLiteral("user-2")}},
            {QStringLiteral("reviewers"), QJsonArray{QStringLiteral("user-3")}},
            {QStringLiteral("labels"), labelIds},
            {QStringLiteral("labelObjects"), labelObjects},
            {QStringLiteral("checklist"), checklist},
            {QStringLiteral("createdBy"),
             QJsonObject{{QStringLiteral("id"), QStringLiteral("user-1")},
                         {QStringLiteral("name"), QStringLiteral("Ann")},
                         {QStringLiteral("email"), QStringLiteral("ann@example.com")}}},
            {QStringLiteral("createdAt"), QStringLiteral("2024-05-01T10:00:00.000Z")},
            {QStringLiteral("updatedAt"), QStringLiteral("2024-05-03T09:15:00.000Z")},
            {QStringLiteral("order"), i / COLUMNS},
            {QStringLiteral("boardId"), QStringLiteral("board-1")},
            {QStringLiteral("isLocked"), i % 5 == 0},
            {QStringLiteral("startDate"), QStringLiteral("2024-05-01")},
            {QStringLiteral("endDate"), QStringLiteral("2024-06-01")},
            {QStringLiteral("attachments"), attachments}};
}

// Built on the first call and kept for the life of the process. Both benchmarks fetch it before
// their timed loop, so they read identical bytes and neither is charged for generating them.
const QByteArray& bootstrapReply()
{
    static const QByteArray bytes = [] {
        QJsonArray columns, tasks, labels;
        for (int i = 0; i < COLUMNS; ++i) {
            columns.append(QJsonObject{
                {QStringLiteral("id"), QStringLiteral("column-%1").arg(i)},
                {QStringLiteral("name"), QStringLiteral("Column %1").arg(i)},
                {QStringLiteral("color"), QStringLiteral("blue")},
                {QStringLiteral("order"), i},
                {QStringLiteral("boardId"), QStringLiteral("board-1")},
                {QStringLiteral("columnType"), i == 3 ? QStringLiteral("pull_request") : QStringLiteral("")},
                {QStringLiteral("width"), 336}});
        }
        for (int i = 0; i < TASKS; ++i)
            tasks.append(task(i));
        for (int i = 0; i < LABELS; ++i)
            labels.append(label(i));
        const QJsonObject root{{QStringLiteral("columns"), columns},
                               {QStringLiteral("tasks"), tasks},
                               {QStringLiteral("labels"), labels}};
        // Compact, so neither parse spends time skipping indentation.
        return QJsonDocument(root).toJson(QJsonDocument::Compact);
    }();
    return bytes;
}

void BM_PlainParse(benchmark::State& state)
{
    const QByteArray& bytes = bootstrapReply();
    for (auto _ : state) {
        // The document is destroyed at the end of each pass, so its freeing is part of the time,
        // as it is for the decoded board below.
        QJsonDocument doc = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);

void BM_StrictDecode(benchmark::State& state)
{
    const QByteArray& bytes = bootstrapReply();
    // A decode that dropped tasks would look fast, so the count is checked first and the benchmark
    // ends with an error before its loop. This decode also gets any one-time allocations out of
    // the way before the counted one.
    if (decodeJson<BootstrapResponse>(bytes).tasks.size() != TASKS) {
        state.SkipWithError("the generated reply did not decode whole");
        return;
    }
    // One decode is counted outside the timed loop, so the figure does not depend on how many
    // iterations run. The counter is process-wide, so only the difference between the two readings
    // means anything: a rise of 50,000 would be reported as 25 per task.
    const long long before = allocations.load();
    (void)decodeJson<BootstrapResponse>(bytes);
    state.counters["allocations/task"] = double(allocations.load() - before) / TASKS;
    for (auto _ : state) {
        BootstrapResponse board = decodeJson<BootstrapResponse>(bytes);
        benchmark::DoNotOptimize(board);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_StrictDecode)->Unit(benchmark::kMillisecond);

} // namespace

// Written out instead of BENCHMARK_MAIN() because the allocator setup has to come first. The
// benchmarks themselves were registered during static initialization.
int main(int argc, char** argv)
{
    // As the app's own main does, before any thread starts.
    AllocatorSetup::atStartup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
