#pragma once

#include "core/board/BoardStoreRef.h"
#include "core/model/Task.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

class QWidget;

namespace zelvane {

class AppState;
class BoardStore;
class ReviewerPopover;

// The reviewer capsule of a task card. The card painter draws the capsule
// from title() and canAssign() (a chevron only for owners); a click on it
// calls open(), which shows one switch per board member. Each switch saves
// at once; saves of one task run one after another. A failed save closes
// the popover and shows "Could not save reviewers".
class CardReviewerPicker : public QObject {
    Q_OBJECT

public:
    // The capsule's one-line summary of the store's copy of `task`.
    static QString title(const BoardStore& store, const Task& task);
    // Whether the signed-in user may assign reviewers on the store's board.
    static bool canAssign(const AppState& app, const BoardStore& store);

    // Opens the members popover below `capsule` (in `anchor`'s coordinates);
    // nothing happens for someone who may not assign. The picker lives while
    // its popover is open or a save of it runs.
    static CardReviewerPicker* open(AppState& app, BoardStore& store, const Task& task, QWidget* anchor,
                                    const QRect& capsule);

    ReviewerPopover* popover() const { return m_popover; }

    // The alert of a failed reviewer save, over `over`'s window, with the
    // failure's text; every reviewer control shows this one.
    // `onFinished` runs however it closes.
    static void alertSaveFailure(QWidget* over, const QString& failure,
                                 std::function<void()> onFinished = {});

private:
    CardReviewerPicker(BoardStore& store, const Task& task, QWidget* anchor);
    void switchMember(const QString& memberId, bool on);
    void finishIfIdle();

    BoardStoreRef m_store;
    Task m_task;
    QPointer<QWidget> m_anchor;
    QPointer<ReviewerPopover> m_popover;
    int m_saving = 0;
};

} // namespace zelvane
