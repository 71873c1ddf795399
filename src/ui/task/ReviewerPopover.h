#pragma once

#include "core/model/Task.h"

#include <QFrame>
#include <QPointer>

class QVBoxLayout;

namespace zelvane {

class BoardStore;

// The members popover of the reviewer quick-assign controls: "Reviewers"
// over one row per board member, ticked while the store's copy of the task
// has the member as reviewer. The preview's rows are check-mark buttons in a
// scroll area (at most 240 high, trimmed names); the card's are switches
// (names as stored). It only reports clicks; its owner saves.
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
    void rebuild();

    QPointer<BoardStore> m_store;
    Task m_task;
    Look m_look;
    bool m_busy = false;
    QWidget* m_empty;
    QVBoxLayout* m_rows;
};

} // namespace zelvane
