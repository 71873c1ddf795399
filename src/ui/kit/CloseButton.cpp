/*
 * Sets up a flat tool button with the xmark icon, its name serving as both tooltip and accessible
 * name.
 */
#include "ui/kit/CloseButton.h"

#include "ui/kit/Icons.h"

namespace zelvane {

CloseButton::CloseButton(const QString& name, QWidget* parent, int symbolSize) : QToolButton(parent)
{
    setAutoRaise(true);
    setIcon(Icons::icon(QStringLiteral("xmark")));
    setIconSize(QSize(symbolSize, symbolSize));
    setToolTip(name);
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
}

} // namespace zelvane
