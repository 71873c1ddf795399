/*
 * Builds the benchmarks' input in memory, so no sample file has to be found or read. The first
 * call of document() appends numbered sections until the text is long enough, and documentUtf8()
 * encodes that same text for callers that want bytes. Both keep their result in a function-local
 * static and return a reference to it, so the first call pays for the building and later ones cost
 * next to nothing.
 */
#pragma once

// The sample document of the markdown benchmarks: a long mixed text of
// headings, paragraphs with inline markup, lists, task items, tables, fenced
// code, quotes, callouts, details sections and images, built from one
// repeated section.

#include <QByteArray>
#include <QString>

namespace zelvane::bench {

// The number goes into the heading, the note's link, the mention, the details summary and the
// image path, so sections share one structure but no two are the same text.
inline QString section(int n)
{
    const QString i = QString::number(n);
    // Blank lines matter here: without the one before the closing "---", Markdown would read the
    // image line as a heading underlined by it. By CommonMark's rules the change from "1." to "2)"
    // and back to "10." starts a new list each time.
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
inline const QString& document()
{
    static const QString text = [] {
        QString text;
        // The size is checked before each append, so the text ends with a whole section and passes
        // the limit by less than one.
        for (int n = 0; text.size() < 4'000'000; ++n)
            text += section(n);
        return text;
    }();
    return text;
}

inline const QByteArray& documentUtf8()
{
    // The sample is pure ASCII, so the byte count equals document().size(). Both forms stay in
    // memory until the process exits.
    static const QByteArray bytes = document().toUtf8();
    return bytes;
}

} // namespace zelvane::bench
