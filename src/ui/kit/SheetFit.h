#pragma once

#include <QSizeF>

class QWidget;

namespace zelvane {

// A sheet's size: the wanted size, capped by the main window's content area
// (below its menu bar and tool bars) less a 40-pixel margin. Worked out afresh
// on each call; with no main window nothing is capped.
namespace SheetFit {

inline constexpr qreal margin = 40;

// The content size of the application's main window; infinite without one.
QSizeF available();

qreal width(qreal wanted);
qreal height(qreal wanted);

// The same caps against a given content size.
qreal width(qreal wanted, const QSizeF& available);
qreal height(qreal wanted, const QSizeF& available);

} // namespace SheetFit

} // namespace zelvane
