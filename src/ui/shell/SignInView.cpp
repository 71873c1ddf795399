/*
 * Builds the signed-out screen, a scrolling column of header, card and footer, and keeps it in
 * step with AppState. The card holds two alternative states, one offering the browser sign-in and
 * one shown while the browser is awaited. The constructor builds both once, and refresh() then
 * chooses between them and updates the error line, the keyring texts and the keyboard focus.
 * Button presses call AppState and then refresh(), and AppState's own signals lead there too. A
 * failure to start the sign-in is kept in m_errorText and takes precedence over the app's global
 * banner.
 */
#include "ui/shell/SignInView.h"

#include "core/api/APIError.h"
#include "core/logging/Log.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppLinks.h"
#include "core/session/AppState.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/BrandMark.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"
#include "ui/kit/WorkspaceBackground.h"
#include "ui/shell/ShellStyle.h"

#include <QApplication>
#include <QBoxLayout>
#include <QScrollArea>

namespace zelvane {

namespace {

QColor inkRole(const QPalette& p)
{
    return Theme::ink(p);
}
QColor mutedRole(const QPalette& p)
{
    return Theme::muted(p);
}

// Starts with a space because refresh() appends it straight after the closing full stop of either
// keyring note.
const QString sentNote = Tr::tr(" Nothing is sent from this app except the sign-in request.");

// A wrapping label in a column of known width: it asks for the height of all
// its lines at that width, so that nothing is cut whatever the window's size.
ThemedLabel* wrapped(const QString& text, ThemedLabel::Role role, const QFont& font, int width,
                     QWidget* parent)
{
    // The height is measured once, for the text and font given here. A label whose text changes
    // later has to be measured again, as refresh() does for the keyring note. heightForWidth() can
    // return -1 when a widget has no height to give for a width, so the result is kept at 0 or
    // more.
    auto* label = Text(text, role).font(font).wrap().make(parent);
    label->setMinimumHeight(qMax(0, label->heightForWidth(width)));
    return label;
}

// A card text in the card's width.
ThemedLabel* cardText(const QString& text, ThemedLabel::Role role, const QFont& font, QWidget* parent)
{
    // The content width is the card's 440 less 20 of padding on both sides, so lines are measured
    // at 400. buildCard() fixes the card's width, which keeps that measurement true whatever the
    // window's size.
    return wrapped(text, role, font, ShellStyle::signInCardContentWidth, parent);
}

} // namespace

SignInView::SignInView(AppState& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("signInView"));
    setMinimumSize(minimumWidth, minimumHeight);

    auto* background = new WorkspaceBackground(this);
    layout::Column{layout::noMargins, background}.attachTo(this);

    // The column scrolls (without a visible bar) when the window is lower than it.
    auto* scroll = new QScrollArea(background);
    scroll->setFrameShape(QFrame::NoFrame);
    // Not a Tab stop of its own: it scrolls to whichever control has the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The page follows the viewport's size, so in a tall window the stretches at both ends of the
    // column centre it. In a window lower than the column the page keeps its minimum height and
    // scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    layout::Column{layout::noMargins, scroll}.attachTo(background);

    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it.
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    scroll->setWidget(page);
    layout::Column{
        layout::Margins{ShellStyle::signInPageMargin},
        layout::Spacing{ShellStyle::signInPageSpacing},
        layout::Stretch{},
        buildHeader(page),
        layout::Cell{buildCard(page), 0, Qt::AlignHCenter},
        layout::Cell{buildFooter(page), 0, Qt::AlignHCenter},
        layout::Stretch{},
    }
        .attachTo(page);

    // Connected only after the card and footer are built, since refresh() uses their widgets
    // without checking them. It reads everything from AppState afresh, so it doesn't matter which
    // of the three signals called it.
    connect(&m_app, &AppState::waitingForBrowserSignInChanged, this, &SignInView::refresh);
    connect(&m_app, &AppState::globalBannerChanged, this, &SignInView::refresh);
    connect(&m_app, &AppState::keyringAccessChanged, this, &SignInView::refresh);
    // Nothing has hidden either card state so far. This first call leaves one of them showing and
    // fills in the keyring note, which is built empty.
    refresh();
}

// Returns a bare layout rather than a widget, so the header takes the page's width while the card
// and the footer keep fixed widths of their own. The labels belong to `page`.
QLayout* SignInView::buildHeader(QWidget* page)
{
    auto* brand = new BrandMark(ShellStyle::signInBrandMark, page);
    auto* name = Text(QStringLiteral("Zelvane"), inkRole).font(Theme::display(34)).heading().make(page);
    name->setAlignment(Qt::AlignCenter);
    auto* motto = Text(Tr::tr("Plan the work. Review the PR."), inkRole).font(Theme::heading(20)).make(page);
    motto->setAlignment(Qt::AlignCenter);
    auto* tagline = Text(Tr::tr("Kanban boards synced to your GitHub pull requests"), mutedRole)
                        .style(Theme::TextStyle::callout)
                        .wrap()
                        .make(page);
    tagline->setAlignment(Qt::AlignCenter);
    return layout::Column{
        layout::Spacing{ShellStyle::signInHeaderSpacing},
        layout::Cell{brand, 0, Qt::AlignHCenter},
        name,
        motto,
        tagline,
    }
        .layout();
}

// Both states sit in the same column, above the error and the locked-keyring text. A layout gives
// no room to a hidden widget, so the card shrinks to whatever refresh() leaves visible.
QWidget* SignInView::buildCard(QWidget* page)
{
    auto* card = new Card(page, Theme::radius, ShellStyle::signInCardPadding);
    card->setObjectName(QStringLiteral("signInCard"));
    card->setFixedWidth(ShellStyle::signInCardWidth);
    // The texts name where the sign-in page opens: the service in use.
    const QString host = m_app.websiteHost();
    m_signInState = buildSignInState(card, host);
    m_waitingState = buildWaitingState(card, host);
    m_error = new ErrorLine(card, QStringLiteral("signInError"), Theme::TextStyle::caption);
    m_keyringLocked = cardText(Tr::tr("The system keyring stayed locked, so your saved session was not "
                                      "opened. Sign in again, or unlock the keyring and reopen Zelvane."),
                               mutedRole, Theme::font(Theme::TextStyle::caption), card);
    m_keyringLocked->setObjectName(QStringLiteral("signInKeyringLocked"));
    layout::Column{
        layout::noMargins, layout::Spacing{ShellStyle::signInCardSpacing},
        m_signInState,     m_waitingState,
        m_error,           m_keyringLocked,
    }
        .attachTo(card);
    return card;
}

QWidget* SignInView::buildSignInState(QWidget* card, const QString& host)
{
    auto* state = new QWidget(card);
    ThemedLabel* title =
        cardText(Tr::tr("Sign in with your existing Zelvane account"), inkRole, Theme::heading(16), state);
    // cardText() makes an ordinary label, so the heading role is set by hand for screen readers to
    // find the card's title.
    setAccessibleRole(title, QAccessible::Heading);
    ThemedLabel* text = cardText(Tr::tr("This opens ") + host +
                                     Tr::tr(" in your browser. After you sign in, your browser returns you "
                                            "to the app with the same session as the website."),
                                 mutedRole, Theme::font(Theme::TextStyle::callout), state);
    m_signInButton =
        new Button(Tr::tr("Continue with GitHub or browser sign-in"), ControlEmphasis::primary, state);
    m_signInButton->setObjectName(QStringLiteral("signInButton"));
    m_signInButton->setSymbol(QStringLiteral("safari"));
    m_signInButton->setControlSize(ControlSize::large);
    m_signInButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* divider = new Divider(Qt::Horizontal, state);
    auto* createAccount = new LinkButton(Tr::tr("Create an account on ") + host + QChar(0x2026), state);
    auto* support = new LinkButton(Tr::tr("Support"), state);
    createAccount->setOpensWebPage(true);
    support->setOpensWebPage(true);
    layout::Column{
        layout::noMargins,
        layout::Spacing{ShellStyle::signInStateSpacing},
        title,
        text,
        m_signInButton,
        divider,
        layout::Cell{createAccount, 0, Qt::AlignLeft},
        layout::Cell{support, 0, Qt::AlignLeft},
    }
        .attachTo(state);

    connect(m_signInButton, &QAbstractButton::clicked, this, &SignInView::startBrowserSignIn);
    // The address is asked for at each click, whereas the host named in the card's texts is read
    // once, when the card is built.
    connect(createAccount, &QAbstractButton::clicked, this,
            [this] { Browser::open(m_app.websiteURL(QStringLiteral("/signup"))); });
    connect(support, &QAbstractButton::clicked, this, [] { Browser::open(AppLinks::support()); });
    return state;
}

QWidget* SignInView::buildWaitingState(QWidget* card, const QString& host)
{
    auto* state = new QWidget(card);
    // Kept in variables because the same words serve twice: as the visible labels and as the
    // Cancel button's accessible description.
    const QString heading = Tr::tr("Finish signing in in your browser");
    const QString text = Tr::tr("Complete GitHub or email sign-in on ") + host +
                         Tr::tr(", then click Open Zelvane if you are asked. This window will "
                                "update automatically.");
    ThemedLabel* title = cardText(heading, inkRole, Theme::heading(16), state);
    setAccessibleRole(title, QAccessible::Heading);
    ThemedLabel* body = cardText(text, mutedRole, Theme::font(Theme::TextStyle::callout), state);
    auto* spinner = new Spinner(Spinner::Size::small, state);
    auto* again = new Button(Tr::tr("Open sign-in page again"), state);
    auto* cancelButton = new LinkButton(Tr::tr("Cancel"), LinkButton::Look::borderless, state);
    cancelButton->setObjectName(QStringLiteral("cancelSignIn"));
    // The keyboard lands on Cancel once the sign-in has started: what the
    // card says is read with it, since the focus skips the card's text.
    cancelButton->setAccessibleDescription(heading + QStringLiteral(". ") + text);
    m_cancelButton = cancelButton;
    layout::Column{
        layout::noMargins,
        layout::Spacing{ShellStyle::signInStateSpacing},
        title,
        body,
        layout::Cell{spinner, 0, Qt::AlignLeft},
        layout::Row{layout::Spacing{ShellStyle::signInButtonSpacing}, again, cancelButton, layout::Stretch{}},
    }
        .attachTo(state);

    // Runs the same path as the first sign-in button, so an earlier error is cleared and a new
    // failure is shown while the card is still waiting.
    connect(again, &QAbstractButton::clicked, this, &SignInView::startBrowserSignIn);
    connect(cancelButton, &QAbstractButton::clicked, this, &SignInView::cancel);
    return state;
}

QWidget* SignInView::buildFooter(QWidget* page)
{
    auto* footer = new QWidget(page);
    footer->setFixedWidth(ShellStyle::signInFooterWidth);
    // Built empty because its text depends on the keyring access, which can change while the
    // screen is up. refresh() sets the text and then the height for it.
    m_keyringNote = wrapped(QString(), mutedRole, Theme::font(Theme::TextStyle::caption2),
                            ShellStyle::signInFooterWidth, footer);
    m_keyringNote->setObjectName(QStringLiteral("signInKeyringNote"));
    m_keyringNote->setAlignment(Qt::AlignCenter);
    auto* terms = new LinkButton(Tr::tr("Terms and Conditions"), footer);
    auto* privacy = new LinkButton(Tr::tr("Privacy Policy"), footer);
    terms->setOpensWebPage(true);
    privacy->setOpensWebPage(true);
    terms->setLinkFont(Theme::font(Theme::TextStyle::caption2));
    privacy->setLinkFont(Theme::font(Theme::TextStyle::caption2));
    layout::Column{
        layout::noMargins,
        layout::Spacing{ShellStyle::signInFooterSpacing},
        m_keyringNote,
        layout::Row{
            layout::Spacing{ShellStyle::signInLegalSpacing},
            layout::Stretch{},
            terms,
            privacy,
            layout::Stretch{},
        },
    }
        .attachTo(footer);

    connect(terms, &QAbstractButton::clicked, this, [] { Browser::open(AppLinks::terms()); });
    connect(privacy, &QAbstractButton::clicked, this, [] { Browser::open(AppLinks::privacy()); });
    return footer;
}

// The failure of the user's own last attempt comes before the app-wide banner. With neither
// present this gives an empty string, but refresh() asks for it only when one of them has a value.
QString SignInView::errorLine() const
{
    if (m_errorText)
        return *m_errorText;
    return m_app.globalBanner().value_or(QString());
}

void SignInView::startBrowserSignIn()
{
    // Cleared before the attempt, so that a refresh() during the call doesn't show the previous
    // failure again.
    m_errorText.reset();
    try {
        m_app.beginBrowserSignIn();
    } catch (const APIError& error) {
        m_errorText = Log::describe(error);
    }
    // Called directly because m_errorText has no signal of its own: a failed start may change
    // nothing in AppState that would bring the error on show.
    refresh();
}

void SignInView::cancel()
{
    // The flag tells a refresh() that runs inside cancelBrowserSignIn() that the waiting ended by
    // the user's choice. Without it, the end of waiting with no error would look like a completed
    // sign-in, and the keyboard would be let go instead of moving to the sign-in button. It covers
    // the call alone, so later changes are judged normally.
    m_cancelling = true;
    m_app.cancelBrowserSignIn();
    m_cancelling = false;
    m_errorText.reset();
    refresh();
}

// Chooses by AppState's waiting flag, not by what the card shows, so refresh() makes the matching
// state visible before calling this. RootView also calls it when it puts the screen up.
void SignInView::focusMainControl()
{
    (m_app.waitingForBrowserSignIn() ? m_cancelButton : static_cast<QWidget*>(m_signInButton))
        ->setFocus(Qt::OtherFocusReason);
}

void SignInView::refresh()
{
    const bool waiting = m_app.waitingForBrowserSignIn();
    // The card changing under the keyboard takes it along to its new main
    // control, before the old one hides: hiding the focused control would
    // hand the focus to the next one in the window for a moment.
    QWidget* focus = QApplication::focusWidget();
    // Banner and keyring signals arrive here as well. They leave this false, so they don't pull
    // the keyboard away from a control the user has moved to.
    const bool changed = waiting != m_shownWaiting;
    const bool follow = changed && focus && isAncestorOf(focus);
    const bool hasError = m_errorText.has_value() || m_app.globalBanner().has_value();
    // The browser came back with the sign-in, not a Cancel or a failure:
    // the main window follows at once and puts the keyboard where the work
    // is, so the card lets go of it quietly instead of stopping on the
    // sign-in button on the way (a screen reader would read it out). A
    // sign-in that then fails brings the keyboard back with its error.
    const bool completing = changed && !waiting && !m_cancelling && !hasError;
    // Stored only now that `changed` has been worked out from the old value, so the next refresh()
    // compares with the state put up here.
    m_shownWaiting = waiting;
    (waiting ? m_waitingState : m_signInState)->setVisible(true);
    // Say the focus is on Cancel and waiting ends. With no error, `completing` is true and the
    // focus is cleared. With a banner already set, it goes to the sign-in button. If the banner
    // comes in a later signal, `follow` is false by then, but the window has no focus widget, so
    // the second branch still brings the keyboard back.
    if (follow && completing)
        focus->clearFocus();
    else if (follow || (hasError && !waiting && !window()->focusWidget()))
        focusMainControl();
    (waiting ? m_signInState : m_waitingState)->setVisible(false);
    // No value in either: no line and no space for one.
    m_error->setError(hasError ? std::optional<QString>(errorLine()) : std::nullopt);
    // Measured after setError(), because the height depends on the text just set.
    m_error->setMinimumHeight(qMax(0, m_error->heightForWidth(ShellStyle::signInCardContentWidth)));

    // A locked keyring adds its text to the card and leaves the footer's usual note. An
    // unavailable one changes the footer instead, and other values show just the usual note.
    const TokenStore::Access keyring = m_app.keyringAccess();
    m_keyringLocked->setVisible(keyring == TokenStore::Access::locked);
    m_keyringNote->setText(keyring == TokenStore::Access::unavailable
                               ? Tr::tr("No system keyring is available: your session will not be "
                                        "remembered after you quit.") +
                                     sentNote
                               : Tr::tr("Your session is stored in the system keyring.") + sentNote);
    // The two notes differ in length, so the height is taken again after each change of text. The
    // measurement made in buildFooter() was for an empty label and would cut the lines.
    m_keyringNote->setMinimumHeight(qMax(0, m_keyringNote->heightForWidth(ShellStyle::signInFooterWidth)));
}

} // namespace zelvane
