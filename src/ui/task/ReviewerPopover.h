#pragma once

#include "core/board/BoardStoreRef.h"
#include "core/model/Task.h"

#include <QFrame>
#include <QPointer>

namespace zelvane {

class BoardStore;
class ChoiceList;

// The members popover of the reviewer quick-assign controls: "Reviewers"
// over one row per board member, ticked while the store's copy of the task
// has the member as reviewer, in a list at most 240 high that scrolls beyond
// (a board can have thousands of members). The preview's rows are lit
// check marks (trimmed names); the card's are check boxes (names as
// stored). It only reports clicks; its owner saves.
class ReviewerPopover : public QFrame {
    Q_OBJECT

public:
    enum class Look { preview, card };

    ReviewerPopover(BoardStore& store, Task task, Look look, QWidget* parent = nullptr);

    // While busy every row is disabled.
    void setBusy(bool busy);
    // Shows the popover below `anchor` (global coordinates), kept on screen.
    void popup(const QRect& anchor);

signals:
    void memberSwitched(const QString& memberId, bool on);
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Rows are made again only when the members change; a reload that
    // leaves them alone (a teammate's change to any task) updates marks in
    // place, so the row under the keyboard or a press keeps its place.
    void followStore();
    void rebuild();
    void updateRows();
    void setRowsEnabled(bool enabled);

    BoardStoreRef m_store;
    Task m_task;
    Look m_look;
    bool m_busy = false;
    QWidget* m_empty;
    ChoiceList* m_rows;
    // What the rows were built from: member ids and labels, in order.
    QList<QPair<QString, QString>> m_shownMembers;
    // The row that had focus when a save disabled the rows, given it back
    // once they are enabled again.
    QPointer<QWidget> m_focusBeforeBusy;
};

} // namespace zelvane
