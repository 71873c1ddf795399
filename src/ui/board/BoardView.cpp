#include "ui/board/BoardView.h"

#include "core/async/Detached.h"
#include "core/board/BoardPanController.h"
#include "core/board/BoardStore.h"
#include "core/board/BoardZoom.h"
#include "core/board/ColumnWidthStore.h"
#include "core/board/SyncSubtitle.h"
#include "core/board/TaskPreviewWidthStore.h"
#include "core/platform/Settings.h"
#include "core/session/AppState.h"
#include "core/task/ReviewerRules.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/BoardControlBar.h"
#include "ui/board/BoardExporter.h"
#include "ui/board/BoardSidePanel.h"
#include "ui/board/BoardZoomControl.h"
#include "ui/board/BoardZoomEnvironment.h"
#include "ui/board/ColumnView.h"
#include "ui/board/FilterBar.h"
#include "ui/board/GridBoardView.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"
#include "ui/kit/ZVCloseButton.h"
#include "ui/shell/ContentPlaceholder.h"
#include "ui/shell/ScreenMakers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSettings>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zelvane {

namespace {

// The toolbar's search field: its width, and the least it narrows to.
constexpr int searchWidth = 200;
constexpr int searchMinimumWidth = 110;

const QString notYet = QStringLiteral("This part of Zelvane is not available in this build yet.");

QWidget* placeholderPanel(const QString& title, std::function<void()> onClose)
{
    return new ContentPlaceholder(title, notYet, QStringLiteral("Close"), std::move(onClose));
}

QWidget* placeholderSheet(const QString& title)
{
    auto* sheet = new ContentPlaceholder(title, notYet, QStringLiteral("Close"), {});
    QObject::connect(sheet->button(), &QAbstractButton::clicked, sheet,
                     [sheet] { OverlayHost::dismiss(sheet); });
    return sheet;
}

// The rounded banner at the bottom of the screen that shows the store's error.
class ErrorBanner : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::border(palette()), 1));
        painter.setBrush(Theme::card(palette()));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::radiusSm,
                                Theme::radiusSm);
    }
};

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

BoardView::BoardView(AppState& app, const Board& board, QWidget* parent)
    : QWidget(parent), m_app(app), m_store(new BoardStore(board.id, app.api(), this)), m_board(board),
      m_panning(new BoardPanController(this)), m_previewWidth(TaskPreviewWidthStore::load()),
      m_workspaceWidth(std::numeric_limits<double>::infinity()), m_zoomPercent(BoardZoom::load(board.id))
{
    setObjectName(QStringLiteral("boardView"));
    setAutoFillBackground(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    buildHeader();
    buildWorkspace();

    m_banner = new ErrorBanner(this);
    m_banner->setObjectName(QStringLiteral("boardErrorBanner"));
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(10, 10, 10, 10);
    bannerRow->setSpacing(8);
    bannerRow->addWidget(
        new ZVSymbol(QStringLiteral("exclamationmark.triangle.fill"), 16, &Theme::warning, m_banner));
    m_bannerText = new QLabel(m_banner);
    m_bannerText->setObjectName(QStringLiteral("boardErrorText"));
    m_bannerText->setTextFormat(Qt::PlainText);
    m_bannerText->setWordWrap(true);
    m_bannerText->setFont(Theme::font(Theme::TextStyle::callout));
    m_bannerText->setMaximumHeight(QFontMetrics(m_bannerText->font()).lineSpacing() * 2 + 2);
    bannerRow->addWidget(m_bannerText, 1);
    auto* retry = new ZVButton(tr("Retry"), m_banner);
    retry->setObjectName(QStringLiteral("boardErrorRetry"));
    connect(retry, &ZVButton::clicked, this, [this] {
        if (m_store)
            runDetached(nullptr, m_store->refresh(false, false));
    });
    bannerRow->addWidget(retry);
    auto* close = new ZVCloseButton(tr("Close"), m_banner);
    close->setObjectName(QStringLiteral("boardErrorClose"));
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_store)
            m_store->setError(std::nullopt);
    });
    bannerRow->addWidget(close);

    BoardStore* store = m_store;
    connect(store, &BoardStore::errorChanged, this, [this] {
        updateBanner();
        updateHeader();
    });
    connect(store, &BoardStore::pendingWritesChanged, this, &BoardView::updateHeader);
    connect(store, &BoardStore::lastSyncedAtChanged, this, &BoardView::updateHeader);
    connect(store, &BoardStore::isLoadingChanged, this, &BoardView::updateBoardArea);
    connect(store, &BoardStore::columnsChanged, this, [this] {
        updateBoardArea();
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
    connect(&m_app, &AppState::pendingTaskIdChanged, this, &BoardView::openPendingTask);
    connect(&m_app, &AppState::boardCommandChanged, this, &BoardView::performCommand);
    connect(&m_app, &AppState::boardsChanged, this, &BoardView::onBoardsChanged);
    connect(&m_app, &AppState::boardsChanged, this, &BoardView::updateReviewerAccess);
    connect(&m_app, &AppState::userIdChanged, this, &BoardView::updateReviewerAccess);
    connect(store, &BoardStore::membersChanged, this, &BoardView::updateReviewerAccess);
    auto outsideEnabled = [this] {
        m_sidePanel->setOutsideClickEnabled(!m_app.fullTask() && !m_app.editTask());
    };
    connect(&m_app, &AppState::fullTaskChanged, this, outsideEnabled);
    connect(&m_app, &AppState::editTaskChanged, this, outsideEnabled);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && m_shown)
            refreshAfterReturn();
    });

    auto* refreshKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    connect(refreshKey, &QShortcut::activated, this, &BoardView::refresh);
    auto* websiteKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), this);
    connect(websiteKey, &QShortcut::activated, this, [this] { m_app.openBoardOnWebsite(liveBoard().id); });

    onBoardsChanged();
    updateHeader();
    updateBanner();
    updateBoardArea();
    updateFilterBar();
    bool canAdd = false;
    m_controlBar->setCanAddTask(canAdd);
}

BoardView::~BoardView()
{
    if (m_store)
        m_store->stop();
}

// --- Building.

void BoardView::buildHeader()
{
    auto* header = m_header = new QWidget(this);
    header->setObjectName(QStringLiteral("boardHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 10, 14, 0);
    row->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("boardTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Theme::display(18));
    m_subtitle = new ThemedLabel(QString(), &Theme::muted, Theme::font(Theme::TextStyle::caption), header);
    m_subtitle->setObjectName(QStringLiteral("boardSubtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    row->addLayout(titles, 1);

    m_toolbar = new QHBoxLayout;
    m_toolbar->setSpacing(6);
    const auto& bell = ScreenMakers::installed().notificationBell;
    QWidget* bellWidget = bell ? bell(m_app) : nullptr;
    if (bellWidget) {
        bellWidget->setParent(header);
        m_toolbar->addWidget(bellWidget);
    }
    m_saving = new ZVSpinner(ZVSpinner::Size::small, header);
    m_saving->setObjectName(QStringLiteral("boardSaving"));
    m_saving->setToolTip(tr("Saving changes…"));
    m_toolbar->addWidget(m_saving);
    auto toolButton = [this, header](const QString& title, const QString& symbol, const QString& name) {
        auto* b = new ZVButton(title, header);
        b->setSymbol(symbol);
        b->setControlSize(ZVControlSize::small);
        b->setObjectName(name);
        b->setAccessibleName(title);
        m_toolbarTitles.append({b, title});
        return b;
    };
    ZVButton* refreshButton =
        toolButton(tr("Refresh"), QStringLiteral("arrow.clockwise"), QStringLiteral("boardRefresh"));
    refreshButton->setToolTip(tr("Refresh (Ctrl+R)"));
    connect(refreshButton, &ZVButton::clicked, this, &BoardView::refresh);
    m_toolbar->addWidget(refreshButton);
    m_share = toolButton(tr("Share Board"), QStringLiteral("link"), QStringLiteral("boardShare"));
    m_share->setToolTip(tr("Copy or send this board's invite link"));
    connect(m_share, &ZVButton::clicked, this,
            [this] { m_app.setShareBoard(ShareBoardRequest{liveBoard().id}); });
    m_toolbar->addWidget(m_share);
    m_website = toolButton(tr("Open on Website"), QStringLiteral("safari"), QStringLiteral("boardWebsite"));
    m_website->setToolTip(plainToolTip(
        tr("Open this board on %1 (Ctrl+Shift+O)").arg(m_app.websiteURL(QStringLiteral("/")).host())));
    connect(m_website, &ZVButton::clicked, this, [this] { m_app.openBoardOnWebsite(liveBoard().id); });
    m_toolbar->addWidget(m_website);
    m_search = new ZVTextField(tr("Search tasks"), header);
    m_search->setObjectName(QStringLiteral("boardSearch"));
    m_search->setClearButtonEnabled(true);
    m_search->setFixedWidth(searchWidth);
    connect(m_search, &ZVTextField::textChanged, this, [this](const QString& text) {
        if (text == m_filters.search)
            return;
        BoardFilters next = m_filters;
        next.search = text;
        setFilters(next);
    });
    m_toolbar->addWidget(m_search);
    row->addLayout(m_toolbar);
    // Fitted to its width from now on: every part it measures exists.
    header->installEventFilter(this);
    static_cast<QVBoxLayout*>(layout())->addWidget(header);

    m_controlBar = new BoardControlBar(m_app, m_board, this);
    auto* barRow = new QHBoxLayout;
    barRow->setContentsMargins(14, 10, 14, 8);
    barRow->addWidget(m_controlBar);
    static_cast<QVBoxLayout*>(layout())->addLayout(barRow);
    connect(m_controlBar, &BoardControlBar::filtersShownChanged, this, [this](bool shown) {
        m_showFilters = shown;
        m_controlBar->setFiltersShown(shown);
        updateFilterBar();
    });
    connect(m_controlBar, &BoardControlBar::groupingChanged, this, [this](TaskGrouping grouping) {
        m_grouping = grouping;
        m_controlBar->setGrouping(grouping);
        if (m_columns)
            m_columns->setGrouping(grouping);
    });
    connect(m_controlBar, &BoardControlBar::addTaskRequested, this, &BoardView::addTask);
    connect(m_controlBar, &BoardControlBar::addColumnRequested, this, [this] {
        const auto& make = ScreenMakers::installed().columnEditorSheet;
        presentSheet(make ? make(m_app, *m_store, std::nullopt) : placeholderSheet(tr("New Column")));
    });
    connect(m_controlBar, &BoardControlBar::exportRequested, this, &BoardView::exportBoard);
}

void BoardView::buildWorkspace()
{
    m_workspace = new QWidget(this);
    m_workspace->setObjectName(QStringLiteral("boardWorkspace"));
    m_workspace->installEventFilter(this);
    auto* row = new QHBoxLayout(m_workspace);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_boardArea = new BoardArea(m_workspace);
    m_boardArea->setObjectName(QStringLiteral("boardArea"));
    m_boardArea->installEventFilter(this);
    auto* area = new QVBoxLayout(m_boardArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    m_filterBar = new FilterBar(*m_store, m_filters, m_boardArea);
    m_filterBar->setObjectName(QStringLiteral("boardFilterBar"));
    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(14, 0, 14, 6);
    filterRow->addWidget(m_filterBar);
    area->addLayout(filterRow);
    connect(m_filterBar, &FilterBar::filtersChanged, this, &BoardView::setFilters);
    connect(m_filterBar, &FilterBar::showReviewersOnCardsChanged, this, [this](bool on) {
        if (m_columns)
            m_columns->setShowReviewers(on);
        if (m_grid)
            m_grid->setShowReviewers(on);
    });

    m_boardStack = new QStackedWidget(m_boardArea);
    m_loading = new QWidget(m_boardStack);
    auto* loadingBox = new QVBoxLayout(m_loading);
    loadingBox->addStretch();
    auto* spinner = new ZVSpinner(ZVSpinner::Size::regular, m_loading);
    loadingBox->addWidget(spinner, 0, Qt::AlignHCenter);
    m_loadingLabel = new ThemedLabel(QString(), &Theme::muted, m_loading);
    m_loadingLabel->setObjectName(QStringLiteral("boardLoading"));
    m_loadingLabel->setTextFormat(Qt::PlainText);
    loadingBox->addWidget(m_loadingLabel, 0, Qt::AlignHCenter);
    loadingBox->addStretch();
    m_boardStack->addWidget(m_loading);
    area->addWidget(m_boardStack, 1);
    BoardZoomEnvironment::set(m_boardArea, BoardZoom::factor(m_zoomPercent));

    m_zoomControl = new BoardZoomControl(m_zoomPercent, m_workspace);
    m_zoomControl->setObjectName(QStringLiteral("boardZoomControl"));
    connect(m_zoomControl, &BoardZoomControl::percentChanged, this, &BoardView::setZoomPercent);

    m_sidePanel = new BoardSidePanel(m_workspace);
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
    row->addWidget(m_boardArea, 1);
    row->addWidget(m_sidePanel);
    static_cast<QVBoxLayout*>(layout())->addWidget(m_workspace, 1);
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
    return std::min(previewWidth, std::max(300.0, workspaceWidth - 200));
}

void BoardView::updateHeader()
{
    const Board board = liveBoard();
    m_title->setText(board.name);
    m_subtitle->setText(syncSubtitle());
    m_saving->setVisible(m_store->pendingWrites() > 0);
    m_share->setVisible(m_app.shareURL(board).has_value());
    fitHeader();
}

void BoardView::fitHeader()
{
    const auto* row = static_cast<QHBoxLayout*>(m_header->layout());
    const QMargins margins = row->contentsMargins();
    int base = margins.left() + margins.right() + row->spacing() +
               qMax(m_title->sizeHint().width(), m_subtitle->sizeHint().width());
    int shown = 0;
    for (int i = 0; i < m_toolbar->count(); ++i) {
        QWidget* item = m_toolbar->itemAt(i)->widget();
        if (!item || item->isHidden())
            continue;
        ++shown;
        const bool titled = std::any_of(m_toolbarTitles.cbegin(), m_toolbarTitles.cend(),
                                        [item](const auto& entry) { return entry.first == item; });
        if (item != m_search && !titled)
            base += item->sizeHint().width();
    }
    base += m_toolbar->spacing() * qMax(0, shown - 1);
    // Measured through twins, so the buttons on screen stay as they are.
    const auto buttonsWidth = [this](bool iconOnly) {
        int width = 0;
        for (const auto& [button, title] : std::as_const(m_toolbarTitles)) {
            if (button->isHidden())
                continue;
            ZVButton twin(iconOnly ? QString() : title);
            twin.setSymbol(button->symbol());
            twin.setControlSize(button->controlSize());
            width += twin.sizeHint().width();
        }
        return width;
    };
    // The least the header needs: symbols only and the narrowest search.
    m_header->setMinimumWidth(base + buttonsWidth(true) + searchMinimumWidth);
    const int available = m_header->width();
    const bool iconOnly = base + buttonsWidth(false) + searchWidth > available;
    for (const auto& [button, title] : std::as_const(m_toolbarTitles))
        button->setText(iconOnly ? QString() : title);
    const int search = available - base - buttonsWidth(iconOnly);
    m_search->setFixedWidth(std::clamp(search, searchMinimumWidth, searchWidth));
}

void BoardView::updateBanner()
{
    const std::optional<QString>& error = m_store->error();
    m_banner->setVisible(error.has_value());
    if (error)
        m_bannerText->setText(*error);
    placeFloating();
}

void BoardView::updateBoardArea()
{
    const Board board = liveBoard();
    m_loadingLabel->setText(tr("Loading %1…").arg(board.name));
    QWidget* wanted = nullptr;
    const bool showReviewers = QSettings().value(Settings::showReviewersOnCardsKey, false).toBool();
    if (m_store->isLoading() && m_store->columns().isEmpty()) {
        wanted = m_loading;
    } else if (board.viewMode == QStringLiteral("grid")) {
        if (!m_grid) {
            m_grid = new GridBoardView(*m_store, m_boardStack);
            m_grid->setFilters(m_filters);
            m_grid->setShowReviewers(showReviewers);
            connect(m_grid, &GridBoardView::taskSelected, this, &BoardView::selectTask);
            connect(m_grid, &GridBoardView::fullTaskRequested, this, &BoardView::openFullTask);
            connect(m_grid, &GridBoardView::reviewerCapsuleClicked, this,
                    [this](const Task& task, const QRect& r) {
                        if (const auto& pick = ScreenMakers::installed().cardReviewerPicker)
                            pick(m_app, *m_store, task, this, r);
                    });
            m_boardStack->addWidget(m_grid);
        }
        wanted = m_grid;
    } else {
        if (!m_columns) {
            m_columns = new BoardColumnsView(*m_store, *m_panning, m_boardStack);
            m_columns->setWidthSource([this](const Column& column) { return columnWidth(column); });
            m_columns->setFilters(m_filters);
            m_columns->setGrouping(m_grouping);
            m_columns->setShowReviewers(showReviewers);
            m_columns->setSelectedTaskId(m_selectedTask ? std::optional(m_selectedTask->id) : std::nullopt);
            connect(m_columns, &BoardColumnsView::taskSelected, this, &BoardView::selectTask);
            connect(m_columns, &BoardColumnsView::fullTaskRequested, this, &BoardView::openFullTask);
            connect(m_columns, &BoardColumnsView::createRequested, this, &BoardView::openNewTask);
            connect(m_columns, &BoardColumnsView::columnResized, this,
                    [this](const QString& id, double width) {
                        m_columnWidths.insert(id, width);
                        if (ColumnView* view = m_columns->columnView(id))
                            view->setUnscaledWidth(width);
                    });
            connect(m_columns, &BoardColumnsView::columnResizeEnded, this, &BoardView::saveColumnWidth);
            connect(m_columns, &BoardColumnsView::editRequested, this, [this](const Column& column) {
                const auto& make = ScreenMakers::installed().columnEditorSheet;
                presentSheet(make ? make(m_app, *m_store, column) : placeholderSheet(tr("Edit Column")));
            });
            connect(m_columns, &BoardColumnsView::deleteRequested, this, [this](const Column& column) {
                const auto& make = ScreenMakers::installed().deleteColumnSheet;
                presentSheet(make ? make(m_app, *m_store, column) : placeholderSheet(tr("Delete Column")));
            });
            connect(m_columns, &BoardColumnsView::pullRequestNeeded, this, [this](const Task& task) {
                const auto& make = ScreenMakers::installed().linkPullRequestSheet;
                presentSheet(make ? make(m_app, *m_store, liveBoard(), task)
                                  : placeholderSheet(tr("Link Pull Request")));
            });
            connect(m_columns, &BoardColumnsView::reviewerCapsuleClicked, this,
                    [this](const Task& task, const QRect& r) {
                        if (const auto& pick = ScreenMakers::installed().cardReviewerPicker)
                            pick(m_app, *m_store, task, this, r);
                    });
            connect(m_columns, &BoardColumnsView::backgroundClicked, this, [this] {
                // The background closes either panel, unless it holds input.
                if (m_sidePanel->contentHasChanges())
                    return;
                m_selectedTask.reset();
                m_showNewTask = false;
                updateSidePanel();
            });
            m_boardStack->addWidget(m_columns);
        }
        wanted = m_columns;
    }
    m_boardStack->setCurrentWidget(wanted);
    updateReviewerAccess();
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
    m_filterBar->setVisible(m_showFilters || m_filters.isActive());
    m_controlBar->setFiltersShown(m_showFilters);
    m_controlBar->setFiltersActive(m_filters.isActive());
}

void BoardView::setFilters(const BoardFilters& filters)
{
    if (filters == m_filters)
        return;
    m_filters = filters;
    if (m_search->text() != filters.search)
        m_search->setText(filters.search);
    if (!(m_filterBar->filters() == filters))
        m_filterBar->setFilters(filters);
    if (m_columns)
        m_columns->setFilters(filters);
    if (m_grid)
        m_grid->setFilters(filters);
    updateFilterBar();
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

void BoardView::onBoardsChanged()
{
    const Board board = liveBoard();
    m_controlBar->setBoard(board);
    updateHeader();
    updateBoardArea();
    if (m_shown) {
        const std::pair<bool, QString> from{board.autoCreateTasksFromPRs.value_or(false),
                                            board.githubRepo.value_or(QString())};
        if (from != m_autoCreateFrom)
            configureAutoCreate();
    }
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
    const double width = m_columnWidths.value(columnId);
    QPointer<BoardView> self = this;
    QPointer<BoardStore> store = m_store;
    runDetached(nullptr,
                [](QPointer<BoardView> self, QPointer<BoardStore> store, QString id,
                   double width) -> QCoro::Task<void> {
                    co_await store->saveColumnWidth(id, width);
                    // Only an override that still holds the saved value goes: a second
                    // resize made while this one was saving stays.
                    if (!self || self->m_columnWidths.value(id, -1) != width)
                        co_return;
                    self->m_columnWidths.remove(id);
                    if (self->m_columns)
                        self->m_columns->refreshWidths();
                }(self, store, columnId, width));
}

// --- Lifecycle.

void BoardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    m_columnWidths = ColumnWidthStore::load(m_board.id);
    if (m_columns)
        m_columns->refreshWidths();
    m_app.setActiveStore(m_store);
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

void BoardView::configureAutoCreate()
{
    const Board board = liveBoard();
    const QString repo = board.githubRepo.value_or(QString());
    const bool on = board.autoCreateTasksFromPRs.value_or(false);
    m_autoCreateFrom = std::make_pair(on, repo);
    // A stopped store never starts a loop: the next show configures it again.
    const bool enabled = on && !repo.isEmpty() && !repo.startsWith(QLatin1String("gitlab:")) && m_shown &&
                         m_store->isPollRunning();
    m_store->configureAutoCreate(enabled);
}

void BoardView::refresh()
{
    QPointer<AppState> app = &m_app;
    runDetached(nullptr, [](QPointer<BoardStore> store, QPointer<AppState> app) -> QCoro::Task<void> {
        if (store)
            co_await store->refresh(false, true);
        if (app)
            co_await app->loadBoards();
    }(m_store, app));
}

void BoardView::refreshAfterReturn()
{
    QPointer<AppState> app = &m_app;
    runDetached(nullptr, [](QPointer<BoardStore> store, QPointer<AppState> app) -> QCoro::Task<void> {
        if (store)
            co_await store->refresh(false, false);
        if (app)
            co_await app->loadBoards();
        if (app)
            co_await app->refreshGitHub();
        if (app)
            co_await app->refreshGitLab();
    }(m_store, app));
}

void BoardView::performCommand()
{
    const std::optional<BoardCommand> command = m_app.boardCommand();
    if (!command)
        return;
    m_app.setBoardCommand(std::nullopt);
    switch (*command) {
    case BoardCommand::newTask:
        addTask();
        break;
    case BoardCommand::newColumn: {
        const auto& make = ScreenMakers::installed().columnEditorSheet;
        presentSheet(make ? make(m_app, *m_store, std::nullopt) : placeholderSheet(tr("New Column")));
        break;
    }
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
    }
}

void BoardView::exportBoard(BoardExportFormat format)
{
    BoardExporter::exportBoard(this, *m_store, liveBoard(), m_filters, format);
}

void BoardView::presentSheet(QWidget* sheet)
{
    if (OverlayHost* host = OverlayHost::of(this))
        host->presentSheet(sheet);
    else
        sheet->deleteLater();
}

// --- Tasks and the side panel.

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
    m_app.setBoardPane(BoardPane::workspace);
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
    m_app.setFullTask(FullTaskRequest{m_store, task, liveBoard().name, [self] {
                                          if (!self)
                                              return;
                                          self->m_selectedTask.reset();
                                          self->updateSidePanel();
                                      }});
}

void BoardView::openPendingTask()
{
    const std::optional<QString>& pending = m_app.pendingTaskId();
    if (!pending || !m_shown)
        return;
    for (const Task& task : m_store->tasks()) {
        if (task.id != *pending)
            continue;
        // A panel with unsaved input stays; the request waits for it.
        if (m_sidePanel->contentHasChanges())
            return;
        m_app.setPendingTaskId(std::nullopt);
        m_showNewTask = false;
        m_selectedTask = task;
        updateSidePanel();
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

QWidget* BoardView::sidePanelContent() const
{
    return m_sidePanel->content();
}

void BoardView::updateSidePanel()
{
    const std::optional<QString> selectedId =
        m_selectedTask ? std::optional(m_selectedTask->id) : std::nullopt;
    if (m_columns)
        m_columns->setSelectedTaskId(m_showNewTask ? std::nullopt : selectedId);
    if (m_grid)
        m_grid->setSelectedTaskId(m_showNewTask ? std::nullopt : selectedId);
    const ScreenMakers& parts = ScreenMakers::installed();
    QPointer<BoardView> self = this;
    if (m_showNewTask) {
        if (m_panelKind != PanelKind::newTask || !m_sidePanel->content()) {
            auto close = [self] {
                if (!self)
                    return;
                self->m_showNewTask = false;
                self->updateSidePanel();
            };
            QWidget* panel = parts.newTaskPanel ? parts.newTaskPanel(m_app, *m_store, m_newTaskColumnId,
                                                                     liveBoard().githubRepo, close)
                                                : placeholderPanel(tr("New Task"), close);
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
            QWidget* panel = parts.taskPreviewPanel
                                 ? parts.taskPreviewPanel(m_app, *m_store, task, liveBoard().name, close)
                                 : placeholderPanel(task.title, close);
            if (panel->objectName().isEmpty())
                panel->setObjectName(QStringLiteral("taskPreviewPanel"));
            m_panelKind = PanelKind::preview;
            m_previewTaskId = task.id;
            m_sidePanel->setContent(panel, [this] { closePanelByUser(); });
        }
    } else if (m_panelKind != PanelKind::other) {
        m_panelKind = PanelKind::none;
        m_previewTaskId.clear();
        m_sidePanel->clear();
    }
    m_sidePanel->setPanelWidth(qRound(fittedPreviewWidth(m_previewWidth, m_workspaceWidth)));
}

// --- Geometry.

void BoardView::placeFloating()
{
    if (m_banner->isVisible()) {
        const int width = qMin(560, this->width() - 40);
        m_banner->setFixedWidth(qMax(200, width));
        m_banner->adjustSize();
        m_banner->move((this->width() - m_banner->width()) / 2, height() - m_banner->height() - 20);
        m_banner->raise();
    }
    if (m_zoomControl) {
        m_zoomControl->adjustSize();
        const QRect area = m_boardArea->geometry();
        m_zoomControl->move(area.right() - 14 - m_zoomControl->width() + 1,
                            area.bottom() - 14 - m_zoomControl->height() + 1);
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
        m_sidePanel->setPanelWidth(qRound(fittedPreviewWidth(m_previewWidth, m_workspaceWidth)));
    }
    if (watched == m_boardArea && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeFloating();
    if (watched == m_header && event->type() == QEvent::Resize)
        fitHeader();
    return QWidget::eventFilter(watched, event);
}

void installBoardScreen()
{
    ScreenMakers::installed().boardView = [](AppState& app, const Board& board) -> QWidget* {
        return new BoardView(app, board);
    };
}

} // namespace zelvane
