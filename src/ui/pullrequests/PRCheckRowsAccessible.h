#pragma once

#include "ui/kit/PaintedListAccessible.h"

namespace zelvane {

class PRCheckRows;

// A checks list as a screen reader hears it: one item per row (its name,
// its state word and, with a page, a press action that opens it), then the
// real "Details" button.
class PRCheckRowsAccessible : public PaintedListAccessible<int> {
public:
    explicit PRCheckRowsAccessible(PRCheckRows* rows);

    // Makes checks lists answer with this interface; idempotent.
    static void install();
    // Tells readers that the keyboard took the "Details" button to another
    // row: the same button, heard again with that row's name.
    static void buttonMoved(PRCheckRows* rows);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

protected:
    QAccessibleInterface* makeItem(const int& row) const override;
    int indexOfItem(const int& row) const override;
    int childIndexAt(QPoint at) const override;

private:
    PRCheckRows* rows() const;
};

} // namespace zelvane
