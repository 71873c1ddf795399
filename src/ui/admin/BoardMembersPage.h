#pragma once

#include "core/async/Requests.h"
#include "core/board/BoardStoreRef.h"
#include "core/model/Board.h"
#include "ui/kit/HeldInput.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <QWidget>
#include <optional>

class QLabel;
class QBoxLayout;

namespace zelvane {

class AppState;
class BoardStore;
class BusyButton;
class InviteLinkBar;
class MemberRow;
class Menu;
class TextField;

// Who has access to one board. Everybody sees the member list; the board's
// managers also add people by e-mail with a role, change roles, remove
// members, and act on the invite link (copy, e-mail, share sheet, reset).
// The list is the store's; the board record follows the app state's list.
//
// Each row is busy on its own: several role changes or removals can run at
// once, and a row's controls stay disabled until its own request ends.
class BoardMembersPage : public QWidget, public HeldInput {
    Q_OBJECT

public:
    BoardMembersPage(AppState& app, BoardStore& store, Board board, QWidget* parent = nullptr);

    // True while the user has typed something not yet saved.
    bool holdsInput() const override;

    bool canManage() const;

    void invite();
    void updateRole(const QString& memberId, const QString& role);
    void remove(const QString& memberId);
    void copyLink(const QUrl& link);
    void emailLink(const QUrl& link);
    void confirmReset();
    void resetLink();

private:
    QWidget* inviteForm();
    QWidget* messageCard();
    QCoro::Task<void> sendInvite(QString email, QString role);
    void writeMember(const QString& memberId, bool removal, const QString& role);
    QCoro::Task<void> sendMemberWrite(QString memberId, bool removal, QString role);
    static QCoro::Task<void> memberWrite(BoardStoreRef store, AppState& app, QString memberId, bool removal,
                                         QString role);
    QCoro::Task<void> sendReset();
    void followBoards();
    void setMessage(std::optional<QString> message);
    void rebuildRows();
    void updateState();
    std::optional<QUrl> link() const;

    AppState& m_app;
    BoardStoreRef m_store;
    Requests m_requests{this, lcBoard()};
    Board m_board;
    QString m_inviteRole = QStringLiteral("member");
    QSet<QString> m_busyIds;
    std::optional<QString> m_message;
    bool m_inviting = false;
    bool m_resetting = false;
    // This user removed themself from the board.
    bool m_left = false;

    QLabel* m_subtitle;
    InviteLinkBar* m_inviteBar;
    QWidget* m_inviteForm;
    TextField* m_email;
    Menu* m_permission;
    BusyButton* m_add;
    QLabel* m_messageLabel;
    QWidget* m_messageCard;
    QWidget* m_empty;
    QWidget* m_rowsBox;
    QBoxLayout* m_rows;
    QHash<QString, MemberRow*> m_rowById;
};

} // namespace zelvane
