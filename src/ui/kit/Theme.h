#pragma once

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

class QPainter;
class QRectF;

namespace zelvane {

// The one place that fixes the application's look: the palette, corner radii,
// fonts and the colour maps for status words and column colour names.
//
// Palette members are resolved from a QPalette each time they are asked for, so
// a widget that asks while painting follows the current light or dark palette
// and the user's accent (the palette's highlight). Pass the widget's palette();
// without one the application palette is used.
namespace Theme {

// A colour of the theme named rather than resolved (`&Theme::muted`, or a
// status word's colour): widgets keep the role and resolve it whenever they
// paint or the palette changes, so what they show follows light and dark
// without being built again.
using Role = std::function<QColor(const QPalette&)>;

QColor primary(const QPalette& palette = QGuiApplication::palette());
QColor controlAccent(const QPalette& palette = QGuiApplication::palette());
QColor accent(const QPalette& palette = QGuiApplication::palette());
QColor success(const QPalette& palette = QGuiApplication::palette());
QColor destructive(const QPalette& palette = QGuiApplication::palette());
QColor warning(const QPalette& palette = QGuiApplication::palette());
QColor merged(const QPalette& palette = QGuiApplication::palette());
QColor background(const QPalette& palette = QGuiApplication::palette());
QColor card(const QPalette& palette = QGuiApplication::palette());
QColor fill(const QPalette& palette = QGuiApplication::palette());
QColor ink(const QPalette& palette = QGuiApplication::palette());
QColor muted(const QPalette& palette = QGuiApplication::palette());
QColor border(const QPalette& palette = QGuiApplication::palette());
QColor onPrimary(const QPalette& palette = QGuiApplication::palette());
// The neutral grey of "pending".
QColor systemGray(const QPalette& palette = QGuiApplication::palette());
// The placeholder text of text fields: `muted`, made stronger where a palette
// would leave it under 3:1 against the field or the window.
QColor placeholder(const QPalette& palette = QGuiApplication::palette());
// The outline of a control that only its outline shows (an empty check box,
// a text field's frame): at least 3:1 against the field colour inside it and
// the window around it.
QColor controlOutline(const QPalette& palette = QGuiApplication::palette());
// The fill of a primary control: the primary colour, darkened (or lightened)
// until `onPrimary` text on it reads at 4.5:1; the accent's hue is kept.
QColor primaryFill(const QPalette& palette = QGuiApplication::palette());
// The ring that shows where the keyboard is: `primary`, opaque, at least 3:1
// against the window, the field colour and a control's resting fill.
QColor focusRing(const QPalette& palette = QGuiApplication::palette());

// `color`, its hue kept, made darker on light backdrops or lighter on dark
// ones until it stands `ratio`:1 against each of `backdrops` (opaque colours).
QColor standingOut(const QColor& color, std::initializer_list<QColor> backdrops, double ratio);
// `color` as text: standing out 4.5:1 against the window and the field colour.
QColor readable(const QColor& color, const QPalette& palette = QGuiApplication::palette());
// `color` as text on a tint of itself at up to `tintAlpha` (a chip, a
// highlighted control) over the window or the field colour: 4.5:1 there.
QColor readableOnTint(const QColor& color, qreal tintAlpha,
                      const QPalette& palette = QGuiApplication::palette());

// The colour with its opacity multiplied by `alpha`.
QColor withAlpha(QColor color, qreal alpha);
// The WCAG contrast ratio of two colours, each taken as painted over the
// opaque `backdrop` (1 to 21).
double contrastOver(const QColor& a, const QColor& b, const QColor& backdrop);

// Qt 6.4 cannot ask the desktop for its colour scheme: a palette is dark when
// its window colour is dark.
bool isDark(const QPalette& palette = QGuiApplication::palette());

// Corner radii in device-independent pixels.
inline constexpr qreal radius = 14;
inline constexpr qreal radiusMd = 12;
inline constexpr qreal radiusSm = 10;

// The ring that shows which control the keyboard is on, alike on every
// control: 2 px in `focusRing`, just inside `outline` (the control's rounded
// outline with corner `radius`; a circle when the radius is half its side).
void paintFocusRing(QPainter& painter, const QRectF& outline, qreal radius,
                    const QPalette& palette = QGuiApplication::palette());

// Bold (display) and semibold (heading) system font at `size` pixels, unscaled.
QFont display(qreal size);
QFont heading(qreal size);

// Text styles relative to the application font, kept in one place; title3 is
// a semibold heading three pixels above the body.
enum class TextStyle { title3, body, callout, caption, caption2 };
QFont font(TextStyle style, QFont::Weight weight = QFont::Normal);

// Colour of a status word (task statuses, pull-request and file states). The
// word is lower-cased but not trimmed; no value reads as the empty text.
QColor status(const std::optional<QString>& word, const QPalette& palette = QGuiApplication::palette());

// Colour of a column: one of the nine colour names (trimmed, any case), else a
// six-digit hex text, else `muted`.
QColor column(const std::optional<QString>& name, const QPalette& palette = QGuiApplication::palette());

} // namespace Theme

// A colour from a six-digit hex text ("ff8800", "#FF8800", surrounded by white
// space); no value for anything else.
std::optional<QColor> colorFromHex(const std::optional<QString>& text);

// The text colour on a label's capsule: black on the palette's white
// ("#ffffff" in any case), white on every other colour.
QColor labelTextColor(const std::optional<QString>& color);

// 0xRRGGBB (the top byte is ignored) as an sRGB colour with the given opacity.
QColor rgbColor(quint32 rgb, qreal alpha = 1.0);

// The `dark` colour under a dark palette, the `light` colour otherwise.
QColor lightDark(quint32 light, quint32 dark, const QPalette& palette = QGuiApplication::palette());

} // namespace zelvane
