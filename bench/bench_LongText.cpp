// The screens that show a task's title and description, on a task whose
// title and description are each 1 MB (in words, and as one word without a
// space), beside the same screens on an ordinary task. Each is measured by
// the longest stretch the GUI thread spends without coming back to the event
// loop (built, shown, laid out, painted, and every slice of a long text
// built after), which must stay under 100 ms, and by its whole time.
//
// - the card: its layout and painting;
// - the preview and the full task view: the title as a wrapping heading
//   and the description's markdown view, at the preview's and the full
//   view's widths;
// - the discussion: a comment of the same text in a markdown view;
// - the edit panel: the title field and the description's write area.
//
// Runs on the offscreen platform.

#include "core/model/Task.h"
#include "ui/board/TaskCardLayout.h"
#include "ui/board/TaskCardPainter.h"
#include "ui/kit/LongText.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/markdown/MarkdownView.h"
#include "ui/markdown/MarkdownWriteArea.h"
#include "ui/task/TaskTitleField.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <functional>

using namespace zelvane;

namespace {

enum Shape { ordinary, words, oneWord };
constexpr qsizetype megabyte = qsizetype(1) << 20;
const char* const shapeNames[] = {"ordinary", "1 MB words", "1 MB one word"};

QString title(Shape shape)
{
    switch (shape) {
    case ordinary:
        return QStringLiteral("Fix the login page on narrow windows");
    case words:
        return QStringLiteral("lorem ipsum dolor ").repeated(megabyte / 18 + 1).left(megabyte);
    case oneWord:
        return QStringLiteral("abcdefghijklmnopq").repeated(megabyte / 17 + 1).left(megabyte);
    }
    return {};
}

QString description(Shape shape)
{
    if (shape == ordinary)
        return QStringLiteral(
                   "## Steps\n\nOpen the **login page** at 320 pixels wide; see "
                   "[the report](https://e.org/r/1) by @lead.\n\n- [ ] narrow the form\n"
                   "- [x] check the buttons\n\n> The old layout cut the field.\n\n```\nint w = 320;\n```\n")
            .repeated(8);
    return title(shape);
}

// Runs `work`, then the event loop until `done`, and reports the longest
// stretch and the whole time.
void measure(benchmark::State& state, const std::function<void()>& work, const std::function<bool()>& done)
{
    qint64 longest = 0;
    qint64 total = 0;
    for (auto _ : state) {
        QElapsedTimer whole;
        whole.start();
        QElapsedTimer stretch;
        stretch.start();
        work();
        longest = stretch.nsecsElapsed();
        while (!done()) {
            stretch.restart();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longest = std::max(longest, stretch.nsecsElapsed());
        }
        // Whatever the first paint and layout still owe.
        stretch.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, stretch.nsecsElapsed());
        total = whole.nsecsElapsed();
    }
    state.SetLabel(shapeNames[state.range(0)]);
    state.counters["longest_ms"] = double(longest) / 1e6;
    state.counters["total_ms"] = double(total) / 1e6;
}

bool building(const QWidget& window)
{
    for (const QObject* child : window.findChildren<QObject*>())
        if (child->property("building").toBool())
            return true;
    return false;
}

void card(benchmark::State& state)
{
    Task task;
    task.id = QStringLiteral("t1");
    task.title = title(Shape(state.range(0)));
    task.description = description(Shape(state.range(0)));
    const TaskCardStyle style = TaskCardStyle::forZoom(1);
    QImage image(280, 400, QImage::Format_ARGB32_Premultiplied);
    measure(
        state,
        [&] {
            const TaskCardLayout layout = TaskCardLayout::build(task, 260, style, false);
            QPainter painter(&image);
            TaskCardPainter::paint(painter, QPointF(10, 10), layout, task, style, QGuiApplication::palette(),
                                   false);
        },
        [] { return true; });
}

// The title as a wrapping heading over the description's markdown view, in a
// window `width` wide.
void titleAndDescription(benchmark::State& state, int width)
{
    const Shape shape = Shape(state.range(0));
    const QString heading = title(shape);
    const QString text = description(shape);
    std::unique_ptr<QWidget> window;
    measure(
        state,
        [&] {
            window = std::make_unique<QWidget>();
            auto* layout = new QVBoxLayout(window.get());
            auto* label =
                new ThemedLabel(LongText::forWrappingLabel(heading), &Theme::ink, Theme::heading(20));
            label->setWordWrap(true);
            layout->addWidget(label);
            layout->addWidget(new MarkdownView(text));
            window->resize(width, 800);
            window->show();
        },
        [&] { return !building(*window); });
    window.reset();
}

void preview(benchmark::State& state)
{
    titleAndDescription(state, 360);
}

void fullTaskView(benchmark::State& state)
{
    titleAndDescription(state, 760);
}

void discussion(benchmark::State& state)
{
    const QString text = description(Shape(state.range(0)));
    std::unique_ptr<QWidget> window;
    measure(
        state,
        [&] {
            window = std::make_unique<MarkdownView>(text);
            window->resize(520, 800);
            window->show();
        },
        [&] { return !building(*window); });
    window.reset();
}

void editPanel(benchmark::State& state)
{
    const Shape shape = Shape(state.range(0));
    const QString heading = title(shape);
    const QString text = description(shape);
    std::unique_ptr<QWidget> window;
    measure(
        state,
        [&] {
            window = std::make_unique<QWidget>();
            auto* layout = new QVBoxLayout(window.get());
            auto* field = new TaskTitleField;
            field->setPlainText(heading);
            layout->addWidget(field);
            auto* area = new MarkdownWriteArea;
            area->setPlainText(text);
            layout->addWidget(area, 1);
            window->resize(360, 800);
            window->show();
        },
        [] { return true; });
    window.reset();
}

} // namespace

BENCHMARK(card)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(preview)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(fullTaskView)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(discussion)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(editPanel)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
