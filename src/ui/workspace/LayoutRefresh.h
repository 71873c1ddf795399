#pragma once

class QBoxLayout;

namespace zelvane {

// Puts in `shown` what `fresh` (built in a widget never shown, under a QuietUnseen) holds,
// item by item, keeping every shown item that looks the same as the fresh
// one in its place: the same kinds of widgets with the same texts, names,
// states, fonts, text colours and measures. Only what changed is taken away
// and shown anew, so a screen reader is told of that, not of every widget
// built again. `shown` takes `fresh`'s spacing and margins: `fresh` must be
// made with those the shown items are to have. Empties `fresh`; the fresh
// items not taken stay with its widget.
void refreshLayout(QBoxLayout* shown, QBoxLayout* fresh);

} // namespace zelvane
