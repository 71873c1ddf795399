#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPoint>

namespace zelvane {

// What screen readers get for a widget that paints its items (cards, checks,
// repository rows, the links of a text): the list whose children are those
// items. An item has no object of its own, so its interface is made the
// first time a reader asks for it, registered once per `Key` (what finds the
// item again: a task id, a row), and deleted with the list or when the
// subclass forgets it. A subclass says how many children there are and
// which key each one has (`childCount`, `child` through `item`), where a
// key's item stands now (`indexOfItem`), which child lies under a point
// (`childIndexAt`), and makes the item for a key (`makeItem`).
template <typename Key> class PaintedListAccessible : public QAccessibleWidget {
public:
    explicit PaintedListAccessible(QWidget* widget, QAccessible::Role role = QAccessible::List)
        : QAccessibleWidget(widget, role)
    {
    }
    ~PaintedListAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto it = m_keys.constFind(child);
        return it == m_keys.constEnd() ? -1 : indexOfItem(*it);
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // A hit test of the painted geometry: asking every child for its
        // rectangle would make an interface for each item of a long list.
        const int index = childIndexAt(QPoint(x, y));
        return index >= 0 ? child(index) : nullptr;
    }

protected:
    // The interface of the item `key`, made and registered the first time.
    QAccessibleInterface* item(const Key& key) const
    {
        if (const auto it = m_items.constFind(key); it != m_items.constEnd())
            return QAccessible::accessibleInterface(*it);
        QAccessibleInterface* made = makeItem(key);
        m_items.insert(key, QAccessible::registerAccessibleInterface(made));
        m_keys.insert(made, key);
        return made;
    }

    // How many items have an interface now.
    qsizetype itemCount() const { return m_items.size(); }

    // Deletes the interfaces of the items for whose key `keep` says false.
    template <typename Keep> void forgetItems(Keep keep) const
    {
        for (auto it = m_items.begin(); it != m_items.end();) {
            if (keep(it.key())) {
                ++it;
                continue;
            }
            m_keys.remove(QAccessible::accessibleInterface(it.value()));
            QAccessible::deleteAccessibleInterface(it.value());
            it = m_items.erase(it);
        }
    }

    virtual QAccessibleInterface* makeItem(const Key& key) const = 0;
    // The child index of the item `key` now; -1 once it has gone.
    virtual int indexOfItem(const Key& key) const = 0;
    // The index of the child under the global point `at`; -1: none.
    virtual int childIndexAt(QPoint at) const = 0;

private:
    mutable QHash<Key, QAccessible::Id> m_items;
    mutable QHash<const QAccessibleInterface*, Key> m_keys; // the other way
};

} // namespace zelvane
