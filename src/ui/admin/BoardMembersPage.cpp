/*
 * Shows who has access to a board and lets those who may manage it invite, change or remove
 * members and share the invite link. Signals from the store and the app rebuild the rows, while
 * changes to flags, message or input go through updateState, which derives visibility, enabled and
 * busy states from the fields. Each request follows one pattern: set a busy flag, clear the
 * message, update, then start a coroutine. The coroutine clears the flag on success and the
 * callback given to start clears it on failure, so both paths must stay in step.
 */
#include "ui/admin/BoardMembersPage.h"

#include "core/admin/BoardAccess.h"
#include "core/admin/InviteMail.h"
#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/admin/AdminStyle.h"
#include "ui/admin/BusyButton.h"
#include "ui/admin/InviteLinkBar.h"
#include "ui/admin/InviteReset.h"
#include "ui/admin/MemberListPlaceholder.h"
#include "ui/admin/MemberRow.h"
#include "ui/admin/SheetWidgets.h"
#include "ui/kit/Card.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Menu.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextField.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/kit/UnavailableContentView.h"

#include "core/text/TrimBlanks.h"
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QVBoxLayout>

namespace zelvane {

namespace {

// The control may arrive without a parent, as the email field and the permission menu do; it is
// moved into the new box, which then owns it.
QWidget* captioned(const QString& caption, QWidget* control, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* label =
        Text(caption, &Theme::muted).font(Theme::font(Theme::TextStyle::caption2, QFont::DemiBold)).make(box);
    control->setParent(box);
    layout::Column{layout::noMargins, layout::Spacing{AdminStyle::captionSpacing}, label, control}.attachTo(
        box);
    return box;
}

} // namespace

BoardMembersPage::BoardMembersPage(AppState& app, BoardStore& store, Board board, QWidget* parent)
    : QWidget(parent), m_app(app), m_store(store), m_board(std::move(board))
{
    setObjectName(QStringLiteral("boardMembersPage"));
    QVBoxLayout* column = pageColumn(this, AdminStyle::membersPageWidth);

    m_inviteBar = new InviteLinkBar(this);
    QWidget* header = pageHeader(Tr::tr("Board Members"), QString(), m_inviteBar, this);
    // The subtitle label is looked up by object name, since pageHeader returns only the whole
    // header. The result can be null, which updateState checks before writing to it.
    m_subtitle = header->findChild<QLabel*>(QStringLiteral("pageHeaderSubtitle"));
    column->addWidget(header);
    column->addWidget(inviteForm());
    column->addWidget(messageCard());

    // The list.
    auto* empty = new MemberListPlaceholder(store, this);
    empty->setMinimumHeight(AdminStyle::emptyMembersHeight);
    m_empty = empty;
    column->addWidget(empty);
    m_rowsBox = new QWidget(this);
    m_rows =
        layout::Column{layout::noMargins, layout::Spacing{AdminStyle::memberRowSpacing}}.attachTo(m_rowsBox);
    column->addWidget(m_rowsBox);
    column->addStretch(1);

    // The link is asked for again at each click instead of being kept, so a reset link or a
    // changed board is picked up. Without a link the click does nothing.
    connect(m_inviteBar, &InviteLinkBar::copyRequested, this, [this] {
        if (const auto l = link())
            copyLink(*l);
    });
    connect(m_inviteBar, &InviteLinkBar::emailRequested, this, [this] {
        if (const auto l = link())
            emailLink(*l);
    });
    connect(m_inviteBar, &InviteLinkBar::shareRequested, this,
            [this] { m_app.navigator().setShareBoard(ShareBoardRequest{m_board.id}); });
    connect(m_inviteBar, &InviteLinkBar::resetRequested, this, &BoardMembersPage::confirmReset);
    connect(&store, &BoardStore::membersChanged, this, &BoardMembersPage::rebuildRows);
    connect(&m_app, &AppState::boardsChanged, this, &BoardMembersPage::followBoards);
    connect(&m_app, &AppState::userIdChanged, this, &BoardMembersPage::rebuildRows);
    // Has to come last: it ends in updateState, which touches the invite form, the message card,
    // the placeholder and the rows box without checking that they exist.
    rebuildRows();
}

// "Invite by email": the address, the permission and Add Member.
QWidget* BoardMembersPage::inviteForm()
{
    auto* form = new Card(this, Theme::radiusSm, AdminStyle::inviteFormPadding, std::nullopt);
    form->setObjectName(QStringLiteral("inviteForm"));
    form->setFill(Theme::fill(palette()));
    QFont formTitle = Theme::font(Theme::TextStyle::body, QFont::DemiBold);
    auto* heading = Text(Tr::tr("Invite by email"), &Theme::ink).font(formTitle).make(form);
    m_email = new TextField(Tr::tr("teammate@example.com"), nullptr);
    m_email->setObjectName(QStringLiteral("inviteEmail"));
    m_email->setAccessibleName(Tr::tr("Invite by email"));
    QWidget* email = captioned(QStringLiteral("EMAIL"), m_email, form);
    m_permission = new Menu(Tr::tr("Member"), QString(), nullptr);
    m_permission->setObjectName(QStringLiteral("invitePermission"));
    m_permission->setMinWidth(AdminStyle::permissionMinWidth);
    m_permission->setAccessibleName(Tr::tr("Invite permission"));
    auto* roles = new QActionGroup(m_permission);
    // The second value of each pair is the role sent to the store. It doubles as the action's
    // object name, by which updateState finds the action to tick.
    for (const auto& [title, value] : {std::pair{"Member", "member"}, std::pair{"Owner", "owner"}}) {
        QAction* action = m_permission->menu()->addAction(QString::fromLatin1(title));
        action->setObjectName(QString::fromLatin1(value));
        action->setCheckable(true);
        roles->addAction(action);
        // triggered fires on a user's choice but not on setChecked, so the ticking done in
        // updateState does not come back here.
        connect(action, &QAction::triggered, this, [this, role = QString::fromLatin1(value)] {
            m_inviteRole = role;
            updateState();
        });
    }
    QWidget* permission = captioned(QStringLiteral("PERMISSION"), m_permission, form);
    m_add = new BusyButton(Tr::tr("Add Member"), ControlEmphasis::primary, form);
    m_add->setObjectName(QStringLiteral("addMember"));
    auto* hint =
        Text(
            Tr::tr(
                "If they do not have an account yet, send the share link so they can join after signing in."),
            &Theme::muted)
            .style(Theme::TextStyle::caption)
            .wrap()
            .make(form);
    layout::Column{
        layout::noMargins,
        layout::Spacing{AdminStyle::inviteFormSpacing},
        heading,
        layout::Row{
            layout::Spacing{AdminStyle::inviteInputsSpacing},
            layout::Cell{email, 1, Qt::AlignBottom},
            layout::Cell{permission, 0, Qt::AlignBottom},
            layout::Cell{m_add, 0, Qt::AlignBottom},
        },
        hint,
    }
        .attachTo(form);
    m_inviteForm = form;

    // Typing runs updateState so that Add Member is enabled as soon as the trimmed address is not
    // empty.
    connect(m_email, &QLineEdit::textChanged, this, &BoardMembersPage::updateState);
    connect(m_add, &QAbstractButton::clicked, this, &BoardMembersPage::invite);
    return form;
}

// The status line.
QWidget* BoardMembersPage::messageCard()
{
    auto* card = new Card(this, Theme::radiusSm, AdminStyle::memberMessagePadding, std::nullopt);
    card->setFill(Theme::fill(palette()));
    m_messageLabel =
        Text(QString(), &Theme::muted).style(Theme::TextStyle::callout).wrap().selectable().make(card);
    m_messageLabel->setObjectName(QStringLiteral("message"));
    layout::Column{layout::noMargins, m_messageLabel}.attachTo(card);
    m_messageCard = card;
    return card;
}

bool BoardMembersPage::canManage() const
{
    // Whoever has left the board manages nothing on it, whatever the last
    // member list loaded says (the reload after leaving is refused).
    if (m_left)
        return false;
    return BoardAccess::canManage(m_app.userId(), m_board, *m_store);
}

std::optional<QUrl> BoardMembersPage::link() const
{
    return m_app.shareURL(m_board);
}

// Takes over a new copy of this board, so a changed name or owner reaches the page. Rows are
// rebuilt only when something differs, as the owner decides which row is editable. If the board is
// no longer in the list, the last copy stays in use.
void BoardMembersPage::followBoards()
{
    for (const Board& board : m_app.boards()) {
        if (board.id == m_board.id) {
            if (board != m_board) {
                m_board = board;
                rebuildRows();
            }
            return;
        }
    }
}

// Passing no value hides the card, since updateState shows it only while a message is set.
void BoardMembersPage::setMessage(std::optional<QString> message)
{
    m_message = std::move(message);
    updateState();
}

void BoardMembersPage::rebuildRows()
{
    // takeAt hands over the layout item but not the widget in it, so both are deleted. Deleting
    // only the item would leave the old row on screen under the new ones.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rowById.clear();
    const bool manager = canManage();
    for (const BoardMember& member : m_store->members()) {
        // The store's list may still name a user who has just left, so their own row is filtered
        // out here.
        if (m_left && std::optional(member.id) == m_app.userId())
            continue;
        // The owner's row is read-only even for a manager.
        const bool editable = manager && std::optional(member.id) != m_board.ownerUserId;
        auto* row = new MemberRow(member, editable, m_rowsBox);
        // The lambdas keep the id rather than the row or the loop's member reference, neither of
        // which is sure to outlast the next rebuild.
        const QString id = member.id;
        connect(row, &MemberRow::roleChosen, this, [this, id](const QString& role) { updateRole(id, role); });
        connect(row, &MemberRow::removeRequested, this, [this, id] { remove(id); });
        m_rows->addWidget(row);
        m_rowById.insert(id, row);
    }
    updateState();
}

// Can be called at any time after construction and any number of times, because it only copies the
// fields into the widgets. A new piece of state belongs here, not in the handlers that change it.
void BoardMembersPage::updateState()
{
    const bool manager = canManage();
    if (m_subtitle)
        m_subtitle->setText(Tr::tr("People with access to ") + m_board.name + QStringLiteral("."));
    m_inviteBar->setVisible(manager && link().has_value());
    m_inviteBar->setResetting(m_resetting);
    m_inviteForm->setVisible(manager);
    m_permission->setTitle(m_inviteRole == QLatin1String("owner") ? Tr::tr("Owner") : Tr::tr("Member"));
    m_permission->setAccessibleName(Tr::tr("Invite permission"));
    for (QAction* action : m_permission->menu()->actions())
        action->setChecked(action->objectName() == m_inviteRole);
    m_add->setBusy(m_inviting);
    // An address of blanks alone counts as empty, the same test as in invite, so the button is not
    // enabled for input that invite would ignore.
    m_add->setEnabled(!m_inviting && !trimBlanks(m_email->text(), LineBreaks::trim).isEmpty());
    m_messageLabel->setText(m_message.value_or(QString()));
    m_messageCard->setVisible(m_message.has_value());
    const bool hasMembers = !m_store->members().isEmpty();
    m_empty->setVisible(!hasMembers);
    m_rowsBox->setVisible(hasMembers);
    // Busy marks are kept by member id, not in the rows. If the list is rebuilt while a write is
    // running, the new row for that member is marked busy again here.
    for (auto it = m_rowById.cbegin(); it != m_rowById.cend(); ++it)
        it.value()->setBusy(m_busyIds.contains(it.key()));
}

void BoardMembersPage::invite()
{
    const QString email = trimBlanks(m_email->text(), LineBreaks::trim);
    // Checked again because the button's state is only a display of these conditions; a second
    // invite cannot start while one is running.
    if (email.isEmpty() || m_inviting)
        return;
    m_inviting = true;
    m_message.reset();
    updateState();
    m_requests.start(sendInvite(email, m_inviteRole), [this](const std::exception_ptr& failure) {
        m_inviting = false;
        // The typed address and the role stay for another try.
        setMessage(Log::describe(failure));
    });
}

// Takes its strings by value: the coroutine goes on after invite has returned, when references to
// that method's local address would dangle.
QCoro::Task<void> BoardMembersPage::sendInvite(QString email, QString role)
{
    // A failed request throws here, so the lines below run only on success and the typed address
    // is kept otherwise.
    co_await m_requests.settle(m_store->inviteMember(email, role));
    m_inviting = false;
    // Clearing fires textChanged and thus updateState, which already sees m_inviting as false;
    // setMessage below then updates once more with the role back at member.
    m_email->clear();
    m_inviteRole = QStringLiteral("member");
    setMessage(email + Tr::tr(" now has access to this board. No email was sent."));
}

void BoardMembersPage::updateRole(const QString& memberId, const QString& role)
{
    writeMember(memberId, false, role);
}

void BoardMembersPage::remove(const QString& memberId)
{
    writeMember(memberId, true, QString());
}

// Shared path for role changes and removals; the role is ignored for a removal. One write per
// member runs at a time: a second for the same id is dropped, while writes for other members may
// overlap, which is why a set of ids is kept instead of one flag.
void BoardMembersPage::writeMember(const QString& memberId, bool removal, const QString& role)
{
    if (m_busyIds.contains(memberId))
        return;
    m_busyIds.insert(memberId);
    m_message.reset();
    updateState();
    m_requests.start(sendMemberWrite(memberId, removal, role),
                     [this, memberId](const std::exception_ptr& failure) {
                         m_busyIds.remove(memberId);
                         setMessage(Log::describe(failure));
                     });
}

QCoro::Task<void> BoardMembersPage::sendMemberWrite(QString memberId, bool removal, QString role)
{
    // Decided before the wait, so the answer concerns the user who was signed in when the request
    // began.
    const bool leaving = removal && std::optional(memberId) == m_app.userId();
    co_await m_requests.settle(memberWrite(m_store, m_app, memberId, removal, role));
    m_busyIds.remove(memberId);
    if (leaving) {
        // The service took this user off the board: the page shows them gone
        // and offers nothing more to manage.
        m_left = true;
        // m_left must already be set: canManage and the row filter both read it, so this call
        // removes the user's own row and hides the invite form and link bar.
        rebuildRows();
        setMessage(AppState::boardGoneText(AppState::BoardGone::noAccess));
        co_return;
    }
    setMessage(removal ? Tr::tr("Member removed from this board.") : Tr::tr("Member permissions updated."));
}

// The write and what follows it, to their end whether or not the page is
// still open.
QCoro::Task<void> BoardMembersPage::memberWrite(BoardStoreRef store, AppState& app, QString memberId,
                                                bool removal, QString role)
{
    // Uses only its parameters, not the page's fields, so it can finish after the page is gone.
    // The test for leaving is therefore repeated here instead of being taken from sendMemberWrite.
    const bool leaving = removal && std::optional(memberId) == app.userId();
    // (Started apart: GCC 12 mis-compiles a conditional inside a co_await.)
    QCoro::Task<void> request =
        removal ? store->removeMember(memberId) : store->updateMemberRole(memberId, role);
    // A refused write throws here, so the boards are loaded again only after a removal that
    // succeeded.
    co_await std::move(request);
    // Whoever removes themself has no board left to manage: the list is read
    // again, and the board leaves the sidebar with its screens, as any board
    // that goes away.
    if (leaving)
        runDetached(&app, app.loadBoards(), {}, lcSession());
}

void BoardMembersPage::copyLink(const QUrl& link)
{
    // FullyEncoded keeps the copied text plain ASCII, with a space written as %20, so the link
    // stays in one piece when pasted.
    QGuiApplication::clipboard()->setText(link.toString(QUrl::FullyEncoded));
    setMessage(Tr::tr("Invite link copied."));
}

void BoardMembersPage::emailLink(const QUrl& link)
{
    const QUrl mail =
        InviteMail::address(InviteMail::subject(m_board.name), InviteMail::body(m_board.name, link));
    // An address that could not be built is dropped without a message.
    if (mail.isValid())
        Browser::open(mail);
}

void BoardMembersPage::confirmReset()
{
    // The answer may come after the page has been closed, so the callback holds a QPointer, which
    // turns null when the page is deleted, instead of a bare this.
    confirmInviteReset(this, m_board.name, [self = QPointer(this)] {
        if (self)
            self->resetLink();
    });
}

void BoardMembersPage::resetLink()
{
    // A second confirmation during a running reset is ignored, so two resets from this page do not
    // overlap.
    if (m_resetting)
        return;
    m_resetting = true;
    m_message.reset();
    updateState();
    m_requests.start(sendReset(), [this](const std::exception_ptr& failure) {
        m_resetting = false;
        setMessage(Log::describe(failure));
    });
}

QCoro::Task<void> BoardMembersPage::sendReset()
{
    // The new link is not stored here; link() asks the app for it whenever it is needed.
    co_await m_requests.settle(m_app.resetShareLink(m_board.id));
    m_resetting = false;
    setMessage(Tr::tr("Invite link reset. Copy the new link to share it."));
}

// Only the address counts as input: a field holding just blanks gives false, and so does a changed
// permission with no address.
bool BoardMembersPage::holdsInput() const
{
    return !trimBlanks(m_email->text(), LineBreaks::trim).isEmpty();
}

} // namespace zelvane
