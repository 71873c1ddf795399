// The keyboard's routes for what the pointer does by dragging: a card up or
// down its column, the column left or right on the board, the column
// narrower or wider. Each sends what the drag sends (the store's task move,
// column reorder and width save) and tells the outcome to screen readers.

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "ui/board/BoardStyle.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/ColumnHeader.h"
#include "ui/board/ColumnView.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/ScrollFocusIntoView.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace zelvane {

void ColumnView::buildKeyboardRoutes()
{
    // The keys work anywhere in this column (its cards, its header's
    // buttons) and are always on: each route checks whether it can go.
    const auto route = [this](QKeyCombination keys, std::function<void()> run) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(keys));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, std::move(run));
        addAction(action);
    };
    route(Qt::CTRL | Qt::SHIFT | Qt::Key_Up, [this] { moveCard(std::nullopt, -1); });
    route(Qt::CTRL | Qt::SHIFT | Qt::Key_Down, [this] { moveCard(std::nullopt, 1); });
    route(Qt::CTRL | Qt::SHIFT | Qt::Key_Left, [this] { moveColumn(-1); });
    route(Qt::CTRL | Qt::SHIFT | Qt::Key_Right, [this] { moveColumn(1); });
    route(Qt::ALT | Qt::SHIFT | Qt::Key_Left, [this] { stepWidth(-1); });
    route(Qt::ALT | Qt::SHIFT | Qt::Key_Right, [this] { stepWidth(1); });

    // The column's menu offers the same, with their keys, those that cannot
    // go from here off. Its entries are the menu's own, set as it opens.
    QMenu* options = m_header->optionsMenu();
    QAction* first = options->actions().value(0);
    const auto entry = [options, first](const QString& text, QKeyCombination keys) {
        auto* action = new QAction(text, options);
        action->setShortcut(QKeySequence(keys));
        action->setShortcutContext(Qt::WidgetShortcut); // shown; the column's own keys act
        options->insertAction(first, action);
        return action;
    };
    QAction* left = entry(Tr::tr("Move left"), Qt::CTRL | Qt::SHIFT | Qt::Key_Left);
    QAction* right = entry(Tr::tr("Move right"), Qt::CTRL | Qt::SHIFT | Qt::Key_Right);
    QAction* narrower = entry(Tr::tr("Narrower"), Qt::ALT | Qt::SHIFT | Qt::Key_Left);
    QAction* wider = entry(Tr::tr("Wider"), Qt::ALT | Qt::SHIFT | Qt::Key_Right);
    options->insertSeparator(first);
    connect(left, &QAction::triggered, this, [this] { moveColumn(-1); });
    connect(right, &QAction::triggered, this, [this] { moveColumn(1); });
    connect(narrower, &QAction::triggered, this, [this] { stepWidth(-1); });
    connect(wider, &QAction::triggered, this, [this] { stepWidth(1); });
    connect(options, &QMenu::aboutToShow, this, [this, left, right, narrower, wider] {
        const bool free = m_store->pendingWrites() == 0;
        const int column = columnIndex();
        left->setEnabled(free && column > 0);
        right->setEnabled(free && column >= 0 && column + 1 < m_store->columns().size());
        narrower->setEnabled(m_width > minimumColumnWidth);
        wider->setEnabled(m_width < maximumColumnWidth);
    });
}

void ColumnView::addCardRoutes(QMenu* menu, const QString& taskId)
{
    const bool free = m_store->pendingWrites() == 0;
    const int card = cardIndexOf(taskId);
    menu->addSeparator();
    const auto entry = [this, menu, taskId](const QString& text, QKeyCombination keys, int step, bool on) {
        QAction* action = menu->addAction(text);
        action->setShortcut(QKeySequence(keys));
        action->setShortcutContext(Qt::WidgetShortcut); // shown; the column's own keys act
        action->setEnabled(on);
        connect(action, &QAction::triggered, this, [this, taskId, step] { moveCard(taskId, step); });
    };
    entry(Tr::tr("Move up"), Qt::CTRL | Qt::SHIFT | Qt::Key_Up, -1, free && card > 0);
    entry(Tr::tr("Move down"), Qt::CTRL | Qt::SHIFT | Qt::Key_Down, 1,
          free && card >= 0 && card + 1 < m_tasks.tasks.size());
}

int ColumnView::cardIndexOf(const QString& taskId) const
{
    const auto at = std::find_if(m_tasks.tasks.cbegin(), m_tasks.tasks.cend(),
                                 [&](const Task& task) { return task.id == taskId; });
    return at == m_tasks.tasks.cend() ? -1 : int(at - m_tasks.tasks.cbegin());
}

int ColumnView::columnIndex() const
{
    const QList<Column>& columns = m_store->columns();
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].id == m_column.id)
            return int(i);
    return -1;
}

void ColumnView::moveCard(const std::optional<QString>& taskId, int step)
{
    // A card's menu moves its card; the keys the keyboard's card.
    const int current = m_list->keyboardCard();
    const int from = taskId ? cardIndexOf(*taskId) : current;
    const int to = from + step;
    if (from < 0 || to < 0 || to >= m_tasks.tasks.size() || m_store->pendingWrites() != 0)
        return;
    const Task task = m_tasks.tasks[from];
    // Where a drop on that card's half would put it: before the card above,
    // or before the one after the card below (none: the column's end).
    std::optional<QString> before;
    if (step < 0)
        before = m_tasks.tasks[to].id;
    else if (to + 1 < m_tasks.tasks.size())
        before = m_tasks.tasks[to + 1].id;
    // The store moves the card at once; its requests follow.
    m_requests.start(m_store->moveTask(task, m_column.id, before));
    const int now = m_list->cardIndex(task.id);
    if (now < 0)
        return;
    if (m_list->hasFocus())
        m_list->focusCard(task.id);
    // One arg() for all: a title holding "%2" stays as typed.
    announce(this, Tr::tr("%1, %2 of %3")
                       .arg(task.title, QString::number(now + 1), QString::number(m_tasks.tasks.size())));
}

void ColumnView::moveColumn(int step)
{
    const QList<Column> columns = m_store->columns();
    const int from = columnIndex();
    const int to = from + step;
    if (from < 0 || to < 0 || to >= columns.size() || m_store->pendingWrites() != 0)
        return;
    // Dropped on the neighbour's far half: after it going right, before it
    // going left.
    m_requests.start(m_store->reorderColumn(m_column.id, columns[to].id, step > 0));
    const int now = columnIndex();
    if (now < 0)
        return;
    announce(this,
             Tr::tr("%1, column %2 of %3")
                 .arg(m_column.name, QString::number(now + 1), QString::number(m_store->columns().size())));
    // The row lays its columns out again first: then the moved one is
    // brought into the board's view.
    QTimer::singleShot(0, this, [this] { bringIntoView(this, rect()); });
}

void ColumnView::stepWidth(int step)
{
    const double to =
        std::clamp(m_width + step * BoardStyle::columnWidthStep, minimumColumnWidth, maximumColumnWidth);
    if (to != m_width) {
        // As a drag of the resize handle reports it, and saved as its end is.
        emit resized(to);
        emit resizeEnded();
    }
    announce(this, Tr::tr("Column width %1").arg(qRound(to)));
}

} // namespace zelvane
