#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>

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

} // namespace zelvane
