#include "ui/account/SettingsPanel.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/account/AccountStyle.h"
#include "ui/account/LegalPage.h"
#include "ui/account/PasskeysSection.h"
#include "ui/account/PictureHostsSection.h"
#include "ui/account/ProfileSheet.h"
#include "ui/account/SettingsSidebarRow.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/FirstFocus.h"
#include "ui/kit/HeldInput.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"
#include "ui/kit/UnavailableContentView.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/screens/SettingsSelection.h"
#include "ui/screens/SignOutGuard.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvane {

namespace {

QScrollArea* scrolling(QWidget* page, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFocusPolicy(Qt::NoFocus); // the page's controls take the keyboard
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    scroll->setWidget(page);
    return scroll;
}

} // namespace

const QList<SettingsPanel::Group>& SettingsPanel::groups()
{
    static const QList<Group> list{
        {Tr::tr("Account"),
         {{BoardPane::profile, Tr::tr("name email user")},
          {BoardPane::gitConnect, Tr::tr("github gitlab repositories connect disconnect")},
          {BoardPane::security, Tr::tr("passkey password sign out login pictures images sites")}}},
        {Tr::tr("About"),
         {{BoardPane::legal, Tr::tr("terms conditions privacy policy licence eula support contact")}}},
        {Tr::tr("This Board"),
         {{BoardPane::boardSettings, Tr::tr("repository visibility merge verification auto-create delete")},
          {BoardPane::members, Tr::tr("invite roles owner share link")}}},
    };
    return list;
}

bool SettingsPanel::matches(BoardPane pane, const QString& keywords, const QString& search)
{
    if (search.isEmpty())
        return true;
    return (pane.title() + QLatin1Char(' ') + keywords).toLower().contains(search.toLower());
}

SettingsPanel::SettingsPanel(AppState& app, const ScreenMakers& makers, SettingsSelection& selection,
                             QWidget* parent)
    : QWidget(parent), m_app(app), m_makers(makers), m_selection(selection)
{
    setObjectName(QStringLiteral("settingsPanel"));
    // No focus of its own: its first control takes the keyboard when it
    // opens, and Escape reaches the panel from any of them.
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(Tr::tr("Settings"));

    auto* title = Text(Tr::tr("Settings"), &Theme::ink).font(Theme::heading(18)).heading().make(this);
    auto* closeButton = new CloseButton(Tr::tr("Close Settings"), this);
    closeButton->setObjectName(QStringLiteral("closeSettings"));
    connect(closeButton, &QToolButton::clicked, this, &SettingsPanel::leave);
    auto* divider = new Divider(Qt::Horizontal, this);

    m_contentRow = new QWidget(this);
    m_contentRow->setObjectName(QStringLiteral("settingsContent"));
    m_contentRow->installEventFilter(this);
    QWidget* sidebar = buildSidebar();
    auto* sidebarDivider = new Divider(Qt::Vertical, m_contentRow);
    auto* detail = new QWidget(m_contentRow);
    detail->setObjectName(QStringLiteral("settingsDetail"));
    m_detailLayout = layout::Column{layout::noMargins}.attachTo(detail);
    layout::Row{layout::noMargins, layout::noSpacing, sidebar, sidebarDivider, layout::Cell{detail, 1}}
        .attachTo(m_contentRow);

    layout::Column{
        layout::noMargins,
        layout::noSpacing,
        layout::Row{layout::Margins{AccountStyle::settingsHeaderPadding}, title, layout::Stretch{},
                    closeButton},
        divider,
        layout::Cell{m_contentRow, 1},
    }
        .attachTo(this);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& search) {
        rebuildSidebar();
        // The rows change under the field the keys are in: how many are
        // left is told.
        int shown = 0, total = 0;
        for (const Group& group : groups())
            for (const Entry& entry : group.entries) {
                ++total;
                shown += matches(entry.pane, entry.keywords, search) ? 1 : 0;
            }
        announceAfterTyping(this, Tr::tr("%1 of %2 pages").arg(shown).arg(total));
    });
    followSelection();
    rebuildSidebar();
    updateDetail();
}

// The sidebar: the search field over the panes' rows, scrolling on its own.
QWidget* SettingsPanel::buildSidebar()
{
    auto* sidebarScroll = new QScrollArea(m_contentRow);
    sidebarScroll->setObjectName(QStringLiteral("settingsSidebar"));
    sidebarScroll->setFocusPolicy(Qt::NoFocus);
    sidebarScroll->setFrameShape(QFrame::NoFrame);
    sidebarScroll->setWidgetResizable(true);
    sidebarScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sidebarScroll->viewport()->setAutoFillBackground(false);
    m_sidebar = new QWidget;
    m_sidebar->setAutoFillBackground(false);
    m_search = new TextField(Tr::tr("Search"), m_sidebar);
    m_search->setObjectName(QStringLiteral("settingsSearch"));
    m_search->setAccessibleName(Tr::tr("Search settings"));
    m_search->setClearButtonEnabled(true);
    // The panes' rows go between the search field and the stretch.
    m_sidebarLayout =
        layout::Column{
            layout::Spacing{AccountStyle::settingsSidebarSpacing},
            m_search,
            layout::Space{AccountStyle::settingsSearchGap},
            layout::Stretch{},
        }
            .attachTo(m_sidebar);
    sidebarScroll->setWidget(m_sidebar);
    sidebarScroll->setFixedWidth(sidebarWidth);
    return sidebarScroll;
}

// The sidebar and the page follow the selection, the board and its store.
void SettingsPanel::followSelection()
{
    connect(&m_selection, &SettingsSelection::paneChanged, this, [this] {
        // A pane chosen from the sidebar (or from the page) takes the
        // keyboard into its new page. The focused row or control goes with
        // the rebuild: it lets go quietly first, or the focus would pass
        // through the old page's controls on its way.
        QWidget* focus = QApplication::focusWidget();
        const bool follow =
            focus && ((m_rows && m_rows->isAncestorOf(focus)) || (m_page && m_page->isAncestorOf(focus)));
        if (follow)
            focus->clearFocus();
        rebuildSidebar();
        updateDetail();
        if (follow)
            focusPage();
    });
    // The board pages follow the selected board and its store.
    connect(&m_app, &AppState::selectedBoardIDChanged, this, &SettingsPanel::updateDetail);
    connect(&m_app, &AppState::activeStoreChanged, this, &SettingsPanel::updateDetail);
    connect(&m_app, &AppState::boardsChanged, this, &SettingsPanel::updateDetail);
    // The selection goes with the main screen (a sign-out, an expired
    // session) while this panel, closed with it, still waits for its
    // deferred delete (or is itself being torn down with the window): from
    // then on it follows nothing. Plain pointers, as the panel may be half
    // destroyed by then.
    connect(&m_selection, &QObject::destroyed, this,
            [app = static_cast<QObject*>(&m_app), self = static_cast<QObject*>(this)] {
                QObject::disconnect(app, nullptr, self, nullptr);
            });
}

void SettingsPanel::closePanel()
{
    m_selection.setPane(std::nullopt);
}

void SettingsPanel::leave()
{
    HeldInput::leave(m_page ? m_page.data() : this, [this] { closePanel(); });
}

void SettingsPanel::choosePane(BoardPane pane)
{
    // Another pane replaces the page: what it holds unsaved is asked about.
    if (m_selection.pane() == pane) {
        m_selection.setPane(pane);
        return;
    }
    HeldInput::confirmDiscard(this, {m_page.data()}, [this, pane] { m_selection.setPane(pane); });
}

void SettingsPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SettingsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_contentRow && event->type() == QEvent::Resize) {
        const bool compact = m_contentRow->width() < compactBelow;
        if (compact != m_compact) {
            m_compact = compact;
            rebuildSidebar();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsPanel::rebuildSidebar()
{
    auto* scroll = m_sidebar->parentWidget()
                       ? qobject_cast<QScrollArea*>(m_sidebar->parentWidget()->parentWidget())
                       : nullptr;
    if (scroll)
        scroll->setFixedWidth(m_compact ? compactSidebarWidth : sidebarWidth);
    const int padding = m_compact ? 6 : 12;
    m_sidebarLayout->setContentsMargins(padding, padding, padding, padding);
    m_search->setVisible(!m_compact);

    if (m_rows) {
        m_rows->hide();
        m_rows->deleteLater();
    }
    m_rows = new QWidget(m_sidebar);
    m_rows->setObjectName(QStringLiteral("settingsRows"));
    setAccessibleRole(m_rows, QAccessible::PageTabList);
    m_rows->setAccessibleName(Tr::tr("Settings pages"));
    QBoxLayout* rows =
        layout::Column{layout::noMargins, layout::Spacing{AccountStyle::settingsRowSpacing}}.attachTo(m_rows);
    const std::optional<BoardPane>& selected = m_selection.pane();
    for (const Group& group : groups()) {
        QList<BoardPane> panes;
        for (const Entry& entry : group.entries) {
            if (m_compact || matches(entry.pane, entry.keywords, m_search->text()))
                panes.append(entry.pane);
        }
        if (panes.isEmpty())
            continue;
        if (m_compact) {
            auto* divider = new QWidget(m_rows);
            auto* dividerLayout = new QVBoxLayout(divider);
            dividerLayout->setContentsMargins(AccountStyle::settingsGroupDividerInset);
            dividerLayout->addWidget(new Divider(Qt::Horizontal, divider));
            rows->addWidget(divider);
        } else {
            rows->addSpacing(AccountStyle::settingsGroupGap);
            QFont font = Theme::font(Theme::TextStyle::caption, QFont::DemiBold);
            auto* heading = Text(group.title, &Theme::muted).font(font).make(m_rows);
            heading->setObjectName(QStringLiteral("settingsGroup"));
            rows->addWidget(heading);
        }
        for (BoardPane pane : panes) {
            auto* button = new SettingsSidebarRow(pane, m_compact, m_rows);
            button->setChecked(selected == pane);
            connect(button, &QAbstractButton::clicked, this, [this, pane] { choosePane(pane); });
            rows->addWidget(button);
        }
    }
    m_sidebarLayout->insertWidget(2, m_rows);
    // New rows join the focus chain at its end, after the page's controls
    // (its Save button): they go back between the search and the page.
    QWidget* previous = m_search;
    for (auto* row : m_rows->findChildren<SettingsSidebarRow*>()) {
        QWidget::setTabOrder(previous, row);
        previous = row;
    }
    m_rows->show();
}

void SettingsPanel::focusPage()
{
    if (QWidget* start = pageStart())
        start->setFocus(Qt::OtherFocusReason);
}

QWidget* SettingsPanel::pageStart() const
{
    // The page's first control in Tab order; a page without one (or one
    // still loading) leaves the keyboard on its row in the sidebar.
    if (QWidget* start = m_page ? firstFocus(m_page) : nullptr)
        return start;
    for (auto* row : m_rows->findChildren<SettingsSidebarRow*>())
        if (row->isChecked())
            return row;
    return nullptr;
}

std::optional<Board> SettingsPanel::selectedBoard() const
{
    const std::optional<QString>& id = m_app.selectedBoardID();
    if (!id)
        return std::nullopt;
    for (const Board& board : m_app.boards()) {
        if (board.id == *id)
            return board;
    }
    return std::nullopt;
}

QString SettingsPanel::pageKey() const
{
    const std::optional<BoardPane>& pane = m_selection.pane();
    if (!pane)
        return QString();
    switch (pane->value()) {
    case BoardPane::gitConnect:
    case BoardPane::profile:
    case BoardPane::security:
    case BoardPane::legal:
        return pane->rawValue();
    default:
        break;
    }
    const std::optional<Board> board = selectedBoard();
    BoardStore* store = m_app.activeStore();
    if (!board || !store || store->boardId() != board->id)
        return QStringLiteral("no-board");
    return pane->rawValue() + QLatin1Char('-') + board->id;
}

void SettingsPanel::updateDetail()
{
    if (!m_selection.pane())
        return; // closing: the window removes the panel
    const QString key = pageKey();
    if (m_page && key == m_pageKey)
        return;
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    m_pageKey = key;
    m_page = makePage();
    m_detailLayout->addWidget(m_page);
    m_page->show();
    // Opening the panel puts the keyboard on the page, as choosing a pane
    // does, not on the close button that comes first in Tab order.
    if (QWidget* start = pageStart())
        setFirstFocus(start);
}

QWidget* SettingsPanel::makePage()
{
    const BoardPane pane = *m_selection.pane();
    const ScreenMakers& parts = m_makers;
    switch (pane.value()) {
    case BoardPane::gitConnect:
        return parts.gitConnectPage(m_app);
    case BoardPane::profile:
        return scrolling(new ProfileSheet(m_app), this);
    case BoardPane::security:
        return securityPage();
    case BoardPane::legal:
        return scrolling(new LegalPage, this);
    default:
        return boardPage(pane);
    }
}

QWidget* SettingsPanel::boardPage(BoardPane pane)
{
    const std::optional<Board> board = selectedBoard();
    BoardStore* store = m_app.activeStore();
    if (!board || !store || store->boardId() != board->id)
        return new UnavailableContentView(Tr::tr("Select a board first"),
                                          QStringLiteral("rectangle.split.3x1"), QString(), this);
    if (pane == BoardPane::members)
        return m_makers.boardMembersPage(m_app, *store, *board);
    if (pane == BoardPane::boardSettings)
        return m_makers.boardSettingsPage(m_app, *store, *board);
    return new QWidget(this);
}

QWidget* SettingsPanel::securityPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("securityPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(AccountStyle::pagePadding);
    layout->setSpacing(AccountStyle::pageSpacing);
    layout->addWidget(pageHeader(Tr::tr("Passkeys & Security"),
                                 Tr::tr("Sign in with a security key or your password manager instead "
                                        "of a password."),
                                 nullptr, page));
    layout->addWidget(new PasskeysSection(m_app, page));
    layout->addWidget(new Divider(Qt::Horizontal, page));
    auto* email = Text(m_app.userEmail().value_or(QString()), &Theme::muted)
                      .style(Theme::TextStyle::callout)
                      .make(page);
    email->setObjectName(QStringLiteral("userEmail"));
    layout->addWidget(email);
    auto* signOut = new Button(Tr::tr("Sign Out"), page);
    signOut->setObjectName(QStringLiteral("signOutButton"));
    signOut->setDestructiveRole(true);
    connect(signOut, &QAbstractButton::clicked, this, [this] {
        // The panel is gone before the sign-out runs.
        SignOutGuard::signOut(this, m_app, [this] { closePanel(); });
    });
    layout->addWidget(signOut, 0, Qt::AlignLeft);
    layout->addWidget(new Divider(Qt::Horizontal, page));
    layout->addWidget(new PictureHostsSection(m_app.api().baseURL(), page));
    layout->addStretch(1);
    // It scrolls: the trusted sites can make it taller than the panel.
    return scrolling(page, this);
}

} // namespace zelvane
