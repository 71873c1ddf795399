#pragma once

#include <QFont>

namespace zelvane {

// The measures of the notifications: the list, the popover it shows in and
// the bell that opens it, in device-independent pixels.
struct NotificationListStyle {
    static constexpr int width = 360;
    static constexpr int headerInset = 12;
    static constexpr int bodyInset = 24; // around the progress indicator and the empty text
    static constexpr int maxRowsHeight = 420;
    static constexpr int rowInsetX = 12;
    static constexpr int rowInsetY = 10;
    static constexpr int lineSpacing = 4; // between a row's lines
    static constexpr int timeSpacing = 5; // between the unread dot and the time
    static constexpr int unreadDot = 6;
    static constexpr int divider = 1;
    static constexpr int popoverOutline = 1;
    static constexpr int popoverGap = 4; // between the anchor's bottom edge and the panel
    static constexpr qreal bellDot = 8;
    static constexpr qreal bellDotShift = 3;    // right of and above the symbol's top-trailing corner
    static constexpr qreal detailSymbolGap = 4; // between a detail's symbol and its text

    static QFont titleFont();  // "Notifications": the headline style
    static QFont boardFont();  // caption2, semibold
    static QFont mainFont();   // callout
    static QFont detailFont(); // caption, medium
    static QFont timeFont();   // caption2
    static QFont emptyFont();  // callout
};

} // namespace zelvane
