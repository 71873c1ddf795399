#pragma once

#include <QEvent>

class QWidget;

namespace zelvane {

// The board zoom factor as the widgets of one board area see it. The board
// screen sets it on its board area (filter bar, placeholder, columns or grid);
// columns, cards, the grid and label chips read it from the nearest area
// above them and scale their sizes by it. Anything outside a board area (the
// side panel, an exported picture) reads 1.0.
namespace BoardZoomEnvironment {

// The type of the event that every widget of an area receives when its
// factor changes; a widget that keeps sizes made from the factor remakes
// them then.
QEvent::Type changeEventType();

// Marks `area` as a board area with the factor, sends each widget in it the
// change event and asks it to lay out and paint again. Setting a widget's own factor to 1.0 still
// makes it an area, so it shields its children from an outer one.
void set(QWidget* area, qreal factor);

// The factor of the nearest board area that holds `widget` (itself
// included); 1.0 when there is none.
qreal factor(const QWidget* widget);

} // namespace BoardZoomEnvironment

} // namespace zelvane
