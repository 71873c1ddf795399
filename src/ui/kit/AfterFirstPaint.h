#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

class QWidget;

namespace zelvane {

// Work the first frame need not wait for, done as soon as that frame is on
// screen: in the event-loop turn after the window's first paint (so the paint
// and its flush are done), or at once when a key or a click reaches the
// application before that turn, so the work is always done before the input
// that may need it is handled. A window that never paints (started minimised)
// can be given a latest time.
class AfterFirstPaint final : public QObject {
public:
    // Runs `work` once, while `context` lives. With `latest`, runs it that long
    // after this call when nothing has run it by then.
    static void run(QWidget* window, QObject* context, std::function<void()> work,
                    std::chrono::milliseconds latest = std::chrono::milliseconds(-1));

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AfterFirstPaint(QWidget* window, QObject* context, std::function<void()> work);

    void runNow();

    QWidget* m_window;
    std::function<void()> m_work;
    QTimer m_latest;
};

} // namespace zelvane
