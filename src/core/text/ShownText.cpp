#include "core/text/ShownText.h"

#include "core/text/BidiControls.h"

#include <QUrl>

namespace zelvane::ShownText {

namespace {

constexpr char16_t ellipsis = u'\u2026';
constexpr char16_t replacement = u'\uFFFD';

// The deepest the text's own embeddings and isolates can go: the layout
// ignores any past it, so more only add length.
constexpr int deepest = 125;

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Characters that take no room and, in a name, make one read as another
// ("Ad" U+200B "min"); the joiners U+200C and U+200D stay, since words of
// several scripts and emoji sequences need them.
bool isInvisibleSpace(char16_t c)
{
    return c == 0x200B || c == 0x2060 || c == 0xFEFF || c == 0x00AD || c == 0x180E;
}

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool isIsolateInitiator(char16_t c)
{
    return c >= 0x2066 && c <= 0x2068;
}

bool isEmbeddingOrOverride(char16_t c)
{
    return c >= 0x202A && c <= 0x202E;
}

// Appends the ellipsis to a text cut short, never after half of a pair.
void endCut(QString& out)
{
    if (!out.isEmpty() && out.back().isHighSurrogate())
        out.chop(1);
    out += ellipsis;
}

} // namespace

QString cut(QStringView text, qsizetype limit)
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isBidiControl(text[i].unicode()))
            continue;
        if (kept++ == limit) {
            QString out = text.left(i).toString();
            endCut(out);
            return out;
        }
    }
    return text.toString();
}

QString line(QStringView text, qsizetype limit)
{
    QString out;
    out.reserve(qMin(text.size(), limit) + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isBidiControl(c))
            continue;
        if (out.size() >= limit) {
            endCut(out);
            return out;
        }
        if (isLineBreak(c) || c == u'\t')
            out += u' ';
        else if (isControl(c) || isInvisibleSpace(c))
            out += replacement;
        else
            out += QChar(c);
    }
    return out;
}

QString prose(QStringView text, qsizetype limit)
{
    QString out;
    out.reserve(qMin(text.size(), limit) + 1);
    // The text's own isolates still open, and its embeddings and overrides:
    // a closing isolate of its own never closes the one around it.
    int isolates = 0;
    int depth = 0;
    bool cut = false;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == popDirectionalIsolate) {
            if (isolates == 0)
                continue;
            --isolates;
        } else if (c == 0x202C) {
            if (depth == 0)
                continue;
            --depth;
        } else if (isIsolateInitiator(c)) {
            if (isolates + depth >= deepest)
                continue;
            ++isolates;
        } else if (isEmbeddingOrOverride(c)) {
            if (isolates + depth >= deepest)
                continue;
            ++depth;
        }
        if (kept >= limit) {
            cut = true;
            break;
        }
        ++kept;
        if (isLineBreak(c) || c == u'\t' || !(isControl(c)))
            out += QChar(c);
        else
            out += replacement;
    }
    if (cut)
        endCut(out);
    out += QString(isolates, QChar(popDirectionalIsolate));
    return isolated(out);
}

QString address(QStringView text, qsizetype limit)
{
    const QString shown = line(text, limit);
    // Only the host is worth the parse: the rest shows as it stands.
    const qsizetype scheme = shown.indexOf(u"://");
    if (scheme <= 0)
        return shown;
    const qsizetype hostStart = scheme + 3;
    qsizetype hostEnd = hostStart;
    while (hostEnd < shown.size() && shown[hostEnd] != u'/' && shown[hostEnd] != u'?' &&
           shown[hostEnd] != u'#' && shown[hostEnd] != ellipsis)
        ++hostEnd;
    const QStringView authority = QStringView(shown).mid(hostStart, hostEnd - hostStart);
    bool ascii = true;
    for (QChar c : authority)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return shown;
    const qsizetype at = authority.lastIndexOf(u'@');
    const QStringView host = authority.mid(at + 1);
    QByteArray ace = QUrl::toAce(host.toString());
    // A host that cannot be written in ASCII form shows each letter as its
    // number instead.
    if (ace.isEmpty())
        ace = QUrl::toPercentEncoding(host.toString());
    return shown.left(hostStart + at + 1) + QString::fromLatin1(ace) + shown.mid(hostEnd);
}

QString isolated(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const QChar::Direction d = QChar::direction(c);
        if (d == QChar::DirR || d == QChar::DirAL || d == QChar::DirAN || isBidiControl(c))
            return firstStrongIsolate + text + popDirectionalIsolate;
    }
    return text;
}

} // namespace zelvane::ShownText
