#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace zelvane {

// What screen readers get for one item painted inside a widget (a card, a
// check, a repository row): a leaf with no object of its own, whose parent
// is the widget that paints it. Subclasses say what the item is (role,
// text, state, place) and whether it still exists.
class PaintedItemAccessible : public QAccessibleInterface {
public:
    explicit PaintedItemAccessible(QWidget* host) : m_host(host) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_host ? m_host->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_host ? QAccessible::queryAccessibleInterface(m_host) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QWidget* host() const { return m_host; }

private:
    QPointer<QWidget> m_host;
};

// A painted item the keyboard can stand on and a screen reader can press (a
// link of a text, a chip of a row). It is painted on the host (its canvas);
// `owner` is the widget that takes the keys for it, often the host itself.
// Subclasses say what the item is (role, text), where it is painted, whether
// the keyboard is on it, any states of their own, and what its one action
// does.
class PaintedActionItemAccessible : public PaintedItemAccessible, public QAccessibleActionInterface {
public:
    PaintedActionItemAccessible(QWidget* canvas, QWidget* owner, QString action)
        : PaintedItemAccessible(canvas), m_owner(owner), m_action(std::move(action))
    {
    }

    QRect rect() const override
    {
        if (!isValid() || !host())
            return {};
        const QRect local = paintedRect();
        return QRect(host()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid() || !host() || !m_owner) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.focused = m_owner->hasFocus() && isCurrent();
        s.invisible = !m_owner->isVisible();
        s.offscreen = s.invisible || !host()->visibleRegion().intersects(paintedRect());
        addStates(s);
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {m_action}; }
    void doAction(const QString& name) override
    {
        if (name == m_action && isValid())
            press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    // Where the item is painted, in the host's coordinates; asked only while
    // the item is valid.
    virtual QRect paintedRect() const = 0;
    // True while the keyboard is on this item of the owner.
    virtual bool isCurrent() const = 0;
    // States of the item's own kind (checked, linked) beside the common ones.
    virtual void addStates(QAccessible::State& state) const { Q_UNUSED(state); }
    virtual void press() = 0;

private:
    QPointer<QWidget> m_owner;
    QString m_action;
};

} // namespace zelvane
