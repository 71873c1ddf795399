#include "ui/shell/ContentView.h"

#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/session/Navigator.h"
#include "ui/kit/HeldInput.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/OutsideClickDismiss.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/PanelEscape.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/TextField.h"
#include "ui/kit/Theme.h"
#include "ui/kit/UnavailableContentView.h"
#include "ui/shell/BoardLoadWait.h"
#include "ui/shell/BoardStartFocus.h"
#include "ui/shell/ContentDetailArea.h"
#include "ui/shell/GlobalBanner.h"
#include "ui/shell/HeldDraftRestorer.h"
#include "ui/shell/ShellStyle.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardList.h"
#include "ui/sidebar/SidebarFooter.h"
#include "ui/sidebar/SidebarMetrics.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace zelvane {

namespace {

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
    button->setIconSize(QSize(ShellStyle::toolIcon, ShellStyle::toolIcon));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ContentView::ContentView(AppState& app, const ScreenMakers& makers, QWidget* parent)
    : QWidget(parent), m_app(app),
      m_overlays(new ContentOverlayRouter(app, app.navigator(), makers, *this, [this] { return host(); })),
      m_chosenBoardLoad(new BoardLoadWait(app, this))
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(0);
    layout::Row{layout::noMargins, m_splitter}.attachTo(this);

    buildSidebar();
    buildDetail(makers);
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_detail);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({defaultSidebarWidth, ShellStyle::detailStartWidth});

    m_banner = new GlobalBanner(this);

    m_banner->setObjectName(QStringLiteral("banner"));
    m_banner->hide();
    connect(m_banner, &GlobalBanner::closeRequested, this, [this] { m_app.setGlobalBanner(std::nullopt); });
    connect(m_overlays, &ContentOverlayRouter::presented, this, [this] {
        if (m_banner->isVisible())
            m_banner->raise();
    });

    connect(&m_app, &AppState::windowIsNarrowChanged, this, [this] {
        // A sidebar laid over a narrow window does not come back by itself.
        m_sidebarOverBoard = false;
        updateColumns();
    });
    connect(&m_app.navigator(), &Navigator::showSidebarChanged, this,
            [this] { setSidebarVisible(m_app.navigator().showSidebar()); });
    // Over a narrow window the sidebar is for choosing a board: once chosen,
    // the board is what the user wants to see, and the keyboard goes to it.
    // The arrow keys only walk the boards: the sidebar stays for the next
    // one. A board selected from elsewhere (a notification) closes it too.
    connect(m_list, &OrganizedBoardList::boardChosen, this, [this] {
        if (!m_sidebarOverBoard)
            return;
        m_focusBeforeSidebar = nullptr;
        setSidebarVisible(false);
        m_focusWhenChosen = QApplication::focusWidget();
        focusChosenBoard();
    });
    connect(&m_app, &AppState::selectedBoardIDChanged, this, [this] {
        if (m_sidebarOverBoard && !m_sidebar->isAncestorOf(QApplication::focusWidget()))
            setSidebarVisible(false);
    });
    connect(&m_app, &AppState::boardsChanged, this, &ContentView::updatePlaceholder);
    connect(&m_app, &AppState::isLoadingBoardsChanged, this, &ContentView::updatePlaceholder);
    connect(&m_app, &AppState::boardsErrorChanged, this, &ContentView::updatePlaceholder);
    connect(&m_app, &AppState::globalBannerChanged, this, &ContentView::updateBanner);

    // Another board replaces the board screen and every screen tied to the
    // board: input held there is asked about first.
    m_app.setBoardSwitchCheck(this, [this](std::function<void()> proceed) {
        QList<QWidget*> bound = m_overlays->boardBoundContent();
        bound.prepend(m_detail);
        HeldInput::confirmDiscard(this, bound, std::move(proceed));
    });

    new HeldDraftRestorer(m_app, *this, [this] { return host(); });

    updateColumns();
    updatePlaceholder();
    m_overlays->sync();
    updateBanner();
}

// The sidebar column: its toggle and New Board, the filter, the board list
// and the footer.
void ContentView::buildSidebar()
{
    m_sidebar = new SidebarPane(m_splitter);
    m_sidebar->setObjectName(QStringLiteral("sidebar"));
    m_sidebar->setMinimumWidth(defaultSidebarWidth);
    m_sidebar->setMaximumWidth(maximumSidebarWidth);
    m_sidebarToggle = toolButton(QStringLiteral("sidebar.left"), Tr::tr("Hide Sidebar"), m_sidebar);
    m_sidebarToggle->setObjectName(QStringLiteral("sidebarToggle"));
    connect(m_sidebarToggle, &QToolButton::clicked, this, [this] { setSidebarVisible(false); });
    // Laid over a narrow window, the sidebar goes as a popover would.
    m_sidebarEscape = panelEscape(m_sidebar, [this] { setSidebarVisible(false); });
    m_sidebarEscape->setEnabled(false); // only over the board
    auto* outside = new PanelOutsideClickMonitor(m_sidebar, [this] { setSidebarVisible(false); });
    outside->setCondition([this] { return m_sidebarOverBoard && m_app.windowIsNarrow(); });
    m_newBoard = toolButton(QStringLiteral("plus"), Tr::tr("New Board"), m_sidebar);
    m_newBoard->setObjectName(QStringLiteral("newBoardButton"));
    connect(m_newBoard, &QToolButton::clicked, this,
            [this] { m_app.navigator().setShowNewBoardSheet(true); });

    m_filter = new TextField(Tr::tr("Filter boards"), m_sidebar);
    m_filter->setObjectName(QStringLiteral("filterField"));
    // The prompt goes once there is text: a screen reader needs a name that stays.
    m_filter->setAccessibleName(Tr::tr("Filter boards"));
    m_filter->setClearButtonEnabled(true);
    // Its text starts on the sidebar's one left edge, with the rows' icons.
    const int frameToText =
        m_filter->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + KitStyle::lineEditTextMargin;
    m_filter->setTextMargins(qMax(0, SidebarMetrics::inset - frameToText), 0, 0, 0);

    QWidget* list = buildBoardList();
    m_footer = new SidebarFooter(m_app, m_app.navigator(), m_sidebar);
    m_footer->setObjectName(QStringLiteral("footer"));
    connect(m_footer, &SidebarFooter::gitHubSheetRequested, this, [this] { setShowGitHub(true); });
    connect(m_filter, &QLineEdit::textChanged, m_list, &OrganizedBoardList::setSearch);

    layout::Column{
        layout::Margins{ShellStyle::sidebarMargins},
        layout::noSpacing,
        layout::Row{layout::Margins{ShellStyle::sidebarBarMargins}, m_sidebarToggle, layout::Stretch{},
                    m_newBoard},
        layout::Row{
            layout::Margins{SidebarMetrics::gutter, 0, SidebarMetrics::gutter, ShellStyle::filterBottom},
            m_filter,
        },
        layout::Cell{list, 1},
        m_footer,
    }
        .attachTo(m_sidebar);
}

// The board list with its spinner over it. The load error lies below the
// list, not over it: "New Folder" and the folders stay reachable while the
// boards cannot be loaded.
QWidget* ContentView::buildBoardList()
{
    auto* listArea = new QWidget(m_sidebar);
    auto* listStack = new QWidget(listArea);
    m_list = new OrganizedBoardList(m_app, listStack);
    m_list->setObjectName(QStringLiteral("boardList"));
    m_spinner = new Spinner(Spinner::Size::regular, listStack);
    m_spinner->setObjectName(QStringLiteral("loadingSpinner"));
    layout::Layers{layout::noMargins, m_list, layout::Cell{m_spinner, 0, Qt::AlignCenter}}.attachTo(
        listStack);
    m_loadError = new UnavailableContentView(Tr::tr("Couldn't load boards"), QStringLiteral("wifi.slash"),
                                             QString(), listArea);
    m_loadError->setObjectName(QStringLiteral("loadError"));
    m_loadError->setAction(Tr::tr("Retry"), [this] {
        // Not awaited: the reload clears the error and shows the spinner.
        m_requests.start(m_app.loadBoards());
    });
    // Hidden, it takes no room at all (box layouts skip hidden widgets).
    layout::Column{layout::noMargins, layout::noSpacing, layout::Cell{listStack, 1},
                   layout::Cell{m_loadError, 2}}
        .attachTo(listArea);
    return listArea;
}

// The detail column, with the toggle that brings the sidebar back.
void ContentView::buildDetail(const ScreenMakers& makers)
{
    m_detail = new ContentDetailArea(m_app, makers, m_splitter);
    connect(m_detail, &ContentDetailArea::heldPanelsLeft, m_overlays, &ContentOverlayRouter::keepPanels);
    // The "hide" glyph's mirror: lines with the arrow pointing into the window.
    m_detailToggle = toolButton(QStringLiteral("format-indent-increase"), Tr::tr("Show Sidebar"), m_detail);
    m_detailToggle->setObjectName(QStringLiteral("detailSidebarToggle"));
    // Outside any layout: sized like its twin by hand, or it keeps a default
    // 100×30 whose empty part would swallow clicks on the board's toolbar.
    m_detailToggle->setGeometry(QRect(ShellStyle::detailTogglePosition, m_detailToggle->sizeHint()));
    connect(m_detailToggle, &QToolButton::clicked, this, [this] { setSidebarVisible(true); });
    // A new board screen would lie over the toggle.
    connect(m_detail, &ContentDetailArea::screenChanged, m_detailToggle, &QWidget::raise);
}

ContentView::~ContentView()
{
    m_overlays->tearDown();
    if (m_host) {
        // The children that go after this (the board list's folder editor)
        // close overlays too; the host must not call back into a dead view.
        disconnect(m_host, nullptr, this, nullptr);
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

bool ContentView::sidebarShown() const
{
    return m_app.windowIsNarrow() ? m_sidebarOverBoard : m_sidebarVisible;
}

void ContentView::setSidebarVisible(bool visible)
{
    if (visible == sidebarShown()) {
        updateColumns(); // the navigator hears the state it asked about
        return;
    }
    if (m_app.windowIsNarrow()) {
        m_sidebarOverBoard = visible;
        if (visible)
            m_focusBeforeSidebar = QApplication::focusWidget();
    } else {
        m_sidebarVisible = visible;
    }
    updateColumns();
    if (m_sidebarOverBoard) {
        // On the selected board's row, as Tab into the list would land.
        BoardSidebarRow* row = m_app.selectedBoardID() ? m_list->row(*m_app.selectedBoardID()) : nullptr;
        if (!row || !row->isVisibleTo(m_sidebar)) {
            const QList<BoardSidebarRow*> rows = m_list->rows();
            const auto shown = std::find_if(rows.cbegin(), rows.cend(),
                                            [this](BoardSidebarRow* r) { return r->isVisibleTo(m_sidebar); });
            row = shown == rows.cend() ? nullptr : *shown;
        }
        if (row)
            row->setFocus(Qt::OtherFocusReason);
        else
            m_list->setFocus(Qt::OtherFocusReason);
    } else if (m_app.windowIsNarrow()) {
        if (m_focusBeforeSidebar && m_focusBeforeSidebar->isVisible())
            m_focusBeforeSidebar->setFocus(Qt::OtherFocusReason);
        m_focusBeforeSidebar = nullptr;
    }
}

// The board chosen over a narrow window gets the keyboard on its first card
// once its cards show (the sidebar's row went with the sidebar).
void ContentView::focusChosenBoard()
{
    m_chosenBoardLoad->whenLoaded([this] {
        // The user moved the keyboard meanwhile: it stays where they put it.
        // (Where Qt put it is gone when the old board's screen went with it.)
        if (QWidget* focus = QApplication::focusWidget();
            focus && m_focusWhenChosen && m_focusWhenChosen->isVisible() && focus != m_focusWhenChosen)
            return;
        focusBoardStart(this);
    });
}

void ContentView::setShowGitHub(bool show)
{
    m_overlays->setShowGitHub(show);
}

void ContentView::updateColumns()
{
    const bool narrow = m_app.windowIsNarrow();
    const bool over = narrow && m_sidebarOverBoard;
    if (over && m_sidebar->parentWidget() != this) {
        m_sidebar->setParent(this);
    } else if (!over && m_sidebar->parentWidget() != m_splitter) {
        m_splitter->insertWidget(0, m_sidebar);
        m_splitter->setStretchFactor(0, 0);
        m_splitter->setStretchFactor(1, 1);
        m_splitter->setSizes({defaultSidebarWidth, qMax(0, width() - defaultSidebarWidth)});
    }
    m_sidebar->setProperty("overBoard", over);
    m_sidebarEscape->setEnabled(over);
    m_sidebar->setVisible(sidebarShown());
    if (over) {
        placeSidebarOver();
        m_sidebar->raise();
    }
    m_sidebarToggle->setVisible(!narrow || over);
    m_detailToggle->setVisible(!narrow && !m_sidebarVisible);
    m_detailToggle->raise();
    m_detail->setLeadingInset(m_detailToggle->isHidden() ? 0
                                                         : m_detailToggle->geometry().right() + 1 +
                                                               ShellStyle::detailTogglePosition.x());
    if (m_app.navigator().showSidebar() != sidebarShown())
        m_app.navigator().setShowSidebar(sidebarShown());
}

// Over a narrow window the sidebar keeps its width along the leading edge,
// below the banner's strip.
void ContentView::placeSidebarOver()
{
    const int top = layout()->contentsMargins().top();
    m_sidebar->setGeometry(0, top, qMin(defaultSidebarWidth, width()), qMax(0, height() - top));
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
    m_banner->setGeometry(origin.x() + ShellStyle::bannerInsetX, origin.y() + ShellStyle::bannerInsetTop,
                          qMax(0, width() - 2 * ShellStyle::bannerInsetX), height);
    // The banner lies above the panels, but in a strip of its own: the
    // sidebar and the board move down, so it hides none of their controls.
    const int reserved = m_app.globalBanner() ? height + 2 * ShellStyle::bannerInsetTop : 0;
    if (layout()->contentsMargins().top() != reserved)
        layout()->setContentsMargins(0, reserved, 0, 0);
    if (m_sidebar->parentWidget() == this)
        placeSidebarOver();
}

void ContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBanner();
    if (m_sidebar->parentWidget() == this)
        placeSidebarOver();
}

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Requests made before the view was in its window are presented now.
    m_overlays->sync();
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
