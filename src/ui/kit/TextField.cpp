#include "ui/kit/TextField.h"

#include "ui/kit/Surface.h"

#include <QFontMetrics>

namespace zelvane {

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    const SurfaceMetrics m = Surface::metrics(ControlSize::regular);
    setMinimumHeight(QFontMetrics(font()).height() + 2 * m.verticalPadding);
}

TextField::TextField(const QString& placeholder, QWidget* parent) : TextField(parent)
{
    setPlaceholderText(placeholder);
}

} // namespace zelvane
