#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <optional>

class QPainter;
class QRectF;

namespace zelvane {

// The one icon helper. Screens name icons by the symbol names of the design
// ("xmark", "person.2", "arrow.triangle.pull"); the helper maps each to a glyph of
// the Material Design Icons font (Debian package fonts-materialdesignicons-webfont),
// loaded at run time together with the package's name-to-codepoint list, and draws
// it in any colour and size. A name that is not a design symbol but a glyph name of
// the font itself ("github-circle") is taken as it stands.
//
// Needs a QGuiApplication. Nothing is drawn for an unknown name or a missing font.
namespace Icons {

// The font glyph name for a symbol name; empty when the symbol is not mapped.
QString glyphName(const QString& symbol);

// Every design symbol name the helper maps.
QStringList mappedSymbols();

// The codepoint drawn for a symbol; none when neither the symbol nor the font's
// list knows it, or the font's list could not be read.
std::optional<char32_t> codepoint(const QString& symbol);

// True when the icon font and its codepoint list were found and loaded.
bool available();

// The icon font at the given pixel size.
QFont font(qreal pixelSize);

// Draws the symbol centred in `rect`, as large as the smaller side, in `color`.
void paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& color);

// A `size`×`size` (device-independent pixels) pixmap of the symbol in `color`.
QPixmap pixmap(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio = 1.0);

// An icon drawn in a fixed colour, at whatever size the user of the icon asks.
QIcon icon(const QString& symbol, const QColor& color);

// An icon whose colour follows the application palette when it is drawn: window
// text, the disabled window text for disabled items, highlighted text for selected.
QIcon icon(const QString& symbol);

} // namespace Icons

} // namespace zelvane
