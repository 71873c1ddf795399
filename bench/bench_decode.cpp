// The strict decode of a whole board (2,000 tasks with labels, checklists and
// attachments) beside a plain QJsonDocument parse of the same bytes. The
// decode includes its own parse, so the ratio of the two is what the strict
// rules cost on top of reading JSON at all.

#include "core/model/BootstrapResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

using namespace zelvane;

namespace {

constexpr int TASKS = 2000;
constexpr int COLUMNS = 8;
constexpr int LABELS = 20;

QJsonObject label(int i)
{
    return {{"id", QStringLiteral("label-%1").arg(i)},
            {"name", QStringLiteral("Label %1").arg(i)},
            {"color", QStringLiteral("#%1").arg(0x100000 + i * 4099, 6, 16, QLatin1Char('0'))}};
}

QJsonObject task(int i)
{
    QJsonArray labelIds, labelObjects, checklist, attachments;
    for (int k = 0; k < 3; ++k) {
        const int l = (i + k * 7) % LABELS;
        labelIds.append(QStringLiteral("label-%1").arg(l));
        labelObjects.append(label(l));
    }
    for (int k = 0; k < 5; ++k) {
        checklist.append(QJsonObject{{"id", QStringLiteral("check-%1-%2").arg(i).arg(k)},
                                     {"content", QStringLiteral("Step %1 of task %2").arg(k).arg(i)},
                                     {"completed", k % 2 == 0},
                                     {"createdAt", "2024-05-01T10:00:00.000Z"},
                                     {"updatedAt", "2024-05-02T11:30:00.000Z"}});
    }
    for (int k = 0; k < 2; ++k) {
        attachments.append(QJsonObject{{"id", QStringLiteral("att-%1-%2").arg(i).arg(k)},
                                       {"originalFilename", QStringLiteral("screenshot-%1.png").arg(k)},
                                       {"fileUrl", QStringLiteral("/uploads/%1/%2.png").arg(i).arg(k)},
                                       {"fileSize", 120000 + i * 13 + k},
                                       {"mimeType", "image/png"},
                                       {"createdAt", "2024-05-01T10:00:00.000Z"}});
    }
    return {{"id", QStringLiteral("task-%1").arg(i)},
            {"title", QStringLiteral("Make the thing number %1 work on every screen").arg(i)},
            {"description", QStringLiteral("Some **markdown** describing task %1.\n\n- one\n- two\n").arg(i)},
            {"columnId", QStringLiteral("column-%1").arg(i % COLUMNS)},
            {"status", "in_progress"},
            {"prUrl", QStringLiteral("https://github.com/acme/app/pull/%1").arg(i)},
            {"assignees", QJsonArray{"user-1", "user-2"}},
            {"reviewers", QJsonArray{"user-3"}},
            {"labels", labelIds},
            {"labelObjects", labelObjects},
            {"checklist", checklist},
            {"createdBy", QJsonObject{{"id", "user-1"}, {"name", "Ann"}, {"email", "ann@example.com"}}},
            {"createdAt", "2024-05-01T10:00:00.000Z"},
            {"updatedAt", "2024-05-03T09:15:00.000Z"},
            {"order", i / COLUMNS},
            {"boardId", "board-1"},
            {"isLocked", i % 5 == 0},
            {"startDate", "2024-05-01"},
            {"endDate", "2024-06-01"},
            {"attachments", attachments}};
}

const QByteArray& bootstrapReply()
{
    static const QByteArray bytes = [] {
        QJsonArray columns, tasks, labels;
        for (int i = 0; i < COLUMNS; ++i) {
            columns.append(QJsonObject{{"id", QStringLiteral("column-%1").arg(i)},
                                       {"name", QStringLiteral("Column %1").arg(i)},
                                       {"color", "blue"},
                                       {"order", i},
                                       {"boardId", "board-1"},
                                       {"columnType", i == 3 ? "pull_request" : ""},
                                       {"width", 336}});
        }
        for (int i = 0; i < TASKS; ++i)
            tasks.append(task(i));
        for (int i = 0; i < LABELS; ++i)
            labels.append(label(i));
        const QJsonObject root{{"columns", columns}, {"tasks", tasks}, {"labels", labels}};
        return QJsonDocument(root).toJson(QJsonDocument::Compact);
    }();
    return bytes;
}

void BM_PlainParse(benchmark::State& state)
{
    const QByteArray& bytes = bootstrapReply();
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);

void BM_StrictDecode(benchmark::State& state)
{
    const QByteArray& bytes = bootstrapReply();
    if (decodeJson<BootstrapResponse>(bytes).tasks.size() != TASKS) {
        state.SkipWithError("the generated reply did not decode whole");
        return;
    }
    for (auto _ : state) {
        BootstrapResponse board = decodeJson<BootstrapResponse>(bytes);
        benchmark::DoNotOptimize(board);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_StrictDecode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
