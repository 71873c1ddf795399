/*
 * Gives a line edit a minimum height from its font and the regular control padding, measured once
 * at construction.
 */
#include "ui/kit/ZVTextField.h"

#include "ui/kit/ZVSurface.h"

#include <QFontMetrics>

namespace zelvane {

ZVTextField::ZVTextField(QWidget* parent) : QLineEdit(parent)
{
    const ZVSurfaceMetrics m = ZVSurface::metrics(ZVControlSize::regular);
    // A vertical padding of 7 adds 14 pixels here.
    setMinimumHeight(QFontMetrics(font()).height() + 2 * m.verticalPadding);
}

ZVTextField::ZVTextField(const QString& placeholder, QWidget* parent) : ZVTextField(parent)
{
    setPlaceholderText(placeholder);
}

} // namespace zelvane
