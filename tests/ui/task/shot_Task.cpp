// Not a test: grabs the task screens (the preview, the edit and new-task
// panels, the full task view) to PNG files in ZELVANE_SCREENSHOT_DIR, light
// and dark, for looking at them. Arguments name the screens to take; none
// takes them all.
#include "PictureProgram.h"
#include "QuietWaits.h"
#include "StandInMakers.h"
#include "TaskPanelFixture.h"
#include "TestMain.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/OverlayHost.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/task/NewTaskView.h"
#include "ui/task/TaskDetailView.h"
#include "ui/task/TaskPreviewView.h"
#include "ui/workspace/FullTaskView.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace zelvane;

namespace shot_Task {

namespace {

// The fixture's board with a second task that fills every section: a
// checklist half done, a linked request, reviewers, both dates.
struct FullBoard : TaskPanelFixture {
    // The base's taskId keeps naming the sparse first task, and run() tells the two apart by
    // comparing an id with it.
    QString fullId;

    // The base constructor has already built the board and loaded the store by the time this body
    // runs, so what is added here needs a load of its own.
    FullBoard()
    {
        FakeTask task;
        task.boardId = boardId;
        task.columnId = doing;
        task.title = QStringLiteral("Ship the importer");
        task.description = QStringLiteral("## Plan\n\nRead the **old** files, then write the new ones.");
        task.assignees = {bob, carol};
        task.reviewers = {carol};
        task.labels = {bug, feature};
        task.startDate = QStringLiteral("2026-12-01");
        task.endDate = QStringLiteral("2026-12-20");
        task.prUrl = QStringLiteral("https://github.com/ada/importer/pull/42");
        task.checklist = {{QStringLiteral("c1"), QStringLiteral("Read"), true, {}, {}},
                          {QStringLiteral("c2"), QStringLiteral("Write"), false, {}, {}}};
        task.createdBy = userId;
        fullId = fake.addTask(task);
        // Times that stay the same from one run to the next.
        for (const QString& id : {taskId, fullId}) {
            // The times are written straight into the fake service's records, which has to happen
            // before load() reads them.
            FakeTask* stored = fake.state.task(id);
            stored->createdAt = QStringLiteral("2026-11-30T09:15:00Z");
            stored->updatedAt = QStringLiteral("2026-12-02T16:40:00Z");
        }
        // Without this second load the store would not know the new task, and task(fullId) would
        // end in qFatal.
        load();
    }
};

// A name other than the three tested gives the full task view, and the new-task panel ignores
// `task`. The widget comes back without a parent; run() gives it one through the window's layout.
QWidget* makeScreen(FullBoard& b, const QString& which, const Task& task)
{
    // Built at the first call and kept until the program ends, so it outlives each screen that is
    // given it.
    static const ScreenMakers makers = standInMakers();
    if (which == u"preview")
        return new TaskPreviewView(*b.app, *b.store, task, QStringLiteral("Roadmap"));
    if (which == u"edit")
        return new TaskDetailView(*b.app, *b.store, task, [] {});
    if (which == u"new")
        return new NewTaskView(*b.app, *b.store);
    return new FullTaskView(
        *b.app, makers, FullTaskRequest{BoardStoreRef(*b.store), task, QStringLiteral("Roadmap"), {}}, [] {});
}

} // namespace

// Shows each wanted screen once for each of the two tasks, so a run without arguments writes eight
// pictures per theme.
int run(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = startPictures();
    if (out.isEmpty())
        return 1;
    const QStringList only = app.arguments().mid(1);
    forEachTheme([&](const QString& theme) {
        // Declared outside the loops so that each window, and the screen in it, is destroyed
        // before the board, store and app state it uses.
        FullBoard b;
        for (const QString& which : {QStringLiteral("preview"), QStringLiteral("edit"), QStringLiteral("new"),
                                     QStringLiteral("full")}) {
            if (!only.isEmpty() && !only.contains(which))
                continue;
            for (const QString& id : {b.taskId, b.fullId}) {
                QWidget window;
                auto* layout = new QVBoxLayout(&window);
                layout->setContentsMargins(0, 0, 0, 0);
                QWidget* screen = makeScreen(b, which, b.task(id));
                layout->addWidget(screen);
                new OverlayHost(&window);
                window.resize(which == u"preview" ? QSize(420, 1400) : QSize(1200, 1400));
                window.show();
                if (!QTest::qWaitForWindowExposed(&window))
                    qWarning("the window did not show");
                // The full view loads comments and members of its own; for the other screens the
                // cast gives null and the wait is skipped. The result is not looked at, so after
                // 3000 ms the picture is taken as things stand.
                if (auto* full = qobject_cast<FullTaskView*>(screen))
                    TaskPanelFixture::waitFor([full] {
                        const TaskWorkspaceStore& ws = full->controller().workspace();
                        return !ws.commentsLoading() && !ws.members().isEmpty();
                    });
                sendMarker(*b.client); // the screen's replies are in
                drainEvents();
                // The second part is the screen and the third the task, so a name starting with
                // "full-plain" is the full task view of the sparse task.
                const QString name =
                    QStringLiteral("%1/%2-%3-%4.png")
                        .arg(out, which, id == b.taskId ? QStringLiteral("plain") : QStringLiteral("full"),
                             theme);
                window.grab().save(name);
            }
        }
    });
    return 0;
}

} // namespace shot_Task

ZELVANE_PROGRAM_MAIN(shot_Task::run)
