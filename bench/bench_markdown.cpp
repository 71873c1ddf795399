// Parsing a large mixed markdown document (headings, paragraphs, lists, task
// items, tables, fenced code, quotes, callouts, details sections, images),
// with our block parser and with md4c's parser and a renderer that does
// nothing. Both report the document's UTF-8 size per second. Our parser takes
// the QString the program already holds; md4c takes the UTF-8 bytes.

#include "core/markdown/MarkdownParser.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <md4c.h>

using namespace zelvane;

namespace {

QString section(int n)
{
    const QString i = QString::number(n);
    return QStringLiteral("## Release notes ") + i +
           QStringLiteral(
               " ##\n\n"
               "The sync engine now keeps **pending writes** apart from reloads, so a slow reply no longer\n"
               "overwrites a newer move. See [the design note](https://example.com/notes/") +
           i + QStringLiteral(") and `BoardStore` for details; thanks @reviewer-") + i +
           QStringLiteral(" for the _careful_ review.\n"
                          "\n"
                          "- Columns keep their width after a reload\n"
                          "- Cards show ~~stale~~ fresh labels\n"
                          "  - nested item with `code`\n"
                          "    - deeper item with a [link](https://example.com)\n"
                          "- [x] migrate the settings store\n"
                          "- [ ] remove the old cache\n"
                          "1. first step\n"
                          "2) second step\n"
                          "10. tenth step\n"
                          "\n"
                          "| Area | Before | After | Notes |\n"
                          "|:-----|-------:|:-----:|-------|\n"
                          "| parse | 12 ms | 3 ms | one pass |\n"
                          "| render | 40 ms | 22 ms | cached fonts |\n"
                          "| export | 310 ms | 150 ms | | \n"
                          "\n"
                          "```cpp\n"
                          "for (const auto& task : tasks) {\n"
                          "    if (task.isDone())\n"
                          "        continue;\n"
                          "    schedule(task);\n"
                          "}\n"
                          "```\n"
                          "\n"
                          "> A quote that runs over\n"
                          "> two lines, with *emphasis*.\n"
                          "> > And a reply inside it.\n"
                          "\n"
                          "> [!WARNING]\n"
                          "> Back up the board before running the migration.\n"
                          "\n"
                          "<details>\n"
                          "<summary>Full log ") +
           i +
           QStringLiteral("</summary>\n"
                          "\n"
                          "Step one went fine.\n"
                          "Step two needed a retry.\n"
                          "\n"
                          "- retry count: 2\n"
                          "\n"
                          "</details>\n"
                          "\n"
                          "![diagram of the sync loop](uploads/sync-") +
           i +
           QStringLiteral(".png)\n"
                          "\n"
                          "---\n"
                          "\n");
}

// About 4 MB.
const QString& document()
{
    static const QString text = [] {
        QString text;
        for (int n = 0; text.size() < 4'000'000; ++n)
            text += section(n);
        return text;
    }();
    return text;
}

const QByteArray& documentUtf8()
{
    static const QByteArray bytes = document().toUtf8();
    return bytes;
}

void parseWithMarkdownParser(benchmark::State& state)
{
    const QString& text = document();
    for (auto _ : state) {
        QList<MarkdownBlock> blocks = MarkdownParser::parse(text);
        benchmark::DoNotOptimize(blocks);
    }
    state.SetBytesProcessed(state.iterations() * documentUtf8().size());
}

int enterOrLeaveBlock(MD_BLOCKTYPE, void*, void*)
{
    return 0;
}

int enterOrLeaveSpan(MD_SPANTYPE, void*, void*)
{
    return 0;
}

int text(MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void*)
{
    return 0;
}

void parseWithMd4c(benchmark::State& state)
{
    const QByteArray& bytes = documentUtf8();
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = MD_DIALECT_GITHUB; // tables, task lists, strikethrough
    parser.enter_block = enterOrLeaveBlock;
    parser.leave_block = enterOrLeaveBlock;
    parser.enter_span = enterOrLeaveSpan;
    parser.leave_span = enterOrLeaveSpan;
    parser.text = text;
    for (auto _ : state) {
        const int result = md_parse(bytes.constData(), MD_SIZE(bytes.size()), &parser, nullptr);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(parseWithMarkdownParser)->Unit(benchmark::kMillisecond);
BENCHMARK(parseWithMd4c)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
