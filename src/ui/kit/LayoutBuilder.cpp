#include "ui/kit/LayoutBuilder.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QWidget>

namespace zelvane::layout {

namespace {

template <typename Layout> Layout* attach(Layout* layout, QWidget* widget)
{
    widget->setLayout(layout);
    return layout;
}

} // namespace

Item::Item(QWidget* widget) : m_kind(Kind::widget), m_widget(widget) {}

Item::Item(QLayout* layout) : m_kind(Kind::layout), m_layout(layout) {}

Item::Item(const Line& line) : Item(static_cast<QLayout*>(line.layout())) {}

Item::Item(const Grid& grid) : Item(static_cast<QLayout*>(grid.layout())) {}

Item::Item(Spacing spacing) : m_kind(Kind::spacing), m_value(spacing.value) {}

Item::Item(Margins margins) : m_kind(Kind::margins), m_margins(margins.value) {}

Item::Item(Align align) : m_kind(Kind::align), m_alignment(align.value) {}

Item::Item(Stretch stretch) : m_kind(Kind::stretch), m_value(stretch.factor) {}

Item::Item(Space space) : m_kind(Kind::space), m_value(space.size) {}

Item::Item(const Cell& cell) : Item(cell.item)
{
    m_value = cell.stretch;
    m_alignment = cell.alignment;
}

Item::Item(std::vector<Item> items) : m_kind(Kind::items), m_items(std::move(items)) {}

void Item::setUp(QLayout* layout) const
{
    if (m_kind == Kind::spacing)
        layout->setSpacing(m_value);
    else if (m_kind == Kind::margins)
        layout->setContentsMargins(m_margins);
    else if (m_kind == Kind::align)
        layout->setAlignment(m_alignment);
}

// --- Line --------------------------------------------------------------------

Line::Line(Qt::Orientation orientation, std::initializer_list<Item> items)
    : m_layout(orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                           : static_cast<QBoxLayout*>(new QHBoxLayout))
{
    for (const Item& item : items)
        add(item);
}

void Line::add(const Item& item)
{
    switch (item.m_kind) {
    case Item::Kind::widget:
        if (item.m_widget)
            m_layout->addWidget(item.m_widget, item.m_value, item.m_alignment);
        break;
    case Item::Kind::layout:
        if (item.m_layout) {
            m_layout->addLayout(item.m_layout, item.m_value);
            if (item.m_alignment)
                m_layout->setAlignment(item.m_layout, item.m_alignment);
        }
        break;
    case Item::Kind::spacing:
    case Item::Kind::margins:
    case Item::Kind::align:
        item.setUp(m_layout);
        break;
    case Item::Kind::stretch:
        m_layout->addStretch(item.m_value);
        break;
    case Item::Kind::space:
        m_layout->addSpacing(item.m_value);
        break;
    case Item::Kind::items:
        for (const Item& each : item.m_items)
            add(each);
        break;
    }
}

QBoxLayout* Line::attachTo(QWidget* widget) const
{
    return attach(m_layout, widget);
}

// --- Grid --------------------------------------------------------------------

Grid::Grid(int columns, std::initializer_list<Item> items)
    : m_layout(new QGridLayout), m_columns(qMax(1, columns))
{
    for (const Item& item : items)
        add(item);
}

Grid::Grid(int columns, GridSpacing spacing, std::initializer_list<Item> items)
    : m_layout(new QGridLayout), m_columns(qMax(1, columns))
{
    m_layout->setHorizontalSpacing(spacing.horizontal);
    m_layout->setVerticalSpacing(spacing.vertical);
    for (const Item& item : items)
        add(item);
}

Grid::Grid(int columns, GridSpacing spacing, EqualColumns, std::initializer_list<Item> items)
    : Grid(columns, spacing, items)
{
    for (int column = 0; column < m_columns; ++column)
        m_layout->setColumnStretch(column, 1);
}

void Grid::add(const Item& item)
{
    const int row = m_next / m_columns;
    const int column = m_next % m_columns;
    switch (item.m_kind) {
    case Item::Kind::widget:
        if (item.m_widget) {
            m_layout->addWidget(item.m_widget, row, column, item.m_alignment);
            ++m_next;
        }
        break;
    case Item::Kind::layout:
        if (item.m_layout) {
            m_layout->addLayout(item.m_layout, row, column, item.m_alignment);
            ++m_next;
        }
        break;
    case Item::Kind::spacing:
    case Item::Kind::margins:
    case Item::Kind::align:
        item.setUp(m_layout);
        break;
    case Item::Kind::stretch:
    case Item::Kind::space:
        // An empty cell.
        ++m_next;
        break;
    case Item::Kind::items:
        for (const Item& each : item.m_items)
            add(each);
        break;
    }
}

QGridLayout* Grid::attachTo(QWidget* widget) const
{
    return attach(m_layout, widget);
}

} // namespace zelvane::layout
