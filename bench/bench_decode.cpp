// The strict decode of a whole board (2,000 tasks with labels, checklists and
// attachments) beside a plain QJsonDocument parse of the same bytes. The
// decode includes its own parse, so the ratio of the two is what the strict
// rules cost on top of reading JSON at all.

#include "core/model/BootstrapResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

namespace {

constexpr int TASKS = 2000;
constexpr int COLUMNS = 8;
constexpr int LABELS = 20;

QJsonObject label(int i)
{
    return {{u"id"_s, QStringLiteral("label-%1").arg(i)},
            {u"name"_s, QStringLiteral("Label %1").arg(i)},
            {u"color"_s, QStringLiteral("#%1").arg(0x100000 + i * 4099, 6, 16, QLatin1Char('0'))}};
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
        checklist.append(QJsonObject{{u"id"_s, QStringLiteral("check-%1-%2").arg(i).arg(k)},
                                     {u"content"_s, QStringLiteral("Step %1 of task %2").arg(k).arg(i)},
                                     {u"completed"_s, k % 2 == 0},
                                     {u"createdAt"_s, u"2024-05-01T10:00:00.000Z"_s},
                                     {u"updatedAt"_s, u"2024-05-02T11:30:00.000Z"_s}});
    }
    for (int k = 0; k < 2; ++k) {
        attachments.append(QJsonObject{{u"id"_s, QStringLiteral("att-%1-%2").arg(i).arg(k)},
                                       {u"originalFilename"_s, QStringLiteral("screenshot-%1.png").arg(k)},
                                       {u"fileUrl"_s, QStringLiteral("/uploads/%1/%2.png").arg(i).arg(k)},
                                       {u"fileSize"_s, 120000 + i * 13 + k},
                                       {u"mimeType"_s, u"image/png"_s},
                                       {u"createdAt"_s, u"2024-05-01T10:00:00.000Z"_s}});
    }
    return {
        {u"id"_s, QStringLiteral("task-%1").arg(i)},
        {u"title"_s, QStringLiteral("Make the thing number %1 work on every screen").arg(i)},
        {u"description"_s, QStringLiteral("Some **markdown** describing task %1.\n\n- one\n- two\n").arg(i)},
        {u"columnId"_s, QStringLiteral("column-%1").arg(i % COLUMNS)},
        {u"status"_s, u"in_progress"_s},
        {u"prUrl"_s, QStringLiteral("https://github.com/acme/app/pull/%1").arg(i)},
        {u"assignees"_s, QJsonArray{u"user-1"_s, u"user-2"_s}},
        {u"reviewers"_s, QJsonArray{u"user-3"_s}},
        {u"labels"_s, labelIds},
        {u"labelObjects"_s, labelObjects},
        {u"checklist"_s, checklist},
        {u"createdBy"_s,
         QJsonObject{{u"id"_s, u"user-1"_s}, {u"name"_s, u"Ann"_s}, {u"email"_s, u"ann@example.com"_s}}},
        {u"createdAt"_s, u"2024-05-01T10:00:00.000Z"_s},
        {u"updatedAt"_s, u"2024-05-03T09:15:00.000Z"_s},
        {u"order"_s, i / COLUMNS},
        {u"boardId"_s, u"board-1"_s},
        {u"isLocked"_s, i % 5 == 0},
        {u"startDate"_s, u"2024-05-01"_s},
        {u"endDate"_s, u"2024-06-01"_s},
        {u"attachments"_s, attachments}};
}

const QByteArray& bootstrapReply()
{
    static const QByteArray bytes = [] {
        QJsonArray columns, tasks, labels;
        for (int i = 0; i < COLUMNS; ++i) {
            columns.append(QJsonObject{{u"id"_s, QStringLiteral("column-%1").arg(i)},
                                       {u"name"_s, QStringLiteral("Column %1").arg(i)},
                                       {u"color"_s, u"blue"_s},
                                       {u"order"_s, i},
                                       {u"boardId"_s, u"board-1"_s},
                                       {u"columnType"_s, i == 3 ? u"pull_request"_s : u""_s},
                                       {u"width"_s, 336}});
        }
        for (int i = 0; i < TASKS; ++i)
            tasks.append(task(i));
        for (int i = 0; i < LABELS; ++i)
            labels.append(label(i));
        const QJsonObject root{{u"columns"_s, columns}, {u"tasks"_s, tasks}, {u"labels"_s, labels}};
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
