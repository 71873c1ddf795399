#pragma once

// Texts a teammate could write to hold up whoever reads them, shared by the
// hostile board of the test service and the benchmarks that measure them.

#include <QString>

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

} // namespace zelvane::hostile
