#pragma once

#include <QObject>

class QSocketNotifier;

namespace zelvane {

// SIGTERM, as the desktop session sends it at log-out (and `systemctl --user
// stop`, `kill`), turned into a signal on the GUI thread: the handler only
// writes a byte to a socket pair, and a QSocketNotifier on the other end
// emits received() from the event loop, where the app may do anything. While
// one exists, SIGTERM no longer ends the process by itself; once it is gone
// the default action is back. One at a time per process.
class TerminationSignal : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

    // Whether the handler is in place (a socket pair could be made).
    bool isListening() const { return m_notifier != nullptr; }

signals:
    void received();

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace zelvane
