#pragma once

namespace zelvane {

// The application's style, laid over the platform's for every widget, also
// those made later:
// - no scroll bar takes room or paints, while wheel, trackpad, keys and code
//   still scroll;
// - text fields (one-line and multi-line) show their placeholder in the
//   theme's placeholder colour, worked out again whenever their palette
//   changes, so a dark desktop palette that keeps a light one's placeholder
//   grey cannot hide it;
// - check boxes draw their box with the theme's control outline, which stands
//   out from the field inside it and the window around it in light and dark
//   palettes alike;
// - the menu bar, while it holds the keyboard, marks the title the keyboard
//   is on;
// - tooltips show in the theme's card and ink colours with an outline that
//   stands out, and follow a switch between light and dark;
// - mnemonics are underlined only when MnemonicCues shows them (Alt held);
// - a text field taking the focus is announced before its caret and
//   selection (holdTextEventsUntilFocusTold).
namespace AppStyle {

// Installs the style over the application's current one. Needs a QApplication;
// calls after the first do nothing.
void install();

bool isInstalled();

} // namespace AppStyle

} // namespace zelvane
