#pragma once

#include <QString>

namespace zelvane {

// A tooltip made from data (file and attachment names, commit messages,
// people's names, addresses) that shows `text` exactly as it stands: Qt reads
// a tooltip that looks like markup as rich text, so the text is turned into a
// paragraph of its own first ("<b>" and "&" stay visible, line breaks stay
// line breaks). Empty text gives no tooltip.
QString plainToolTip(const QString& text);

} // namespace zelvane
