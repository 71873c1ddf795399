#include "ui/kit/AccessibleRole.h"

#include "ui/kit/AccessibleDescription.h"
#include "ui/kit/ScrollFocusIntoView.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace zelvane {

namespace {

const char* const accessibleRoleProperty = "zelvaneAccessibleRole";
const char* const leafProperty = "zelvaneAccessibleLeaf";
const char* const holderProperty = "zelvaneFocusHolder";

class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override
    {
        QString value = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && value.isEmpty()) {
            if (auto* label = qobject_cast<QLabel*>(widget()))
                value = label->text();
        }
        return t == QAccessible::Description ? descriptionBesideName(this, value) : value;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.offscreen = scrolledOutOfView(widget());
        if (widget()->property(holderProperty).toBool()) {
            s.focusable = false;
            s.focused = false;
        }
        return s;
    }

    // A box read as one line has no children of its own.
    int childCount() const override { return leaf() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return leaf() ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return leaf() ? -1 : QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        return leaf() ? nullptr : QAccessibleWidget::childAt(x, y);
    }

private:
    bool leaf() const { return widget()->property(leafProperty).toBool(); }
};

QAccessibleInterface* accessibleRoleFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(accessibleRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new RoleAccessible(widget, static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

bool scrolledOutOfView(const QWidget* widget)
{
    // Not visibleRegion(): it takes away opaque children, so a tool row its
    // buttons fill was heard as not showing while its buttons were.
    return widget->isVisible() && shownPart(widget, widget->rect()).isEmpty();
}

void setAccessibleRole(QWidget* widget, QAccessible::Role role)
{
    // Qt answers for its own classes before any installed factory, so a bare
    // QLabel would keep its role; this program's label classes are asked first.
    Q_ASSERT(widget->metaObject() != &QLabel::staticMetaObject);
    static const bool installed = [] {
        QAccessible::installFactory(accessibleRoleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(accessibleRoleProperty, static_cast<int>(role));
    // A label that set its text while accessibility was active already has an
    // interface, made while it was still being built as a QLabel: drop it so
    // the next query makes one with the role.
    if (QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(widget);
        existing && existing->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

void hearAsFocusHolder(QWidget* widget)
{
    widget->setProperty(holderProperty, true);
    setAccessibleRole(widget, QAccessible::Client);
}

void readAsLabelAndValue(QWidget* box, const QString& label, const QString& value)
{
    box->setProperty(leafProperty, true);
    setAccessibleRole(box, QAccessible::StaticText);
    box->setAccessibleName(label + QStringLiteral(": ") + value);
}

} // namespace zelvane
