#include "ui/shell/WindowPlacement.h"

#include "core/platform/Settings.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace zelvane {

namespace WindowPlacement {

namespace {

QString settingsKey()
{
    // A short digest: the set-up's description holds characters that a
    // settings key would turn into groups or escapes.
    const QByteArray digest =
        QCryptographicHash::hash(screenSetup().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return Settings::windowGeometryKeyPrefix + QString::fromLatin1(digest);
}

} // namespace

QString screenSetup()
{
    QStringList screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        screens << QStringLiteral("%1 %2x%3+%4+%5 @%6")
                       .arg(screen->name())
                       .arg(g.width())
                       .arg(g.height())
                       .arg(g.x())
                       .arg(g.y())
                       .arg(screen->devicePixelRatio());
    }
    std::sort(screens.begin(), screens.end());
    return screens.join(QLatin1Char(';'));
}

void restore(QWidget& window, QSize defaultSize)
{
    const QByteArray kept = QSettings().value(settingsKey()).toByteArray();
    // restoreGeometry keeps a window that would lie off every screen on one.
    if (!kept.isEmpty() && window.restoreGeometry(kept))
        return;
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(defaultSize);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize size = defaultSize.boundedTo(available.size()).expandedTo(window.minimumSize());
    // The window's own area; the desktop fits its frame to the screen.
    QRect placed(QPoint(), size);
    placed.moveCenter(available.center());
    window.setGeometry(placed);
}

void save(const QWidget& window)
{
    QSettings().setValue(settingsKey(), window.saveGeometry());
}

} // namespace WindowPlacement

} // namespace zelvane
