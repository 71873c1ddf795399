#pragma once

#include <QStringList>

namespace zelvane {

// The twenty colours a label can be given, "#" and six lower-case hex digits
// each, in the order the label manager lays them out (two rows of ten). The
// first, "#ef4444", is the colour of a new label and of a label without one.
extern const QStringList LABEL_PALETTE;

} // namespace zelvane
