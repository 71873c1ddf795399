#pragma once

#include "core/async/Requests.h"
#include "core/board/BoardDrag.h"
#include "core/board/BoardFilters.h"
#include "core/board/BoardStoreRef.h"
#include "core/board/ColumnTasks.h"
#include "core/board/TaskGrouping.h"
#include "core/model/Column.h"
#include "core/model/Task.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QMenu;
class QToolButton;

namespace zelvane {

class BoardPanController;
class BoardStore;
class ColumnCardList;
class ColumnHeader;

// One column of the columns layout: a header (colour dot, drag handle, type
// badge, name, count of visible cards, add button, options menu) over the
// scrolling list of its visible cards, with a resize handle along its
// trailing edge. It is the drag source of the column (its header) and of its
// cards, and the drop target of both; it reads and changes the board only
// through the store and reports everything else through its signals.
class ColumnView : public QWidget {
    Q_OBJECT

public:
    ColumnView(BoardStore& store, const Column& column, BoardPanController* panning,
               QWidget* parent = nullptr);

    const Column& column() const { return m_column; }
    void setColumn(const Column& column);
    // The unscaled width; the column is width × zoom wide on screen.
    void setUnscaledWidth(double width);
    void setFilters(const BoardFilters& filters);
    void setGrouping(TaskGrouping grouping);
    void setSelectedTaskId(const std::optional<QString>& id);
    void setShowReviewers(bool show);
    void setReviewersAssignable(bool assignable);
    qreal zoom() const { return m_zoom; }

    // The cards shown, in display order.
    const ColumnTasks& visibleTasks() const { return m_tasks; }

    // While another column is dragged over this one: whether it would go
    // after (true) or before it. The row of columns draws the bar in the gap.
    std::optional<bool> columnInsertion() const;

    // The resize arithmetic: the origin plus the translation divided by the
    // zoom, within 280…560.
    static double resizedWidth(double origin, double translation, qreal zoom);

    static constexpr double minimumColumnWidth = 280;
    static constexpr double maximumColumnWidth = 560;

signals:
    void taskSelected(const Task& task);
    void fullTaskRequested(const Task& task);
    void createRequested();
    void resized(double width);
    void resizeEnded();
    void editRequested();
    void deleteRequested();
    void pullRequestNeeded(const Task& task);
    // "Delete Task" in a card's menu: the board screen sends it and shows
    // its failure, whatever becomes of this column meanwhile.
    void deleteTaskRequested(const QString& taskId);
    void reviewerCapsuleClicked(const Task& task, const QRect& globalRect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void rebuildTasks();
    void applyZoom();
    void showCardMenu(const Task& task, const QPoint& globalPos);
    // The keyboard's routes (shortcuts and menu entries) for moving a card
    // or the column and for the column's width.
    void buildKeyboardRoutes();
    void addCardRoutes(QMenu* menu, const QString& taskId);
    int cardIndexOf(const QString& taskId) const;
    int columnIndex() const;
    // Moves the card (none: the keyboard's) one place up (-1) or down.
    void moveCard(const std::optional<QString>& taskId, int step);
    void moveColumn(int step);
    void stepWidth(int step);
    void startColumnDrag(QPoint pressPos);
    void clearDropFeedback();
    // The card under a point of the column; -1 for none.
    int cardAt(const QPoint& point);
    static bool completeDrop(BoardStore& store, const QPointer<ColumnView>& view, const QString& columnId,
                             BoardDragPayload::Kind kind, const std::optional<QString>& beforeId, bool after);

    BoardStoreRef m_store;
    Requests m_requests{this, lcBoard()};
    Column m_column;
    double m_width;
    qreal m_zoom = 1.0;
    BoardFilters m_filters;
    TaskGrouping m_grouping;
    ColumnTasks m_tasks;
    ColumnHeader* m_header;
    ColumnCardList* m_list;
    QWidget* m_resizeHandle;
    bool m_isDropTarget = false;
    std::optional<bool> m_columnDropAfter;
    std::optional<double> m_resizeOrigin;
};

} // namespace zelvane
