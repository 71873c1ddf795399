#pragma once

#include "core/workspace/ReviewAction.h"

#include <QColor>
#include <QPalette>

namespace zelvane {

// The colour of a review action: approve green, request changes blue, close
// red, merge purple.
QColor reviewActionTint(ReviewAction action, const QPalette& palette);

} // namespace zelvane
