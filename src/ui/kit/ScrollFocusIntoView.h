#pragma once

class QRect;
class QScrollArea;
class QWidget;

namespace zelvane {

// Brings a control that takes the keyboard focus inside `area` into its
// view, whatever moved the focus there: Tab from a control outside the
// area, Shift+Tab, a shortcut, a panel that focuses its first field, a
// rebuilt list that hands its focus on. (A scroll area does this by itself
// only for Tab and Shift+Tab between its own controls.) A press of the
// pointer is left alone: the user points at what is in view already. Nested
// areas each bring the control into their own view, the innermost first.
void scrollFocusIntoView(QScrollArea* area);

// Brings `part` of `widget` (in its own coordinates) into the view of every
// scroll area around it: the item the keyboard moved to in a widget that
// paints its items, where the widget itself may be far taller than the view.
void bringIntoView(QWidget* widget, const QRect& part);

// What the window shows of `part` of `widget` (both in the widget's own
// coordinates): the part clipped by every widget around it, a scroll area's
// viewport among them; empty when it lies wholly out of view. Unlike
// QWidget::visibleRegion() it does not take away the widget's own children,
// so a row its buttons fill is still shown.
QRect shownPart(const QWidget* widget, const QRect& part);

} // namespace zelvane
