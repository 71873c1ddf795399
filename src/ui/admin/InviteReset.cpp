/*
 * Builds the confirmation asked before an invite link is reset, and hands the caller's callback on
 * to the shared confirm helper. The question has its own function so its wording can be made again
 * for another name: "Alpha" gives "Reset the invite link for Alpha?".
 */
#include "ui/admin/InviteReset.h"

#include "core/platform/Tr.h"
#include "ui/kit/MessageBoxes.h"

namespace zelvane {

QString inviteResetQuestion(const QString& boardName)
{
    return Tr::tr("Reset the invite link for ") + boardName + QStringLiteral("?");
}

QWidget* confirmInviteReset(QWidget* parent, const QString& boardName, std::function<void()> onConfirm)
{
    return confirm(parent,
                   Confirmation{.name = QStringLiteral("confirmation"),
                                .question = inviteResetQuestion(boardName),
                                .message = Tr::tr("Anyone holding the current link will no longer be able to "
                                                  "join. People already on the board keep their access."),
                                .action = Tr::tr("Reset Invite Link")},
                   std::move(onConfirm));
}

} // namespace zelvane
