#include "ui/task/FlexibleChipRow.h"

#include <QResizeEvent>

namespace zelvane {

FlexibleChipRow::FlexibleChipRow(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FlexibleChipRow::setChips(const QList<QWidget*>& chips)
{
    qDeleteAll(m_chips);
    m_chips = chips;
    for (QWidget* chip : m_chips) {
        chip->setParent(this);
        chip->show();
    }
    place();
    updateGeometry();
}

int FlexibleChipRow::columnsFor(int width) const
{
    return qMax(1, (width + spacing) / (minimumColumnWidth + spacing));
}

int FlexibleChipRow::rowHeight() const
{
    int height = 0;
    for (const QWidget* chip : m_chips)
        height = qMax(height, chip->sizeHint().height());
    return height;
}

int FlexibleChipRow::heightForWidth(int width) const
{
    if (m_chips.isEmpty())
        return 0;
    const int rows = int((m_chips.size() + columnsFor(width) - 1) / columnsFor(width));
    return rows * rowHeight() + (rows - 1) * spacing;
}

QSize FlexibleChipRow::sizeHint() const
{
    const int width = 3 * minimumColumnWidth + 2 * spacing;
    return QSize(width, heightForWidth(width));
}

QSize FlexibleChipRow::minimumSizeHint() const
{
    return QSize(minimumColumnWidth, heightForWidth(minimumColumnWidth));
}

void FlexibleChipRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void FlexibleChipRow::place()
{
    const int columns = columnsFor(width());
    const int cell = (width() - (columns - 1) * spacing) / columns;
    const int height = rowHeight();
    for (int i = 0; i < m_chips.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        QWidget* chip = m_chips[i];
        const int w = qMin(cell, chip->sizeHint().width());
        chip->setGeometry(column * (cell + spacing), row * (height + spacing), w, height);
    }
}

} // namespace zelvane
