#pragma once

// The longest stretch the GUI thread spends without coming back to the event
// loop while a screen is built, shown, laid out, painted and finished (every
// slice of work it leaves for later included): what a user feels as a frozen
// window. Measured on the wall clock and in the thread's own processor time,
// which other work on a busy machine does not lengthen, beside the whole
// time. Runs on the offscreen platform.

#include "core/model/Task.h"
#include "ui/board/TaskCardCache.h"
#include "ui/board/TaskCardLayout.h"
#include "ui/board/TaskCardPainter.h"
#include "ui/kit/OverlayHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <memory>

namespace zelvane::bench {

// The GUI thread's own processor time.
inline qint64 threadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// One stretch of the GUI thread, on the wall clock and in processor time.
class Stretch {
public:
    Stretch() { restart(); }
    void restart()
    {
        m_wall.start();
        m_cpu = threadNanoseconds();
    }
    // Keeps the longest of each.
    void end(qint64& wall, qint64& cpu) const
    {
        wall = std::max(wall, m_wall.nsecsElapsed());
        cpu = std::max(cpu, threadNanoseconds() - m_cpu);
    }

private:
    QElapsedTimer m_wall;
    qint64 m_cpu = 0;
};

// Runs `work`, then the event loop until `done`, and reports the longest
// stretch (on the wall clock and in the thread's processor time) and the
// whole time, under `label`.
inline void measureStretch(benchmark::State& state, const QString& label, const std::function<void()>& work,
                           const std::function<bool()>& done)
{
    qint64 longest = 0;
    qint64 longestCpu = 0;
    qint64 total = 0;
    for (auto _ : state) {
        longest = 0;
        longestCpu = 0;
        QElapsedTimer whole;
        whole.start();
        Stretch stretch;
        work();
        stretch.end(longest, longestCpu);
        while (!done()) {
            stretch.restart();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            stretch.end(longest, longestCpu);
        }
        // Whatever the first paint and layout still owe.
        stretch.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        stretch.end(longest, longestCpu);
        total = whole.nsecsElapsed();
    }
    state.SetLabel(label.toStdString());
    state.counters["longest_ms"] = double(longest) / 1e6;
    state.counters["longest_cpu_ms"] = double(longestCpu) / 1e6;
    state.counters["total_ms"] = double(total) / 1e6;
}

// Whether any widget of the window still builds in slices ("building").
inline bool building(const QWidget& window)
{
    for (const QObject* child : window.findChildren<QObject*>())
        if (child->property("building").toBool())
            return true;
    return false;
}

// A window of `width` × 900 holding what `make` builds (with an overlay host,
// as in the app), measured from its making until it is shown, built whole
// and `ready`; then closed.
inline void measureScreen(
    benchmark::State& state, const QString& label, int width, const std::function<QWidget*()>& make,
    const std::function<bool(QWidget&)>& ready = [](QWidget&) { return true; })
{
    std::unique_ptr<QWidget> window;
    QWidget* content = nullptr;
    measureStretch(
        state, label,
        [&] {
            window = std::make_unique<QWidget>();
            auto* layout = new QVBoxLayout(window.get());
            layout->setContentsMargins(0, 0, 0, 0);
            content = make();
            layout->addWidget(content);
            new OverlayHost(window.get());
            window->resize(width, 900);
            window->show();
        },
        [&] { return ready(*content) && !building(*window); });
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One card of `task` laid out from nothing and painted, 260 pixels wide;
// `warm` is laid out first, so that the fonts' first use is no part of any
// card's time.
inline void measureCard(benchmark::State& state, const QString& label, const Task& task, const Task& warm)
{
    const TaskCardStyle style = TaskCardStyle::forZoom(1);
    QImage image(280, 400, QImage::Format_ARGB32_Premultiplied);
    TaskCardLayout::build(warm, 260, style, false);
    measureStretch(
        state, label,
        [&] {
            TaskCardCache cache;
            const TaskCardLayout& layout = cache.layout(task, 260, style, false, {});
            QPainter painter(&image);
            TaskCardPainter::paint(painter, QPointF(10, 10), layout, task, style, QGuiApplication::palette(),
                                   false);
        },
        [] { return true; });
}

} // namespace zelvane::bench
