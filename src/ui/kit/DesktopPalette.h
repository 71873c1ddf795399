#pragma once

#include <QObject>
#include <QPalette>

namespace zelvane {

class DesktopColorScheme;

// Gives the application a dark palette while the desktop prefers dark and the
// platform theme hands Qt a light one (GNOME and most Wayland sessions with
// Qt 6.4), and gives the platform's palette back when the desktop turns
// light again. A platform theme that brings its own palette (KDE, qt5ct,
// qt6ct, LXQt) already follows the desktop: its palette is left alone.
class DesktopPalette : public QObject {
    Q_OBJECT
public:
    explicit DesktopPalette(DesktopColorScheme& scheme, QObject* parent = nullptr);

    // The dark palette, built from the theme's own dark colours.
    static QPalette dark();

    // Whether the platform theme Qt picks for `platformTheme` (the value of
    // QT_QPA_PLATFORMTHEME, may be empty) on `desktop` (XDG_CURRENT_DESKTOP)
    // sets a palette of its own.
    static bool themeSetsPalette(const QString& platformTheme, const QString& desktop);

private:
    void follow();

    DesktopColorScheme& m_scheme;
    bool m_themeSetsPalette = false;
    bool m_overriding = false; // the application palette is ours
};

} // namespace zelvane
