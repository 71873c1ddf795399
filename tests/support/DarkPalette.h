#pragma once

// A dark system palette, as a desktop in dark mode hands the app, for tests
// and pictures of screens in both palettes.

#include <QColor>
#include <QPalette>

namespace zelvane {

inline QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x1E1E1E), text(0xE8E8E8), base(0x262626), button(0x2E2E2E);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, button);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x0A84FF));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(0x8E8E93));
    return p;
}

} // namespace zelvane
