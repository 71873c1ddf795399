#include "ui/shell/BoardStartFocus.h"

#include "ui/kit/ScrollFocusIntoView.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardList.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <functional>
#include <limits>

namespace zelvane {

namespace {

// A painted card list (a column's or the grid's) with cards in it.
bool showsCards(QAbstractScrollArea* list)
{
    const QString name = list->objectName();
    if (name != QLatin1String("columnCards") && name != QLatin1String("gridCards"))
        return false;
    QAccessibleInterface* cards = QAccessible::queryAccessibleInterface(list->viewport());
    return cards && cards->childCount() > 0;
}

// Of the widgets of `screen` that `take` lets through, the leftmost on
// show.
template <typename T> T* leftmost(QWidget* screen, const std::function<bool(T*)>& take)
{
    T* first = nullptr;
    int firstX = std::numeric_limits<int>::max();
    for (auto* widget : screen->findChildren<T*>()) {
        if (!widget->isVisible() || shownPart(widget, widget->rect()).isEmpty() || !take(widget))
            continue;
        const int x = widget->mapTo(screen, QPoint(0, 0)).x();
        if (x < firstX) {
            first = widget;
            firstX = x;
        }
    }
    return first;
}

} // namespace

bool focusBoardStart(QWidget* screen)
{
    // The board's lists and buttons are made by its own screen: they are
    // known here by their names.
    if (auto* cards = leftmost<QAbstractScrollArea>(screen, showsCards)) {
        cards->setFocus(Qt::TabFocusReason);
        return true;
    }
    // An empty board's work starts with adding to it: the first column's
    // "+", or with no column, the bar's "Add Column".
    const auto named = [](const QString& name) {
        return std::function<bool(QWidget*)>(
            [name](QWidget* widget) { return widget->objectName() == name && widget->isEnabled(); });
    };
    QWidget* add = leftmost<QWidget>(screen, named(QStringLiteral("columnAddButton")));
    if (!add)
        add = leftmost<QWidget>(screen, named(QStringLiteral("bar:Add Column")));
    if (add) {
        add->setFocus(Qt::TabFocusReason);
        return true;
    }
    auto* boards = screen->findChild<OrganizedBoardList*>();
    if (!boards || !boards->isVisible())
        return false;
    const QList<BoardSidebarRow*> rows = boards->rows();
    BoardSidebarRow* start = nullptr;
    for (BoardSidebarRow* row : rows)
        if (row->isVisible() && (!start || row->isSelected()))
            start = row;
    if (!start) {
        // No board in the list: the first is made beside it.
        QWidget* newBoard = screen->findChild<QWidget*>(QStringLiteral("newBoardButton"));
        if (!newBoard || !newBoard->isVisible() || !newBoard->isEnabled())
            return false;
        newBoard->setFocus(Qt::OtherFocusReason);
        return true;
    }
    start->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace zelvane
