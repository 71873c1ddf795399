/*
 * Gives the application a dark palette when the desktop prefers dark and nothing else supplies
 * one. The constructor decides once, from the environment, whether the platform theme brings its
 * own palette; if so, follow does nothing from then on. Otherwise follow runs at construction and
 * at each change of preference, and m_overriding records whether the palette in force was set
 * here, so only that one is taken back.
 */
#include "ui/kit/DesktopPalette.h"

#include "core/platform/DesktopColorScheme.h"
#include "ui/kit/Theme.h"

#include <QApplication>

namespace zelvane {

DesktopPalette::DesktopPalette(DesktopColorScheme& scheme, QObject* parent)
    : QObject(parent), m_scheme(scheme),
      m_themeSetsPalette(themeSetsPalette(qEnvironmentVariable("QT_QPA_PLATFORMTHEME"),
                                          qEnvironmentVariable("XDG_CURRENT_DESKTOP")))
{
    connect(&scheme, &DesktopColorScheme::preferenceChanged, this, &DesktopPalette::follow);
    follow();
}

// A named platform theme decides alone, and the desktop is looked at only when the name is empty.
// "QT6CT:x;gtk3" is cut to "qt6ct" and gives true; "gtk3" gives false even on KDE.
bool DesktopPalette::themeSetsPalette(const QString& platformTheme, const QString& desktop)
{
    // "name:option" and "first;fallback" forms: the first name counts.
    QString name = platformTheme.section(u';', 0, 0).section(u':', 0, 0).trimmed().toLower();
    if (name.isEmpty()) {
        // Unset, Qt picks the desktop's own theme: KDE's is the one with a palette.
        for (const QString& part : desktop.split(u':', Qt::SkipEmptyParts)) {
            // The variable may list several desktops, so each part is compared whole: "X:KDE"
            // matches.
            if (part.compare(QLatin1String("KDE"), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    static const QStringList withPalette{QStringLiteral("kde"), QStringLiteral("qt5ct"),
                                         QStringLiteral("qt6ct"), QStringLiteral("lxqt")};
    return withPalette.contains(name);
}

QPalette DesktopPalette::dark()
{
    // The window, card and control colours of the dark appearance; the
    // accent and the placeholder grey are the theme's dark blue and grey.
    const QColor window(0x1E1E1E), base(0x282828), alternate(0x2E2E2E), button(0x333333);
    const QColor ink(0xE8E8E8), disabledInk(0x7C7C7C);
    const QColor highlight = rgbColor(0x0A84FF);
    // Derives a full palette from two colours first, so roles the loop does not set still have a
    // value that suits them.
    QPalette p(button, window);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Disabled controls get dim ink, and their fields take the window's colour: Base is
        // 0x1E1E1E there instead of 0x282828.
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::Base, disabled ? window : base);
        p.setColor(group, QPalette::AlternateBase, alternate);
        p.setColor(group, QPalette::Button, button);
        p.setColor(group, QPalette::WindowText, disabled ? disabledInk : ink);
        p.setColor(group, QPalette::Text, disabled ? disabledInk : ink);
        p.setColor(group, QPalette::ButtonText, disabled ? disabledInk : ink);
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Light, QColor(0x4A4A4A));
        p.setColor(group, QPalette::Midlight, QColor(0x3C3C3C));
        p.setColor(group, QPalette::Mid, QColor(0x2A2A2A));
        p.setColor(group, QPalette::Dark, QColor(0x141414));
        p.setColor(group, QPalette::Shadow, Qt::black);
        p.setColor(group, QPalette::Highlight, disabled ? QColor(0x3A3A3A) : highlight);
        p.setColor(group, QPalette::HighlightedText, disabled ? disabledInk : QColor(Qt::white));
        p.setColor(group, QPalette::Link, highlight.lighter(125));
        p.setColor(group, QPalette::LinkVisited, rgbColor(0xBF6AF2));
        p.setColor(group, QPalette::ToolTipBase, alternate);
        p.setColor(group, QPalette::ToolTipText, ink);
        p.setColor(group, QPalette::PlaceholderText, rgbColor(0x98989D));
    }
    return p;
}

void DesktopPalette::follow()
{
    if (m_themeSetsPalette)
        return;
    if (m_scheme.prefersDark()) {
        // A platform palette that is dark already stays.
        if (m_overriding || Theme::isDark(QGuiApplication::palette()))
            return;
        m_overriding = true;
        QApplication::setPalette(dark());
    } else if (m_overriding) {
        // Reached only after a dark palette was set here; a platform palette that was dark by
        // itself never set the flag and is left alone.
        m_overriding = false;
        // An empty palette gives the platform theme's palette back.
        QApplication::setPalette(QPalette());
    }
}

} // namespace zelvane
