#include "ui/shell/RootView.h"

#include "core/platform/Tr.h"
#include "ui/kit/AfterFirstPaint.h"
#include "ui/kit/BrandMark.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/kit/WorkspaceBackground.h"
#include "ui/shell/BoardLoadWait.h"
#include "ui/shell/BoardStartFocus.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/ShellStyle.h"
#include "ui/shell/SignInView.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardList.h"

#include <QApplication>
#include <QLayout>

namespace zelvane {

namespace {

// Shown while the stored session is checked at start.
class RestoringScreen : public WorkspaceBackground {
public:
    explicit RestoringScreen(QWidget* parent) : WorkspaceBackground(parent)
    {
        setObjectName(QStringLiteral("restoringScreen"));
        auto* mark = new BrandMark(ShellStyle::restoringBrandMark, this);
        auto* spinner = new Spinner(Spinner::Size::regular, this);
        auto* label = Text(Tr::tr("Restoring session…"), &Theme::ink).make(this);
        label->setObjectName(QStringLiteral("restoringLabel"));
        label->setAlignment(Qt::AlignCenter);
        layout::Column{
            layout::Spacing{ShellStyle::restoringSpacing},
            layout::Stretch{},
            layout::Cell{mark, 0, Qt::AlignHCenter},
            layout::Cell{spinner, 0, Qt::AlignHCenter},
            label,
            layout::Stretch{},
        }
            .attachTo(this);
    }
};

} // namespace

RootView::RootView(AppState& app, const ScreenMakers& makers, MainScreenFactory mainScreen, QWidget* parent)
    : QWidget(parent), m_app(app),
      m_mainScreen(mainScreen ? std::move(mainScreen)
                              : MainScreenFactory([&makers](AppState& state, QWidget* screenParent) {
                                    return makeMainScreen(state, makers, screenParent);
                                })),
      m_shownState(app.authState()), m_boardLoad(new BoardLoadWait(app, this))
{
    setObjectName(QStringLiteral("rootView"));
    layout::Column{layout::noMargins, layout::noSpacing}.attachTo(this);
    connect(&m_app, &AppState::authStateChanged, this, [this] {
        if (m_app.authState() != m_shownState || !m_screen)
            showScreenForState();
    });
    // Queued: the sidebar rebuilds its rows on the same signals first.
    connect(&m_app, &AppState::boardsChanged, this, &RootView::focusSelectedBoard, Qt::QueuedConnection);
    connect(&m_app, &AppState::selectedBoardIDChanged, this, &RootView::focusSelectedBoard,
            Qt::QueuedConnection);
    connect(&m_app, &AppState::isLoadingBoardsChanged, this, &RootView::focusSelectedBoard,
            Qt::QueuedConnection);
    connect(&m_app, &AppState::activeStoreChanged, this, &RootView::focusBoardCards);
    showScreenForState();
}

void RootView::showScreenForState()
{
    const AppState::AuthState previous = m_shownState;
    m_shownState = m_app.authState();
    // Signed in or restored: the keyboard starts on the selected board, not
    // on the window's first control.
    m_focusBoardPending =
        previous != AppState::AuthState::signedIn && m_shownState == AppState::AuthState::signedIn;
    // A restored session opens straight onto the last board: the keyboard
    // goes on to its first card once the board has loaded.
    m_focusCardsPending = m_focusBoardPending && previous == AppState::AuthState::checking;
    m_placedFocus = nullptr;
    if (m_screen) {
        // Let go of the keyboard quietly: hiding the focused control would
        // hand the focus (and a screen reader's announcement) to whatever
        // control comes next for a moment.
        if (QWidget* focus = QApplication::focusWidget(); focus && m_screen->isAncestorOf(focus))
            focus->clearFocus();
        // The old screen may be running the handler that changed the state.
        layout()->removeWidget(m_screen);
        m_screen->hide();
        m_screen->deleteLater();
    }
    if (previous == AppState::AuthState::signedIn && m_shownState != previous) {
        // Whatever the signed-in screens showed over the window (a sheet, a
        // panel, texts kept from an expired session) goes with them: nothing
        // of one user stays up for whoever signs in next.
        if (OverlayHost* host = OverlayHost::of(this)) {
            for (QWidget* content : host->contents())
                host->close(content);
        }
    }
    QWidget* screen = nullptr;
    switch (m_shownState) {
    case AppState::AuthState::checking:
        screen = new RestoringScreen(this);
        setMinimumSize(restoringMinimumSize);
        break;
    case AppState::AuthState::signedOut:
        screen = new SignInView(m_app, this);
        setMinimumSize(SignInView::minimumWidth, SignInView::minimumHeight);
        break;
    case AppState::AuthState::signedIn:
        screen = m_mainScreen(m_app, this);
        setMinimumSize(signedInMinimumSize);
        break;
    }
    m_screen = screen;
    layout()->addWidget(screen);
    if (isVisible())
        screen->show();
    if (auto* signIn = qobject_cast<SignInView*>(screen))
        signIn->focusMainControl();
    if (m_shownState == AppState::AuthState::signedIn)
        contentWidthChanged(width());
}

void RootView::focusSelectedBoard()
{
    if (!m_focusBoardPending || !m_screen)
        return;
    // With no board at all once the list is in, nothing will be selected:
    // the keyboard starts where the first board is made.
    const bool noBoard = !m_app.selectedBoardID() && !m_app.isLoadingBoards() && !m_app.boardsError() &&
                         m_app.boards().isEmpty();
    if (!m_app.selectedBoardID() && !noBoard)
        return;
    // Whatever the user or a screen gave the keyboard to meanwhile keeps it.
    if (const QWidget* focus = QApplication::focusWidget(); focus && focus->window() == window()) {
        m_focusBoardPending = false;
        return;
    }
    if (noBoard) {
        m_focusBoardPending = false;
        m_focusCardsPending = false;
        focusBoardStart(m_screen);
        return;
    }
    const auto* list = m_screen->findChild<OrganizedBoardList*>();
    BoardSidebarRow* row = list ? list->row(*m_app.selectedBoardID()) : nullptr;
    if (!row || !row->isVisible())
        return;
    m_focusBoardPending = false;
    row->setFocus(Qt::OtherFocusReason);
    m_placedFocus = row;
    focusBoardCards();
}

void RootView::focusBoardCards()
{
    if (!m_focusCardsPending)
        return;
    m_boardLoad->whenLoaded([this] {
        m_focusCardsPending = false;
        // The user (or a sheet such as the tour) took the keyboard meanwhile:
        // it stays where they put it.
        if (QWidget* focus = QApplication::focusWidget();
            !m_screen || (focus && focus->window() == window() && focus != m_placedFocus))
            return;
        focusBoardStart(m_screen);
    });
}

void RootView::contentWidthChanged(qreal width)
{
    if (m_shownState != AppState::AuthState::signedIn)
        return;
    const bool narrow = isNarrow(width);
    if (narrow != m_app.windowIsNarrow())
        m_app.setWindowIsNarrow(narrow);
}

void RootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_restoreArmed)
        return;
    m_restoreArmed = true;
    // The session restore starts once the window has painted its first
    // frame (the restoring screen): reading the keyring loads the Secret
    // Service's client libraries and asks the service, work that first frame
    // need not wait for. A window that is not painted (started minimised)
    // starts it after a while all the same.
    AfterFirstPaint::run(
        window(), this, [this] { startRestore(); }, unpaintedRestoreDelay);
}

void RootView::startRestore()
{
    m_requests.start(m_app.restoreSession());
}

void RootView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    contentWidthChanged(width());
}

} // namespace zelvane
