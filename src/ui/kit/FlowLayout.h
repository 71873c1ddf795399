#pragma once

#include <QLayout>
#include <QList>

namespace zelvane {

// Lays its items out in rows like words in a paragraph: each at its size
// hint, left to right, going on to a new row when the next would pass the
// right edge. A row of controls in it never cuts or elides one of them: a
// narrow place gives it more rows, not smaller controls, and an item wider
// than a row that can grow taller as it narrows (a wrapping label) takes the
// row's width and the height it asks for there. Its minimum width is its
// widest item's (for such an item, its minimum).
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 8, int verticalSpacing = 6);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(m_items.size()); }

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (only measures when `apply` is false) and
    // gives the height they take.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
};

} // namespace zelvane
