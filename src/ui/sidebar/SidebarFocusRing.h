#pragma once

#include <QToolButton>

class QPainter;
class QRectF;

namespace zelvane {

// The ring the sidebar's own controls draw while they have the keyboard
// focus: the accent colour, 2 wide, inside the control's rectangle.
void paintSidebarFocusRing(QPainter& painter, const QRectF& rect, const QPalette& palette, qreal radius = 4);

// A borderless sidebar icon button (share, folder options, account) that shows
// where the keyboard is: its style sheet draws no focus frame of its own.
class SidebarIconButton : public QToolButton {
    Q_OBJECT

public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zelvane
