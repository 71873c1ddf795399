#pragma once

#include <QList>
#include <QWidget>

namespace zelvane {

// Lays chips out in as many equal columns as fit (each at least 92 pixels,
// 8 apart), row after row, 8 between rows, each chip at its cell's leading
// edge. The row owns the chips it is given.
class FlexibleChipRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumColumnWidth = 92;
    static constexpr int spacing = 8;

    explicit FlexibleChipRow(QWidget* parent = nullptr);

    // Replaces the chips, in order.
    void setChips(const QList<QWidget*>& chips);
    const QList<QWidget*>& chips() const { return m_chips; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int columnsFor(int width) const;
    int rowHeight() const;
    void place();

    QList<QWidget*> m_chips;
};

} // namespace zelvane
