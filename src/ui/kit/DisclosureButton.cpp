/*
 * Keeps a chevron icon and the state told to screen readers in step with one flag. The constructor
 * installs a factory through which Qt gets a DisclosureAccessible for the button; that object
 * stores no state and asks the button for its text and flag at each query. Clicking changes
 * nothing here by itself: the flag moves only through setExpanded.
 */
#include "ui/kit/DisclosureButton.h"

#include "ui/kit/AccessibleDescription.h"
#include "ui/kit/Icons.h"

#include <QAccessibleWidget>

namespace zelvane {

namespace {

class DisclosureAccessible : public QAccessibleWidget {
public:
    explicit DisclosureAccessible(DisclosureButton* button) : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        QString value = QAccessibleWidget::text(t);
        // The base class does not look at a button's own text, so a button without an accessible
        // name would be nameless.
        if (t == QAccessible::Name && value.isEmpty())
            value = button()->text();
        return t == QAccessible::Description ? descriptionBesideName(this, value) : value;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = button()->isExpanded();
        s.collapsed = !button()->isExpanded();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            button()->click();
    }

private:
    DisclosureButton* button() const { return static_cast<DisclosureButton*>(widget()); }
};

QAccessibleInterface* disclosureAccessibleFactory(const QString& className, QObject* object)
{
    // Qt tries the class names up the inheritance chain, so a subclass gets here too; null lets Qt
    // go on looking.
    if (className == QLatin1String("zelvane::DisclosureButton"))
        if (auto* button = qobject_cast<DisclosureButton*>(object))
            return new DisclosureAccessible(button);
    return nullptr;
}

} // namespace

DisclosureButton::DisclosureButton(QWidget* parent) : QToolButton(parent)
{
    // The static's initialiser runs once, so further buttons do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(disclosureAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setCursor(Qt::PointingHandCursor);
    setIcon(Icons::icon(QStringLiteral("chevron.right")));
}

void DisclosureButton::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    setIcon(Icons::icon(expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right")));
    if (QAccessible::isActive()) {
        // In this event a set bit means "this state changed", not its new value, so both are set
        // either way; readers fetch the values from state(), which is why m_expanded is stored
        // first.
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace zelvane
