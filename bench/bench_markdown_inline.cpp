// The inline reader on long texts of the shapes a teammate could write to
// slow it down (runs of "[link", of "[", of emphasis, of links, of links in
// brackets, and plain words), at 0.5, 1 and 2 MB, beside md4c (a CommonMark
// parser in C) reading the same text. The reader's time must grow linearly:
// after the runs, each shape's 2 MB time over its 1 MB time (in processor
// time, which other work on the machine does not skew) is printed, and must
// stay within 2.2.

#include "core/markdown/MarkdownInline.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <md4c.h>

using namespace zelvane;

namespace {

const char* const shapes[] = {
    "[link",       "[",           "*a _b ", "[a](https://e.org/b) ", "[[a](https://e.org/b)] ",
    "[a [b](c)] ", "lorem ipsum "};

const QString& text(int shape, qsizetype size)
{
    static QHash<QPair<int, qsizetype>, QString> made;
    QString& built = made[{shape, size}];
    if (built.isEmpty()) {
        const QString unit = QString::fromLatin1(shapes[shape]);
        built = unit.repeated(size / unit.size() + 1).left(size);
    }
    return built;
}

qsizetype sizeOf(int64_t kilobytes)
{
    return qsizetype(kilobytes) * 1024;
}

void readInline(benchmark::State& state)
{
    const QString& source = text(int(state.range(0)), sizeOf(state.range(1)));
    const MarkdownInline::MediaResolver none = [](const QString&) { return std::optional<QUrl>(); };
    for (auto _ : state) {
        QString html = MarkdownInline::toHtml(source, none);
        benchmark::DoNotOptimize(html);
    }
    state.SetLabel(shapes[state.range(0)]);
    state.SetBytesProcessed(state.iterations() * source.size());
}

int enterOrLeaveBlock(MD_BLOCKTYPE, void*, void*)
{
    return 0;
}

int enterOrLeaveSpan(MD_SPANTYPE, void*, void*)
{
    return 0;
}

int textCallback(MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void*)
{
    return 0;
}

void readWithMd4c(benchmark::State& state)
{
    const QByteArray bytes = text(int(state.range(0)), sizeOf(state.range(1))).toUtf8();
    MD_PARSER parser{};
    parser.flags = MD_DIALECT_GITHUB;
    parser.enter_block = enterOrLeaveBlock;
    parser.leave_block = enterOrLeaveBlock;
    parser.enter_span = enterOrLeaveSpan;
    parser.leave_span = enterOrLeaveSpan;
    parser.text = textCallback;
    for (auto _ : state) {
        const int result = md_parse(bytes.constData(), MD_SIZE(bytes.size()), &parser, nullptr);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(shapes[state.range(0)]);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    for (int shape = 0; shape < int(std::size(shapes)); ++shape)
        for (const int64_t kilobytes : {512, 1024, 2048})
            benchmark->Args({shape, kilobytes});
}

// Keeps each run's time per iteration, to print the growth at the end.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[QString::fromStdString(run.benchmark_name())] = run.GetAdjustedCPUTime();
    }

    // False when a growth is over the bound.
    bool printGrowth() const
    {
        bool linear = true;
        for (const char* name : {"readInline", "readWithMd4c"}) {
            for (int shape = 0; shape < int(std::size(shapes)); ++shape) {
                const auto time = [&](int kilobytes) {
                    return m_times.value(
                        QStringLiteral("%1/%2/%3").arg(QLatin1String(name)).arg(shape).arg(kilobytes));
                };
                if (time(1024) <= 0 || time(2048) <= 0)
                    continue;
                const double ratio = time(2048) / time(1024);
                std::printf(
                    "%-13s %-24s 1 MB / 0.5 MB %.2f   2 MB / 1 MB %.2f%s\n", name,
                    (QLatin1Char('"') + QLatin1String(shapes[shape]) + QLatin1Char('"')).toUtf8().constData(),
                    time(1024) / time(512), ratio,
                    ratio > 2.2 && QLatin1String(name) == QLatin1String("readInline") ? "  (over 2.2)" : "");
                if (ratio > 2.2 && QLatin1String(name) == QLatin1String("readInline"))
                    linear = false;
            }
        }
        return linear;
    }

private:
    QHash<QString, double> m_times;
};

} // namespace

BENCHMARK(readInline)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(readWithMd4c)->Apply(sizes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printGrowth();
    return 0;
}
