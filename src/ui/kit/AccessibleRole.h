#pragma once

#include <QAccessible>

class QWidget;

namespace zelvane {

// Gives `widget` the accessible role a screen reader should hear where the
// widget's class says something else: a title label that is a heading
// (QAccessible::Heading), an in-window panel that is a dialog
// (QAccessible::Dialog). The widget keeps its name, description and
// children; a label keeps its text as its name. Call it before the widget is
// first shown (accessible interfaces are made once per object). Qt answers for
// its own classes first: give the role to a widget of this program's classes
// (ThemedLabel, a panel's own class) or a plain QWidget, never a bare QLabel.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

// Makes `box`, which shows a label and its value in widgets of their own
// (a details field, a number tile), one line for screen readers: "Created
// by: Sam Rivera", not two loose words among the page's others. The
// widgets inside are not heard apart; none of them may take the focus.
void readAsLabelAndValue(QWidget* box, const QString& label, const QString& value);

// A surface that takes the click focus only to hold it for a control inside
// it (a press on a tool keeps the text's cursor and selection): a screen
// reader hears it as the plain surface it is, never as a nameless control
// that can be focused.
void hearAsFocusHolder(QWidget* widget);

// Whether a widget on show lies wholly outside what its window shows
// (scrolled or panned out of its scroll area's view): screen readers must
// hear it as not showing (the offscreen state), which Qt's interfaces do not
// say. Widgets given a role above say it by themselves.
bool scrolledOutOfView(const QWidget* widget);

} // namespace zelvane
