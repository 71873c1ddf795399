#include "core/platform/Settings.h"
#include "core/logging/Log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace zelvane {

namespace Settings {

namespace {

// Values set with setValueSoon and not yet written, by key.
QHash<QString, QVariant>& pending()
{
    static QHash<QString, QVariant> values;
    return values;
}

// The timer that writes them, started again by each change; made on first
// use and owned by the application, which also writes them before it quits.
QTimer* pendingTimer()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(pendingWriteDelayMs);
        QObject::connect(timer, &QTimer::timeout, &writePending);
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, timer, &writePending);
    }
    return timer;
}

bool onApplicationThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

void useFolder(const QString& folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

void setValueSoon(const QString& key, const QVariant& value)
{
    if (!onApplicationThread()) {
        QSettings().setValue(key, value);
        return;
    }
    pending().insert(key, value);
    pendingTimer()->start();
}

QVariant value(const QString& key)
{
    if (onApplicationThread())
        if (const auto it = pending().constFind(key); it != pending().constEnd())
            return *it;
    return QSettings().value(key);
}

void writePending()
{
    if (!onApplicationThread() || pending().isEmpty())
        return;
    if (QTimer* timer = pendingTimer())
        timer->stop();
    QSettings settings;
    for (auto it = pending().constBegin(); it != pending().constEnd(); ++it)
        settings.setValue(it.key(), it.value());
    pending().clear();
}

bool checkWritable()
{
    writePending();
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
