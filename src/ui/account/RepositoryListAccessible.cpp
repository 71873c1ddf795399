/*
 * Gives the painted rows, which are no widgets, a presence in Qt's accessibility tree. The
 * installed factory wraps each RepositoryListView in a list interface, and that makes one child
 * interface per row index on demand. The children hold no row data: they ask the static helpers
 * here, which reach into the view's private rows. Positions pass between the view's viewport
 * coordinates and the global ones that accessibility works in.
 */
#include "ui/account/RepositoryListAccessible.h"

#include "core/platform/Tr.h"
#include "ui/account/RepositoryListView.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/PaintedItemAccessible.h"

#include <QPointer>
#include <QWindow>

namespace zelvane {

namespace {

// One painted row, looked up by its index each time it is asked, so it
// follows filtering and refreshes of the list.
class RepositoryRowAccessible : public PaintedItemAccessible, public QAccessibleActionInterface {
public:
    RepositoryRowAccessible(RepositoryListView* list, int row)
        : PaintedItemAccessible(list), m_list(list), m_row(row)
    {
    }

    // Both parts can fail: the guarded pointer is null once the list is destroyed, and the index
    // may lie past the end after a filter shortened the list.
    bool isValid() const override { return m_list && RepositoryListAccessible::hasRow(m_list, m_row); }

    QString text(QAccessible::Text t) const override
    {
        // Only the name is answered; other kinds of text, such as a description or value, come
        // back empty.
        if (!isValid() || t != QAccessible::Name)
            return {};
        const QString name = RepositoryListAccessible::rowName(m_list, m_row);
        return hasLink() ? Tr::tr("Open ") + name : name;
    }
    QRect rect() const override
    {
        return isValid() ? RepositoryListAccessible::rowRect(m_list, m_row) : QRect();
    }
    QAccessible::Role role() const override
    {
        return hasLink() ? QAccessible::Link : QAccessible::StaticText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // A row without a link can't hold the keyboard, so it reports neither focusable nor
        // focused. For a link, being the current row isn't enough: the list itself must have focus
        // too.
        if (hasLink()) {
            s.focusable = true;
            s.linked = true;
            s.focused = m_list->hasFocus() && RepositoryListAccessible::isCurrent(m_list, m_row);
        }
        // rect() is global, so the viewport is mapped to global coordinates as well before the two
        // are compared.
        const QRect shown(m_list->viewport()->mapToGlobal(QPoint(0, 0)), m_list->viewport()->size());
        s.offscreen = !shown.intersects(rect());
        s.invisible = !m_list->isVisible();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the action part sits at its own address, and a
        // void pointer can't be adjusted afterwards.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override
    {
        return hasLink() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& name) override
    {
        // The link is tested again here, as the rows may have changed since the action names were
        // read.
        if (name == pressAction() && hasLink())
            RepositoryListAccessible::open(m_list, m_row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool hasLink() const { return m_list && RepositoryListAccessible::hasLink(m_list, m_row); }

    QPointer<RepositoryListView> m_list;
    int m_row;
};

QAccessibleInterface* repositoryListFactory(const QString&, QObject* object)
{
    // Qt offers the factory objects of other classes too; null leaves those to other factories.
    if (auto* list = qobject_cast<RepositoryListView*>(object))
        return new RepositoryListAccessible(list);
    return nullptr;
}

} // namespace

RepositoryListAccessible::RepositoryListAccessible(RepositoryListView* list) : PaintedListAccessible(list) {}

void RepositoryListAccessible::install()
{
    // The static's initialiser runs once per process, so repeated calls from each list's
    // constructor add the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(repositoryListFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void RepositoryListAccessible::rowsChanged(RepositoryListView* list)
{
    announceListChanged(list);
}

void RepositoryListAccessible::focusMoved(RepositoryListView* list, int row)
{
    // The keyboard's row is where the list stands, not a choice.
    announceListItem(list, row, false);
}

bool RepositoryListAccessible::hasRow(const RepositoryListView* list, int row)
{
    return row >= 0 && row < list->m_rows.size();
}

bool RepositoryListAccessible::hasLink(const RepositoryListView* list, int row)
{
    return hasRow(list, row) && list->m_rows[row].url.has_value();
}

QString RepositoryListAccessible::rowName(const RepositoryListView* list, int row)
{
    return hasRow(list, row) ? list->m_rows[row].name : QString();
}

QRect RepositoryListAccessible::rowRect(const RepositoryListView* list, int row)
{
    // A row with a link answers with its arrow's rect, the part that reacts to a click; a plain
    // row answers with its full width. Only the corner is mapped, as the size is the same in both
    // systems.
    const QRect local = hasLink(list, row) ? list->linkRect(row) : list->rowRect(row);
    return QRect(list->viewport()->mapToGlobal(local.topLeft()), local.size());
}

bool RepositoryListAccessible::isCurrent(const RepositoryListView* list, int row)
{
    return list->m_current == row;
}

void RepositoryListAccessible::open(RepositoryListView* list, int row)
{
    list->openRow(row);
}

RepositoryListView* RepositoryListAccessible::list() const
{
    return static_cast<RepositoryListView*>(widget());
}

int RepositoryListAccessible::childCount() const
{
    return list()->count();
}

QAccessibleInterface* RepositoryListAccessible::makeItem(const int& row) const
{
    return new RepositoryRowAccessible(list(), row);
}

int RepositoryListAccessible::indexOfItem(const int& row) const
{
    // An item is its own index, so looking it up is only a range check.
    return hasRow(list(), row) ? row : -1;
}

int RepositoryListAccessible::childIndexAt(QPoint at) const
{
    // Gives -1 for a point that falls on no row, as rowAt() does.
    return list()->rowAt(list()->viewport()->mapFromGlobal(at));
}

QAccessibleInterface* RepositoryListAccessible::child(int index) const
{
    return hasRow(list(), index) ? item(index) : nullptr;
}

QAccessibleInterface* RepositoryListAccessible::focusChild() const
{
    if (!list()->hasFocus())
        return nullptr;
    // With no current row the index is -1, which child() turns into null.
    return child(list()->m_current);
}

} // namespace zelvane
