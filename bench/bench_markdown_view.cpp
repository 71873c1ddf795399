// Building the view of a long task description (the sample document cut to
// 200 KB) and laying it out at a panel's width, beside Qt's own markdown
// import of the same text (QTextDocument::setMarkdown and its layout at the
// same width). Runs on the offscreen platform.

#include "MarkdownSample.h"
#include "core/api/APIClient.h"
#include "ui/kit/AppStyle.h"
#include "ui/markdown/MarkdownView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

using namespace zelvane;

namespace {

constexpr int width = 600;

const QString& description()
{
    static const QString text = bench::document().left(200'000);
    return text;
}

void buildMarkdownView(benchmark::State& state)
{
    static APIClient api;
    for (auto _ : state) {
        {
            MarkdownView view(description(), nullptr, api);
            const int height = view.heightForWidth(width);
            benchmark::DoNotOptimize(height);
        }
        // What the event loop would do between two views: the widgets' posted
        // events (layout requests and the like) are delivered or dropped.
        QCoreApplication::sendPostedEvents();
    }
    state.SetBytesProcessed(state.iterations() * description().toUtf8().size());
}

void importWithQTextDocument(benchmark::State& state)
{
    for (auto _ : state) {
        QTextDocument document;
        document.setMarkdown(description());
        document.setTextWidth(width);
        const qreal height = document.size().height();
        benchmark::DoNotOptimize(height);
    }
    state.SetBytesProcessed(state.iterations() * description().toUtf8().size());
}

} // namespace

BENCHMARK(buildMarkdownView)->Unit(benchmark::kMillisecond);
BENCHMARK(importWithQTextDocument)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The app's own style, laid over every window before the first as the app
    // does: its scroll bars take no room and paint nothing.
    AppStyle::install();
    // What the process sets up once for any text (the font database, the
    // regular, bold, italic and fixed fonts and their shaping) is done before
    // either benchmark runs, so that the first build of each counts its own
    // work and not the other's share of starting the process.
    {
        QTextDocument warmUp;
        warmUp.setMarkdown(QStringLiteral("# a\n\n**b** _c_ `d`\n\n```\ne\n```"));
        warmUp.setTextWidth(width);
        benchmark::DoNotOptimize(warmUp.size());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
