/*
 * Builds one board's screen around a store and keeps what it shows in step with it: widgets report
 * what the user asks, the code here changes the screen's state or calls the store, and the store's
 * signals run the update functions. Showing and hiding the screen start and stop the store, and
 * m_shown gates the reloads on return or wake and the auto-create setup. Menu commands and tasks
 * to open arrive through the navigator. The banner and the zoom control are positioned by hand as
 * the geometry changes.
 */
#include "ui/board/BoardView.h"

#include "core/board/BoardPanController.h"
#include "core/board/BoardStore.h"
#include "core/board/BoardZoom.h"
#include "core/board/ColumnWidthStore.h"
#include "core/board/SyncSubtitle.h"
#include "core/board/TaskPreviewWidthStore.h"
#include "core/platform/Settings.h"
#include "core/platform/SystemWake.h"
#include "core/session/AppState.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/BoardControlBar.h"
#include "ui/board/BoardErrorBanner.h"
#include "ui/board/BoardExporter.h"
#include "ui/board/BoardHeader.h"
#include "ui/board/BoardSidePanel.h"
#include "ui/board/BoardStyle.h"
#include "ui/board/BoardZoomControl.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/OverlayHost.h"
#include "ui/screens/ScreenMakers.h"

#include <QApplication>
#include <QShortcut>
#include <QShowEvent>
#include <algorithm>

namespace zelvane {

// The workspace width starts at infinity so that, until the first resize is seen,
// fittedPreviewWidth returns the preferred width unchanged.
BoardView::BoardView(AppState& app, const ScreenMakers& makers, const Board& board, QWidget* parent)
    : QWidget(parent), m_app(app), m_nav(app.navigator()), m_makers(makers),
      m_store(BoardStore::create(board.id, app.api())), m_board(board),
      m_panning(new BoardPanController(this)), m_previewWidth(TaskPreviewWidthStore::load()),
      m_workspaceWidth(std::numeric_limits<double>::infinity()), m_zoomPercent(BoardZoom::load(board.id))
{
    setObjectName(QStringLiteral("boardView"));
    setAutoFillBackground(true);
    buildHeader();
    buildControlBar();
    buildWorkspace();
    layout::Column{
        layout::noMargins,
        layout::noSpacing,
        m_header,
        layout::Row{layout::Margins{BoardStyle::controlBarInset}, m_controlBar},
        layout::Cell{m_workspace, 1},
    }
        .attachTo(this);
    // A child of the screen but not part of its layout: placeFloating sizes and moves it, so it
    // takes no room from the board.
    m_banner = new BoardErrorBanner(*m_store, this);

    followStore();
    followSession();
    addShortcuts();

    // The connections above only hear later changes, so each part is filled once by hand. The
    // widgets these functions touch must exist by now. With m_shown still false, onBoardsChanged
    // leaves auto-create alone; showEvent sets it up.
    onBoardsChanged();
    updateHeader();
    updateBanner();
    updateBoardArea();
    updateFilterBar();
    // The columns come with the first load; until then there is nowhere to add a task.
    m_controlBar->setCanAddTask(false);
}

BoardView::~BoardView()
{
    // A panel or the full task view may still hold the store for its writes;
    // with the board screen gone nothing polls it any more.
    m_store->stop();
    // The zoom's last steps reach the settings file now rather than later.
    Settings::writePending();
}

// --- Building.

void BoardView::buildHeader()
{
    m_header = new BoardHeader(m_app, m_board.id, m_makers.notificationBell(m_app), this);
    connect(m_header, &BoardHeader::refreshRequested, this, &BoardView::refresh);
    connect(m_header, &BoardHeader::searchChanged, this, [this](const QString& text) {
        // Text that is already the current search stops here, so the filters are not set again for
        // nothing.
        if (text == m_filters.search)
            return;
        BoardFilters next = m_filters;
        next.search = text;
        setFilters(next);
    });
}

void BoardView::followStore()
{
    // Every connection names this screen as its receiver, so it ends with the screen even where
    // something else keeps the store alive longer.
    BoardStore* store = m_store.get();
    connect(store, &BoardStore::errorChanged, this, [this] {
        updateBanner();
        updateHeader();
    });
    connect(store, &BoardStore::pendingWritesChanged, this, &BoardView::updateHeader);
    connect(store, &BoardStore::lastSyncedAtChanged, this, &BoardView::updateHeader);
    connect(store, &BoardStore::isLoadingChanged, this, &BoardView::updateBoardArea);
    connect(store, &BoardStore::columnsChanged, this, [this] {
        updateBoardArea();
        // One column that is not managed is enough to offer adding a task; with no columns, or
        // only managed ones, the button stays off.
        bool canAdd = false;
        for (const Column& c : m_store->columns())
            canAdd = canAdd || !c.isManaged();
        m_controlBar->setCanAddTask(canAdd);
    });
    // Looked for on every change of the tasks, not only of their number: a
    // reload may bring the task in place of another.
    connect(store, &BoardStore::tasksChanged, this, [this] {
        openPendingTask();
        if (m_panelKind == PanelKind::preview)
            updateSidePanel();
    });
    connect(store, &BoardStore::membersChanged, this, &BoardView::updateReviewerAccess);
}

void BoardView::followSession()
{
    connect(&m_nav, &Navigator::pendingTaskIdChanged, this, &BoardView::openPendingTask);
    connect(&m_nav, &Navigator::boardCommandChanged, this, &BoardView::performCommand);
    connect(&m_app, &AppState::boardsChanged, this, &BoardView::onBoardsChanged);
    connect(&m_app, &AppState::boardsChanged, this, &BoardView::updateReviewerAccess);
    connect(&m_app, &AppState::userIdChanged, this, &BoardView::updateReviewerAccess);
    // Reads both navigator values whichever of the two signals came: closing the edit panel while
    // the full task is still open must not let outside clicks close the side panel again.
    auto outsideEnabled = [this] {
        m_sidePanel->setOutsideClickEnabled(!m_nav.fullTask() && !m_nav.editTask());
    };
    connect(&m_nav, &Navigator::fullTaskChanged, this, outsideEnabled);
    connect(&m_nav, &Navigator::editTaskChanged, this, outsideEnabled);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && m_shown)
            refreshAfterReturn();
    });
    // Back from sleep (or the network back) with the window in front: no
    // activation comes, and the board would wait for its next poll.
    connect(&SystemWake::shared(), &SystemWake::woke, this, [this] {
        if (m_shown)
            refreshAfterReturn();
    });
}

void BoardView::addShortcuts()
{
    auto* refreshKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    connect(refreshKey, &QShortcut::activated, this, &BoardView::refresh);
    auto* websiteKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), this);
    connect(websiteKey, &QShortcut::activated, this, [this] { m_app.openBoardOnWebsite(liveBoard().id); });
}

void BoardView::buildControlBar()
{
    m_controlBar = new BoardControlBar(m_app, m_board, this);
    connect(m_controlBar, &BoardControlBar::filtersShownChanged, this, [this](bool shown) {
        m_showFilters = shown;
        m_controlBar->setFiltersShown(shown);
        updateFilterBar();
    });
    connect(m_controlBar, &BoardControlBar::groupingChanged, this, [this](TaskGrouping grouping) {
        m_grouping = grouping;
        m_controlBar->setGrouping(grouping);
        // The columns may not have been made yet, so the choice is kept in m_grouping whether or
        // not there is a view to tell.
        if (m_columns)
            m_columns->setGrouping(grouping);
    });
    connect(m_controlBar, &BoardControlBar::addTaskRequested, this, &BoardView::addTask);
    connect(m_controlBar, &BoardControlBar::addColumnRequested, this,
            [this] { presentSheet(m_makers.columnEditorSheet(m_app, *m_store, std::nullopt)); });
    connect(m_controlBar, &BoardControlBar::exportRequested, this, &BoardView::exportBoard);
}

// --- Derived state.

Board BoardView::liveBoard() const
{
    for (const Board& board : m_app.boards())
        if (board.id == m_board.id)
            return board;
    return m_board;
}

QString BoardView::syncSubtitle() const
{
    return SyncSubtitle::text(m_store->pendingWrites(), m_store->error(), m_store->lastSyncedAt(),
                              QDateTime::currentDateTime());
}

double BoardView::fittedPreviewWidth(double previewWidth, double workspaceWidth)
{
    // The board's 200 is taken off first, then the cap is held at 300 or more. With 500 preferred,
    // a workspace of 1000 gives 500, one of 600 gives 400, and one of 450 gives 300, leaving the
    // board 150. The 300 applies to the cap alone: a smaller preferred width is returned as it is.
    return std::min(previewWidth, std::max(300.0, workspaceWidth - 200));
}

void BoardView::updateHeader()
{
    const Board board = liveBoard();
    // "Synced …" is worked out again only when the store has news (a reload,
    // a write, an error): a board left alone wakes nothing on screen.
    m_header->setState(board.name, syncSubtitle(), m_store->pendingWrites() > 0,
                       m_app.shareURL(board).has_value());
}

void BoardView::updateBanner()
{
    m_banner->setError(m_store->error());
    placeFloating();
}

void BoardView::onBoardsChanged()
{
    const Board board = liveBoard();
    m_controlBar->setBoard(board);
    updateHeader();
    updateBoardArea();
    if (m_shown) {
        // The board list can change for reasons that don't concern auto-create, so it is
        // configured again only when the switch or the repository differs from the last values
        // used. A hidden screen skips this, as showEvent configures it anyway.
        const std::pair<bool, QString> from{board.autoCreateTasksFromPRs.value_or(false),
                                            board.githubRepo.value_or(QString())};
        if (from != m_autoCreateFrom)
            configureAutoCreate();
    }
}

// --- Lifecycle.

void BoardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored; they
    // must not start the store a second time. hideEvent skips them too, so a minimised window
    // keeps its store running.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    m_columnWidths = ColumnWidthStore::load(m_board.id);
    if (m_columns)
        m_columns->refreshWidths();
    m_app.setActiveStore(m_store.get());
    // The store starts before configureAutoCreate, which asks whether the poll is running and also
    // needs m_shown set; in the other order auto-create would stay off.
    m_store->start();
    configureAutoCreate();
    openPendingTask();
}

void BoardView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_shown)
        return;
    m_shown = false;
    m_store->stop();
}

// Passes true only when every condition holds and false otherwise, so the same call also turns
// auto-create off. A switched-on board whose repository begins with "gitlab:" gets false.
void BoardView::configureAutoCreate()
{
    const Board board = liveBoard();
    const QString repo = board.githubRepo.value_or(QString());
    const bool on = board.autoCreateTasksFromPRs.value_or(false);
    // Noted even when the result is off, because onBoardsChanged compares the board's values and
    // not the outcome.
    m_autoCreateFrom = std::make_pair(on, repo);
    // A stopped store never starts a loop: the next show configures it again.
    const bool enabled = on && !repo.isEmpty() && !repo.startsWith(QLatin1String("gitlab:")) && m_shown &&
                         m_store->isPollRunning();
    m_store->configureAutoCreate(enabled);
}

void BoardView::refresh()
{
    m_requests.start(reload(true, false));
}

void BoardView::refreshAfterReturn()
{
    m_requests.start(reload(false, true));
}

// The steps run one after another, each awaited before the next. A refresh asked for by the user
// syncs pull requests and stops after the board list; a return to the app skips that sync and goes
// on to both providers.
QCoro::Task<void> BoardView::reload(bool syncPullRequests, bool withProviders)
{
    // Failures are only logged: the board's own reload shows its errors.
    co_await m_requests.settle(m_store->refresh(false, syncPullRequests));
    co_await m_requests.settle(m_app.loadBoards());
    if (!withProviders)
        co_return;
    co_await m_requests.settle(m_app.refreshGitHub());
    co_await m_requests.settle(m_app.refreshGitLab());
}

void BoardView::deleteTask(const QString& taskId)
{
    // A failure goes into the store's error, the same one updateBanner and the sync subtitle read.
    m_requests.start(m_store->deleteTask(taskId),
                     [this](const std::exception_ptr& error) { m_store->setError(Log::describe(error)); });
}

void BoardView::performCommand()
{
    const std::optional<BoardCommand> command = m_nav.boardCommand();
    if (!command)
        return;
    // Cleared before it is carried out, so a command is performed once; if clearing it calls this
    // function again, that call finds nothing and returns.
    m_nav.setBoardCommand(std::nullopt);
    switch (*command) {
    case BoardCommand::newTask:
        addTask();
        break;
    case BoardCommand::newColumn:
        presentSheet(m_makers.columnEditorSheet(m_app, *m_store, std::nullopt));
        break;
    case BoardCommand::exportPNG:
        exportBoard(BoardExportFormat::png);
        break;
    case BoardCommand::exportPDF:
        exportBoard(BoardExportFormat::pdf);
        break;
    case BoardCommand::toggleFilters:
        m_showFilters = !m_showFilters;
        updateFilterBar();
        break;
    case BoardCommand::find:
        m_header->focusSearch();
        break;
    }
}

void BoardView::exportBoard(BoardExportFormat format)
{
    BoardExporter::exportBoard(this, *m_store, liveBoard(), m_filters, format);
}

void BoardView::presentSheet(QWidget* sheet)
{
    // The sheet arrives already made, so without a host to take it, it has to be deleted here or
    // it would leak.
    if (OverlayHost* host = OverlayHost::of(this))
        host->presentSheet(sheet);
    else
        sheet->deleteLater();
}

// --- Geometry.

void BoardView::placeFloating()
{
    if (m_banner->isVisible()) {
        // A screen 500 wide gives 460, one of 1000 gives the maximum of 560, and one of 200 gives
        // 160, which the next line raises to 200. The width is fixed before adjustSize so that the
        // height is worked out for that width, and the position needs both.
        const int width = qMin(BoardStyle::bannerMaxWidth, this->width() - 2 * BoardStyle::bannerSideRoom);
        m_banner->setFixedWidth(qMax(BoardStyle::bannerMinWidth, width));
        m_banner->adjustSize();
        m_banner->move((this->width() - m_banner->width()) / 2,
                       height() - m_banner->height() - BoardStyle::bannerBottom);
        m_banner->raise();
    }
    if (m_zoomControl) {
        m_zoomControl->adjustSize();
        const QRect area = m_boardArea->geometry();
        // QRect's right() and bottom() are the last pixel inside, hence the + 1. In an area
        // spanning 0 to 799, a control 100 wide lands at 686 and covers up to 785, leaving exactly
        // 14 pixels.
        m_zoomControl->move(area.right() - BoardStyle::zoomControlInset - m_zoomControl->width() + 1,
                            area.bottom() - BoardStyle::zoomControlInset - m_zoomControl->height() + 1);
        m_zoomControl->raise();
    }
}

void BoardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFloating();
}

bool BoardView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_workspace && event->type() == QEvent::Resize) {
        m_workspaceWidth = m_workspace->width();
        // Worked out from the preferred width and not from the current one, so a panel squeezed by
        // a narrow window gets its width back when the window grows.
        m_sidePanel->setPanelWidth(qRound(fittedPreviewWidth(m_previewWidth, m_workspaceWidth)));
    }
    // The area can move or change size while the screen keeps its own, for instance when the side
    // panel takes room beside it, and resizeEvent would not hear of that.
    if (watched == m_boardArea && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeFloating();
    // The events are only watched here; passing them to the base class lets the widgets still
    // handle them.
    return QWidget::eventFilter(watched, event);
}

void installBoardScreen(ScreenMakers& makers)
{
    // The maker holds `makers` by reference and hands it on to each screen, so it must outlive
    // them all. The screen is made without a parent: the caller takes ownership.
    makers.boardView = [&makers](AppState& app, const Board& board) -> QWidget* {
        return new BoardView(app, makers, board);
    };
}

} // namespace zelvane
