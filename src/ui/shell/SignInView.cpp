#include "ui/shell/SignInView.h"

#include "core/api/APIClient.h"
#include "core/api/APIError.h"
#include "core/logging/Log.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppLinks.h"
#include "core/session/AppState.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/BrandMark.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"
#include "ui/kit/WorkspaceBackground.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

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
QColor destructiveRole(const QPalette& p)
{
    return Theme::destructive(p);
}

constexpr int cardWidth = 440;
constexpr int cardPadding = 20;
constexpr int cardContentWidth = cardWidth - 2 * cardPadding;
constexpr int footerWidth = 420;

const QString sentNote = Tr::tr(" Nothing is sent from this app except the sign-in request.");

// A wrapping label in a column of known width: it asks for the height of all
// its lines at that width, so that nothing is cut whatever the window's size.
ThemedLabel* wrapped(const QString& text, ThemedLabel::Role role, const QFont& font, int width,
                     QWidget* parent)
{
    auto* label = Text(text, role).font(font).wrap().make(parent);
    label->setMinimumHeight(qMax(0, label->heightForWidth(width)));
    return label;
}

} // namespace

SignInView::SignInView(AppState& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("signInView"));
    setMinimumSize(minimumWidth, minimumHeight);
    const QString host = serviceHost();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new WorkspaceBackground(this);
    outer->addWidget(background);
    auto* backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);

    // The column scrolls (without a visible bar) when the window is lower than it.
    auto* scroll = new QScrollArea(background);
    scroll->setFrameShape(QFrame::NoFrame);
    // Not a Tab stop of its own: it scrolls to whichever control has the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    backgroundLayout->addWidget(scroll);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    scroll->setWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(28);
    column->addStretch(1);

    // Header.
    auto* header = new QVBoxLayout;
    header->setSpacing(14);
    header->addWidget(new BrandMark(52, page), 0, Qt::AlignHCenter);
    auto* name = Text(QStringLiteral("Zelvane"), inkRole).font(Theme::display(34)).heading().make(page);
    name->setAlignment(Qt::AlignCenter);
    auto* motto = Text(Tr::tr("Plan the work. Review the PR."), inkRole).font(Theme::heading(20)).make(page);
    motto->setAlignment(Qt::AlignCenter);
    auto* tagline = Text(Tr::tr("Kanban boards synced to your GitHub pull requests"), mutedRole)
                        .style(Theme::TextStyle::callout)
                        .wrap()
                        .make(page);
    tagline->setAlignment(Qt::AlignCenter);
    header->addWidget(name);
    header->addWidget(motto);
    header->addWidget(tagline);
    column->addLayout(header);

    // Card.
    auto* card = new Card(page, Theme::radius, cardPadding);
    card->setObjectName(QStringLiteral("signInCard"));
    card->setFixedWidth(cardWidth);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(14);

    m_signInState = new QWidget(card);
    auto* signIn = new QVBoxLayout(m_signInState);
    signIn->setContentsMargins(0, 0, 0, 0);
    signIn->setSpacing(14);
    ThemedLabel* signInTitle = wrapped(Tr::tr("Sign in with your existing Zelvane account"), inkRole,
                                       Theme::heading(16), cardContentWidth, m_signInState);
    setAccessibleRole(signInTitle, QAccessible::Heading);
    signIn->addWidget(signInTitle);
    signIn->addWidget(wrapped(Tr::tr("This opens ") + host +
                                  Tr::tr(" in your browser. After you sign in, your browser returns you to "
                                         "the app with the same session as the website."),
                              mutedRole, Theme::font(Theme::TextStyle::callout), cardContentWidth,
                              m_signInState));
    m_signInButton = new Button(Tr::tr("Continue with GitHub or browser sign-in"), ControlEmphasis::primary,
                                m_signInState);
    Button* signInButton = m_signInButton;
    signInButton->setObjectName(QStringLiteral("signInButton"));
    signInButton->setSymbol(QStringLiteral("safari"));
    signInButton->setControlSize(ControlSize::large);
    signInButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    signIn->addWidget(signInButton);
    signIn->addWidget(new Divider(Qt::Horizontal, m_signInState));
    auto* createAccount =
        new LinkButton(Tr::tr("Create an account on ") + host + QChar(0x2026), m_signInState);
    auto* support = new LinkButton(Tr::tr("Support"), m_signInState);
    createAccount->setOpensWebPage(true);
    support->setOpensWebPage(true);
    signIn->addWidget(createAccount, 0, Qt::AlignLeft);
    signIn->addWidget(support, 0, Qt::AlignLeft);
    cardLayout->addWidget(m_signInState);

    m_waitingState = new QWidget(card);
    auto* waiting = new QVBoxLayout(m_waitingState);
    waiting->setContentsMargins(0, 0, 0, 0);
    waiting->setSpacing(14);
    const QString waitingHeading = Tr::tr("Finish signing in in your browser");
    const QString waitingText = Tr::tr("Complete GitHub or email sign-in on ") + host +
                                Tr::tr(", then click Open Zelvane if you are asked. This window will "
                                       "update automatically.");
    ThemedLabel* waitingTitle =
        wrapped(waitingHeading, inkRole, Theme::heading(16), cardContentWidth, m_waitingState);
    setAccessibleRole(waitingTitle, QAccessible::Heading);
    waiting->addWidget(waitingTitle);
    waiting->addWidget(wrapped(waitingText, mutedRole, Theme::font(Theme::TextStyle::callout),
                               cardContentWidth, m_waitingState));
    waiting->addWidget(new Spinner(Spinner::Size::small, m_waitingState), 0, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* again = new Button(Tr::tr("Open sign-in page again"), m_waitingState);
    auto* cancelButton = new LinkButton(Tr::tr("Cancel"), LinkButton::Look::borderless, m_waitingState);
    cancelButton->setObjectName(QStringLiteral("cancelSignIn"));
    // The keyboard lands on Cancel once the sign-in has started: what the
    // card says is read with it, since the focus skips the card's text.
    cancelButton->setAccessibleDescription(waitingHeading + QStringLiteral(". ") + waitingText);
    m_cancelButton = cancelButton;
    buttons->addWidget(again);
    buttons->addWidget(cancelButton);
    buttons->addStretch(1);
    waiting->addLayout(buttons);
    cardLayout->addWidget(m_waitingState);

    m_error =
        wrapped(QString(), destructiveRole, Theme::font(Theme::TextStyle::caption), cardContentWidth, card);
    m_error->setObjectName(QStringLiteral("signInError"));
    cardLayout->addWidget(m_error);
    m_keyringLocked = wrapped(Tr::tr("The system keyring stayed locked, so your saved session was not "
                                     "opened. Sign in again, or unlock the keyring and reopen Zelvane."),
                              mutedRole, Theme::font(Theme::TextStyle::caption), cardContentWidth, card);
    m_keyringLocked->setObjectName(QStringLiteral("signInKeyringLocked"));
    cardLayout->addWidget(m_keyringLocked);
    column->addWidget(card, 0, Qt::AlignHCenter);

    // Footer.
    auto* footer = new QWidget(page);
    footer->setFixedWidth(footerWidth);
    auto* footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->setSpacing(6);
    m_keyringNote =
        wrapped(QString(), mutedRole, Theme::font(Theme::TextStyle::caption2), footerWidth, footer);
    m_keyringNote->setObjectName(QStringLiteral("signInKeyringNote"));
    m_keyringNote->setAlignment(Qt::AlignCenter);
    footerLayout->addWidget(m_keyringNote);
    auto* legal = new QHBoxLayout;
    legal->setSpacing(12);
    auto* terms = new LinkButton(Tr::tr("Terms and Conditions"), footer);
    auto* privacy = new LinkButton(Tr::tr("Privacy Policy"), footer);
    terms->setOpensWebPage(true);
    privacy->setOpensWebPage(true);
    terms->setLinkFont(Theme::font(Theme::TextStyle::caption2));
    privacy->setLinkFont(Theme::font(Theme::TextStyle::caption2));
    legal->addStretch(1);
    legal->addWidget(terms);
    legal->addWidget(privacy);
    legal->addStretch(1);
    footerLayout->addLayout(legal);
    column->addWidget(footer, 0, Qt::AlignHCenter);
    column->addStretch(1);

    connect(signInButton, &QAbstractButton::clicked, this, &SignInView::startBrowserSignIn);
    connect(again, &QAbstractButton::clicked, this, &SignInView::startBrowserSignIn);
    connect(cancelButton, &QAbstractButton::clicked, this, &SignInView::cancel);
    connect(createAccount, &QAbstractButton::clicked, this,
            [this] { Browser::open(m_app.websiteURL(QStringLiteral("/signup"))); });
    connect(support, &QAbstractButton::clicked, this, [] { Browser::open(AppLinks::support()); });
    connect(terms, &QAbstractButton::clicked, this, [] { Browser::open(AppLinks::terms()); });
    connect(privacy, &QAbstractButton::clicked, this, [] { Browser::open(AppLinks::privacy()); });
    connect(&m_app, &AppState::waitingForBrowserSignInChanged, this, &SignInView::refresh);
    connect(&m_app, &AppState::globalBannerChanged, this, &SignInView::refresh);
    connect(&m_app, &AppState::keyringAccessChanged, this, &SignInView::refresh);
    refresh();
}

QString SignInView::serviceHost()
{
    return QUrl(APIClient::builtInBaseURL()).host();
}

QString SignInView::errorLine() const
{
    if (m_errorText)
        return *m_errorText;
    return m_app.globalBanner().value_or(QString());
}

void SignInView::startBrowserSignIn()
{
    m_errorText.reset();
    try {
        m_app.beginBrowserSignIn();
    } catch (const APIError& error) {
        m_errorText = Log::describe(error);
    }
    refresh();
}

void SignInView::cancel()
{
    m_cancelling = true;
    m_app.cancelBrowserSignIn();
    m_cancelling = false;
    m_errorText.reset();
    refresh();
}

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
    const bool changed = waiting != m_shownWaiting;
    const bool follow = changed && focus && isAncestorOf(focus);
    const bool hasError = m_errorText.has_value() || m_app.globalBanner().has_value();
    // The browser came back with the sign-in, not a Cancel or a failure:
    // the main window follows at once and puts the keyboard where the work
    // is, so the card lets go of it quietly instead of stopping on the
    // sign-in button on the way (a screen reader would read it out). A
    // sign-in that then fails brings the keyboard back with its error.
    const bool completing = changed && !waiting && !m_cancelling && !hasError;
    m_shownWaiting = waiting;
    (waiting ? m_waitingState : m_signInState)->setVisible(true);
    if (follow && completing)
        focus->clearFocus();
    else if (follow || (hasError && !waiting && !window()->focusWidget()))
        focusMainControl();
    (waiting ? m_signInState : m_waitingState)->setVisible(false);
    // No value in either: no line and no space for one.
    m_error->setText(errorLine());
    m_error->setMinimumHeight(qMax(0, m_error->heightForWidth(cardContentWidth)));
    m_error->setVisible(hasError);

    const TokenStore::Access keyring = m_app.keyringAccess();
    m_keyringLocked->setVisible(keyring == TokenStore::Access::locked);
    m_keyringNote->setText(keyring == TokenStore::Access::unavailable
                               ? Tr::tr("No system keyring is available: your session will not be "
                                        "remembered after you quit.") +
                                     sentNote
                               : Tr::tr("Your session is stored in the system keyring.") + sentNote);
    m_keyringNote->setMinimumHeight(qMax(0, m_keyringNote->heightForWidth(footerWidth)));
}

} // namespace zelvane
