/*
 * Edits the reviewers of a card's task through a popover, using a helper object that can outlive
 * that popover. Each switch queues a save and raises m_saving, and each answer lowers it.
 * finishIfIdle() runs both when the popover closes and after each answer, so whichever comes last
 * deletes the picker.
 */
#include "ui/task/CardReviewerPicker.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/task/ReviewerRules.h"
#include "core/task/ReviewerSaveQueue.h"
#include "ui/kit/MessageBoxes.h"
#include "ui/task/ReviewerPopover.h"

#include <QWidget>

namespace zelvane {

QString CardReviewerPicker::title(const BoardStore& store, const Task& task)
{
    return ReviewerRules::cardTitle(ReviewerRules::liveTask(store, task).reviewerIds(), store.members());
}

bool CardReviewerPicker::canAssign(const AppState& app, const BoardStore& store)
{
    return ReviewerRules::canAssign(app.userId(), app.boards(), store);
}

CardReviewerPicker* CardReviewerPicker::open(AppState& app, BoardStore& store, const Task& task,
                                             QWidget* anchor, const QRect& capsule)
{
    // Callers must expect null. A picker that is returned belongs to the anchor and deletes
    // itself, so it should not be kept in a plain pointer.
    if (!anchor || !canAssign(app, store))
        return nullptr;
    auto* picker = new CardReviewerPicker(store, task, anchor);
    picker->m_popover->popup(QRect(anchor->mapToGlobal(capsule.topLeft()), capsule.size()));
    return picker;
}

CardReviewerPicker::CardReviewerPicker(BoardStore& store, const Task& task, QWidget* anchor)
    : QObject(anchor), m_store(store), m_task(task), m_anchor(anchor)
{
    m_popover = new ReviewerPopover(store, task, ReviewerPopover::Look::card, anchor);
    // Closing destroys the popover while saves may still run; m_popover is a QPointer and then
    // turns null.
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_popover, &ReviewerPopover::memberSwitched, this, &CardReviewerPicker::switchMember);
    connect(m_popover, &ReviewerPopover::closed, this, &CardReviewerPicker::finishIfIdle);
}

void CardReviewerPicker::switchMember(const QString& memberId, bool on)
{
    // A count rather than a flag: after two quick switches the first answer leaves 1, and the
    // popover stays busy until the second.
    ++m_saving;
    m_popover->setBusy(true);
    // (The queue runs the answer only while the picker lives.)
    ReviewerSaveQueue::of(*m_store).enqueue(
        m_task, memberId, on, this, [this](const std::optional<QString>& failure, const QString& note) {
            --m_saving;
            // The card's screen is the board: its line
            // says what the save left out.
            if (!note.isEmpty())
                m_store->setError(note);
            if (m_popover)
                m_popover->setBusy(m_saving > 0);
            if (failure) {
                // Closing may already reach finishIfIdle(), but deleteLater() waits for the event
                // loop, so the members can still be used below.
                if (m_popover)
                    m_popover->close();
                if (m_anchor)
                    alertSaveFailure(m_anchor, *failure);
            }
            finishIfIdle();
        });
}

void CardReviewerPicker::alertSaveFailure(QWidget* over, const QString& failure,
                                          std::function<void()> onFinished)
{
    alert(over, QStringLiteral("reviewerErrorAlert"), Tr::tr("Could not save reviewers"), failure,
          std::move(onFinished));
}

void CardReviewerPicker::finishIfIdle()
{
    // While closed() is being handled the popover can still exist, so a hidden one counts as gone
    // too.
    if (m_saving == 0 && (!m_popover || !m_popover->isVisible()))
        deleteLater();
}

} // namespace zelvane
