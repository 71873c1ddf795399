#pragma once

#include <QtGlobal>
#include <functional>

class QWidget;

namespace zelvane {

// Whether the order inside a widget is the caller's to set (a plain container,
// a card, a scroll area), or the widget arranges its own children (an editor,
// a picker). An empty function opens every widget up.
using TabOrderOpensUp = std::function<bool(const QWidget*)>;

// Puts the Tab stops inside `root` in reading order: the order of its
// layouts, depth first (children outside any layout, placed by hand, follow
// their creation order). Rows and cards built after the screen would
// otherwise come last in the focus chain, after the buttons below them.
// Stops already in order stay where they are. Call it after each rebuild.
void orderTabStopsInReadingOrder(QWidget* root, const TabOrderOpensUp& opensUp = {});

// A panel's own buttons drawn above its form (its commit, Cancel, Close):
// the ordering above puts them after everything else under its root, as
// if they stood at the form's foot, so Tab goes from the title into the
// fields. Of several, a lower `rank` comes first. Mark them before ordering.
void setTabAfterContent(QWidget* control, int rank = 1);

// Chains the Tab stops inside `list` in the order of the rows holding them
// (`rowOf` gives a stop's row; -1 leaves it out), right after the last stop
// before `list`; stops inside one row keep the order the chain gives them.
// For lists that make their rows out of order: a widget made later joins
// the chain at its end.
void orderTabStopsByRow(QWidget* list, const std::function<qsizetype(const QWidget*)>& rowOf);

} // namespace zelvane
