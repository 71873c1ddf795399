#include "StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>

namespace zelvane {

namespace {

class FirstPaint : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Queued: runs once this paint (and the flush that follows it)
            // is done.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("painted\n", stdout);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

bool StartupProbe::enabled()
{
    return qEnvironmentVariableIsSet("ZELVANE_STARTUP_PROBE");
}

void StartupProbe::watch(QWidget* window)
{
    if (enabled())
        window->installEventFilter(new FirstPaint(window));
}

} // namespace zelvane
