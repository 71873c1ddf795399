#include "ui/kit/AccessibleComboBox.h"

#include "ui/kit/AccessibleDescription.h"
#include "ui/kit/AccessibleValueText.h"
#include "ui/kit/ListAnnouncement.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace zelvane {

namespace {

const char* const namedProperty = "zelvaneNamedComboBox";

class AccessibleComboBox : public QAccessibleWidget, public AccessibleValueText {
public:
    explicit AccessibleComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            if (!box()->accessibleName().isEmpty())
                return box()->accessibleName();
            return value();
        case QAccessible::Value:
            return value();
        case QAccessible::Description:
            return descriptionBesideName(this, QAccessibleWidget::text(t));
        default:
            return QAccessibleWidget::text(t);
        }
    }

    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child && child->object() == box()->view())
            return 0;
        if (child && box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        // An editable picker's field never takes the focus itself, yet it is
        // where the typing goes.
        return box()->isEditable() ? child(1) : nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The current entry, read as the picker's text (its value).
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<AccessibleValueText*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString valueText() const override { return value(); }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
    QString value() const { return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText(); }
};

QAccessibleInterface* namedComboBoxFactory(const QString&, QObject* object)
{
    auto* box = qobject_cast<QComboBox*>(object);
    if (!box || !box->property(namedProperty).toBool())
        return nullptr;
    return new AccessibleComboBox(box);
}

// Tells the current entry once the list has the focus, after Qt has told
// the list itself, which a reader would otherwise speak last.
class CurrentEntryHeard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn || !QAccessible::isActive())
            return false;
        QTimer::singleShot(0, watched, [list = QPointer(static_cast<QAbstractItemView*>(watched))] {
            if (!list || !list->hasFocus() || !list->currentIndex().isValid())
                return;
            QAccessibleEvent focus(list.data(), QAccessible::Focus);
            focus.setChild(list->currentIndex().row());
            QAccessible::updateAccessibility(&focus);
        });
        return false;
    }
};

} // namespace

void hearCurrentEntryWhenListOpens(QAbstractItemView* list)
{
    static CurrentEntryHeard* const filter = new CurrentEntryHeard(qApp);
    list->removeEventFilter(filter);
    list->installEventFilter(filter);
}

void hearEntryChangesWhileClosed(QComboBox* box)
{
    const char* const hooked = "zelvaneHearsClosedChanges";
    if (box->property(hooked).toBool())
        return;
    box->setProperty(hooked, true);
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box](int index) {
        // An open list tells its own current entry; an editable picker's
        // field tells its new text; a picker without the keyboard changed
        // by the program is not what the user moved.
        if (index < 0 || !box->hasFocus() || box->isEditable() || box->view()->isVisible())
            return;
        announceListItem(box->view(), index, false);
    });
}

void nameComboBox(QComboBox* box, const QString& name)
{
    static const bool installed = [] {
        QAccessible::installFactory(namedComboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
    box->setAccessibleName(name);
    if (!box->property(namedProperty).toBool()) {
        // The entry the arrows move to is heard at once, as the text that
        // replaced the last one.
        QObject::connect(box, &QComboBox::currentTextChanged, box, [box](const QString& text) {
            if (!QAccessible::isActive())
                return;
            QAccessibleTextUpdateEvent event(box, 0, box->property("zelvaneHeardText").toString(), text);
            box->setProperty("zelvaneHeardText", text);
            QAccessible::updateAccessibility(&event);
        });
        box->setProperty("zelvaneHeardText", box->currentText());
    }
    box->setProperty(namedProperty, true);
    // An interface Qt made before the picker was named (while accessibility
    // was active) goes, so that the next query makes the named one.
    if (QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(box);
        existing && !dynamic_cast<AccessibleComboBox*>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

} // namespace zelvane
