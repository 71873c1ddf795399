// Parsing a large mixed markdown document (headings, paragraphs, lists, task
// items, tables, fenced code, quotes, callouts, details sections, images),
// with our block parser and with md4c's parser and a renderer that does
// nothing. Both report the document's UTF-8 size per second. Our parser takes
// the QString the program already holds; md4c takes the UTF-8 bytes.

#include "MarkdownSample.h"
#include "core/markdown/MarkdownParser.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <md4c.h>

using namespace zelvane;
using zelvane::bench::document;
using zelvane::bench::documentUtf8;

namespace {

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
