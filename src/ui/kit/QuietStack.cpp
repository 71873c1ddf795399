#include "ui/kit/QuietStack.h"

#include "ui/kit/AccessibleRole.h"

namespace zelvane {

QuietStack::QuietStack(QWidget* parent) : QStackedWidget(parent)
{
    // A plain, nameless surface is one a reader treats as layout only.
    setAccessibleRole(this, QAccessible::Client);
}

} // namespace zelvane
