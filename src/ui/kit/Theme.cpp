#include "ui/kit/Theme.h"

#include "ui/kit/PixelSnap.h"

#include <QFontInfo>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zelvane {

QColor Theme::withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

namespace {

// Column colour names and their fixed colours, the same in light and dark.
struct NamedColor {
    const char* name;
    quint32 rgb;
};
constexpr NamedColor columnColors[] = {
    {"slate", 0x64748B},  {"blue", 0x3B82F6},   {"green", 0x22C55E}, {"amber", 0xF59E0B}, {"red", 0xEF4444},
    {"purple", 0xA855F7}, {"indigo", 0x6366F1}, {"pink", 0xEC4899},  {"zinc", 0x71717A},
};

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Reads an unsigned hex number the way the standard integer parser does: one
// optional sign, then at least one digit; a negative sign is only accepted for
// a value of zero (the type is unsigned).
std::optional<quint32> parseUnsignedHex(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : text) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + quint64(d);
    }
    if (value > 0xFFFFFFFFull || (negative && value != 0))
        return std::nullopt;
    return quint32(value);
}

int bodyPixelSize()
{
    const QFontInfo info(QGuiApplication::font());
    return qMax(11, info.pixelSize());
}

// WCAG relative luminance and contrast ratio of two opaque colours.
double luminance(const QColor& color)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor c = color.toRgb();
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `color` painted over the opaque `backdrop`, rounded to what a pixel holds.
QColor over(const QColor& color, const QColor& backdrop)
{
    const QColor c = color.toRgb(), b = backdrop.toRgb();
    const double a = c.alphaF();
    const auto mix = [a](int top, int bottom) { return qRound(top * a + bottom * (1 - a)); };
    return QColor(mix(c.red(), b.red()), mix(c.green(), b.green()), mix(c.blue(), b.blue()));
}

// The window text at the least opacity, from `from` up, that stands `ratio`:1
// against both the window and the field colour: a desktop palette's own
// greys are made for its own style, not for our lighter strokes.
QColor inkStandingOut(const QPalette& p, qreal from, double ratio = 3.0)
{
    const QColor ink = p.color(QPalette::Active, QPalette::WindowText);
    const QColor window = p.color(QPalette::Active, QPalette::Window);
    const QColor base = p.color(QPalette::Active, QPalette::Base);
    QColor color;
    for (qreal alpha = from; alpha < 1.0; alpha += 0.05) {
        color = Theme::withAlpha(ink, alpha);
        if (contrastRatio(over(color, window), window) >= ratio &&
            contrastRatio(over(color, base), base) >= ratio)
            return color;
    }
    return ink;
}

// Asked at every paint, with few distinct questions: answers are kept.
struct StandOutKey {
    QRgb color;
    QList<QRgb> backdrops;
    int ratio; // hundredths
    bool operator==(const StandOutKey&) const = default;
};
size_t qHash(const StandOutKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.color, key.backdrops, key.ratio);
}

// The same hue at HSL lightness `lightness`, opaque.
QColor atLightness(const QColor& hsl, int lightness)
{
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
}

} // namespace

namespace Theme {

QColor primary(const QPalette& p)
{
    // Desktop accents are made for white text on them, not for a border, a
    // symbol or a selected control's text on the window: the accent is
    // darkened (light palettes) or lightened (dark ones), hue kept, until it
    // stands out from the window, a field and a control's resting fill.
    const QColor window = p.color(QPalette::Active, QPalette::Window);
    const QColor base = p.color(QPalette::Active, QPalette::Base);
    const QColor rest = withAlpha(fill(p), 0.5);
    return standingOut(p.color(QPalette::Active, QPalette::Highlight),
                       {window, base, over(rest, window), over(rest, base)}, 3.0);
}

QColor primaryFill(const QPalette& p)
{
    // The text on it stays readable pressed too, when the fill is at 80 %
    // over the window or a card.
    const QColor text = onPrimary(p);
    const QColor window = p.color(QPalette::Active, QPalette::Window);
    const QColor base = p.color(QPalette::Active, QPalette::Base);
    const QColor from = primary(p);
    const bool darken = luminance(text) > 0.18;
    const QColor hsl = from.toHsl();
    QColor fillColor = from;
    for (int l = hsl.lightness(); l >= 0 && l <= 255; l += darken ? -2 : 2) {
        fillColor = atLightness(hsl, l);
        const QColor pressed = withAlpha(fillColor, 0.8);
        if (contrastRatio(text, fillColor) >= 4.5 && contrastRatio(text, over(pressed, window)) >= 4.5 &&
            contrastRatio(text, over(pressed, base)) >= 4.5)
            break;
    }
    return QColor::fromRgba(fillColor.rgba());
}

QColor focusRing(const QPalette& p)
{
    // Also clear of a highlighted or selected control's tint.
    const QColor window = p.color(QPalette::Active, QPalette::Window);
    const QColor base = p.color(QPalette::Active, QPalette::Base);
    const QColor accent = primary(p);
    const QColor tint = withAlpha(accent, 0.20);
    return standingOut(accent, {window, base, over(tint, window), over(tint, base)}, 3.0);
}

QColor standingOut(const QColor& color, std::initializer_list<QColor> backdrops, double ratio)
{
    StandOutKey key{color.rgba(), {}, qRound(ratio * 100)};
    double meanLuminance = 0;
    for (const QColor& b : backdrops) {
        key.backdrops.append(b.rgba());
        meanLuminance += luminance(b);
    }
    static thread_local QHash<StandOutKey, QRgb> answers;
    if (const auto found = answers.constFind(key); found != answers.cend())
        return QColor::fromRgba(*found);
    const auto standsOut = [&](const QColor& c) {
        return std::all_of(backdrops.begin(), backdrops.end(),
                           [&](const QColor& b) { return contrastRatio(c, b) >= ratio; });
    };
    QColor result = color.toRgb();
    result.setAlpha(255);
    if (!standsOut(result)) {
        // Away from the backdrops: darker on light ones, lighter on dark.
        const bool darken = backdrops.size() == 0 || meanLuminance / double(backdrops.size()) > 0.18;
        const QColor hsl = result.toHsl();
        for (int l = hsl.lightness(); l >= 0 && l <= 255; l += darken ? -2 : 2) {
            result = atLightness(hsl, l);
            if (standsOut(result))
                break;
        }
    }
    if (answers.size() > 512)
        answers.clear();
    answers.insert(key, result.rgba());
    return QColor::fromRgba(result.rgba()); // as a kept answer reads back
}

QColor readable(const QColor& color, const QPalette& p)
{
    const QColor window = p.color(QPalette::Active, QPalette::Window);
    const QColor base = p.color(QPalette::Active, QPalette::Base);
    return standingOut(over(color, base), {window, base}, 4.5);
}

QColor readableOnTint(const QColor& color, qreal tintAlpha, const QPalette& p)
{
    const QColor window = p.color(QPalette::Active, QPalette::Window);
    const QColor base = p.color(QPalette::Active, QPalette::Base);
    const QColor tint = withAlpha(color, tintAlpha);
    return standingOut(over(color, base), {window, base, over(tint, window), over(tint, base)}, 4.5);
}

QColor controlAccent(const QPalette& p)
{
    return p.color(QPalette::Active, QPalette::ButtonText);
}

QColor accent(const QPalette& p)
{
    return readable(lightDark(0x007AFF, 0x0A84FF, p), p);
}

QColor success(const QPalette& p)
{
    return readable(lightDark(0x28A745, 0x32D74B, p), p);
}

QColor destructive(const QPalette& p)
{
    return readable(lightDark(0xE5383B, 0xFF5A4F, p), p);
}

QColor warning(const QPalette& p)
{
    return readable(lightDark(0xF08C00, 0xFFA01E, p), p);
}

QColor merged(const QPalette& p)
{
    return readable(lightDark(0x9F4FD6, 0xBF6AF2, p), p);
}

QColor systemGray(const QPalette& p)
{
    return readable(lightDark(0x8E8E93, 0x98989D, p), p);
}

QColor background(const QPalette& p)
{
    return p.color(QPalette::Active, QPalette::Window);
}

QColor card(const QPalette& p)
{
    return p.color(QPalette::Active, QPalette::Base);
}

QColor fill(const QPalette& p)
{
    return Theme::withAlpha(p.color(QPalette::Active, QPalette::WindowText), 0.10);
}

double contrastOver(const QColor& a, const QColor& b, const QColor& backdrop)
{
    return contrastRatio(over(a, backdrop), over(b, backdrop));
}

QColor ink(const QPalette& p)
{
    return p.color(QPalette::Active, QPalette::WindowText);
}

QColor muted(const QPalette& p)
{
    // Secondary text, still read at 4.5:1 on the window and on cards.
    return inkStandingOut(p, 0.55, 4.5);
}

QColor placeholder(const QPalette& p)
{
    return inkStandingOut(p, 0.55); // the least that reads as a hint
}

QColor controlOutline(const QPalette& p)
{
    return inkStandingOut(p, 0.4);
}

QColor border(const QPalette& p)
{
    return Theme::withAlpha(p.color(QPalette::Active, QPalette::WindowText), isDark(p) ? 0.16 : 0.13);
}

QColor onPrimary(const QPalette& p)
{
    return p.color(QPalette::Active, QPalette::HighlightedText);
}

bool isDark(const QPalette& p)
{
    return p.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5;
}

QFont display(qreal size)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(qMax(1, qRound(size)));
    f.setWeight(QFont::Bold);
    return f;
}

QFont heading(qreal size)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(qMax(1, qRound(size)));
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont font(TextStyle style, QFont::Weight weight)
{
    const int body = bodyPixelSize();
    int px = body;
    switch (style) {
    case TextStyle::title3:
        px = body + 3;
        break;
    case TextStyle::body:
        break;
    case TextStyle::callout:
        px = body - 1;
        break;
    case TextStyle::caption:
        px = body - 2;
        break;
    case TextStyle::caption2:
        px = body - 3;
        break;
    }
    QFont f = QGuiApplication::font();
    f.setPixelSize(qMax(9, px));
    // title3 is semibold of its own.
    f.setWeight(style == TextStyle::title3 && weight == QFont::Normal ? QFont::DemiBold : weight);
    return f;
}

QColor status(const std::optional<QString>& word, const QPalette& p)
{
    const QString w = word.value_or(QString()).toLower();
    if (w == u"completed" || w == u"approved" || w == u"added" || w == u"open")
        return success(p);
    if (w == u"merged")
        return merged(p);
    if (w == u"in_progress")
        return accent(p);
    if (w == u"blocked" || w == u"removed" || w == u"closed")
        return destructive(p);
    if (w == u"changes_requested" || w == u"draft")
        return warning(p);
    if (w == u"pending")
        return systemGray(p);
    return muted(p);
}

QColor column(const std::optional<QString>& name, const QPalette& p)
{
    if (name) {
        const QString key = name->trimmed().toLower();
        for (const auto& c : columnColors) {
            if (key == QLatin1String(c.name))
                return rgbColor(c.rgb);
        }
    }
    if (const auto hex = colorFromHex(name))
        return *hex;
    return muted(p);
}

void paintFocusRing(QPainter& painter, const QRectF& outline, qreal radius, const QPalette& palette)
{
    constexpr qreal ringWidth = 2;
    const QColor ring = focusRing(palette);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1.0);
    const PixelSnap::Outline edge = PixelSnap::inside(painter, outline, ringWidth);
    painter.setPen(QPen(ring, edge.width));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = edge.width / 2;
    painter.drawRoundedRect(edge.path, radius - inset, radius - inset);
    painter.restore();
}

} // namespace Theme

QColor labelTextColor(const std::optional<QString>& color)
{
    const bool white = color && color->compare(QLatin1String("#ffffff"), Qt::CaseInsensitive) == 0;
    return white ? QColor(Qt::black) : QColor(Qt::white);
}

std::optional<QColor> colorFromHex(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QStringView s = QStringView(*text).trimmed();
    if (s.isEmpty())
        return std::nullopt;
    if (s.front() == u'#')
        s = s.mid(1);
    if (s.size() != 6)
        return std::nullopt;
    const auto value = parseUnsignedHex(s);
    if (!value)
        return std::nullopt;
    return rgbColor(*value);
}

QColor rgbColor(quint32 rgb, qreal alpha)
{
    QColor c(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    c.setAlphaF(float(alpha));
    return c;
}

QColor lightDark(quint32 light, quint32 dark, const QPalette& palette)
{
    return rgbColor(Theme::isDark(palette) ? dark : light);
}

} // namespace zelvane
