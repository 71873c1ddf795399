#pragma once

#include "core/board/BoardFilters.h"
#include "core/board/BoardStoreRef.h"
#include "core/model/Task.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QStackedWidget;

namespace zelvane {

class BoardStore;
class GridCardArea;
class UnavailableContentView;

// The grid layout of a board: a column picker over a grid of task cards that
// fills the width, column by column and by order value within a column. The
// cards are painted through the one card painter; they can be selected and
// opened, not dragged, and take no drops.
class GridBoardView : public QWidget {
    Q_OBJECT

public:
    GridBoardView(BoardStore& store, QWidget* parent = nullptr);

    void setFilters(const BoardFilters& filters);
    void setSelectedTaskId(const std::optional<QString>& id);
    // Gives the keyboard to a task's card; false when the grid does not
    // show the task (another column chosen, filtered out).
    bool focusCard(const QString& taskId);
    void setShowReviewers(bool show);
    // Whether the signed-in user may assign reviewers from the cards.
    void setReviewersAssignable(bool assignable);

    // The tasks shown: every column's (or the chosen column's) tasks that
    // pass the filters, column by column.
    QList<Task> visibleTasks() const;
    // How many cards fit side by side: at least 260 z wide, 8 z apart, and
    // at least one.
    static int columnsFor(qreal width, qreal zoom);

signals:
    void taskSelected(const Task& task);
    void fullTaskRequested(const Task& task);
    void reviewerCapsuleClicked(const Task& task, const QRect& globalRect);

protected:
    bool event(QEvent* event) override;

private:
    void rebuildPicker();
    void refresh();

    BoardStoreRef m_store;
    BoardFilters m_filters;
    // The column chosen in the picker (empty for all) and its last known
    // name, which the picker shows should the column leave the board.
    QString m_columnId;
    QString m_columnName;
    QComboBox* m_picker;
    QStackedWidget* m_stack;
    GridCardArea* m_area;
    UnavailableContentView* m_empty;
};

} // namespace zelvane
