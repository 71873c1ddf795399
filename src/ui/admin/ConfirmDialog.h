#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace zelvane {

// A window-modal confirmation of a destructive action: the question as its
// title, a message, the destructive action and "Cancel" (the default, and
// what Escape chooses). `onConfirm` runs only when the action is chosen;
// `onFinished` runs however the box closes. Texts are plain text.
QMessageBox* confirmDestructive(QWidget* parent, const QString& question, const QString& message,
                                const QString& action, std::function<void()> onConfirm,
                                std::function<void()> onFinished = {});

// The confirmation of an invite-link reset for the board named `boardName`.
QMessageBox* confirmInviteReset(QWidget* parent, const QString& boardName, std::function<void()> onConfirm);
// Its question, kept up to date by a sheet whose board may change.
QString inviteResetQuestion(const QString& boardName);

} // namespace zelvane
