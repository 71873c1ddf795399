#pragma once

// Pictures of screens for a person to look at. One switch for every test and
// picture program: ZELVANE_SCREENSHOT_DIR names the folder (made if missing);
// unset or empty, nothing takes pictures.

#include <QDir>
#include <QString>

namespace zelvane {

inline QString screenshotFolder()
{
    const QString folder = qEnvironmentVariable("ZELVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

} // namespace zelvane
