#pragma once

#include <QString>

namespace zelvane {

// A tooltip made from data (file and attachment names, commit messages,
// people's names, addresses) that shows `text` exactly as it stands: Qt reads
// a tooltip that looks like markup as rich text, so the text is turned into a
// paragraph of its own first ("<b>" and "&" stay visible, line breaks stay
// line breaks, and a long text wraps; past 500 visible characters it is
// cut, "…" at its end). Empty text gives no tooltip.
// Screen readers hear such a tooltip as the widget's description in the
// plain text it shows, never its markup.
QString plainToolTip(const QString& text);

} // namespace zelvane
