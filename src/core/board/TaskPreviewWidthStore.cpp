#include "core/board/TaskPreviewWidthStore.h"

#include "core/platform/Settings.h"

#include <QSettings>
#include <algorithm>
#include <cmath>

namespace zelvane {

namespace TaskPreviewWidthStore {

double clamped(double width)
{
    // A NaN would slip through min/max unchanged; it is no width at all.
    if (std::isnan(width))
        width = 0;
    return std::min(std::max(width, minimum), maximum);
}

double load()
{
    const QVariant stored = QSettings().value(Settings::taskPreviewWidthKey);
    if (!stored.isValid())
        return defaultWidth;
    bool ok = false;
    const double width = stored.toDouble(&ok);
    return clamped(ok ? width : 0);
}

void save(double width)
{
    QSettings().setValue(Settings::taskPreviewWidthKey, clamped(width));
}

} // namespace TaskPreviewWidthStore

} // namespace zelvane
