#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace zelvane {

// Where a popup opened from `anchor` is kept on the screen, in the same
// coordinates as the anchor's mapToGlobal.
//
// On X11 that is the available area of the anchor's screen. Wayland gives a
// client no global positions: a window's "global" corner is its own origin,
// while the screens keep the compositor's places (a second monitor starts
// at its offset), so a popup kept inside its screen there lands away from
// its anchor. The compositor keeps popups on the screen itself (it slides or
// flips them against their parent), so on Wayland there is no area: an
// empty rectangle, and the popup stays where it was placed.
inline QRect popupArea(const QWidget* anchor)
{
    if (!anchor || QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return {};
    const QScreen* screen = anchor->screen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace zelvane
