#pragma once

// Texts a teammate could write to hold up whoever reads them, shared by the
// hostile board of the test service and the benchmarks that measure them.

#include <QList>
#include <QString>
#include <QStringView>

namespace zelvane::hostile {

// `size` characters (a megabyte unless told) in `lines` lines, each quoted
// one level deeper than the one before ("> words", ">> words", … as many
// marks as lines), words filling each line out to its share of the whole.
inline QString quoteLadder(int lines = 1000, qsizetype size = qsizetype(1) << 20)
{
    const qsizetype lineLength = size / lines;
    const QString words = QStringLiteral("lorem ipsum dolor sit amet ").repeated(lineLength / 27 + 1);
    QString text;
    text.reserve(size + lines * 8);
    for (int depth = 1; depth <= lines; ++depth) {
        text += QString(depth, u'>');
        text += u' ';
        text += QStringView(words).left(qMax(qsizetype(8), lineLength - depth - 1));
        text += u'\n';
    }
    return text;
}

// Whether `text`, set in a line of other text, could turn that text around:
// an embedding or override (U+202A to U+202E) outside any isolate, or an
// isolate left open at its end. Marks and closed isolates keep their effect
// inside.
inline bool leaksDirection(QStringView text)
{
    int isolates = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x2066 && u <= 0x2068)
            ++isolates;
        else if (u == 0x2069)
            isolates = qMax(0, isolates - 1);
        else if (u >= 0x202A && u <= 0x202E && isolates == 0)
            return true;
    }
    return isolates > 0;
}

// The shapes of text a teammate can give any name or title: a megabyte of
// one word and of words, ten thousand right-to-left overrides before the
// words, right-to-left letters, zero-width and control characters, line
// breaks, and an address whose host only looks like another.
struct Shape {
    const char* name;
    QString text;
};

inline QList<Shape> shapes()
{
    constexpr qsizetype megabyte = 1024 * 1024;
    return {
        {"a megabyte of one word", QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(megabyte / 26)},
        {"a megabyte of words", QStringLiteral("lorem ipsum dolor sit amet ").repeated(megabyte / 27)},
        {"overrides before the words",
         QString(QChar(0x202E)).repeated(10'000) + QStringLiteral("SEC task exe.pdf")},
        {"an override inside a name", QStringLiteral("Mallory\u202EnimdA")},
        {"right to left", QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 42")},
        {"zero-width and control characters", QStringLiteral("Ad\u200Bmin\u0007\u0000\u001B[31m\u2060x")},
        {"line breaks", QStringLiteral("first line\nsecond line\r\nthird\u2028fourth")},
        {"a confusable host", QStringLiteral("https://\u0430pple.com/pull/42")},
    };
}

} // namespace zelvane::hostile
