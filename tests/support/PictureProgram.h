#pragma once

// The start of a program that takes pictures of screens for a person to look
// at (not a test).

#include "DarkPalette.h"
#include "Screenshots.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace zelvane {

// Sets the style every picture is taken in and returns the folder the
// pictures go to; empty, with a warning, when the switch is unset.
inline QString startPictures()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        qWarning("Set ZELVANE_SCREENSHOT_DIR to the folder the pictures go to.");
    return folder;
}

// Runs `take` in the light palette, then in the dark one, handing it the
// palette's name ("light" or "dark") for the pictures' file names. The
// palette before is set again after, so that a test suite goes on as it was.
template <typename Take> void forEachTheme(Take take)
{
    const QPalette before = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
        take(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    }
    QApplication::setPalette(before);
}

} // namespace zelvane
