#include "ui/admin/ShareBoardSheet.h"

#include "core/admin/InviteMail.h"
#include "core/logging/Log.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/admin/AdminStyle.h"
#include "ui/admin/BusyButton.h"
#include "ui/admin/ConfirmDialog.h"
#include "ui/admin/SheetWidgets.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Card.h"
#include "ui/kit/Divider.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/SheetFit.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/shell/UnavailableContentView.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvane {

namespace {

constexpr int copiedMs = 2000;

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
    QVBoxLayout* layout = sheetLayout(this, 16);

    m_linkState = new QWidget(this);
    auto* linkLayout = new QVBoxLayout(m_linkState);
    linkLayout->setContentsMargins(0, 0, 0, 0);
    linkLayout->setSpacing(16);

    // Header: the link tile, "Share Board" and the board's name.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* tile = new Card(m_linkState, Theme::radiusSm, 9, successTint(palette()));
    tile->setFixedSize(38, 38);
    auto* tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(new Symbol(QStringLiteral("link"), 20, &Theme::success, tile), 0, Qt::AlignCenter);
    header->addWidget(tile);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = Text(Tr::tr("Share Board"), &Theme::ink)
                      .font(Theme::heading(AdminStyle::sheetTitleSize))
                      .heading()
                      .make(m_linkState);
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(title->text());
    titles->addWidget(title);
    m_boardName = Text(QString(), &Theme::muted).style(Theme::TextStyle::callout).make(m_linkState);
    m_boardName->setObjectName(QStringLiteral("boardName"));
    titles->addWidget(m_boardName);
    header->addLayout(titles, 1);
    linkLayout->addLayout(header);

    linkLayout->addWidget(new Divider(Qt::Horizontal, m_linkState));

    auto* noteCard = new Card(m_linkState, Theme::radiusSm, 12, std::nullopt);
    noteCard->setFill(Theme::fill(palette()));
    auto* noteLayout = new QVBoxLayout(noteCard);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    m_note = Text(QString(), &Theme::muted).style(Theme::TextStyle::callout).wrap().make(noteCard);
    m_note->setObjectName(QStringLiteral("note"));
    noteLayout->addWidget(m_note);
    linkLayout->addWidget(noteCard);

    // The link block.
    auto* linkBlock = new QVBoxLayout;
    linkBlock->setSpacing(6);
    QFont captionFont = Theme::font(Theme::TextStyle::caption2);
    captionFont.setWeight(QFont::DemiBold);
    linkBlock->addWidget(Text(Tr::tr("INVITE LINK"), &Theme::muted).font(captionFont).make(m_linkState));
    auto* linkRow = new QHBoxLayout;
    linkRow->setSpacing(8);
    // The link on one line in a small card; selectable, never editable.
    auto* linkCard = new Card(m_linkState, 8, 0, std::nullopt);
    linkCard->setContentsMargins(10, 8, 10, 8);
    auto* linkCardLayout = new QHBoxLayout(linkCard);
    linkCardLayout->setContentsMargins(0, 0, 0, 0);
    m_linkField = new QLineEdit(linkCard);
    m_linkField->setObjectName(QStringLiteral("inviteLink"));
    m_linkField->setReadOnly(true);
    m_linkField->setFrame(false);
    m_linkField->setFocusPolicy(Qt::ClickFocus);
    QPalette fieldPalette = m_linkField->palette();
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_linkField->setPalette(fieldPalette);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(Theme::font(Theme::TextStyle::callout).pixelSize());
    m_linkField->setFont(mono);
    linkCardLayout->addWidget(m_linkField);
    linkRow->addWidget(linkCard, 1);
    m_copy = new Button(Tr::tr("Copy"), ControlEmphasis::primary, m_linkState);
    m_copy->setObjectName(QStringLiteral("copy"));
    linkRow->addWidget(m_copy);
    linkBlock->addLayout(linkRow);
    linkLayout->addLayout(linkBlock);

    // Actions. The platform share control has no counterpart on Linux
    // desktops; copying and e-mail cover passing the link on.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto* email = new Button(Tr::tr("Share via Email"), m_linkState);
    email->setObjectName(QStringLiteral("email"));
    email->setSymbol(QStringLiteral("envelope"));
    actions->addWidget(email);
    actions->addStretch(1);
    m_reset = new BusyButton(Tr::tr("Reset Link"), ControlEmphasis::secondary, m_linkState);
    m_reset->setObjectName(QStringLiteral("resetLink"));
    m_reset->setSymbol(QStringLiteral("arrow.triangle.2.circlepath"));
    m_reset->setToolTip(Tr::tr("Issue a new invite link and stop the old one working"));
    actions->addWidget(m_reset);
    linkLayout->addLayout(actions);

    m_messageLabel = statusLine(&Theme::muted, m_linkState);
    m_messageLabel->setObjectName(QStringLiteral("message"));
    m_messageLabel->setFont(Theme::font(Theme::TextStyle::caption));
    linkLayout->addWidget(m_messageLabel);
    m_errorLabel = new ErrorLine(m_linkState);
    m_errorLabel->setFont(Theme::font(Theme::TextStyle::caption));
    linkLayout->addWidget(m_errorLabel);
    layout->addWidget(m_linkState);

    m_noLink = new UnavailableContentView(
        Tr::tr("No invite link"), QStringLiteral("link.slash"),
        Tr::tr("Only board owners can share an invite link for this board."), this);
    m_noLink->setObjectName(QStringLiteral("noInviteLink"));
    m_noLink->setMinimumHeight(160);
    layout->addWidget(m_noLink);

    auto* doneRow = new QHBoxLayout;
    doneRow->addStretch(1);
    auto* done = new Button(Tr::tr("Done"), this);
    done->setObjectName(QStringLiteral("done"));
    doneRow->addWidget(done);
    layout->addLayout(doneRow);

    connect(done, &QAbstractButton::clicked, this, [this] { OverlayHost::dismiss(this); });
    connect(m_copy, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<Board> b = board())
            if (const std::optional<QUrl> link = m_app.shareURL(*b))
                copy(*link);
    });
    connect(email, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<Board> b = board())
            if (const std::optional<QUrl> link = m_app.shareURL(*b))
                emailLink(*b, *link);
    });
    connect(m_reset, &QAbstractButton::clicked, this, &ShareBoardSheet::confirmReset);
    connect(&m_app, &AppState::boardsChanged, this, &ShareBoardSheet::refresh);
    connect(&m_app, &AppState::userIdChanged, this, &ShareBoardSheet::refresh);
    refresh();
}

QSize ShareBoardSheet::sizeHint() const
{
    return {int(SheetFit::width(AdminStyle::shareSheetWidth)), QWidget::sizeHint().height()};
}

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

void ShareBoardSheet::refresh()
{
    const std::optional<Board> b = board();
    const std::optional<QUrl> link = b ? m_app.shareURL(*b) : std::nullopt;
    m_linkState->setVisible(link.has_value());
    m_noLink->setVisible(!link.has_value());
    if (m_confirmation)
        m_confirmation->setText(inviteResetQuestion(boardName()));
    if (!link)
        return;
    m_boardName->setText(b->name);
    m_note->setText(Tr::tr("Anyone with this link can join ") + b->name + Tr::tr(" as a member."));
    const QString text = link->toString(QUrl::FullyEncoded);
    if (m_linkField->text() != text) {
        m_linkField->setText(text);
        m_linkField->setCursorPosition(0);
    }
    m_copy->setText(m_copied ? Tr::tr("Copied") : Tr::tr("Copy"));
    m_copy->setSymbol(m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
    m_copy->setEmphasis(m_copied ? ControlEmphasis::secondary : ControlEmphasis::primary);
    m_reset->setVisible(m_app.isOwner(*b));
    m_reset->setBusy(m_resetting);
    m_reset->setEnabled(!m_resetting);
    showLine(m_messageLabel, m_message.value_or(QString()));
    m_errorLabel->setError(m_errorText);
    adjustSize();
}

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

void ShareBoardSheet::emailLink(const Board& board, const QUrl& link)
{
    const QUrl mail =
        InviteMail::address(InviteMail::subject(board.name), InviteMail::bodyWithJoinLine(board.name, link));
    if (mail.isValid())
        Browser::open(mail);
}

void ShareBoardSheet::confirmReset()
{
    if (m_resetting)
        return;
    if (m_confirmation)
        m_confirmation->close();
    m_confirmation = confirmInviteReset(this, boardName(), [self = QPointer(this)] {
        if (self)
            self->resetLink();
    });
}

void ShareBoardSheet::resetLink()
{
    if (m_resetting)
        return;
    m_resetting = true;
    m_message.reset();
    m_errorText.reset();
    refresh();
    m_requests.start(sendReset(),
                     [this](const std::exception_ptr& failure) { resetEnded(Log::describe(failure)); });
}

QCoro::Task<void> ShareBoardSheet::sendReset()
{
    co_await m_requests.settle(m_app.resetShareLink(m_boardId));
    resetEnded(std::nullopt);
}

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
