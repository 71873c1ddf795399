#pragma once

// The longest stretch the GUI thread spends without coming back to the event
// loop while a screen is built, shown, laid out, painted and finished (every
// slice of work it leaves for later included): what a user feels as a frozen
// window. Measured on the wall clock and in the thread's own processor time,
// which other work on a busy machine does not lengthen, beside the whole
// time. Runs on the offscreen platform.

#include "core/model/Task.h"
#include "core/platform/AllocatorSetup.h"
#include "core/platform/Settings.h"
#include "ui/board/TaskCardCache.h"
#include "ui/board/TaskCardLayout.h"
#include "ui/board/TaskCardPainter.h"
#include "ui/kit/AppStyle.h"
#include "ui/kit/OverlayHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace zelvane::bench {

// The application of a screen benchmark, made first in its main: the
// allocator set up as the app's main does (before any thread starts), the
// offscreen platform (its notices would break up the table), the app's own
// style laid over every window before the first as the app does (its scroll
// bars take no room and paint nothing), and settings in a folder of their
// own.
struct ScreenBenchApp {
    static int& offscreen(int& argc)
    {
        AllocatorSetup::atStartup();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type != QtDebugMsg && type != QtWarningMsg && type != QtInfoMsg)
                std::fprintf(stderr, "%s\n", qPrintable(message));
        });
        return argc;
    }

    ScreenBenchApp(int& argc, char** argv) : app(offscreen(argc), argv)
    {
        AppStyle::install();
        Settings::useFolder(settings.path());
    }

    QApplication app;
    QTemporaryDir settings;
};

// The GUI thread's own processor time.
inline qint64 threadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Nanoseconds an in-process service has spent answering, in all; none when
// the measure has no service.
using ServiceBusy = std::function<qint64()>;

// The longest stretches seen: on the wall clock and in processor time, in
// all and without the in-process service's share (its time answering
// requests on this thread, which a real service spends elsewhere).
struct Longest {
    qint64 wall = 0;
    qint64 cpu = 0;
    qint64 appWall = 0;
    qint64 appCpu = 0;
};

// One stretch of the GUI thread.
class Stretch {
public:
    explicit Stretch(ServiceBusy serviceBusy = {}) : m_serviceBusy(std::move(serviceBusy)) { restart(); }
    void restart()
    {
        m_wall.start();
        m_cpu = threadNanoseconds();
        m_busy = m_serviceBusy ? m_serviceBusy() : 0;
    }
    // Keeps the longest of each.
    void end(Longest& longest) const
    {
        const qint64 wall = m_wall.nsecsElapsed();
        const qint64 cpu = threadNanoseconds() - m_cpu;
        const qint64 service = m_serviceBusy ? m_serviceBusy() - m_busy : 0;
        longest.wall = std::max(longest.wall, wall);
        longest.cpu = std::max(longest.cpu, cpu);
        longest.appWall = std::max(longest.appWall, wall - service);
        longest.appCpu = std::max(longest.appCpu, cpu - service);
    }

private:
    ServiceBusy m_serviceBusy;
    QElapsedTimer m_wall;
    qint64 m_cpu = 0;
    qint64 m_busy = 0;
};

// Runs `work`, then the event loop until `done`, and reports the longest
// stretch (on the wall clock and in the thread's processor time; with a
// service, also without its share) and the whole time, under `label`.
inline void measureStretch(benchmark::State& state, const QString& label, const std::function<void()>& work,
                           const std::function<bool()>& done, const ServiceBusy& serviceBusy = {})
{
    Longest longest;
    qint64 total = 0;
    for (auto _ : state) {
        longest = {};
        QElapsedTimer whole;
        whole.start();
        Stretch stretch(serviceBusy);
        work();
        stretch.end(longest);
        while (!done()) {
            stretch.restart();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            stretch.end(longest);
        }
        // Whatever the first paint and layout still owe.
        stretch.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        stretch.end(longest);
        total = whole.nsecsElapsed();
    }
    state.SetLabel(label.toStdString());
    state.counters["longest_ms"] = double(longest.wall) / 1e6;
    state.counters["longest_cpu_ms"] = double(longest.cpu) / 1e6;
    if (serviceBusy) {
        state.counters["app_longest_ms"] = double(longest.appWall) / 1e6;
        state.counters["app_longest_cpu_ms"] = double(longest.appCpu) / 1e6;
    }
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
    const std::function<bool(QWidget&)>& ready = [](QWidget&) { return true; },
    const ServiceBusy& serviceBusy = {})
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
        [&] { return ready(*content) && !building(*window); }, serviceBusy);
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
