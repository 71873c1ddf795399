/*
 * Turns nested lists of items into Qt box, grid and form layouts. Each kind of line makes its
 * layout in its constructor and sends its items, in order, through Item::addTo(), which applies
 * settings to the layout itself and passes the rest to a callback that knows how this kind places
 * a part. An inner line is complete before the outer one receives it, as C++ constructs the
 * arguments first. The line objects hold plain pointers and can be temporaries: the Qt layout
 * lives on, owned by the outer layout it is added to or by the widget given to attachTo().
 */
#include "ui/kit/LayoutBuilder.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QWidget>

namespace zelvane::layout {

namespace {

// Keeps the concrete layout type for the caller. The widget takes the layout over and must not
// have one already, since QWidget::setLayout() does not replace an existing layout.
template <typename Layout> Layout* attach(Layout* layout, QWidget* widget)
{
    widget->setLayout(layout);
    return layout;
}

} // namespace

Item::Item(QWidget* widget) : m_kind(Kind::widget), m_widget(widget) {}

Item::Item(QLayout* layout) : m_kind(Kind::layout), m_layout(layout) {}

// A line written in place is reduced to its layout pointer, so addTo() needs one case for all
// kinds of line, and the item does not depend on the line object staying alive.
Item::Item(const Line& line) : Item(static_cast<QLayout*>(line.layout())) {}

Item::Item(const Grid& grid) : Item(static_cast<QLayout*>(grid.layout())) {}

Item::Item(const Form& form) : Item(static_cast<QLayout*>(form.layout())) {}

Item::Item(const Layers& layers) : Item(static_cast<QLayout*>(layers.layout())) {}

Item::Item(Spacing spacing) : m_kind(Kind::spacing), m_value(spacing.value) {}

Item::Item(Margins margins) : m_kind(Kind::margins), m_margins(margins.value) {}

Item::Item(Align align) : m_kind(Kind::align), m_alignment(align.value) {}

// m_value means what the kind says: a spacing, a stretch factor or a fixed size. For a widget or
// layout it is the stretch factor, 0 unless a cell sets one.
Item::Item(Stretch stretch) : m_kind(Kind::stretch), m_value(stretch.factor) {}

Item::Item(Space space) : m_kind(Kind::space), m_value(space.size) {}

// Copies the inner item with its kind, then writes the cell's values over it. Around a Stretch or
// Space the cell's stretch would replace the factor or size, so a cell is for widgets and layouts.
Item::Item(const Cell& cell) : Item(cell.item)
{
    m_value = cell.stretch;
    m_alignment = cell.alignment;
}

Item::Item(std::vector<Item> items) : m_kind(Kind::items), m_items(std::move(items)) {}

void Item::addTo(QLayout* layout, const std::function<void(const Item&)>& place) const
{
    // A setting acts on the whole layout wherever it stands in the list, and a later one of the
    // same kind wins. Spliced items go through the same callback, so they count as if written out
    // in line, even when nested.
    switch (m_kind) {
    case Kind::spacing:
        layout->setSpacing(m_value);
        break;
    case Kind::margins:
        layout->setContentsMargins(m_margins);
        break;
    case Kind::align:
        layout->setAlignment(m_alignment);
        break;
    case Kind::items:
        for (const Item& each : m_items)
            each.addTo(layout, place);
        break;
    case Kind::widget:
        if (m_widget)
            place(*this);
        break;
    case Kind::layout:
        if (m_layout)
            place(*this);
        break;
    case Kind::stretch:
    case Kind::space:
        place(*this);
        break;
    }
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
    item.addTo(m_layout, [this](const Item& part) {
        if (part.m_kind == Item::Kind::widget) {
            m_layout->addWidget(part.m_widget, part.m_value, part.m_alignment);
        } else if (part.m_kind == Item::Kind::layout) {
            // addLayout() takes no alignment, so it is set afterwards, once the layout is among
            // the line's items. It is set only if the cell gave one: an empty value would wipe out
            // the Align that the inner line may have set on itself.
            m_layout->addLayout(part.m_layout, part.m_value);
            if (part.m_alignment)
                m_layout->setAlignment(part.m_layout, part.m_alignment);
        } else if (part.m_kind == Item::Kind::stretch) {
            m_layout->addStretch(part.m_value);
        } else {
            // Only a fixed space is left here, since addTo() deals with settings and spliced items
            // itself.
            m_layout->addSpacing(part.m_value);
        }
    });
}

QBoxLayout* Line::attachTo(QWidget* widget) const
{
    return attach(m_layout, widget);
}

// --- Grid --------------------------------------------------------------------

Grid::Grid(int columns, std::initializer_list<Item> items)
    : m_layout(new QGridLayout), m_columns(qMax(1, columns))
{
    // A column count below one was raised to one above, because add() divides by it.
    for (const Item& item : items)
        add(item);
}

Grid::Grid(int columns, GridSpacing spacing, std::initializer_list<Item> items)
    : m_layout(new QGridLayout), m_columns(qMax(1, columns))
{
    // Set before the items, so a Spacing among them overrides both directions.
    m_layout->setHorizontalSpacing(spacing.horizontal);
    m_layout->setVerticalSpacing(spacing.vertical);
    for (const Item& item : items)
        add(item);
}

Grid::Grid(int columns, GridSpacing spacing, EqualColumns, std::initializer_list<Item> items)
    : Grid(columns, spacing, items)
{
    // Runs after the other constructor has added the items, and covers each of the m_columns
    // columns, including one that no item reached.
    for (int column = 0; column < m_columns; ++column)
        m_layout->setColumnStretch(column, 1);
}

void Grid::add(const Item& item)
{
    item.addTo(m_layout, [this](const Item& part) {
        // With three columns, the item at m_next = 4 lands in row 1, column 1. A cell's stretch
        // factor is not used in a grid, only its alignment.
        const int row = m_next / m_columns;
        const int column = m_next % m_columns;
        if (part.m_kind == Item::Kind::widget)
            m_layout->addWidget(part.m_widget, row, column, part.m_alignment);
        else if (part.m_kind == Item::Kind::layout)
            m_layout->addLayout(part.m_layout, row, column, part.m_alignment);
        // A stretch or a space is an empty cell.
        ++m_next;
    });
}

QGridLayout* Grid::attachTo(QWidget* widget) const
{
    return attach(m_layout, widget);
}

// --- Form --------------------------------------------------------------------

Form::Form(std::initializer_list<Item> items) : m_layout(new QFormLayout)
{
    m_layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_layout->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const Item& item : items)
        add(item);
    // Whether a label has no partner is known only once the whole list has been read.
    if (m_label)
        m_layout->addRow(m_label);
}

void Form::add(const Item& item)
{
    // m_label carries the first half of a pair from one item to the next, also across spliced
    // items. Null widgets are dropped before they get here, so an optional row must leave out its
    // label and its field together; with just one of them null, the following widget would join
    // the wrong partner.
    item.addTo(m_layout, [this](const Item& part) {
        // A form's rows take their own height: a stretch or a space has no
        // place in it. A label is a widget; its field may be a line.
        if (part.m_kind == Item::Kind::widget && !m_label) {
            m_label = part.m_widget;
        } else if (part.m_kind == Item::Kind::widget && m_label) {
            m_layout->addRow(m_label, part.m_widget);
            // Cleared so that the next widget starts a new pair.
            m_label = nullptr;
        } else if (part.m_kind == Item::Kind::layout && m_label) {
            m_layout->addRow(m_label, part.m_layout);
            m_label = nullptr;
        }
    });
}

QFormLayout* Form::attachTo(QWidget* widget) const
{
    return attach(m_layout, widget);
}

// --- Layers ------------------------------------------------------------------

Layers::Layers(std::initializer_list<Item> items) : m_layout(new QGridLayout)
{
    for (const Item& item : items)
        add(item);
}

void Layers::add(const Item& item)
{
    // A QGridLayout lets several items share one cell, so putting them all at 0, 0 overlaps them
    // instead of lining them up.
    item.addTo(m_layout, [this](const Item& part) {
        // One space for all: a stretch or a space has nothing to keep apart.
        if (part.m_kind == Item::Kind::widget)
            m_layout->addWidget(part.m_widget, 0, 0, part.m_alignment);
        else if (part.m_kind == Item::Kind::layout)
            m_layout->addLayout(part.m_layout, 0, 0, part.m_alignment);
    });
}

QGridLayout* Layers::attachTo(QWidget* widget) const
{
    return attach(m_layout, widget);
}

} // namespace zelvane::layout
