/*
 * Scales two layout sizes with the view's area and clamps each between fixed limits.
 */
#include "core/workspace/FullTaskMetrics.h"

#include <algorithm>

namespace zelvane {

qreal FullTaskMetrics::sidebarWidth() const
{
    // A width of 1200 gives 306, raised to 308.
    return std::min<qreal>(368, std::max<qreal>(308, 0.255 * size.width()));
}

qreal FullTaskMetrics::commentMinHeight() const
{
    return std::max<qreal>(128, std::min<qreal>(220, 0.2 * size.height()));
}

} // namespace zelvane
