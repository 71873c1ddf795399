// The board screen's tasks and side panel: the new-task panel, a task's
// preview, panels other parts show there, and the full task view.

#include "ui/board/BoardView.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/BoardSidePanel.h"
#include "ui/board/GridBoardView.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/OverlayHost.h"
#include "ui/screens/ScreenMakers.h"

#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

namespace zelvane {

void BoardView::addTask()
{
    const QList<Column>& columns = m_store->columns();
    QString id;
    for (const Column& c : columns)
        if (!c.isManaged() && !c.isPullRequest()) {
            id = c.id;
            break;
        }
    if (id.isEmpty())
        for (const Column& c : columns)
            if (!c.isManaged()) {
                id = c.id;
                break;
            }
    openNewTask(id);
}

void BoardView::openNewTask(const QString& columnId)
{
    m_nav.setBoardPane(BoardPane::workspace);
    m_newTaskColumnId = columnId;
    // An open new-task panel only changes its column: what the user typed
    // stays.
    if (m_showNewTask && m_panelKind == PanelKind::newTask && m_sidePanel->content()) {
        m_sidePanel->content()->setProperty("columnId", columnId);
        return;
    }
    if (m_sidePanel->contentHasChanges())
        return;
    m_selectedTask.reset();
    m_showNewTask = true;
    updateSidePanel();
}

bool BoardView::focusCard(const QString& taskId)
{
    if (m_columns && m_columns->isVisible())
        return m_columns->focusCard(taskId);
    return m_grid && m_grid->isVisible() && m_grid->focusCard(taskId);
}

bool BoardView::focusCardUncovered(const QString& taskId)
{
    // A sheet or panel over the board keeps the keyboard.
    if (const OverlayHost* host = OverlayHost::of(this); host && host->coversWidget(this))
        return true;
    return focusCard(taskId);
}

void BoardView::selectTask(const Task& task)
{
    // A panel holding unsaved input is not replaced by choosing a card.
    if (m_sidePanel->contentHasChanges())
        return;
    m_showNewTask = false;
    m_selectedTask = task;
    updateSidePanel();
}

void BoardView::openFullTask(const Task& task)
{
    if (!m_sidePanel->contentHasChanges())
        m_showNewTask = false;
    updateSidePanel();
    QPointer<BoardView> self = this;
    m_nav.setFullTask(FullTaskRequest{m_store, task, liveBoard().name, [self] {
                                          if (!self)
                                              return;
                                          self->m_selectedTask.reset();
                                          self->updateSidePanel();
                                      }});
}

void BoardView::openFullTaskByDoubleClick(const Task& task)
{
    // The first click of the two chose the card, or closed the panel when
    // it was open: the double click leaves the selection as it was before.
    std::optional<Task> before = std::exchange(m_selectionBeforeClick, std::nullopt);
    const std::optional<int> scroll = std::exchange(m_boardScrollBeforeClick, std::nullopt);
    if (!m_sidePanel->contentHasChanges())
        m_selectedTask = std::move(before);
    openFullTask(task);
    // Nor does the board stay scrolled to the chosen card's column, which
    // the first click brought out from under the opening panel: once the
    // full task view closes, the board is where the user left it. (Again
    // after the reveal a preview built here has queued.)
    if (scroll && m_columns) {
        m_columns->horizontalScrollBar()->setValue(*scroll);
        QTimer::singleShot(0, m_columns, [columns = m_columns, value = *scroll] {
            columns->horizontalScrollBar()->setValue(value);
        });
    }
}

void BoardView::openPendingTask()
{
    const std::optional<QString>& pending = m_nav.pendingTaskId();
    if (!pending || !m_shown)
        return;
    for (const Task& task : m_store->tasks()) {
        if (task.id != *pending)
            continue;
        // A panel with unsaved input stays; the request waits for it.
        if (m_sidePanel->contentHasChanges())
            return;
        m_nav.setPendingTaskId(std::nullopt);
        m_showNewTask = false;
        m_selectedTask = task;
        // The keyboard goes to the task's card (a notification's control
        // went with the board it was on), before the preview opens, so that
        // closing the preview brings it back there. A card not laid out yet
        // takes it once the board has built it.
        const bool focused = focusCardUncovered(task.id);
        updateSidePanel();
        if (!focused)
            QTimer::singleShot(0, this, [self = QPointer<BoardView>(this), id = task.id] {
                if (self)
                    self->focusCardUncovered(id);
            });
        return;
    }
}

void BoardView::closePanelByUser()
{
    if (m_sidePanel->contentHasChanges())
        return;
    if (m_panelKind == PanelKind::other) {
        closeSidePanel();
        return;
    }
    if (m_showNewTask)
        m_showNewTask = false;
    else
        m_selectedTask.reset();
    updateSidePanel();
}

void BoardView::showSidePanel(QWidget* content, std::function<void()> onClose)
{
    m_showNewTask = false;
    m_selectedTask.reset();
    m_panelKind = PanelKind::other;
    m_previewEscape->setEnabled(false);
    m_otherPanelClose = std::move(onClose);
    m_sidePanel->setContent(content, [this] { closePanelByUser(); });
    m_sidePanel->setPanelWidth(qRound(fittedPreviewWidth(m_previewWidth, m_workspaceWidth)));
    if (m_columns)
        m_columns->setSelectedTaskId(std::nullopt);
    if (m_grid)
        m_grid->setSelectedTaskId(std::nullopt);
}

void BoardView::closeSidePanel()
{
    const std::function<void()> onClose = std::exchange(m_otherPanelClose, {});
    m_showNewTask = false;
    m_selectedTask.reset();
    m_panelKind = PanelKind::none;
    m_previewTaskId.clear();
    m_sidePanel->clear();
    updateSidePanel();
    if (onClose)
        onClose();
}

void BoardView::updateSidePanel()
{
    const std::optional<QString> selectedId =
        m_selectedTask ? std::optional(m_selectedTask->id) : std::nullopt;
    if (m_columns)
        m_columns->setSelectedTaskId(m_showNewTask ? std::nullopt : selectedId);
    if (m_grid)
        m_grid->setSelectedTaskId(m_showNewTask ? std::nullopt : selectedId);
    const ScreenMakers& parts = m_makers;
    QPointer<BoardView> self = this;
    if (m_showNewTask) {
        if (m_panelKind != PanelKind::newTask || !m_sidePanel->content()) {
            auto close = [self] {
                if (!self)
                    return;
                // After Add Task the user's work is the new card: the
                // keyboard goes there before the panel (which has it) goes,
                // so nothing in between takes it and is announced.
                if (QWidget* panel = self->m_sidePanel->content())
                    if (const QString created = panel->property("createdTaskId").toString();
                        !created.isEmpty())
                        self->focusCard(created);
                self->m_showNewTask = false;
                self->updateSidePanel();
            };
            QWidget* panel =
                parts.newTaskPanel(m_app, *m_store, m_newTaskColumnId, liveBoard().githubRepo, close);
            panel->setObjectName(panel->objectName().isEmpty() ? QStringLiteral("newTaskPanel")
                                                               : panel->objectName());
            m_panelKind = PanelKind::newTask;
            m_previewTaskId.clear();
            m_sidePanel->setContent(panel, [this] { closePanelByUser(); });
        }
    } else if (m_selectedTask) {
        // The store's current copy of the task, else the one remembered.
        Task task = *m_selectedTask;
        for (const Task& candidate : m_store->tasks())
            if (candidate.id == task.id) {
                task = candidate;
                break;
            }
        if (m_panelKind != PanelKind::preview || m_previewTaskId != task.id || !m_sidePanel->content()) {
            auto close = [self] {
                if (!self)
                    return;
                self->m_selectedTask.reset();
                self->updateSidePanel();
            };
            QWidget* panel = parts.taskPreviewPanel(m_app, *m_store, task, liveBoard().name, close);
            if (panel->objectName().isEmpty())
                panel->setObjectName(QStringLiteral("taskPreviewPanel"));
            m_panelKind = PanelKind::preview;
            m_previewTaskId = task.id;
            m_sidePanel->setContent(panel, [this] { closePanelByUser(); });
            // The keyboard stays on the card: the panel that came beside it
            // is told.
            announce(this, Tr::tr("Preview: %1").arg(task.title));
            // The panel narrows the board: once the board has its new width,
            // the chosen card's column is brought into what is left of it.
            if (m_columns)
                QTimer::singleShot(0, m_columns,
                                   [columns = m_columns, id = task.id] { columns->revealColumnOf(id); });
        }
    } else if (m_panelKind != PanelKind::other) {
        m_panelKind = PanelKind::none;
        m_previewTaskId.clear();
        m_sidePanel->clear();
    }
    m_sidePanel->setPanelWidth(qRound(fittedPreviewWidth(m_previewWidth, m_workspaceWidth)));
    m_previewEscape->setEnabled(m_panelKind == PanelKind::preview);
}

} // namespace zelvane
