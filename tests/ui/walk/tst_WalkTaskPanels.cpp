// Keyboard walks of the task panels: the edit panel, the new-task panel and
// the preview, each tabbed through from its first control. Rows built after
// the panel (members, labels, chips) are reached where they stand, before
// the buttons below them.

#include "../task/TaskPanelFixture.h"
#include "TabWalk.h"
#include "TestMain.h"
#include "ui/task/NewTaskView.h"
#include "ui/task/TaskDetailView.h"
#include "ui/task/TaskPreviewView.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace zelvane;

namespace tst_WalkTaskPanels {

namespace {

// Shows `panel` as a window, gives `first` focus and walks from there.
QList<TabStop> walk(QWidget* panel, const QSize& size, QWidget* first)
{
    panel->resize(size);
    panel->show();
    if (!QTest::qWaitForWindowExposed(panel))
        return {};
    panel->activateWindow();
    first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    return walkTabStops(panel);
}

#define CHECK_WALK(panel, stops, expected)                                                                   \
    do {                                                                                                     \
        const QStringList problems = tabWalkProblems(panel, stops);                                          \
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));                          \
        if (tabStopNames(stops) != expected)                                                                 \
            qWarning().noquote() << "heard:" << tabStopNames(stops).join(QStringLiteral(" | "));             \
        QCOMPARE(tabStopNames(stops), expected);                                                             \
    } while (false)

} // namespace

class TestWalkTaskPanels : public QObject {
    Q_OBJECT

private slots:
    void editPanel();
    void newTaskPanel();
    void previewPanel();
};

void TestWalkTaskPanels::editPanel()
{
    TaskPanelFixture f;
    TaskDetailView view(*f.app, *f.store, f.task(), [] {});
    auto* title = child<QPlainTextEdit>(&view, QStringLiteral("titleField"));
    title->setPlainText(QStringLiteral("Write the release notes today")); // so that Save is offered
    const QList<TabStop> stops = walk(&view, QSize(900, 700), title);
    // The description's editor: its formatting tools (one stop, heard by
    // the tool the keyboard is on), the Write/Preview tabs, then the text.
    const QStringList expected = {QStringLiteral("Title"), QStringLiteral("Bold"), QStringLiteral("Write"),
                                  QStringLiteral("Expand editor"), QStringLiteral("Description"),
                                  QStringLiteral("Pull or merge request URL"), QStringLiteral("Column"),
                                  QStringLiteral("Status"), QStringLiteral("Lock task"),
                                  QStringLiteral("Start date"), QStringLiteral("Start date"),
                                  QStringLiteral("End date"),
                                  // The member and label lists: one stop each, heard
                                  // by the row the keyboard is on.
                                  QStringLiteral("Ada"), QStringLiteral("Bug"), QStringLiteral("Cancel"),
                                  QStringLiteral("Save Changes")};
    CHECK_WALK(&view, stops, expected);
}

void TestWalkTaskPanels::newTaskPanel()
{
    TaskPanelFixture f;
    NewTaskView view(*f.app, *f.store, f.todo);
    auto* title = child<QLineEdit>(&view, QStringLiteral("titleField"));
    title->setText(QStringLiteral("Draft the announcement")); // so that Add Task is offered
    const QList<TabStop> stops = walk(&view, QSize(420, 800), title);
    // From the title into the form; the panel's buttons, drawn beside and
    // below the title, after the form: the commit first, Close last.
    const QStringList expected = {
        QStringLiteral("Task title"), QStringLiteral("Bold"), QStringLiteral("Write"),
        QStringLiteral("Expand editor"), QStringLiteral("Overview"), QStringLiteral("Add an item"),
        QStringLiteral("Start date"), QStringLiteral("End date"), QStringLiteral("Add Files…"),
        QStringLiteral("Column"), QStringLiteral("Lock task"),
        // The member and label chips: one stop each, heard by the chip the
        // keyboard is on.
        QStringLiteral("Ada"), QStringLiteral("Bug"), QStringLiteral("Pull or merge request URL"),
        QStringLiteral("Add Task"), QStringLiteral("Cancel"), QStringLiteral("Close")};
    CHECK_WALK(&view, stops, expected);
}

void TestWalkTaskPanels::previewPanel()
{
    TaskPanelFixture f;
    Task task = f.task();
    task.prUrl = QStringLiteral("https://github.com/acme/app/pull/7");
    TaskPreviewView view(*f.app, *f.store, task);
    const QList<TabStop> stops =
        walk(&view, QSize(420, 900), child<QWidget>(&view, QStringLiteral("closePreview")));
    const QStringList expected = {QStringLiteral("Close preview"),
                                  QStringLiteral("Open full task"),
                                  QStringLiteral("Edit"),
                                  QStringLiteral("Assignees: 1"),
                                  QStringLiteral("Assign reviewers, 0 selected"),
                                  QStringLiteral("Labels: 1"),
                                  QStringLiteral("Checklist: 0/0"),
                                  QStringLiteral("PR linked: Yes"),
                                  QStringLiteral("Open")};
    CHECK_WALK(&view, stops, expected);
}

} // namespace tst_WalkTaskPanels

ZELVANE_TEST_MAIN(tst_WalkTaskPanels::TestWalkTaskPanels)
#include "tst_WalkTaskPanels.moc"
