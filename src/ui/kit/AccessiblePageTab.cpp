/*
 * Makes marked buttons answer accessibility queries as page tabs. makePageTab installs one factory
 * for the whole process and sets a property on the button; the factory builds the interface only
 * for buttons carrying that property. The interface keeps no state of its own but reads the
 * button's text and checked state at each query, while a toggled connection tells readers of the
 * change.
 */
#include "ui/kit/AccessiblePageTab.h"

#include "core/platform/Tr.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace zelvane {

namespace {

const char* const pageTabProperty = "zelvanePageTab";

class AccessiblePageTab : public QAccessibleWidget {
public:
    explicit AccessiblePageTab(QAbstractButton* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && tab()->accessibleName().isEmpty())
            return tab()->text();
        if (t == QAccessible::Description && tab()->isChecked())
            return Tr::tr("Selected");
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The button's checked state is reported as selected instead, so a reader does not meet a
        // checkable control as well.
        s.checkable = false;
        s.checked = false;
        s.selectable = true;
        s.selected = tab()->isChecked();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            tab()->click();
    }

private:
    QAbstractButton* tab() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* pageTabFactory(const QString&, QObject* object)
{
    auto* tab = qobject_cast<QAbstractButton*>(object);
    // Null lets other factories answer, so unmarked buttons keep their usual interface.
    if (!tab || !tab->property(pageTabProperty).toBool())
        return nullptr;
    return new AccessiblePageTab(tab);
}

} // namespace

void makePageTab(QAbstractButton* tab)
{
    static const bool installed = [] {
        QAccessible::installFactory(pageTabFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // A second call must not connect to toggled again, or each change would be announced twice.
    if (tab->property(pageTabProperty).toBool())
        return;
    tab->setProperty(pageTabProperty, true);
    QObject::connect(tab, &QAbstractButton::toggled, tab, [tab] {
        if (!QAccessible::isActive())
            return;
        QAccessibleEvent selection(tab, QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
        // The description depends on the checked state (see text()), so a toggle has to announce
        // it too.
        QAccessibleEvent description(tab, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    });
    // An interface Qt made before (while a reader listened) goes, so that
    // the next query makes the page tab.
    if (QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(tab);
        existing && !dynamic_cast<AccessiblePageTab*>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

} // namespace zelvane
