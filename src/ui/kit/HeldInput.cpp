#include "ui/kit/HeldInput.h"

#include <algorithm>

#include <QMessageBox>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

namespace zelvane {

namespace {

bool heldInputOf(const QWidget* widget)
{
    if (const auto* held = dynamic_cast<const HeldInput*>(widget))
        return held->holdsInput();
    return widget->property("hasChanges").toBool();
}

bool heldInputInside(const QWidget* widget)
{
    if (heldInputOf(widget))
        return true;
    const QList<QWidget*> inside = widget->findChildren<QWidget*>();
    return std::any_of(inside.cbegin(), inside.cend(),
                       [](const QWidget* child) { return heldInputOf(child); });
}

// The question on show in `window`, if any. A box that was answered lingers
// until its deletion, hidden: it no longer counts.
QMessageBox* openDiscardQuestion(const QWidget* window)
{
    const QList<QMessageBox*> boxes =
        window->findChildren<QMessageBox*>(QStringLiteral("discardDialog"), Qt::FindDirectChildrenOnly);
    for (QMessageBox* box : boxes) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

bool HeldInput::anyHeld(const QList<QWidget*>& widgets)
{
    return std::any_of(widgets.cbegin(), widgets.cend(),
                       [](const QWidget* widget) { return widget && heldInputInside(widget); });
}

void HeldInput::confirmDiscard(QWidget* parent, const QList<QWidget*>& widgets, std::function<void()> proceed)
{
    if (!anyHeld(widgets)) {
        proceed();
        return;
    }
    QWidget* window = parent ? parent->window() : nullptr;
    if (window && openDiscardQuestion(window))
        return;
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Discard your changes?"), QString(),
                                QMessageBox::NoButton, window);
    box->setObjectName(QStringLiteral("discardDialog"));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setText(QStringLiteral("Discard your changes?"));
    QPushButton* discard = box->addButton(QStringLiteral("Discard Changes"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("discardChanges"));
    QPushButton* keep = box->addButton(QStringLiteral("Keep Editing"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keepEditing"));
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    // The one who asked decides what discarding does; once it has gone the
    // question means nothing.
    QObject* context = parent ? static_cast<QObject*>(parent) : box;
    if (parent && parent != window)
        QObject::connect(parent, &QObject::destroyed, box, &QWidget::close);
    QObject::connect(box, &QMessageBox::buttonClicked, context,
                     [discard, proceed = std::move(proceed)](QAbstractButton* button) {
                         if (button == discard)
                             proceed();
                     });
    box->open();
}

} // namespace zelvane
