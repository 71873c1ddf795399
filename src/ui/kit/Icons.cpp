/*
 * Turns a symbol name into a glyph drawn as text: a table gives the font's glyph name, the font's
 * style sheet gives the codepoint, and the painter draws that one character. Font and codepoints
 * are loaded together at the first lookup and shared from then on. Icons keep only a name and an
 * optional colour and go through the same lookup whenever they are drawn. A name that cannot be
 * resolved is no error: painting does nothing and a pixmap stays transparent.
 */
#include "ui/kit/Icons.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QStandardPaths>

namespace zelvane {

namespace {

// Design symbol name → glyph name of the Material Design Icons font (the names
// of the Debian package's release; newer releases renamed a few glyphs).
const QHash<QString, QString>& symbolTable()
{
    // Several symbols may share a glyph, as trash and trash.fill both give delete, so the table
    // cannot be read backwards. An entry whose glyph name is not in the font's sheet shows up only
    // at run time, as an icon that draws nothing.
    static const QHash<QString, QString> table = {
        {QStringLiteral("xmark"), QStringLiteral("close")},
        {QStringLiteral("xmark.circle"), QStringLiteral("close-circle-outline")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("close-circle")},
        {QStringLiteral("plus"), QStringLiteral("plus")},
        {QStringLiteral("minus"), QStringLiteral("minus")},
        {QStringLiteral("checkmark"), QStringLiteral("check")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("check-circle-outline")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("check-circle")},
        {QStringLiteral("checkmark.seal.fill"), QStringLiteral("verified")},
        {QStringLiteral("checkmark.square.fill"), QStringLiteral("checkbox-marked")},
        {QStringLiteral("square"), QStringLiteral("checkbox-blank-outline")},
        {QStringLiteral("chevron.down"), QStringLiteral("chevron-down")},
        {QStringLiteral("clock"), QStringLiteral("clock")},
        {QStringLiteral("chevron.up"), QStringLiteral("chevron-up")},
        {QStringLiteral("chevron.left"), QStringLiteral("chevron-left")},
        {QStringLiteral("chevron.right"), QStringLiteral("chevron-right")},
        {QStringLiteral("chevron.left.forwardslash.chevron.right"), QStringLiteral("code-tags")},
        {QStringLiteral("ellipsis"), QStringLiteral("dots-horizontal")},
        {QStringLiteral("ellipsis.circle"), QStringLiteral("dots-horizontal")},
        {QStringLiteral("eye"), QStringLiteral("eye")},
        {QStringLiteral("eye.slash"), QStringLiteral("eye-off")},
        {QStringLiteral("lock"), QStringLiteral("lock-outline")},
        {QStringLiteral("lock.fill"), QStringLiteral("lock")},
        {QStringLiteral("lock.open"), QStringLiteral("lock-open-outline")},
        {QStringLiteral("key"), QStringLiteral("key-variant")},
        {QStringLiteral("key.fill"), QStringLiteral("key")},
        {QStringLiteral("person"), QStringLiteral("account-outline")},
        {QStringLiteral("person.fill"), QStringLiteral("account")},
        {QStringLiteral("person.2"), QStringLiteral("account-multiple-outline")},
        {QStringLiteral("person.2.fill"), QStringLiteral("account-multiple")},
        {QStringLiteral("person.crop.circle"), QStringLiteral("account-circle")},
        {QStringLiteral("person.crop.circle.badge.plus"), QStringLiteral("account-plus")},
        {QStringLiteral("link"), QStringLiteral("link-variant")},
        {QStringLiteral("link.slash"), QStringLiteral("link-variant-off")},
        {QStringLiteral("link.badge.plus"), QStringLiteral("link-variant")},
        {QStringLiteral("trash"), QStringLiteral("delete")},
        {QStringLiteral("trash.fill"), QStringLiteral("delete")},
        {QStringLiteral("tag"), QStringLiteral("tag-outline")},
        {QStringLiteral("tag.fill"), QStringLiteral("tag")},
        {QStringLiteral("photo"), QStringLiteral("image")},
        {QStringLiteral("paperclip"), QStringLiteral("paperclip")},
        {QStringLiteral("pencil"), QStringLiteral("pencil")},
        {QStringLiteral("pencil.circle"), QStringLiteral("pencil-box-outline")},
        {QStringLiteral("square.and.pencil"), QStringLiteral("pencil-box-outline")},
        {QStringLiteral("square.and.arrow.up"), QStringLiteral("export")},
        {QStringLiteral("square.and.arrow.down"), QStringLiteral("download")},
        {QStringLiteral("arrow.up.right.square"), QStringLiteral("open-in-new")},
        {QStringLiteral("arrow.right"), QStringLiteral("arrow-right")},
        {QStringLiteral("arrow.left"), QStringLiteral("arrow-left")},
        {QStringLiteral("arrow.clockwise"), QStringLiteral("refresh")},
        {QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("sync")},
        {QStringLiteral("arrow.triangle.branch"), QStringLiteral("source-branch")},
        {QStringLiteral("arrow.triangle.merge"), QStringLiteral("source-merge")},
        {QStringLiteral("arrow.triangle.pull"), QStringLiteral("source-pull")},
        {QStringLiteral("arrow.up.circle"), QStringLiteral("arrow-up-bold-circle-outline")},
        {QStringLiteral("arrow.up.left.and.arrow.down.right"), QStringLiteral("arrow-expand")},
        {QStringLiteral("rectangle.split.3x1"), QStringLiteral("view-column")},
        {QStringLiteral("rectangle.3.group"), QStringLiteral("view-quilt")},
        {QStringLiteral("rectangle.badge.plus"), QStringLiteral("plus-box")},
        {QStringLiteral("rectangle.compress.vertical"), QStringLiteral("arrow-compress")},
        {QStringLiteral("rectangle.portrait.and.arrow.right"), QStringLiteral("logout")},
        {QStringLiteral("square.grid.2x2"), QStringLiteral("view-grid")},
        {QStringLiteral("line.3.horizontal"), QStringLiteral("menu")},
        {QStringLiteral("line.3.horizontal.decrease"), QStringLiteral("filter-variant")},
        {QStringLiteral("line.3.horizontal.decrease.circle"), QStringLiteral("filter-outline")},
        {QStringLiteral("line.3.horizontal.decrease.circle.fill"), QStringLiteral("filter")},
        {QStringLiteral("list.bullet"), QStringLiteral("format-list-bulleted")},
        {QStringLiteral("list.number"), QStringLiteral("format-list-numbers")},
        {QStringLiteral("text.quote"), QStringLiteral("format-quote")},
        {QStringLiteral("bold"), QStringLiteral("format-bold")},
        {QStringLiteral("italic"), QStringLiteral("format-italic")},
        {QStringLiteral("strikethrough"), QStringLiteral("format-strikethrough")},
        {QStringLiteral("number"), QStringLiteral("format-header-pound")},
        {QStringLiteral("checklist"), QStringLiteral("checkbox-marked-outline")},
        {QStringLiteral("tablecells"), QStringLiteral("table")},
        {QStringLiteral("text.bubble"), QStringLiteral("comment-text-outline")},
        {QStringLiteral("bubble.left"), QStringLiteral("comment-outline")},
        {QStringLiteral("exclamationmark.bubble"), QStringLiteral("comment-alert-outline")},
        {QStringLiteral("exclamationmark.circle"), QStringLiteral("alert-circle-outline")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("alert-outline")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("alert")},
        {QStringLiteral("questionmark.circle"), QStringLiteral("help-circle-outline")},
        {QStringLiteral("info.circle"), QStringLiteral("information-outline")},
        {QStringLiteral("info.circle.fill"), QStringLiteral("information")},
        {QStringLiteral("hand.raised"), QStringLiteral("shield-outline")},
        {QStringLiteral("doc.on.doc"), QStringLiteral("content-copy")},
        {QStringLiteral("doc.text"), QStringLiteral("file-document")},
        {QStringLiteral("doc.richtext"), QStringLiteral("file-document-box")},
        {QStringLiteral("book.closed"), QStringLiteral("book")},
        {QStringLiteral("bolt"), QStringLiteral("flash")},
        {QStringLiteral("bolt.fill"), QStringLiteral("flash")},
        {QStringLiteral("bell"), QStringLiteral("bell-outline")},
        {QStringLiteral("bell.fill"), QStringLiteral("bell")},
        {QStringLiteral("bell.badge"), QStringLiteral("bell-ring-outline")},
        {QStringLiteral("at"), QStringLiteral("at")},
        {QStringLiteral("envelope"), QStringLiteral("email-outline")},
        {QStringLiteral("calendar"), QStringLiteral("calendar")},
        {QStringLiteral("macwindow"), QStringLiteral("application")},
        {QStringLiteral("safari"), QStringLiteral("compass-outline")},
        {QStringLiteral("globe"), QStringLiteral("web")},
        {QStringLiteral("folder"), QStringLiteral("folder-outline")},
        {QStringLiteral("folder.badge.plus"), QStringLiteral("folder-plus")},
        {QStringLiteral("point.3.connected.trianglepath.dotted"), QStringLiteral("share-variant")},
        {QStringLiteral("wifi.slash"), QStringLiteral("wifi-off")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("magnify")},
        {QStringLiteral("gearshape"), QStringLiteral("settings")},
        {QStringLiteral("sidebar.left"), QStringLiteral("backburger")},
        {QStringLiteral("plus.magnifyingglass"), QStringLiteral("magnify-plus")},
        {QStringLiteral("minus.magnifyingglass"), QStringLiteral("magnify-minus")},
        {QStringLiteral("play.fill"), QStringLiteral("play")},
        {QStringLiteral("pause.fill"), QStringLiteral("pause")},
    };
    return table;
}

// Comparing bytes directly keeps the result independent of the locale, and a byte outside ASCII
// simply does not match.
bool isCssSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Any other character ends the name, such as the colon in front of "before".
bool isGlyphNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

bool isHexChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The font's style sheet names each glyph in a rule of the form
//     .mdi-NAME:before { content: "\F123"; }
// Read with a plain scan over the bytes: a regular expression over the whole
// sheet cost a few milliseconds of every start, before the first window.
QHash<QString, char32_t> readGlyphRules(QByteArrayView css)
{
    QHash<QString, char32_t> out;
    const qsizetype n = css.size();
    const auto skipSpace = [&css, n](qsizetype p) {
        while (p < n && isCssSpace(css[p]))
            ++p;
        return p;
    };
    // sliced needs p to be no larger than n. That holds because the scans stop at n and p moves
    // past a word only after the word has matched. At p equal to n the slice is empty and no word
    // matches.
    const auto follows = [&css](qsizetype p, QByteArrayView word) { return css.sliced(p).startsWith(word); };
    constexpr QByteArrayView marker(".mdi-");
    // Only the marker is added to `at`, so after a rejected rule the search goes on right behind
    // that marker, and a malformed rule cannot swallow the next one.
    for (qsizetype at = css.indexOf(marker); at >= 0; at = css.indexOf(marker, at)) {
        at += marker.size();
        qsizetype p = at;
        while (p < n && isGlyphNameChar(css[p]))
            ++p;
        const QByteArrayView name = css.sliced(at, p - at);
        const qsizetype colons = p;
        while (p < n && css[p] == ':')
            ++p;
        // Both :before and ::before pass, as the number of colons is not checked. A class name
        // used without a pseudo-element leaves p at colons and is skipped.
        if (name.isEmpty() || p == colons || !follows(p, "before"))
            continue;
        // The steps are word lengths: 6 for "before" here, 8 for "content:" below.
        p = skipSpace(p + 6);
        if (p >= n || css[p] != '{')
            continue;
        p = skipSpace(p + 1);
        // The content property must come first in the rule, with its colon directly behind it;
        // otherwise the glyph is left out.
        if (!follows(p, "content:"))
            continue;
        p = skipSpace(p + 8);
        if (!follows(p, "\"\\"))
            continue;
        p += 2;
        const qsizetype digits = p;
        // For \F123 followed by the closing quote, p - digits ends at 4 and the value stored is
        // 0xF123. Four to six digits are accepted; a seventh digit, or anything but the quote
        // after them, rejects the rule.
        while (p < n && p - digits <= 6 && isHexChar(css[p]))
            ++p;
        if (p - digits < 4 || p - digits > 6 || p >= n || css[p] != '"')
            continue;
        // The name is copied out of the buffer here, so the table outlives the sheet's bytes. When
        // a name occurs twice the later rule wins, as it would in a style sheet.
        out.insert(QString::fromLatin1(name), char32_t(css.sliced(digits, p - digits).toUInt(nullptr, 16)));
    }
    return out;
}

// Both fields are filled or both stay empty: family is set last, and only when codepoints were
// read. A family that is not empty therefore stands for a complete load.
struct IconFont {
    QString family;
    QHash<QString, char32_t> codepoints; // glyph name → codepoint

    static const IconFont& instance()
    {
        // A failed load is kept just like a good one, so a font installed while the program runs
        // is not picked up before the next start.
        static const IconFont font = load();
        return font;
    }

private:
    static QString locate(const QString& relative)
    {
        // Follows XDG_DATA_DIRS, so a font installed under another prefix is found too.
        return QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
    }

    static IconFont load()
    {
        IconFont f;
        QString fontPath = locate(
            QStringLiteral("fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf"));
        // The font file is looked for in two places; the second lies beside the directory of the
        // style sheet.
        if (fontPath.isEmpty())
            fontPath = locate(
                QStringLiteral("fonts-materialdesignicons-webfont/fonts/materialdesignicons-webfont.ttf"));
        const QString cssPath =
            locate(QStringLiteral("fonts-materialdesignicons-webfont/css/materialdesignicons.css"));
        // Neither file is of use alone: the font has no names to look up, and the sheet has
        // nothing to draw with. Checking both first avoids registering a font that would go
        // unused.
        if (fontPath.isEmpty() || cssPath.isEmpty())
            return f;

        const int id = QFontDatabase::addApplicationFont(fontPath);
        // A negative id means that the font could not be loaded. The family name is read from the
        // font itself, so it need not match the file name.
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (families.isEmpty())
            return f;

        QFile css(cssPath);
        if (!css.open(QIODevice::ReadOnly))
            return f;
        f.codepoints = readGlyphRules(css.readAll());
        if (!f.codepoints.isEmpty())
            f.family = families.first();
        return f;
    }
};

// Holds what to draw instead of pixels, so a changed palette takes effect at the next paint
// without building the icon again. The on and off states of an icon look alike, because the state
// argument is ignored.
class PaletteIconEngine : public QIconEngine {
public:
    PaletteIconEngine(QString symbol, std::optional<QColor> color)
        : m_symbol(std::move(symbol)), m_color(std::move(color))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        Icons::paint(*painter, QRectF(rect), m_symbol, colorFor(mode));
    }

    // The result is a square of the smaller side: asking for 24 by 16 gives 16 by 16, at a device
    // pixel ratio of 1.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return Icons::pixmap(m_symbol, qMin(size.width(), size.height()), colorFor(mode));
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // `size` is in device pixels here; keep the result at the asked device size.
        const int logical = qMax(1, qRound(qMin(size.width(), size.height()) / qMax(scale, 1.0)));
        // Icons::pixmap multiplies by the scale again, which is why it was divided out above.
        // Asked for 48 by 48 at scale 2, logical is 24 and the pixmap has 48 device pixels with a
        // ratio of 2. Scales below 1 count as 1.
        return Icons::pixmap(m_symbol, logical, colorFor(mode), qMax(scale, 1.0));
    }

    QIconEngine* clone() const override { return new PaletteIconEngine(m_symbol, m_color); }
    QString key() const override { return QStringLiteral("zelvane-icon"); }
    // Lets QIcon::isNull() tell a caller that the icon would draw nothing, be it for an unknown
    // name or a font that did not load.
    bool isNull() override { return !Icons::codepoint(m_symbol).has_value(); }

private:
    QColor colorFor(QIcon::Mode mode) const
    {
        const QPalette palette = QGuiApplication::palette();
        // A fixed colour has no disabled partner in the palette, so its own alpha is cut to 45
        // percent: opaque becomes 0.45, and 0.5 becomes 0.225. The palette's disabled colour is
        // used as it is.
        if (mode == QIcon::Disabled) {
            QColor c = m_color ? *m_color : palette.color(QPalette::Disabled, QPalette::WindowText);
            if (m_color)
                c.setAlphaF(c.alphaF() * 0.45f);
            return c;
        }
        // A fixed colour stays the same on a selected item. Only icons without one switch to the
        // highlighted text colour, and their active mode looks like the normal one.
        if (m_color)
            return *m_color;
        if (mode == QIcon::Selected)
            return palette.color(QPalette::HighlightedText);
        return palette.color(QPalette::WindowText);
    }

    QString m_symbol;
    // No value means that the palette decides the colour.
    std::optional<QColor> m_color;
};

} // namespace

namespace Icons {

// The keys of a QHash come in no fixed order, so sort the list before showing or comparing it.
QStringList mappedSymbols()
{
    return symbolTable().keys();
}

QString glyphName(const QString& symbol)
{
    return symbolTable().value(symbol);
}

std::optional<char32_t> codepoint(const QString& symbol)
{
    const IconFont& f = IconFont::instance();
    QString name = glyphName(symbol);
    // The table is asked first, so it wins where a name is both a symbol and a glyph: "lock" draws
    // lock-outline, although lock is a glyph name too, the one used for "lock.fill".
    if (name.isEmpty())
        name = symbol;
    const auto it = f.codepoints.constFind(name);
    if (it == f.codepoints.cend())
        return std::nullopt;
    return *it;
}

bool available()
{
    return !IconFont::instance().family.isEmpty();
}

// With no font loaded the family is empty and Qt chooses a font of its own, so code that uses this
// directly should ask available() first; paint() has already returned by then. Without merging, Qt
// does not take a missing glyph from another font. The size is kept at 1 or more because
// setPixelSize does not accept zero or less.
QFont font(qreal pixelSize)
{
    QFont f(IconFont::instance().family);
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& color)
{
    const auto cp = codepoint(symbol);
    // Returns before the painter is touched, so a missing icon leaves no trace on it.
    if (!cp || rect.isEmpty())
        return;
    const qreal side = qMin(rect.width(), rect.height());
    const char32_t glyph[1] = {*cp};
    // The painter belongs to the caller, whose font, pen and hints must be unchanged afterwards.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(side));
    painter.setPen(color);
    // For a rect of 40 by 24 at the origin, side is 24 and the centre is (20, 12), so the square
    // starts at (8, 0).
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    // Codepoints above U+FFFF take two UTF-16 units, which a single QChar could not hold; fromUcs4
    // makes the pair where it is needed.
    painter.drawText(square, Qt::AlignCenter, QString::fromUcs4(glyph, 1));
    painter.restore();
}

QPixmap pixmap(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio)
{
    // A size of 16 at ratio 1.5 gives 24 device pixels. The ratio is set on the pixmap before the
    // painter opens, so the drawing below stays in logical units and its 16 by 16 rect covers all
    // 24. A size of 0 still gives a valid pixmap of one transparent pixel.
    const int device = qMax(1, qRound(size * devicePixelRatio));
    QPixmap pm(device, device);
    pm.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap starts with undefined content, so it must be cleared even when no glyph is
    // drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(p, QRectF(0, 0, size, size), symbol, color);
    return pm;
}

QIcon icon(const QString& symbol, const QColor& color)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new PaletteIconEngine(symbol, color));
}

QIcon icon(const QString& symbol)
{
    return QIcon(new PaletteIconEngine(symbol, std::nullopt));
}

} // namespace Icons

} // namespace zelvane
