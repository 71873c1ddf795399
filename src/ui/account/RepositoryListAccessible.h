#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace zelvane {

class RepositoryListView;

// A repository list as a screen reader hears it: a list whose children are
// its rows; a row with a page is a link named "Open " + the name that can be
// pressed, and the one the keyboard is on is the list's focused child.
class RepositoryListAccessible : public QAccessibleWidget {
public:
    explicit RepositoryListAccessible(RepositoryListView* list);
    ~RepositoryListAccessible() override;

    // Makes repository lists answer with this interface; idempotent.
    static void install();
    // Tells readers that the rows were replaced.
    static void rowsChanged(RepositoryListView* list);
    // Tells readers that the keyboard moved to `row`'s link.
    static void focusMoved(RepositoryListView* list, int row);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // What the rows' interfaces read of the view (its rows are private).
    static bool hasRow(const RepositoryListView* list, int row);
    static bool hasLink(const RepositoryListView* list, int row);
    static QString rowName(const RepositoryListView* list, int row);
    static QRect rowRect(const RepositoryListView* list, int row); // global
    static bool isCurrent(const RepositoryListView* list, int row);
    static void open(RepositoryListView* list, int row);

private:
    RepositoryListView* list() const;
    QAccessibleInterface* rowInterface(int row) const;

    // One registered interface per row index a reader has asked for; a row
    // past the end of the list reads as invalid until the list grows again.
    mutable QHash<int, QAccessible::Id> m_rows;
};

} // namespace zelvane
