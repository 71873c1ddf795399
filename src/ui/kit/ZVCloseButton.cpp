/*
 * Sets up a flat tool button showing only an icon, so the name is given as both tooltip and
 * accessible name.
 */
#include "ui/kit/ZVCloseButton.h"

#include "ui/kit/Icons.h"

namespace zelvane {

ZVCloseButton::ZVCloseButton(const QString& name, QWidget* parent, int symbolSize) : QToolButton(parent)
{
    setAutoRaise(true);
    setIcon(Icons::icon(QStringLiteral("xmark")));
    setIconSize(QSize(symbolSize, symbolSize));
    setToolTip(name);
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
}

} // namespace zelvane
