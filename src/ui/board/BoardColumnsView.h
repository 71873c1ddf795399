#pragma once

#include "core/board/BoardFilters.h"
#include "core/board/BoardStoreRef.h"
#include "core/board/TaskGrouping.h"
#include "core/model/Column.h"
#include "core/model/Task.h"

#include <QHash>
#include <QScrollArea>
#include <optional>

namespace zelvane {

class BoardPanController;
class BoardPanSurface;
class BoardStore;
class ColumnView;

// The horizontal canvas of columns: one ColumnView per column of the store,
// in the store's order, 14 points apart, panned by dragging the background
// or by horizontal scrolling. Columns are kept by id, so a reload that
// changes nothing rebuilds nothing. It forwards every column's requests
// with the column they came from.
class BoardColumnsView : public QScrollArea {
    Q_OBJECT

public:
    BoardColumnsView(BoardStore& store, BoardPanController& panning, QWidget* parent = nullptr);

    // The width each column shows at 100 % (override, service width or the
    // default), by column id; the view asks for it on every change.
    void setWidthSource(std::function<double(const Column&)> widthOf);
    void refreshWidths();
    void setFilters(const BoardFilters& filters);
    void setGrouping(TaskGrouping grouping);
    void setSelectedTaskId(const std::optional<QString>& id);
    void setShowReviewers(bool show);
    // Whether the signed-in user may assign reviewers from the cards.
    void setReviewersAssignable(bool assignable);

    // Brings the column of a task into view, the way a panel that narrows
    // the board needs it: whole where it fits, else from its leading edge,
    // so that its cards are cut on one side at most.
    void revealColumnOf(const QString& taskId);
    // Gives the keyboard to a task's card, its column brought into view;
    // false when no column shows the task (filtered out, grouped away).
    bool focusCard(const QString& taskId);

    QList<ColumnView*> columnViews() const;
    ColumnView* columnView(const QString& columnId) const { return m_views.value(columnId); }

    // Space around the row of columns and between columns.
    static constexpr int margin = 16;
    static constexpr int spacing = 14;

signals:
    void taskSelected(const Task& task);
    void fullTaskRequested(const Task& task);
    void createRequested(const QString& columnId);
    void columnResized(const QString& columnId, double width);
    void columnResizeEnded(const QString& columnId);
    void editRequested(const Column& column);
    void deleteRequested(const Column& column);
    void pullRequestNeeded(const Task& task);
    void deleteTaskRequested(const QString& taskId);
    void reviewerCapsuleClicked(const Task& task, const QRect& globalRect);
    // A click on the empty board, outside every column.
    void backgroundClicked();

private:
    void syncColumns();
    void orderTabStops();
    ColumnView* makeColumn(const Column& column);
    void stepKeyboardOut(ColumnView* from, int direction, QPointF globalPoint);

    BoardStoreRef m_store;
    BoardPanController& m_panning;
    QWidget* m_row;
    BoardPanSurface* m_surface;
    QHash<QString, ColumnView*> m_views;
    std::function<double(const Column&)> m_widthOf;
    BoardFilters m_filters;
    TaskGrouping m_grouping;
    std::optional<QString> m_selected;
    bool m_showReviewers = false;
    bool m_reviewersAssignable = false;
};

} // namespace zelvane
