#pragma once

#include <QMargins>
#include <Qt>
#include <functional>
#include <initializer_list>
#include <vector>

class QBoxLayout;
class QFormLayout;
class QGridLayout;
class QLayout;
class QWidget;

// A declarative way to build a widget's layout, so that its code reads as the
// screen looks:
//
//     layout::Column{
//         layout::Margins{style.padding}, layout::Spacing{style.spacing},
//         title,
//         layout::Row{layout::Spacing{8}, name, layout::Stretch{}, close},
//         errorLine,
//         buttons,
//     }.attachTo(this);
//
// Each line makes its Qt layout when it is written; what a line holds is
// added in the order written. Margins and spacing are set only where written,
// so a line without them keeps Qt's own (a nested one has no margins). A null
// widget is skipped, which keeps an optional part inline. In a file that also
// sees the model's `Column`, write `layout::Column` or bring it in with a
// block-scope `using layout::Column;`.
namespace zelvane::layout {

// Settings of the line (or grid) they are written in.
struct Spacing {
    int value;
};
struct Margins {
    QMargins value;
    constexpr explicit Margins(int all) : value(all, all, all, all) {}
    constexpr Margins(int horizontal, int vertical) : value(horizontal, vertical, horizontal, vertical) {}
    constexpr Margins(int left, int top, int right, int bottom) : value(left, top, right, bottom) {}
    constexpr explicit Margins(QMargins margins) : value(margins) {}
};
// No room around a line's items, and none between them: written for a line
// whose items draw their own padding and edges.
inline constexpr Margins noMargins{0};
inline constexpr Spacing noSpacing{0};
// Where the whole line sits in the space it is given (QLayout::setAlignment).
struct Align {
    Qt::Alignment value;
};

// Things a line holds beside widgets and layouts.
struct Stretch {
    int factor = 1;
};
struct Space {
    int size;
};

class Line;
class Grid;
class Form;
class Layers;
struct Cell;

// One thing a line holds: a widget, a layout, a line written in place, a
// setting, a stretch, a fixed space, or several of these spliced in place.
class Item {
public:
    Item(QWidget* widget);
    Item(QLayout* layout);
    Item(const Line& line);
    Item(const Grid& grid);
    Item(const Form& form);
    Item(const Layers& layers);
    Item(Spacing spacing);
    Item(Margins margins);
    Item(Align align);
    Item(Stretch stretch);
    Item(Space space);
    Item(const Cell& cell);
    // Items made in a loop, added where this item stands.
    Item(std::vector<Item> items);

private:
    friend class Line;
    friend class Grid;
    friend class Form;
    friend class Layers;
    enum class Kind { widget, layout, spacing, margins, align, stretch, space, items };
    // Applies a setting (spacing, margins, alignment) to `layout`, splices
    // items made in a loop, skips a null widget or layout, and hands anything
    // else to `place`, which puts it where the line's kind of layout wants it.
    void addTo(QLayout* layout, const std::function<void(const Item&)>& place) const;
    Kind m_kind = Kind::widget;
    QWidget* m_widget = nullptr;
    QLayout* m_layout = nullptr;
    int m_value = 0;
    QMargins m_margins;
    Qt::Alignment m_alignment;
    std::vector<Item> m_items;
};

// A widget or layout with its stretch factor and alignment in its line.
struct Cell {
    Item item;
    int stretch = 0;
    Qt::Alignment alignment = {};
};

// A vertical or horizontal line of items.
class Line {
public:
    // The layout, to add to or keep after it is built.
    QBoxLayout* layout() const { return m_layout; }
    // Makes the layout `widget`'s own.
    QBoxLayout* attachTo(QWidget* widget) const;

protected:
    Line(Qt::Orientation orientation, std::initializer_list<Item> items);

private:
    void add(const Item& item);
    QBoxLayout* m_layout;
};

// Items from top to bottom.
class Column : public Line {
public:
    Column(std::initializer_list<Item> items) : Line(Qt::Vertical, items) {}
};

// Items from the leading edge to the trailing one.
class Row : public Line {
public:
    Row(std::initializer_list<Item> items) : Line(Qt::Horizontal, items) {}
};

// Settings of a grid only.
struct GridSpacing {
    int horizontal;
    int vertical;
};
// Every column takes an equal share of the width.
struct EqualColumns {};

// Items in reading order, `columns` to a row; a setting takes no cell.
class Grid {
public:
    Grid(int columns, std::initializer_list<Item> items);
    Grid(int columns, GridSpacing spacing, std::initializer_list<Item> items);
    Grid(int columns, GridSpacing spacing, EqualColumns, std::initializer_list<Item> items);

    QGridLayout* layout() const { return m_layout; }
    QGridLayout* attachTo(QWidget* widget) const;

private:
    void add(const Item& item);
    QGridLayout* m_layout;
    int m_columns;
    int m_next = 0;
};

// Label and field pairs, a pair to a row, the labels in one column so that
// the fields line up. Whatever the style would do, a field takes the width it
// is given and its label sits at the leading edge, centred on the field's
// height: the same form on every desktop. A last item with no partner takes
// the whole row.
class Form {
public:
    Form(std::initializer_list<Item> items);

    QFormLayout* layout() const { return m_layout; }
    QFormLayout* attachTo(QWidget* widget) const;

private:
    void add(const Item& item);
    QFormLayout* m_layout;
    QWidget* m_label = nullptr;
};

// Items one over another in the same space, the first at the bottom: a
// spinner or a note over the list it stands for. A `Cell`'s alignment places
// its item inside the space; without one, an item fills it.
class Layers {
public:
    Layers(std::initializer_list<Item> items);

    QGridLayout* layout() const { return m_layout; }
    QGridLayout* attachTo(QWidget* widget) const;

private:
    void add(const Item& item);
    QGridLayout* m_layout;
};

} // namespace zelvane::layout
