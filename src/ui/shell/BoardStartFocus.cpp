#include "ui/shell/BoardStartFocus.h"

#include "ui/kit/ScrollFocusIntoView.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardList.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <limits>

namespace zelvane {

namespace {

// A painted card list (a column's or the grid's) on show with cards in it.
bool showsCards(QAbstractScrollArea* list)
{
    const QString name = list->objectName();
    if ((name != QLatin1String("columnCards") && name != QLatin1String("gridCards")) || !list->isVisible() ||
        shownPart(list, list->rect()).isEmpty())
        return false;
    QAccessibleInterface* cards = QAccessible::queryAccessibleInterface(list->viewport());
    return cards && cards->childCount() > 0;
}

} // namespace

bool focusBoardStart(QWidget* screen)
{
    // The board's lists are made by its own screen: they are known here by
    // their names, leftmost first.
    QAbstractScrollArea* first = nullptr;
    int firstX = std::numeric_limits<int>::max();
    for (auto* list : screen->findChildren<QAbstractScrollArea*>()) {
        if (!showsCards(list))
            continue;
        const int x = list->mapTo(screen, QPoint(0, 0)).x();
        if (x < firstX) {
            first = list;
            firstX = x;
        }
    }
    if (first) {
        first->setFocus(Qt::TabFocusReason);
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
    if (!start)
        return false;
    start->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace zelvane
