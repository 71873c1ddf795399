#include "ui/kit/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zelvane {

namespace {

QMessageBox* makeBox(QWidget* parent, const QString& name, const QString& windowTitle, const QString& text,
                     const QString& message)
{
    // A dialog is a window of its own whatever its parent: parented to the
    // widget that asks, it goes when that widget goes.
    auto* box = new QMessageBox(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(windowTitle.isEmpty() ? QApplication::applicationDisplayName() : windowTitle);
    box->setText(text);
    box->setInformativeText(message);
    // After both texts, so that it applies to the informative label as well.
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace

QDialog* confirm(QWidget* parent, const Confirmation& confirmation, std::function<void()> onConfirm,
                 std::function<void()> onFinished)
{
    QMessageBox* box =
        makeBox(parent, confirmation.name, QString(), confirmation.question, confirmation.message);
    box->setIcon(confirmation.destructive ? QMessageBox::Warning : QMessageBox::Question);
    QPushButton* action =
        box->addButton(confirmation.action,
                       confirmation.destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    action->setObjectName(QStringLiteral("confirmAction"));
    // Return must never go ahead on its own: the action is chosen, not defaulted to.
    box->setDefaultButton(box->addButton(QMessageBox::Cancel));
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, action, onConfirm = std::move(onConfirm), onFinished = std::move(onFinished)] {
                         if (box->clickedButton() == action && onConfirm)
                             onConfirm();
                         if (onFinished)
                             onFinished();
                     });
    box->open();
    return box;
}

void setQuestion(QDialog* confirmation, const QString& question)
{
    if (auto* box = qobject_cast<QMessageBox*>(confirmation))
        box->setText(question);
}

QDialog* notify(QWidget* parent, const Notice& notice, std::function<void(bool actionChosen)> onFinished)
{
    QMessageBox* box = makeBox(parent, notice.name, notice.windowTitle, notice.text, notice.message);
    if (notice.warning)
        box->setIcon(QMessageBox::Warning);
    else if (!notice.picture.isNull())
        box->setIconPixmap(notice.picture);
    QPushButton* action = nullptr;
    if (!notice.action.isEmpty())
        action = box->addButton(notice.action, QMessageBox::ActionRole);
    box->setDefaultButton(box->addButton(notice.warning ? QMessageBox::Ok : QMessageBox::Close));
    QObject::connect(box, &QMessageBox::finished, box, [box, action, onFinished = std::move(onFinished)] {
        if (onFinished)
            onFinished(action && box->clickedButton() == action);
    });
    box->open();
    return box;
}

QDialog* alert(QWidget* parent, const QString& name, const QString& title, const QString& failure,
               std::function<void()> onFinished)
{
    return notify(parent, Notice{.name = name, .text = title, .message = failure},
                  [onFinished = std::move(onFinished)](bool) {
                      if (onFinished)
                          onFinished();
                  });
}

} // namespace zelvane
