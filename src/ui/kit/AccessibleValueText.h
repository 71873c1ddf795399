#pragma once

#include <QAccessible>
#include <QString>

namespace zelvane {

// The value a picker shows, given to screen readers as the picker's text.
// Qt 6.4 passes no textual value over AT-SPI, and Orca reads a combo box's
// value from its text (or from a selected child, which Qt's lists cannot
// report there), so a picker named after what it chooses ("Column") was
// heard without what it holds ("To Do"). An interface mixes this in, answers
// `interface_cast(QAccessible::TextInterface)` with it and says its value in
// `valueText`. The text is read-only: no caret, no selection.
class AccessibleValueText : public QAccessibleTextInterface {
public:
    virtual QString valueText() const = 0;

    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return int(valueText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override;
};

} // namespace zelvane
