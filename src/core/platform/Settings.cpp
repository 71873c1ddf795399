#include "core/platform/Settings.h"
#include "core/logging/Log.h"

#include <QFileInfo>
#include <QSettings>

#include <atomic>

namespace zelvane {

namespace Settings {

void useFolder(const QString& folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

bool checkWritable()
{
    QSettings settings;
    settings.sync();
    if (settings.status() != QSettings::AccessError && settings.isWritable())
        return true;
    // Every write of the run fails the same way: one line says so.
    static std::atomic_bool logged = false;
    if (!logged.exchange(true)) {
        const QString file = settings.fileName();
        const QString reason = QFileInfo(file).isDir() ? QStringLiteral("a folder is in its place")
                                                       : QStringLiteral("it cannot be written");
        qCWarning(lcPlatform).noquote() << "Settings are not saved:" << file << "-" << reason;
    }
    return false;
}

bool tourSeen()
{
    return QSettings().value(tourSeenKey, false).toBool();
}

} // namespace Settings

} // namespace zelvane
