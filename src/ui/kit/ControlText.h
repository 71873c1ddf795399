#pragma once

#include <QString>

namespace zelvane {

// Text from users or the service (people's, labels', repositories' and
// columns' names, request titles) shown on a button, check box, chip, tab or
// menu entry. Those controls read "&" as the mark of a keyboard mnemonic, so
// "R&D" would show "RD" with an underlined D and Alt+D would press it: every
// "&" is doubled so the text shows exactly as it stands and adds no mnemonic.
QString controlText(const QString& data);

} // namespace zelvane
