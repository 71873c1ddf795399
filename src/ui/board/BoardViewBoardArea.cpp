// The board screen's board area: the filter bar, the columns or the grid
// (as the board's view mode says), the zoom, and column widths while they
// are being resized and saved.

#include "core/text/ShownText.h"
#include "ui/board/BoardView.h"
#include "ui/kit/Text.h"

#include "core/board/BoardPanController.h"
#include "core/board/BoardStore.h"
#include "core/board/BoardZoom.h"
#include "core/board/ColumnWidthStore.h"
#include "core/board/TaskFilterIndex.h"
#include "core/board/TaskPreviewWidthStore.h"
#include "core/platform/Settings.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/task/ReviewerRules.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/BoardControlBar.h"
#include "ui/board/BoardHeader.h"
#include "ui/board/BoardSidePanel.h"
#include "ui/board/BoardStyle.h"
#include "ui/board/BoardZoomControl.h"
#include "ui/board/BoardZoomEnvironment.h"
#include "ui/board/CardDoubleClicks.h"
#include "ui/board/ColumnView.h"
#include "ui/board/FilterBar.h"
#include "ui/board/GridBoardView.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/PanelEscape.h"
#include "ui/kit/QuietStack.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"
#include "ui/screens/ScreenMakers.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>

namespace zelvane {

namespace {

// The board area paints the window background behind the columns.
class BoardArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::background(palette()));
    }
};

} // namespace

void BoardView::buildWorkspace()
{
    m_workspace = new QWidget(this);
    m_workspace->setObjectName(QStringLiteral("boardWorkspace"));
    m_workspace->installEventFilter(this);
    buildBoardArea();
    m_zoomControl = new BoardZoomControl(m_zoomPercent, m_workspace);
    m_zoomControl->setObjectName(QStringLiteral("boardZoomControl"));
    connect(m_zoomControl, &BoardZoomControl::percentChanged, this, &BoardView::setZoomPercent);
    buildSidePanel();
    layout::Row{layout::noMargins, layout::noSpacing, layout::Cell{m_boardArea, 1}, m_sidePanel}.attachTo(
        m_workspace);
}

void BoardView::buildBoardArea()
{
    m_boardArea = new BoardArea(m_workspace);
    m_boardArea->setObjectName(QStringLiteral("boardArea"));
    m_boardArea->installEventFilter(this);
    // The side panel keeps its width and the board area takes what is left:
    // its own content (the columns scroll, the filter bar wraps) never
    // pushes the panel past the window's edge.
    m_boardArea->setMinimumSize(1, 1);
    m_filterBar = new FilterBar(*m_store, m_filters, m_boardArea);
    m_filterBar->setObjectName(QStringLiteral("boardFilterBar"));
    connect(m_filterBar, &FilterBar::filtersChanged, this, &BoardView::setFilters);
    connect(m_filterBar, &FilterBar::showReviewersOnCardsChanged, this, [this](bool on) {
        if (m_columns)
            m_columns->setShowReviewers(on);
        if (m_grid)
            m_grid->setShowReviewers(on);
    });

    m_boardStack = new QuietStack(m_boardArea);
    m_loading = new QWidget(m_boardStack);
    auto* spinner = new Spinner(Spinner::Size::regular, m_loading);
    m_loadingLabel = Text(QString(), &Theme::muted).make(m_loading);
    m_loadingLabel->setObjectName(QStringLiteral("boardLoading"));
    layout::Column{
        layout::Stretch{},
        layout::Cell{spinner, 0, Qt::AlignHCenter},
        layout::Cell{m_loadingLabel, 0, Qt::AlignHCenter},
        layout::Stretch{},
    }
        .attachTo(m_loading);
    m_boardStack->addWidget(m_loading);
    layout::Column{
        layout::noMargins,
        layout::noSpacing,
        layout::Row{layout::Margins{BoardStyle::filterBarInset}, m_filterBar},
        layout::Cell{m_boardStack, 1},
    }
        .attachTo(m_boardArea);
    auto* doubleClicks = new CardDoubleClicks(m_boardStack, this);
    connect(doubleClicks, &CardDoubleClicks::cardPressed, this, [this] {
        m_selectionBeforeClick = m_selectedTask;
        m_boardScrollBeforeClick = m_columns && m_columns->isVisible()
                                       ? std::optional(m_columns->horizontalScrollBar()->value())
                                       : std::nullopt;
    });
    connect(doubleClicks, &CardDoubleClicks::cardDoubleClicked, this, &BoardView::openFullTaskByDoubleClick);
    BoardZoomEnvironment::set(m_boardArea, BoardZoom::factor(m_zoomPercent));
}

void BoardView::buildSidePanel()
{
    m_sidePanel = new BoardSidePanel(m_workspace);
    // Escape closes the preview from its card as from inside it; the
    // keyboard stays on the card, or goes back there. Off while another
    // panel shows: the new-task panel has an Escape of its own.
    m_previewEscape = panelEscape(m_workspace, [this] { closePanelByUser(); });
    m_previewEscape->setEnabled(false);
    connect(m_sidePanel, &BoardSidePanel::resizeDragged, this, [this](double translation) {
        if (!m_previewResizeOrigin)
            m_previewResizeOrigin = fittedPreviewWidth(m_previewWidth, m_workspaceWidth);
        m_previewWidth = TaskPreviewWidthStore::clamped(*m_previewResizeOrigin - translation);
        m_sidePanel->setPanelWidth(qRound(fittedPreviewWidth(m_previewWidth, m_workspaceWidth)));
    });
    connect(m_sidePanel, &BoardSidePanel::resizeFinished, this, [this] {
        TaskPreviewWidthStore::save(m_previewWidth);
        m_previewResizeOrigin.reset();
    });
}

void BoardView::updateBoardArea()
{
    const Board board = liveBoard();
    m_loadingLabel->setText(Tr::tr("Loading %1…").arg(ShownText::label(board.name)));
    QWidget* wanted = nullptr;
    if (m_store->isLoading() && m_store->columns().isEmpty()) {
        wanted = m_loading;
    } else if (board.viewMode == QStringLiteral("grid")) {
        if (!m_grid)
            buildGrid();
        wanted = m_grid;
    } else {
        // The grid's column choice is its own and lasts only as long as the
        // grid does: leaving the grid view lets it go, so the next switch to
        // the grid starts at all columns again.
        if (m_grid) {
            m_boardStack->removeWidget(m_grid);
            m_grid->deleteLater();
            m_grid = nullptr;
        }
        if (!m_columns)
            buildColumns();
        wanted = m_columns;
    }
    m_boardStack->setCurrentWidget(wanted);
    updateReviewerAccess();
    orderZoomStops();
}

void BoardView::buildGrid()
{
    m_grid = new GridBoardView(*m_store, m_boardStack);
    m_grid->setFilters(m_filters);
    m_grid->setShowReviewers(QSettings().value(Settings::showReviewersOnCardsKey, false).toBool());
    m_grid->setSelectedTaskId(m_selectedTask && !m_showNewTask ? std::optional(m_selectedTask->id)
                                                               : std::nullopt);
    connect(m_grid, &GridBoardView::taskSelected, this, &BoardView::selectTask);
    connect(m_grid, &GridBoardView::fullTaskRequested, this, &BoardView::openFullTask);
    connect(m_grid, &GridBoardView::reviewerCapsuleClicked, this, [this](const Task& task, const QRect& r) {
        m_makers.cardReviewerPicker(m_app, *m_store, task, this, r);
    });
    m_boardStack->addWidget(m_grid);
}

void BoardView::buildColumns()
{
    m_columns = new BoardColumnsView(*m_store, *m_panning, m_boardStack);
    m_columns->setWidthSource([this](const Column& column) { return columnWidth(column); });
    // A column built late (scrolled into view) joins the chain after the zoom
    // buttons: they go after it again.
    connect(m_columns, &BoardColumnsView::tabStopsOrdered, this, &BoardView::orderZoomStops);
    m_columns->setFilters(m_filters);
    m_columns->setGrouping(m_grouping);
    m_columns->setShowReviewers(QSettings().value(Settings::showReviewersOnCardsKey, false).toBool());
    m_columns->setSelectedTaskId(m_selectedTask ? std::optional(m_selectedTask->id) : std::nullopt);
    connect(m_columns, &BoardColumnsView::taskSelected, this, &BoardView::selectTask);
    connect(m_columns, &BoardColumnsView::fullTaskRequested, this, &BoardView::openFullTask);
    connect(m_columns, &BoardColumnsView::createRequested, this, &BoardView::openNewTask);
    connect(m_columns, &BoardColumnsView::columnResized, this, [this](const QString& id, double width) {
        m_columnWidths.insert(id, width);
        if (ColumnView* view = m_columns->columnView(id))
            view->setUnscaledWidth(width);
    });
    connect(m_columns, &BoardColumnsView::columnResizeEnded, this, &BoardView::saveColumnWidth);
    connect(m_columns, &BoardColumnsView::editRequested, this, [this](const Column& column) {
        presentSheet(m_makers.columnEditorSheet(m_app, *m_store, column));
    });
    connect(m_columns, &BoardColumnsView::deleteRequested, this, [this](const Column& column) {
        presentSheet(m_makers.deleteColumnSheet(m_app, *m_store, column));
    });
    connect(m_columns, &BoardColumnsView::deleteTaskRequested, this, &BoardView::deleteTask);
    connect(m_columns, &BoardColumnsView::pullRequestNeeded, this, [this](const Task& task) {
        presentSheet(m_makers.linkPullRequestSheet(m_app, *m_store, liveBoard(), task));
    });
    connect(m_columns, &BoardColumnsView::reviewerCapsuleClicked, this,
            [this](const Task& task, const QRect& r) {
                m_makers.cardReviewerPicker(m_app, *m_store, task, this, r);
            });
    connect(m_columns, &BoardColumnsView::backgroundClicked, this, [this] {
        // The background closes either panel, unless it holds input.
        if (m_sidePanel->contentHasChanges())
            return;
        m_selectedTask.reset();
        m_showNewTask = false;
        updateSidePanel();
    });
    // After the columns' own update: new columns join the focus chain at its
    // end.
    connect(m_store.get(), &BoardStore::columnsChanged, this, &BoardView::orderZoomStops);
    m_boardStack->addWidget(m_columns);
}

void BoardView::orderZoomStops()
{
    // The zoom control floats over the board's bottom corner: Tab reaches
    // it after the board's last stop, whenever the board's widgets came.
    QWidget* last = nullptr;
    for (QWidget* w = m_filterBar->nextInFocusChain(); w != m_filterBar; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && m_boardStack->isAncestorOf(w))
            last = w;
    if (!last)
        return;
    QWidget* previous = last;
    for (QWidget* button : m_zoomControl->findChildren<QWidget*>())
        if (button->focusPolicy() & Qt::TabFocus) {
            QWidget::setTabOrder(previous, button);
            previous = button;
        }
}

void BoardView::updateReviewerAccess()
{
    const bool assignable = ReviewerRules::canAssign(m_app.userId(), m_app.boards(), *m_store);
    if (m_columns)
        m_columns->setReviewersAssignable(assignable);
    if (m_grid)
        m_grid->setReviewersAssignable(assignable);
}

void BoardView::updateFilterBar()
{
    const bool show = m_showFilters || m_filters.isActive();
    if (show && m_filterBar->isHidden()) {
        m_filtersCameFrom = FocusReturn(QApplication::focusWidget());
    } else if (!show && m_filterBar->isAncestorOf(QApplication::focusWidget())) {
        // Before the bar hides: hiding the focused control would hand the
        // keyboard to the next control in the window, heard on the way.
        QWidget* back = m_filtersCameFrom.target();
        if (!back || m_filterBar->isAncestorOf(back))
            back = m_controlBar->filterToggle();
        if (back)
            back->setFocus(Qt::OtherFocusReason);
    }
    m_filterBar->setVisible(show);
    m_controlBar->setFiltersShown(m_showFilters);
    m_controlBar->setFiltersActive(m_filters.isActive());
}

void BoardView::setFilters(const BoardFilters& filters)
{
    if (filters == m_filters)
        return;
    m_filters = filters;
    m_header->setSearch(filters.search);
    if (!(m_filterBar->filters() == filters))
        m_filterBar->setFilters(filters);
    if (m_columns)
        m_columns->setFilters(filters);
    if (m_grid)
        m_grid->setFilters(filters);
    updateFilterBar();
    announceFilterCount();
}

void BoardView::announceFilterCount()
{
    const QList<Task>& tasks = m_store->tasks();
    const qsizetype shown =
        m_filters.isActive() ? TaskFilterIndex::of(*m_store).matching(tasks, m_filters).size() : tasks.size();
    announceAfterTyping(this, Tr::tr("%1 of %2 tasks").arg(shown).arg(tasks.size()));
}

void BoardView::setZoomPercent(int percent)
{
    if (percent == m_zoomPercent)
        return;
    m_zoomPercent = percent;
    BoardZoom::save(percent, m_board.id);
    if (m_zoomControl->percent() != percent)
        m_zoomControl->setPercent(percent);
    BoardZoomEnvironment::set(m_boardArea, BoardZoom::factor(percent));
}

double BoardView::columnWidth(const Column& column) const
{
    if (const auto it = m_columnWidths.constFind(column.id); it != m_columnWidths.constEnd())
        return *it;
    return column.width.value_or(ColumnWidthStore::defaultWidth);
}

void BoardView::saveColumnWidth(const QString& columnId)
{
    if (!m_columnWidths.contains(columnId))
        return;
    m_requests.start(sendColumnWidth(columnId, m_columnWidths.value(columnId)));
}

QCoro::Task<void> BoardView::sendColumnWidth(QString columnId, double width)
{
    co_await m_requests.settle(m_store->saveColumnWidth(columnId, width));
    // Only an override that still holds the saved value goes: a second
    // resize made while this one was saving stays.
    if (m_columnWidths.value(columnId, -1) != width)
        co_return;
    m_columnWidths.remove(columnId);
    if (m_columns)
        m_columns->refreshWidths();
}

} // namespace zelvane
