#include "ui/kit/AfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace zelvane {

void AfterFirstPaint::run(QWidget* window, QObject* context, std::function<void()> work,
                          std::chrono::milliseconds latest)
{
    auto* waiting = new AfterFirstPaint(window, context, std::move(work));
    if (latest.count() >= 0)
        waiting->m_latest.start(latest);
}

AfterFirstPaint::AfterFirstPaint(QWidget* window, QObject* context, std::function<void()> work)
    : QObject(context), m_window(window), m_work(std::move(work))
{
    m_latest.setSingleShot(true);
    connect(&m_latest, &QTimer::timeout, this, &AfterFirstPaint::runNow);
    // The application's filter sees a key before the shortcuts are looked up,
    // and a click before the menu bar opens a menu.
    qApp->installEventFilter(this);
}

void AfterFirstPaint::runNow()
{
    if (!m_work)
        return;
    qApp->removeEventFilter(this);
    m_latest.stop();
    deleteLater();
    std::exchange(m_work, nullptr)();
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // Queued: runs once this paint, and the flush after it, are done.
        if (watched == m_window)
            QMetaObject::invokeMethod(this, &AfterFirstPaint::runNow, Qt::QueuedConnection);
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        runNow();
        break;
    default:
        break;
    }
    return false;
}

} // namespace zelvane
