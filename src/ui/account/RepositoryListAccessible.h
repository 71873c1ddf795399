#pragma once

#include "ui/kit/PaintedListAccessible.h"

namespace zelvane {

class RepositoryListView;

// A repository list as a screen reader hears it: a list whose children are
// its rows; a row with a page is a link named "Open " + the name that can be
// pressed, and the one the keyboard is on is the list's focused child.
// A row's interface stands for its index: past the end of the list it reads
// as invalid until the list grows again.
class RepositoryListAccessible : public PaintedListAccessible<int> {
public:
    explicit RepositoryListAccessible(RepositoryListView* list);

    // Makes repository lists answer with this interface; idempotent.
    static void install();
    // Tells readers that the rows were replaced.
    static void rowsChanged(RepositoryListView* list);
    // Tells readers that the keyboard moved to `row`'s link.
    static void focusMoved(RepositoryListView* list, int row);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    QAccessibleInterface* focusChild() const override;

    // What the rows' interfaces read of the view (its rows are private).
    static bool hasRow(const RepositoryListView* list, int row);
    static bool hasLink(const RepositoryListView* list, int row);
    static QString rowName(const RepositoryListView* list, int row);
    static QRect rowRect(const RepositoryListView* list, int row); // global
    static bool isCurrent(const RepositoryListView* list, int row);
    static void open(RepositoryListView* list, int row);

protected:
    QAccessibleInterface* makeItem(const int& row) const override;
    int indexOfItem(const int& row) const override;
    int childIndexAt(QPoint at) const override;

private:
    RepositoryListView* list() const;
};

} // namespace zelvane
