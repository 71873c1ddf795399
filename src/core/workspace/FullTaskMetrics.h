#pragma once

#include <QSizeF>

namespace zelvane {

// The full task view's layout sizes, from the size of its area: wide values
// from a width of 1200 on, compact ones below.
struct FullTaskMetrics {
    // What the view works with until it has been measured.
    static constexpr QSizeF initialSize{1040, 680};
    // Below this width the cards and the summary stack in one column.
    static constexpr qreal splitMinWidth = 700;

    QSizeF size = initialSize;

    bool isWide() const { return size.width() >= 1200; }
    qreal sidebarPadding() const { return isWide() ? 22 : 16; }
    qreal stackSpacing() const { return isWide() ? 22 : 18; }
    qreal contentPadding() const { return isWide() ? 28 : 22; }
    qreal toolbarPadding() const { return isWide() ? 24 : 20; }
    qreal cardPadding() const { return isWide() ? 22 : 18; }
    qreal tilePadding() const { return isWide() ? 14 : 10; }
    qreal sidebarWidth() const;
    qreal commentMinHeight() const;
};

} // namespace zelvane
