/*
 * Asks before a destructive action without blocking the caller. The box is opened, returned at
 * once, and reports back through its finished signal, where the callbacks run. The invite-link
 * confirmation is the same box with fixed texts.
 */
#include "ui/admin/ConfirmDialog.h"

#include "core/platform/Tr.h"

#include <QMessageBox>
#include <QPushButton>

namespace zelvane {

QMessageBox* confirmDestructive(QWidget* parent, const QString& question, const QString& message,
                                const QString& action, std::function<void()> onConfirm,
                                std::function<void()> onFinished)
{
    auto* box = new QMessageBox(parent ? parent->window() : nullptr);
    box->setObjectName(QStringLiteral("confirmation"));
    // The box deletes itself on closing, so the returned pointer must not be used after that.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(question);
    box->setText(question);
    box->setInformativeText(message);
    // After both texts, so that it applies to the informative label as well:
    // a board name in the question is shown as typed.
    box->setTextFormat(Qt::PlainText);
    QPushButton* confirm = box->addButton(action, QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("confirmAction"));
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, confirm, onConfirm = std::move(onConfirm), onFinished = std::move(onFinished)] {
                         // The clicked button is compared instead of the result code, because for
                         // custom buttons QMessageBox gives an opaque value. Escape counts as
                         // Cancel and so does not confirm.
                         const bool confirmed = box->clickedButton() == confirm;
                         // onFinished goes first, so the owner's clean-up is done before the
                         // action starts. Either callback may be empty, and calling an empty
                         // std::function would throw.
                         if (onFinished)
                             onFinished();
                         if (confirmed && onConfirm)
                             onConfirm();
                     });
    box->open();
    return box;
}

QString inviteResetQuestion(const QString& boardName)
{
    return Tr::tr("Reset the invite link for ") + boardName + QStringLiteral("?");
}

QMessageBox* confirmInviteReset(QWidget* parent, const QString& boardName, std::function<void()> onConfirm)
{
    return confirmDestructive(parent, inviteResetQuestion(boardName),
                              Tr::tr("Anyone holding the current link will no longer be able to join. "
                                     "People already on the board keep their access."),
                              Tr::tr("Reset Invite Link"), std::move(onConfirm));
}

} // namespace zelvane
