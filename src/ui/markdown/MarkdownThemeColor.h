#pragma once

// Text colours of the markdown widgets that follow the palette: a quote's
// muted text, a callout's title, a rule, an unresolved image's alt text. Each
// is worked out again from the widget's palette whenever that changes, so a
// switch between light and dark shows at once.

#include <QColor>
#include <QPalette>
#include <functional>

class QWidget;

namespace zelvane {

using ThemeColor = std::function<QColor(const QPalette&)>;

// Gives `widget` (and its children) the colour `color` of its palette as the
// colour of text and lines, now and after every palette change.
void followThemeColor(QWidget* widget, ThemeColor color);

} // namespace zelvane
