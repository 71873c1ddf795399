/*
 * Shows one board's invite link and lets the user copy, mail or reset it. refresh() looks the
 * board up by its id, asks the app state for its link, and shows either the link part or the "No
 * invite link" placeholder. Copying and resetting change a few members and then call refresh(),
 * which carries them to the widgets. A reset passes through confirmReset(), resetLink(),
 * sendReset() and resetEnded(), with m_resetting barring a second one meanwhile.
 */
#include "ui/admin/ShareBoardSheet.h"

#include "core/admin/InviteMail.h"
#include "core/logging/Log.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/admin/AdminStyle.h"
#include "ui/admin/BusyButton.h"
#include "ui/admin/InviteReset.h"
#include "ui/admin/SheetWidgets.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Card.h"
#include "ui/kit/Divider.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/MessageBoxes.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/SheetFit.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/kit/UnavailableContentView.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvane {

namespace {

constexpr int copiedMs = 2000;

// Only the alpha changes, to 14 percent, so the tile lets what lies beneath it show through.
QColor successTint(const QPalette& palette)
{
    QColor c = Theme::success(palette);
    c.setAlphaF(0.14f);
    return c;
}

} // namespace

ShareBoardSheet::ShareBoardSheet(AppState& app, QString boardId, QWidget* parent)
    : QWidget(parent), m_app(app), m_boardId(std::move(boardId))
{
    setObjectName(QStringLiteral("shareBoardSheet"));
    QVBoxLayout* layout = sheetLayout(this, AdminStyle::shareSheetSpacing);

    // Parent of everything that needs a link, so refresh() shows or hides the whole part with one
    // call. It must exist before the helpers below run, as they create their widgets inside it.
    m_linkState = new QWidget(this);
    // The parts are made in the order they appear, which is also the Tab order Qt gives new
    // widgets. The helpers set members such as m_boardName, m_note and m_copy on the way, and
    // refresh() relies on them.
    QLayout* header = linkHeader();
    auto* divider = new Divider(Qt::Horizontal, m_linkState);
    QWidget* note = noteCard();
    QLayout* link = linkBlock();
    QLayout* actions = linkActions();
    m_messageLabel = statusLine(&Theme::muted, m_linkState);
    m_messageLabel->setObjectName(QStringLiteral("message"));
    m_messageLabel->setFont(Theme::font(Theme::TextStyle::caption));
    m_errorLabel = new ErrorLine(m_linkState);
    m_errorLabel->setFont(Theme::font(Theme::TextStyle::caption));
    layout::Column{
        layout::noMargins,
        layout::Spacing{AdminStyle::shareLinkSpacing},
        header,
        divider,
        note,
        link,
        actions,
        m_messageLabel,
        m_errorLabel,
    }
        .attachTo(m_linkState);
    layout->addWidget(m_linkState);

    m_noLink = new UnavailableContentView(
        Tr::tr("No invite link"), QStringLiteral("link.slash"),
        Tr::tr("Only board owners can share an invite link for this board."), this);
    m_noLink->setObjectName(QStringLiteral("noInviteLink"));
    m_noLink->setMinimumHeight(AdminStyle::noLinkHeight);
    layout->addWidget(m_noLink);

    auto* done = new Button(Tr::tr("Done"), this);
    done->setObjectName(QStringLiteral("done"));
    layout->addLayout(layout::Row{layout::Stretch{}, done}.layout());

    connect(done, &QAbstractButton::clicked, this, [this] { OverlayHost::dismiss(this); });
    // The list supplies the board's name and its link. Ownership, which decides whether Reset Link
    // shows, is asked for again when the user changes too.
    connect(&m_app, &AppState::boardsChanged, this, &ShareBoardSheet::refresh);
    connect(&m_app, &AppState::userIdChanged, this, &ShareBoardSheet::refresh);
    // Must follow all the building above, because it writes to widgets from both parts of the
    // sheet.
    refresh();
}

// The link tile, "Share Board" and the board's name.
QLayout* ShareBoardSheet::linkHeader()
{
    auto* tile = new Card(m_linkState, Theme::radiusSm, AdminStyle::shareTilePadding, successTint(palette()));
    tile->setFixedSize(AdminStyle::shareTile, AdminStyle::shareTile);
    layout::Column{
        layout::noMargins,
        layout::Cell{new Symbol(QStringLiteral("link"), AdminStyle::shareTileSymbol, &Theme::success, tile),
                     0, Qt::AlignCenter},
    }
        .attachTo(tile);
    auto* title = Text(Tr::tr("Share Board"), &Theme::ink)
                      .font(Theme::heading(AdminStyle::sheetTitleSize))
                      .heading()
                      .make(m_linkState);
    // The role and name go on the sheet itself and not on m_linkState, so a screen reader still
    // gets them while the link part is hidden.
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(title->text());
    // Left empty here; refresh() fills in the name once there is a link to show.
    m_boardName = Text(QString(), &Theme::muted).style(Theme::TextStyle::callout).make(m_linkState);
    m_boardName->setObjectName(QStringLiteral("boardName"));
    return layout::Row{
        layout::Spacing{AdminStyle::shareHeaderSpacing},
        tile,
        layout::Cell{layout::Column{layout::Spacing{AdminStyle::shareTitleSpacing}, title, m_boardName}, 1},
    }
        .layout();
}

QWidget* ShareBoardSheet::noteCard()
{
    auto* card = new Card(m_linkState, Theme::radiusSm, AdminStyle::shareNotePadding, std::nullopt);
    card->setFill(Theme::fill(palette()));
    m_note = Text(QString(), &Theme::muted).style(Theme::TextStyle::callout).wrap().make(card);
    m_note->setObjectName(QStringLiteral("note"));
    layout::Column{layout::noMargins, m_note}.attachTo(card);
    return card;
}

// "INVITE LINK" over the link and Copy.
QLayout* ShareBoardSheet::linkBlock()
{
    QFont captionFont = Theme::font(Theme::TextStyle::caption2, QFont::DemiBold);
    auto* caption = Text(Tr::tr("INVITE LINK"), &Theme::muted).font(captionFont).make(m_linkState);
    // The link on one line in a small card; selectable, never editable.
    auto* linkCard = new Card(m_linkState, AdminStyle::linkCardRadius, 0, std::nullopt);
    linkCard->setContentsMargins(AdminStyle::linkCardPadding);
    m_linkField = new QLineEdit(linkCard);
    m_linkField->setObjectName(QStringLiteral("inviteLink"));
    m_linkField->setReadOnly(true);
    m_linkField->setFrame(false);
    // Tab passes over the field on its way to Copy, while a click still focuses it for selecting
    // text.
    m_linkField->setFocusPolicy(Qt::ClickFocus);
    // A transparent base lets the card's own surface show behind the text.
    QPalette fieldPalette = m_linkField->palette();
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_linkField->setPalette(fieldPalette);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed font brings its own size, so the callout size is put in its place. This
    // relies on Theme::font() setting sizes in pixels: pixelSize() returns -1 for a font sized in
    // points.
    mono.setPixelSize(Theme::font(Theme::TextStyle::callout).pixelSize());
    m_linkField->setFont(mono);
    layout::Row{layout::noMargins, m_linkField}.attachTo(linkCard);
    m_copy = new Button(Tr::tr("Copy"), ControlEmphasis::primary, m_linkState);
    m_copy->setObjectName(QStringLiteral("copy"));
    // The link is looked up at the moment of the press and not captured when the button is made,
    // so after a reset the current link is copied. If the board or its link is gone by then,
    // nothing happens.
    connect(m_copy, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<Board> b = board())
            if (const std::optional<QUrl> link = m_app.shareURL(*b))
                copy(*link);
    });
    return layout::Column{
        layout::Spacing{AdminStyle::linkBlockSpacing},
        caption,
        layout::Row{layout::Spacing{AdminStyle::linkRowSpacing}, layout::Cell{linkCard, 1}, m_copy},
    }
        .layout();
}

// Share via e-mail and Reset Link. The platform share control has no
// counterpart on Linux desktops; copying and e-mail cover passing the link on.
QLayout* ShareBoardSheet::linkActions()
{
    auto* email = new Button(Tr::tr("Share via Email"), m_linkState);
    email->setObjectName(QStringLiteral("email"));
    email->setSymbol(QStringLiteral("envelope"));
    m_reset = new BusyButton(Tr::tr("Reset Link"), ControlEmphasis::secondary, m_linkState);
    m_reset->setObjectName(QStringLiteral("resetLink"));
    m_reset->setSymbol(QStringLiteral("arrow.triangle.2.circlepath"));
    m_reset->setToolTip(Tr::tr("Issue a new invite link and stop the old one working"));
    // Looks the board and link up on each press, as Copy does, so the mail carries the current
    // name as well.
    connect(email, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<Board> b = board())
            if (const std::optional<QUrl> link = m_app.shareURL(*b))
                emailLink(*b, *link);
    });
    connect(m_reset, &QAbstractButton::clicked, this, &ShareBoardSheet::confirmReset);
    return layout::Row{layout::Spacing{AdminStyle::shareActionsSpacing}, email, layout::Stretch{}, m_reset}
        .layout();
}

// The width comes from SheetFit, with any fraction cut off by int(). The height is the layout's
// own, so it follows the parts that are visible and the wrapped text.
QSize ShareBoardSheet::sizeHint() const
{
    return {int(SheetFit::width(AdminStyle::shareSheetWidth)), QWidget::sizeHint().height()};
}

// Returns a copy, so the result stays valid if the app state's list changes afterwards.
std::optional<Board> ShareBoardSheet::board() const
{
    for (const Board& b : m_app.boards()) {
        if (b.id == m_boardId)
            return b;
    }
    return std::nullopt;
}

QString ShareBoardSheet::boardName() const
{
    const std::optional<Board> b = board();
    return b ? b->name : Tr::tr("this board");
}

// Can run at any time after construction and any number of times; the signals, the copy timer and
// each step of a reset all come through here.
void ShareBoardSheet::refresh()
{
    const std::optional<Board> b = board();
    // Without a board there is no link either, so past the early return below `b` is certain to
    // hold a value.
    const std::optional<QUrl> link = b ? m_app.shareURL(*b) : std::nullopt;
    m_linkState->setVisible(link.has_value());
    m_noLink->setVisible(!link.has_value());
    // Done before the early return, so that an open question follows a rename and also changes to
    // "this board" when the board leaves the list.
    if (m_confirmation)
        setQuestion(m_confirmation, inviteResetQuestion(boardName()));
    if (!link)
        return;
    m_boardName->setText(b->name);
    m_note->setText(Tr::tr("Anyone with this link can join ") + b->name + Tr::tr(" as a member."));
    const QString text = link->toString(QUrl::FullyEncoded);
    // setText() drops the selection and moves the cursor, so an unchanged link is left alone and a
    // refresh for another reason does not disturb the user. A new link is scrolled back to its
    // start.
    if (m_linkField->text() != text) {
        m_linkField->setText(text);
        m_linkField->setCursorPosition(0);
    }
    m_copy->setText(m_copied ? Tr::tr("Copied") : Tr::tr("Copy"));
    m_copy->setSymbol(m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
    m_copy->setEmphasis(m_copied ? ControlEmphasis::secondary : ControlEmphasis::primary);
    // A user who does not own the board still sees the link and can copy it, but gets no reset
    // button.
    m_reset->setVisible(m_app.isOwner(*b));
    m_reset->setBusy(m_resetting);
    m_reset->setEnabled(!m_resetting);
    showLine(m_messageLabel, m_message.value_or(QString()));
    m_errorLabel->setError(m_errorText);
    // The note may wrap differently and the message lines come and go, so the sheet takes its new
    // preferred size.
    adjustSize();
}

// The clipboard gets the same fully encoded form that refresh() puts in the field, so the pasted
// text matches the one shown. The sheet is the timer's context object, so a wait that outlives the
// sheet does not call back.
void ShareBoardSheet::copy(const QUrl& link)
{
    QGuiApplication::clipboard()->setText(link.toString(QUrl::FullyEncoded));
    m_copied = true;
    // Each press waits on its own; the earliest wait still running ends
    // "Copied".
    QTimer::singleShot(copiedMs, this, [this] {
        m_copied = false;
        refresh();
    });
    refresh();
}

// An address that does not come out as a valid URL opens nothing.
void ShareBoardSheet::emailLink(const Board& board, const QUrl& link)
{
    const QUrl mail =
        InviteMail::address(InviteMail::subject(board.name), InviteMail::bodyWithJoinLine(board.name, link));
    if (mail.isValid())
        Browser::open(mail);
}

// Keeps at most one question open: an earlier one is dismissed before the next is shown, and none
// is shown while a reset runs. m_confirmation is a QPointer, so it turns null by itself once the
// question is deleted, which is what refresh() tests.
void ShareBoardSheet::confirmReset()
{
    if (m_resetting)
        return;
    if (m_confirmation)
        OverlayHost::dismiss(m_confirmation);
    // The answer may come after the sheet is gone; the QPointer is null then and the callback does
    // nothing.
    m_confirmation = confirmInviteReset(this, boardName(), [self = QPointer(this)] {
        if (self)
            self->resetLink();
    });
}

// Checks m_resetting itself, since it is public and can be called without the question.
void ShareBoardSheet::resetLink()
{
    if (m_resetting)
        return;
    m_resetting = true;
    // The last result is cleared before the refresh, so neither an old success nor an old error
    // shows beside the running reset.
    m_message.reset();
    m_errorText.reset();
    refresh();
    m_requests.start(sendReset(),
                     [this](const std::exception_ptr& failure) { resetEnded(Log::describe(failure)); });
}

// Reaches resetEnded(std::nullopt) only if the await returns normally. An exception leaves the
// coroutine first, and the handler in resetLink() then passes on the described failure.
QCoro::Task<void> ShareBoardSheet::sendReset()
{
    co_await m_requests.settle(m_app.resetShareLink(m_boardId));
    resetEnded(std::nullopt);
}

// resetLink() has cleared both texts, so just one of them is set here. The flag drops before
// refresh(), which would otherwise keep the button busy.
void ShareBoardSheet::resetEnded(std::optional<QString> failure)
{
    m_resetting = false;
    if (failure)
        m_errorText = std::move(failure);
    else
        m_message = Tr::tr("Invite link reset. Copy the new link to share it.");
    refresh();
}

} // namespace zelvane
