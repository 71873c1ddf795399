/*
 * A line edit whose minimum height is set once, from its font at construction: text height 16 and
 * padding 6 would give 28.
 */
#include "shell/ZVTextField.h"

#include "shell/ZVSurface.h"

#include <QFontMetrics>

ZVTextField::ZVTextField(QWidget* parent) : QLineEdit(parent)
{
    const ZVSurfaceMetrics m = ZVSurface::metrics(ZVControlSize::regular);
    setMinimumHeight(QFontMetrics(font()).height() + 2 * m.verticalPadding);
}

ZVTextField::ZVTextField(const QString& placeholder, QWidget* parent) : ZVTextField(parent)
{
    setPlaceholderText(placeholder);
}
