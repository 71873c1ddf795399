#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zelvane {

// The confirmation of an invite-link reset for the board named `boardName`.
QWidget* confirmInviteReset(QWidget* parent, const QString& boardName, std::function<void()> onConfirm);
// Its question, kept up to date by a sheet whose board may change.
QString inviteResetQuestion(const QString& boardName);

} // namespace zelvane
