#include "ui/kit/HeldInput.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace zelvane {

namespace {

bool heldBy(const QWidget* widget)
{
    if (const auto* held = dynamic_cast<const HeldInput*>(widget); held && held->holdsInput())
        return true;
    const QList<QWidget*> inside = widget->findChildren<QWidget*>();
    for (const QWidget* child : inside) {
        if (const auto* held = dynamic_cast<const HeldInput*>(child); held && held->holdsInput())
            return true;
    }
    return false;
}

} // namespace

bool HeldInput::anyHeld(const QList<QWidget*>& widgets)
{
    for (const QWidget* widget : widgets) {
        if (widget && heldBy(widget))
            return true;
    }
    return false;
}

void HeldInput::confirmDiscard(QWidget* parent, const QList<QWidget*>& widgets, std::function<void()> proceed)
{
    if (!anyHeld(widgets)) {
        proceed();
        return;
    }
    QWidget* window = parent ? parent->window() : nullptr;
    // One question at a time: a second trigger while it is open waits for it.
    if (window &&
        window->findChild<QMessageBox*>(QStringLiteral("discardDialog"), Qt::FindDirectChildrenOnly))
        return;
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Discard your changes?"), QString(),
                                QMessageBox::NoButton, window);
    box->setObjectName(QStringLiteral("discardDialog"));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setText(QStringLiteral("Discard your changes?"));
    QPushButton* discard = box->addButton(QStringLiteral("Discard Changes"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("discardChanges"));
    QPushButton* keep = box->addButton(QStringLiteral("Keep Editing"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keepEditing"));
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [discard, proceed = std::move(proceed)](QAbstractButton* button) {
                         if (button == discard)
                             proceed();
                     });
    box->open();
}

} // namespace zelvane
