/*
 * Asks and tells without blocking: once a question or box is up, the call returns and the answer
 * comes through a callback. Confirmations are turned into a `Question` for `QuestionSheet`, with
 * one callback for each answer. Notices become a `QMessageBox` built by `makeBox`, and an alert is
 * a notice with no action to choose.
 */
#include "ui/kit/MessageBoxes.h"

#include "core/platform/Tr.h"
#include "ui/kit/QuestionSheet.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace zelvane {

namespace {

QMessageBox* makeBox(QWidget* parent, const QString& name, const QString& windowTitle, const QString& text,
                     const QString& message)
{
    // A dialog is a window of its own whatever its parent: parented to the
    // widget that asks, it goes when that widget goes.
    auto* box = new QMessageBox(parent);
    box->setObjectName(name);
    // The box deletes itself once closed, so the pointer `notify` or `alert` returns is good only
    // until then.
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

QWidget* confirm(QWidget* parent, const Confirmation& confirmation, std::function<void()> onConfirm,
                 std::function<void()> onFinished)
{
    const Question question{
        .name = confirmation.name,
        .title = confirmation.question,
        .detail = confirmation.message,
        .keep = {Tr::tr("Cancel"), QStringLiteral("confirmCancel")},
        .proceed = {confirmation.action, QStringLiteral("confirmAction")},
        .centreOn = parent,
        .destructive = confirmation.destructive,
        .overOthers = confirmation.overOthers,
    };
    // Shared because both answers and the branch for a question not asked need it, and a moved
    // function could go to only one of them. At most one of the three runs it.
    auto finished = std::make_shared<std::function<void()>>(std::move(onFinished));
    QWidget* card = QuestionSheet::ask(
        *QuestionSheet::hostFor(parent), parent, question,
        [onConfirm = std::move(onConfirm), finished] {
            if (onConfirm)
                onConfirm();
            if (*finished)
                (*finished)();
        },
        [finished] {
            if (*finished)
                (*finished)();
        });
    if (card)
        card->setObjectName(confirmation.name);
    else if (*finished)
        (*finished)(); // not asked: as if cancelled, so that the caller lets go of what it marked
    return card;
}

void setQuestion(QWidget* confirmation, const QString& question)
{
    QuestionSheet::setTitle(confirmation, question);
}

QDialog* notify(QWidget* parent, const Notice& notice, std::function<void(bool actionChosen)> onFinished)
{
    QMessageBox* box = makeBox(parent, notice.name, notice.windowTitle, notice.text, notice.message);
    // The warning sign wins: a picture set on a warning is not shown.
    if (notice.warning)
        box->setIcon(QMessageBox::Warning);
    else if (!notice.picture.isNull())
        box->setIconPixmap(notice.picture);
    QPushButton* action = nullptr;
    if (!notice.action.isEmpty())
        action = box->addButton(notice.action, QMessageBox::ActionRole);
    box->setDefaultButton(box->addButton(notice.warning ? QMessageBox::Ok : QMessageBox::Close));
    // `action` is tested first: with no action and no button clicked (the box closed by code),
    // null would equal null and report a choice.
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
    // `warning` keeps its default of true, which gives the sign and "OK". With no action set, the
    // flag handed back is false and can be dropped.
    return notify(parent, Notice{.name = name, .text = title, .message = failure},
                  [onFinished = std::move(onFinished)](bool) {
                      if (onFinished)
                          onFinished();
                  });
}

} // namespace zelvane
