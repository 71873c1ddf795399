#include "ui/shell/ContentView.h"
#include "core/async/Detached.h"

#include "core/session/AppState.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LockedPanel.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Theme.h"
#include "ui/kit/WorkspaceBackground.h"
#include "ui/kit/ZVButton.h"
#include "ui/kit/ZVSpinner.h"
#include "ui/kit/ZVTextField.h"
#include "ui/shell/ContentPlaceholder.h"
#include "ui/shell/GlobalBanner.h"
#include "ui/shell/ScreenMakers.h"
#include "ui/shell/SettingsSelection.h"
#include "ui/shell/Tour.h"
#include "ui/shell/UnavailableContentView.h"
#include "ui/sidebar/OrganizedBoardList.h"
#include "ui/sidebar/SidebarFooter.h"
#include "ui/sidebar/SidebarMetrics.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvane {

namespace {

constexpr int bannerInsetX = 20;
constexpr int bannerInsetTop = 4;

// The sidebar column: its own faint tint and a hairline towards the board.
class SidebarPane : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ContentView::sidebarColor(palette()));
        painter.fillRect(QRect(width() - 1, 0, 1, height()), Theme::border(palette()));
    }
};

QToolButton* toolButton(const QString& symbol, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(Icons::icon(symbol));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Text of the stand-ins for screens that later parts of the program provide.
const QString notYet = QStringLiteral("This part of Zelvane is not available in this build yet.");

QWidget* boardPlaceholder(const Board& board)
{
    auto* background = new WorkspaceBackground;
    auto* layout = new QVBoxLayout(background);
    layout->addWidget(new UnavailableContentView(
        board.name, QStringLiteral("rectangle.split.3x1"),
        QStringLiteral("The board screen is not available in this build yet."), background));
    return background;
}

QWidget* sheetPlaceholder(const QString& title, const QString& button)
{
    auto* sheet = new ContentPlaceholder(title, notYet, button, nullptr);
    QObject::connect(sheet->button(), &QAbstractButton::clicked, sheet,
                     [sheet] { OverlayHost::dismiss(sheet); });
    return sheet;
}

} // namespace

ContentView::ContentView(AppState& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_settingsSelection(new SettingsSelection(this))
{
    // A pane change inside the open settings panel keeps the panel; the
    // panel follows the selection itself.
    connect(m_settingsSelection, &SettingsSelection::paneChanged, this, &ContentView::updatePanels);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(0);
    layout->addWidget(m_splitter);

    // Sidebar column.
    m_sidebar = new SidebarPane(m_splitter);
    m_sidebar->setObjectName(QStringLiteral("sidebar"));
    m_sidebar->setMinimumWidth(defaultSidebarWidth);
    m_sidebar->setMaximumWidth(maximumSidebarWidth);
    auto* side = new QVBoxLayout(m_sidebar);
    side->setContentsMargins(0, 0, 1, 0); // keeps the hairline clear
    side->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 8, 4);
    m_sidebarToggle = toolButton(QStringLiteral("sidebar.left"), QStringLiteral("Hide Sidebar"), m_sidebar);
    m_sidebarToggle->setObjectName(QStringLiteral("sidebarToggle"));
    connect(m_sidebarToggle, &QToolButton::clicked, this, [this] { setSidebarVisible(false); });
    bar->addWidget(m_sidebarToggle);
    bar->addStretch(1);
    m_newBoard = toolButton(QStringLiteral("plus"), QStringLiteral("New Board"), m_sidebar);
    m_newBoard->setObjectName(QStringLiteral("newBoardButton"));
    connect(m_newBoard, &QToolButton::clicked, this, [this] { m_app.setShowNewBoardSheet(true); });
    bar->addWidget(m_newBoard);
    side->addLayout(bar);

    m_filter = new ZVTextField(QStringLiteral("Filter boards"), m_sidebar);

    m_filter->setObjectName(QStringLiteral("filterField"));
    m_filter->setClearButtonEnabled(true);
    // Its text starts on the sidebar's one left edge, with the rows' icons.
    const int frameToText = m_filter->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
    m_filter->setTextMargins(qMax(0, SidebarMetrics::inset - frameToText), 0, 0, 0);
    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(SidebarMetrics::gutter, 0, SidebarMetrics::gutter, 6);
    filterRow->addWidget(m_filter);
    side->addLayout(filterRow);

    // The load error lies below the list, not over it: "New Folder" and the
    // folders stay reachable while the boards cannot be loaded.
    auto* listArea = new QWidget(m_sidebar);
    auto* listColumn = new QVBoxLayout(listArea);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    auto* listStack = new QWidget(listArea);
    auto* stack = new QGridLayout(listStack);
    stack->setContentsMargins(0, 0, 0, 0);
    m_list = new OrganizedBoardList(m_app, listStack);
    m_list->setObjectName(QStringLiteral("boardList"));
    stack->addWidget(m_list, 0, 0);
    m_spinner = new ZVSpinner(ZVSpinner::Size::regular, listStack);
    m_spinner->setObjectName(QStringLiteral("loadingSpinner"));
    stack->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    listColumn->addWidget(listStack, 1);
    m_loadError = new UnavailableContentView(QStringLiteral("Couldn't load boards"),
                                             QStringLiteral("wifi.slash"), QString(), listArea);
    m_loadError->setObjectName(QStringLiteral("loadError"));
    m_loadError->setAction(QStringLiteral("Retry"), [this] {
        // Not awaited: the reload clears the error and shows the spinner.
        runDetached(this, m_app.loadBoards(), {}, lcSession());
    });
    // Hidden, it takes no room at all (box layouts skip hidden widgets).
    listColumn->addWidget(m_loadError, 2);
    side->addWidget(listArea, 1);
    m_footer = new SidebarFooter(m_app, m_sidebar);
    m_footer->setObjectName(QStringLiteral("footer"));
    connect(m_footer, &SidebarFooter::gitHubSheetRequested, this, [this] { setShowGitHub(true); });
    side->addWidget(m_footer);
    connect(m_filter, &QLineEdit::textChanged, m_list, &OrganizedBoardList::setSearch);

    // Detail column.
    m_detail = new QStackedWidget(m_splitter);
    m_detail->setObjectName(QStringLiteral("detail"));
    m_emptyState = new WorkspaceBackground(m_detail);
    auto* empty = new QVBoxLayout(m_emptyState);
    empty->addWidget(new UnavailableContentView(
        QStringLiteral("Select a board"), QStringLiteral("rectangle.split.3x1"),
        QStringLiteral("Your Zelvane boards appear in the sidebar."), m_emptyState));
    m_detail->addWidget(m_emptyState);
    m_detailToggle = toolButton(QStringLiteral("sidebar.left"), QStringLiteral("Show Sidebar"), m_detail);
    m_detailToggle->setObjectName(QStringLiteral("detailSidebarToggle"));
    // Outside any layout: sized like its twin by hand, or it keeps a default
    // 100×30 whose empty part would swallow clicks on the board's toolbar.
    m_detailToggle->setGeometry(QRect(QPoint(8, 6), m_detailToggle->sizeHint()));
    connect(m_detailToggle, &QToolButton::clicked, this, [this] { setSidebarVisible(true); });

    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_detail);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({defaultSidebarWidth, 800});

    m_banner = new GlobalBanner(this);

    m_banner->setObjectName(QStringLiteral("banner"));
    m_banner->hide();
    connect(m_banner, &GlobalBanner::closeRequested, this, [this] { m_app.setGlobalBanner(std::nullopt); });

    connect(&m_app, &AppState::windowIsNarrowChanged, this, &ContentView::updateColumns);
    connect(&m_app, &AppState::boardsChanged, this, &ContentView::updatePlaceholder);
    connect(&m_app, &AppState::isLoadingBoardsChanged, this, &ContentView::updatePlaceholder);
    connect(&m_app, &AppState::boardsErrorChanged, this, &ContentView::updatePlaceholder);
    connect(&m_app, &AppState::boardsChanged, this, &ContentView::updateDetail);
    connect(&m_app, &AppState::selectedBoardIDChanged, this, &ContentView::updateDetail);
    connect(&m_app, &AppState::boardPaneChanged, this, &ContentView::routePane);
    connect(&m_app, &AppState::editTaskChanged, this, &ContentView::updatePanels);
    connect(&m_app, &AppState::fullTaskChanged, this, &ContentView::updatePanels);
    connect(&m_app, &AppState::showJoinChanged, this, &ContentView::updateSheets);
    connect(&m_app, &AppState::shareBoardChanged, this, &ContentView::updateSheets);
    connect(&m_app, &AppState::showTourChanged, this, &ContentView::updateSheets);
    connect(&m_app, &AppState::showNewBoardSheetChanged, this, &ContentView::updateSheets);
    connect(&m_app, &AppState::globalBannerChanged, this, &ContentView::updateBanner);

    updateColumns();
    updatePlaceholder();
    updateDetail();
    updatePanels();
    updateSheets();
    updateBanner();
}

ContentView::~ContentView()
{
    m_tearingDown = true;
    if (m_host) {
        // The children that go after this (the board list's folder editor)
        // close overlays too; the host must not call back into a dead view.
        disconnect(m_host, nullptr, this, nullptr);
        for (QWidget* content : {m_panelContent.data(), m_gitHubSheet.data(), m_joinSheet.data(),
                                 m_shareSheet.data(), m_tourSheet.data(), m_newBoardSheet.data()}) {
            if (content)
                m_host->close(content);
        }
        m_host->parentWidget()->removeEventFilter(this);
    }
    delete m_banner;
}

OverlayHost* ContentView::host()
{
    if (!m_host) {
        m_host = OverlayHost::of(this);
        if (m_host) {
            connect(m_host, &OverlayHost::overlaysChanged, this, [this] {
                if (m_banner->isVisible())
                    m_banner->raise();
            });
            if (QWidget* covered = m_host->parentWidget())
                covered->installEventFilter(this);
        }
    }
    return m_host;
}

QColor ContentView::sidebarColor(const QPalette& palette)
{
    QColor tint = Theme::ink(palette);
    tint.setAlphaF(Theme::isDark(palette) ? 0.05 : 0.035);
    const QColor base = Theme::background(palette);
    const qreal a = tint.alphaF();
    return QColor::fromRgbF(base.redF() * (1 - a) + tint.redF() * a,
                            base.greenF() * (1 - a) + tint.greenF() * a,
                            base.blueF() * (1 - a) + tint.blueF() * a);
}

std::optional<BoardPane> ContentView::settingsPane() const
{
    return m_settingsSelection->pane();
}

bool ContentView::sidebarShown() const
{
    return !m_app.windowIsNarrow() && m_sidebarVisible;
}

void ContentView::setSidebarVisible(bool visible)
{
    if (m_app.windowIsNarrow())
        return;
    m_sidebarVisible = visible;
    updateColumns();
}

void ContentView::setShowGitHub(bool show)
{
    m_showGitHub = show;
    updateSheets();
}

void ContentView::updateColumns()
{
    const bool narrow = m_app.windowIsNarrow();
    m_sidebar->setVisible(sidebarShown());
    m_sidebarToggle->setVisible(!narrow);
    m_detailToggle->setVisible(!narrow && !m_sidebarVisible);
    m_detailToggle->raise();
}

void ContentView::updatePlaceholder()
{
    const bool empty = m_app.boards().isEmpty();
    const bool loading = m_app.isLoadingBoards() && empty;
    const bool failed = !loading && m_app.boardsError() && empty;
    m_spinner->setVisible(loading);
    m_loadError->setVisible(failed);
    if (failed)
        m_loadError->setDescription(*m_app.boardsError());
}

void ContentView::updateDetail()
{
    std::optional<Board> board;
    if (const std::optional<QString>& selected = m_app.selectedBoardID()) {
        for (const Board& candidate : m_app.boards()) {
            if (candidate.id == *selected) {
                board = candidate;
                break;
            }
        }
    }
    const std::optional<QString> id = board ? std::optional(board->id) : std::nullopt;
    if (id == m_boardViewID && (m_boardView || !id))
        return;
    if (m_boardView) {
        // Leaving the screen stops its board store; it is deleted once the
        // current event is done with it.
        m_detail->removeWidget(m_boardView);
        m_boardView->hide();
        m_boardView->deleteLater();
        m_boardView = nullptr;
    }
    m_boardViewID = id;
    if (!board) {
        m_detail->setCurrentWidget(m_emptyState);
        return;
    }
    const auto& make = ScreenMakers::installed().boardView;
    QWidget* view = make ? make(m_app, *board) : boardPlaceholder(*board);
    m_boardView = view;
    m_detail->addWidget(view);
    m_detail->setCurrentWidget(view);
    m_detailToggle->raise();
}

void ContentView::routePane()
{
    const BoardPane pane = m_app.boardPane();
    if (pane == BoardPane::workspace)
        return;
    m_app.setBoardPane(BoardPane::workspace);
    if (pane == BoardPane::openPR)
        m_showOpenPR = true;
    else if (pane == BoardPane::labels)
        m_showLabels = true;
    else {
        m_settingsSelection->setPane(pane);
        return;
    }
    updatePanels();
}

void ContentView::closePanel(Panel panel)
{
    switch (panel) {
    case Panel::none:
        return;
    case Panel::settings:
        m_settingsSelection->setPane(std::nullopt);
        return;
    case Panel::openPR:
        m_showOpenPR = false;
        break;
    case Panel::labels:
        m_showLabels = false;
        break;
    case Panel::editTask:
        m_app.setEditTask(std::nullopt);
        break;
    case Panel::fullTask:
        m_app.setFullTask(std::nullopt);
        break;
    }
    updatePanels();
}

void ContentView::updatePanels()
{
    if (m_tearingDown)
        return;
    Panel want = Panel::none;
    QString key;
    if (m_settingsSelection->pane()) {
        want = Panel::settings;
        key = QStringLiteral("settings");
    } else if (m_showOpenPR) {
        want = Panel::openPR;
        key = QStringLiteral("openPR");
    } else if (m_showLabels) {
        want = Panel::labels;
        key = QStringLiteral("labels");
    } else if (const auto& edit = m_app.editTask()) {
        want = Panel::editTask;
        key = QStringLiteral("edit:") + edit->task.id;
    } else if (const auto& full = m_app.fullTask()) {
        want = Panel::fullTask;
        key = QStringLiteral("full:") + full->task.id;
    }
    if (key == m_panelKey && (m_panelContent || want == Panel::none))
        return;
    if (m_panelContent && m_host) {
        m_closingPanel = true;
        m_host->close(m_panelContent);
        m_closingPanel = false;
    }
    m_panelContent = nullptr;
    m_panel = want;
    m_panelKey = key;
    if (want == Panel::none)
        return;
    OverlayHost* overlay = host();
    if (!overlay)
        return; // presented once the view is in a window

    const ScreenMakers& parts = ScreenMakers::installed();
    const auto close = [this, want] { closePanel(want); };
    QWidget* content = nullptr;
    qreal maxWidth = LockedPanel::defaultMaxWidth;
    qreal maxHeight = LockedPanel::defaultMaxHeight;
    switch (want) {
    case Panel::none:
        return;
    case Panel::settings:
        content = parts.settingsPanel ? parts.settingsPanel(m_app, *m_settingsSelection)
                                      : new ContentPlaceholder(QStringLiteral("Settings"), notYet,
                                                               QStringLiteral("Close"), close);
        break;
    case Panel::openPR:
        maxWidth = 820;
        content = parts.openPullRequestPopup ? parts.openPullRequestPopup(m_app, close)
                                             : new ContentPlaceholder(QStringLiteral("Open Pull Request"),
                                                                      notYet, QStringLiteral("Close"), close);
        break;
    case Panel::labels:
        maxWidth = 620;
        maxHeight = 560;
        content = parts.labelsPopup ? parts.labelsPopup(m_app, close)
                                    : new ContentPlaceholder(QStringLiteral("Labels"), notYet,
                                                             QStringLiteral("Close"), close);
        break;
    case Panel::editTask:
        maxWidth = 860;
        maxHeight = 720;
        content = parts.taskDetail
                      ? parts.taskDetail(m_app, *m_app.editTask(), close)
                      : new ContentPlaceholder(QStringLiteral("Edit Task: ") + m_app.editTask()->task.title,
                                               notYet, QStringLiteral("Close"), close);
        break;
    case Panel::fullTask:
        maxWidth = LockedPanel::infinity;
        maxHeight = LockedPanel::infinity;
        content = parts.fullTaskView
                      ? parts.fullTaskView(m_app, *m_app.fullTask(), close)
                      : new ContentPlaceholder(m_app.fullTask()->boardName + QStringLiteral(": ") +
                                                   m_app.fullTask()->task.title,
                                               notYet, QStringLiteral("Close"), close);
        break;
    }
    OverlayHost::Options options;
    options.onClosed = [this, want] {
        if (!m_closingPanel && !m_tearingDown)
            closePanel(want);
    };
    overlay->presentPanel(content, maxWidth, maxHeight, options);
    m_panelContent = content;
    if (m_banner->isVisible())
        m_banner->raise();
}

void ContentView::syncSheet(QPointer<QWidget>& slot, bool wanted, const QString& key, QString& shownKey,
                            const std::function<QWidget*()>& make, const std::function<void()>& clear,
                            bool dismissOnOutsideClick, std::function<void()> onEscape)
{
    if (slot && (!wanted || key != shownKey)) {
        m_closingSheet = true;
        if (m_host)
            m_host->close(slot);
        m_closingSheet = false;
        slot = nullptr;
    }
    if (!wanted || slot)
        return;
    OverlayHost* overlay = host();
    if (!overlay)
        return;
    QWidget* content = make();
    OverlayHost::Options options;
    options.dismissOnOutsideClick = dismissOnOutsideClick;
    options.onEscape = std::move(onEscape);
    options.onClosed = [this, clear] {
        if (!m_closingSheet && !m_tearingDown)
            clear();
    };
    overlay->presentSheet(content, options);
    slot = content;
    shownKey = key;
    if (m_banner->isVisible())
        m_banner->raise();
}

void ContentView::updateSheets()
{
    if (m_tearingDown)
        return;
    const ScreenMakers& parts = ScreenMakers::installed();
    syncSheet(
        m_gitHubSheet, m_showGitHub, QString(), m_gitHubKey,
        [&] {
            return parts.gitHubPanel ? parts.gitHubPanel(m_app)
                                     : sheetPlaceholder(QStringLiteral("GitHub"), "Done");
        },
        [this] {
            m_showGitHub = false;
            updateSheets();
        },
        true);
    syncSheet(
        m_joinSheet, m_app.showJoin(), QString(), m_joinKey,
        [&] {
            return parts.joinBoardSheet ? parts.joinBoardSheet(m_app)
                                        : sheetPlaceholder(QStringLiteral("Join a Board"), "Cancel");
        },
        [this] { m_app.setShowJoin(false); });
    const std::optional<ShareBoardRequest>& share = m_app.shareBoard();
    const QString shareID = share ? share->id : QString();
    syncSheet(
        m_shareSheet, share.has_value(), shareID, m_shareKey,
        [&] {
            return parts.shareBoardSheet ? parts.shareBoardSheet(m_app, shareID)
                                         : sheetPlaceholder(QStringLiteral("Share Board"), "Done");
        },
        [this] { m_app.setShareBoard(std::nullopt); });
    syncSheet(
        m_tourSheet, m_app.showTour(), QString(), m_tourKey,
        [] {
            auto* tour = new GuidedTour;
            QObject::connect(tour, &GuidedTour::finished, tour, [tour] { OverlayHost::dismiss(tour); });
            return tour;
        },
        [this] { m_app.setShowTour(false); }, false,
        [this] {
            // Escape skips the tour, which stores the seen flag.
            if (auto* tour = qobject_cast<GuidedTour*>(m_tourSheet.data()))
                tour->skip();
        });
    syncSheet(
        m_newBoardSheet, m_app.showNewBoardSheet(), QString(), m_newBoardKey,
        [&] {
            return parts.newBoardSheet ? parts.newBoardSheet(m_app)
                                       : sheetPlaceholder(QStringLiteral("New Board"), "Cancel");
        },
        [this] { m_app.setShowNewBoardSheet(false); });
}

void ContentView::updateBanner()
{
    const std::optional<QString>& text = m_app.globalBanner();
    if (!text) {
        m_banner->hide();
        placeBanner();
        return;
    }
    m_banner->setText(*text);
    placeBanner();
    m_banner->show();
    m_banner->raise();
}

void ContentView::placeBanner()
{
    OverlayHost* overlay = host();
    QWidget* parent = overlay && overlay->parentWidget() ? overlay->parentWidget() : this;
    if (m_banner->parentWidget() != parent) {
        const bool visible = m_app.globalBanner().has_value();
        m_banner->setParent(parent);
        m_banner->setVisible(visible);
    }
    const QPoint origin = parent == this ? QPoint() : mapTo(parent, QPoint());
    const int height = m_banner->sizeHint().height();
    m_banner->setGeometry(origin.x() + bannerInsetX, origin.y() + bannerInsetTop,
                          qMax(0, width() - 2 * bannerInsetX), height);
    // The banner lies above the panels, but in a strip of its own: the
    // sidebar and the board move down, so it hides none of their controls.
    const int reserved = m_app.globalBanner() ? height + 2 * bannerInsetTop : 0;
    if (layout()->contentsMargins().top() != reserved)
        layout()->setContentsMargins(0, reserved, 0, 0);
}

void ContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBanner();
}

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Requests made before the view was in its window are presented now.
    updatePanels();
    updateSheets();
    placeBanner();
    if (m_app.globalBanner())
        m_banner->raise();
}

bool ContentView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_host && watched == m_host->parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeBanner();
    return QWidget::eventFilter(watched, event);
}

} // namespace zelvane
