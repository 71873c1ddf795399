#include "core/platform/Settings.h"

#include <QSettings>

namespace zelvane {

namespace Settings {

void useFolder(const QString& folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

bool tourSeen()
{
    return QSettings().value(tourSeenKey, false).toBool();
}

} // namespace Settings

} // namespace zelvane
