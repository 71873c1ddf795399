#pragma once

#include "core/board/BoardFilters.h"
#include "core/board/BoardStoreRef.h"
#include "core/board/TaskGrouping.h"
#include "core/model/Column.h"
#include "core/model/Task.h"

#include <QHash>
#include <QScrollArea>
#include <optional>
#include <vector>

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
//
// A board of many columns (more than `eagerColumns`) builds only the
// columns near the view, a slice at a time (its "building" property is true
// meanwhile), and lets columns far out of view go again once many are
// built: the others keep their place and width. The first and last columns
// always exist, and so do the neighbours of the column holding the focus,
// so Tab and the arrow keys go through the board as through one of every
// column; a column the keyboard or a panel asks for is built then.
class BoardColumnsView : public QScrollArea {
    Q_OBJECT

public:
    BoardColumnsView(BoardStore& store, BoardPanController& panning, QWidget* parent = nullptr);
    ~BoardColumnsView() override;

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

    // The columns built, in the store's order.
    QList<ColumnView*> columnViews() const;
    // The column's view, or null while it is not built.
    ColumnView* columnView(const QString& columnId) const { return m_views.value(columnId); }

    // Space around the row of columns and between columns.
    static constexpr int margin = 16;
    static constexpr int spacing = 14;
    // The most columns a board has and is still built whole.
    static constexpr qsizetype eagerColumns = 24;
    // Places the columns at their widths, side by side.
    void layoutColumns();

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
    // The columns' Tab stops were chained again (a column came or moved):
    // what follows the board in Tab order is put after them again.
    void tabStopsOrdered();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncColumns();
    void orderTabStops();
    ColumnView* makeColumn(const Column& column);
    // The view of the column, built now where it was not.
    ColumnView* ensureView(const QString& columnId);
    void stepKeyboardOut(ColumnView* from, int direction, QPointF globalPoint);
    bool isLazy() const;
    // The places of the columns that must exist: the ends, the focus's
    // neighbours and those near the view, nearest first.
    QList<qsizetype> wantedColumns() const;
    void scheduleBuild();
    // Builds columns for a while, lets go of columns far away, and asks for
    // another turn while it built some.
    void buildSlice();
    bool releaseFarColumns();
    void focusChanged(QWidget* now);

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
    // Where each column of the store begins and how wide it is, at the
    // board's zoom, from the last layout.
    std::vector<int> m_lefts;
    std::vector<int> m_widths;
    std::optional<QString> m_focusColumn;
    bool m_buildQueued = false;
};

} // namespace zelvane
