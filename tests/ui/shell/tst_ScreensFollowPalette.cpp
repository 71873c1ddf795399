// The desktop turns from light to dark under open screens: each repaints in
// the new colours as it stands, without building its content again and
// without losing what the user typed, scrolled to or focused. What it shows
// then must match the same screen opened in the dark from the start.

#include "DarkPalette.h"
#include "HeldApp.h"
#include "TestMain.h"
#include "ui/kit/Spinner.h"
#include "ui/markdown/MarkdownEditor.h"
#include "ui/markdown/MarkdownView.h"
#include "ui/sidebar/SidebarFooter.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace zelvane;

namespace tst_ScreensFollowPalette {

namespace {

using Maker = std::function<QWidget*(HeldApp&)>;

// A description that uses every block drawn in a colour of its own: a quote,
// a callout's title, a rule, a picture that cannot load.
const QString richMarkdown =
    QStringLiteral("Intro with `code`.\n\n> quoted words\n\n> [!WARNING]\n> Careful.\n\n---\n\n"
                   "![missing picture](/uploads/missing.png)\n\n- [x] done\n- [ ] open");

QWidget* fullTaskView(HeldApp& a)
{
    return a.makers.fullTaskView(
        a.state(),
        FullTaskRequest{
            BoardStoreRef(*a.state().activeStore()), a.liveAlphaTask(), QStringLiteral("Alpha"), {}},
        {});
}

QWidget* markdown(HeldApp& a)
{
    auto* frame = new QWidget;
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(new MarkdownView(richMarkdown, frame, a.state().api()));
    auto* editor = new MarkdownEditor({}, frame, a.state().api());
    editor->setObjectName(QStringLiteral("editor"));
    layout->addWidget(editor);
    return frame;
}

QWidget* sidebarFooter(HeldApp& a)
{
    auto* frame = new QWidget;
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(new SidebarFooter(a.state(), a.state().navigator(), frame));
    layout->addStretch(1);
    return frame;
}

// The text field of `screen` that takes the user's words, if it has one.
QPlainTextEdit* textIn(QWidget* screen)
{
    for (auto* field : screen->findChildren<QPlainTextEdit*>())
        if (field->isVisible() && !field->isReadOnly())
            return field;
    return nullptr;
}

QScrollBar* scrollIn(QWidget* screen)
{
    for (auto* area : screen->findChildren<QScrollArea*>())
        if (area->isVisible() && area->verticalScrollBar()->maximum() > 0)
            return area->verticalScrollBar();
    return nullptr;
}

// Opens the screen with everything it asked the service for shown, the
// user's own words in its text field and its cards scrolled half way.
void open(HeldApp& a, const Maker& make, std::unique_ptr<QWidget>& screen)
{
    screen.reset(make(a));
    screen->resize(1000, 700);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    QTRY_VERIFY([&screen] {
        for (const Spinner* spinner : screen->findChildren<Spinner*>())
            if (spinner->isVisible())
                return false;
        // A picture still on its way shows a busy bar.
        for (const QProgressBar* bar : screen->findChildren<QProgressBar*>())
            if (bar->isVisible())
                return false;
        return true;
    }());
    sendMarker(a.state().api());
    drainEvents();
    if (QPlainTextEdit* text = textIn(screen.get())) {
        QTest::keyClicks(text, QStringLiteral("Half-written"));
        // No text cursor in the pictures: it blinks.
        text->setCursorWidth(0);
    }
    if (QScrollBar* bar = scrollIn(screen.get()))
        bar->setValue(bar->maximum() / 2);
    drainEvents();
}

QImage picture(QWidget* screen)
{
    QApplication::setActiveWindow(screen);
    drainEvents();
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    drainEvents();
    return screen->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

int differentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

} // namespace

class TestScreensFollowPalette : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }
    void cleanup() { QApplication::setPalette(QPalette()); }

    void repaintsInTheNewPaletteAsItStands_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::newRow("fullTaskView") << Maker(fullTaskView);
        QTest::newRow("markdown") << Maker(markdown);
        QTest::newRow("sidebarFooter") << Maker(sidebarFooter);
    }
    void repaintsInTheNewPaletteAsItStands()
    {
        QFETCH(Maker, make);
        HeldApp a;
        // Something in every part of the task: a label, a checklist, a
        // description, a comment with a review badge.
        FakeTask* task = a.f.service.state.task(a.alphaTask);
        task->description = richMarkdown;
        task->status = QStringLiteral("in_progress");
        task->labels << a.f.service.addLabel(a.alpha, QStringLiteral("Security"), QStringLiteral("#8e44ad"));
        FakeChecklistItem item;
        item.id = QStringLiteral("c1");
        item.content = QStringLiteral("Step");
        item.completed = true;
        task->checklist.append(item);
        FakeComment comment;
        comment.taskId = a.alphaTask;
        comment.author = QStringLiteral("Grace Hopper");
        comment.content = QStringLiteral("> Looks good.\n\nApproved.");
        comment.prApproved = true;
        a.f.service.addComment(comment);
        awaitTask(a.state().activeStore()->refresh());

        QApplication::setPalette(QPalette());
        std::unique_ptr<QWidget> switched;
        open(a, make, switched);
        if (QTest::currentTestFailed())
            return;
        QPlainTextEdit* text = textIn(switched.get());
        if (text)
            text->setFocus();
        QScrollBar* bar = scrollIn(switched.get());
        const int scrolled = bar ? bar->value() : 0;
        QList<std::pair<QPointer<QWidget>, QString>> built;
        for (QWidget* w : switched->findChildren<QWidget*>())
            built.append({w, QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName()});

        QApplication::setPalette(darkPalette());
        drainEvents();
        // Nothing was built again: every widget is the one from before, the
        // words, the scroll and the focus are where the user left them.
        for (const auto& [w, what] : std::as_const(built))
            QVERIFY2(w, qPrintable(what + QStringLiteral(" was built again")));
        if (text) {
            QCOMPARE(text->toPlainText(), QStringLiteral("Half-written"));
            QVERIFY(text->hasFocus());
        }
        if (bar)
            QCOMPARE(bar->value(), scrolled);
        const QImage afterSwitch = picture(switched.get());
        switched.reset();

        std::unique_ptr<QWidget> fresh;
        open(a, make, fresh);
        if (QTest::currentTestFailed())
            return;
        const QImage builtDark = picture(fresh.get());
        const int different = differentPixels(afterSwitch, builtDark);
        if (different != 0) {
            const QString dir = QDir::temp().filePath(QStringLiteral("palette-switch"));
            QDir().mkpath(dir);
            const QString name = QString::fromLatin1(QTest::currentDataTag());
            afterSwitch.save(dir + QStringLiteral("/") + name + QStringLiteral("-switched.png"));
            builtDark.save(dir + QStringLiteral("/") + name + QStringLiteral("-dark.png"));
        }
        QVERIFY2(
            different == 0,
            qPrintable(QStringLiteral("%1 pixels differ from the screen opened in the dark").arg(different)));
    }
};

} // namespace tst_ScreensFollowPalette

ZELVANE_TEST_MAIN(tst_ScreensFollowPalette::TestScreensFollowPalette)
#include "tst_ScreensFollowPalette.moc"
