/*
 * Posts a comment, with or without a review action, then refreshes the board and the right to
 * comment. A failed post leaves its error in the workspace and ends the run there; a saved comment
 * whose provider step failed still counts as sent and leaves a result text instead.
 */
#include "core/workspace/CommentSender.h"

#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "core/workspace/TaskWorkspaceStore.h"

namespace zelvane {

CommentSender::CommentSender(TaskWorkspaceStore& workspace, QObject* parent)
    : QObject(parent), m_workspace(workspace)
{
}

void CommentSender::send(BoardStore& store, Task task, QString author, QString content,
                         std::optional<ReviewAction> action)
{
    // Clears the last send's result, so it does not stand beside the new one.
    m_workspace.setPrResult(std::nullopt);
    m_requests.start(run(&store, std::move(task), std::move(author), std::move(content), action));
}

// Gives a text only when the comment was saved but its provider step failed. An approve looks at
// githubApproval alone, so a failed githubSync beside it goes unmentioned.
std::optional<QString> CommentSender::resultText(const std::optional<PostedComment>& posted,
                                                 std::optional<ReviewAction> action)
{
    if (!posted)
        return std::nullopt;
    std::optional<ProviderAction> outcome;
    if (!action)
        outcome = posted->githubSync;
    else if (*action == ReviewAction::approve)
        outcome = posted->githubApproval;
    else if (*action == ReviewAction::requestChanges)
        outcome = posted->githubRequestChanges;
    else if (*action == ReviewAction::close)
        outcome = posted->githubClosePR;
    else
        outcome = posted->githubMergePR;
    // No outcome means nothing to report; an outcome counts as failed unless success is true.
    if (!outcome || outcome->success == true)
        return std::nullopt;
    const QString message = outcome->error.value_or(Tr::tr("The provider refused it."));
    return action ? Tr::tr("Comment saved, but %1 did not happen: %2").arg(action->title().toLower(), message)
                  : Tr::tr("Comment saved here, but it wasn't posted to the pull request: %1").arg(message);
}

// The task and texts are taken by value because the coroutine outlives the call that started it;
// the store is a bare pointer and must live until its refresh is done.
QCoro::Task<void> CommentSender::run(BoardStore* store, Task task, QString author, QString content,
                                     std::optional<ReviewAction> action)
{
    std::optional<PostedComment> posted;
    try {
        posted = co_await m_requests.settle(m_workspace.postComment(task, author, content, action));
    } catch (const APIError& error) {
        m_workspace.setPostError(Log::describe(error));
        co_return;
    }
    // Whoever takes the sent comment may close the view.
    const Requests::Ticket ticket = m_requests.ticket();
    // Directly connected slots run inside this emit, so the ticket is taken before it and checked
    // before the workspace is touched again.
    emit sent(content, action);
    ticket.check();
    // Set after the store's own reloads, whose details reload clears it.
    if (const std::optional<QString> text = resultText(posted, action))
        m_workspace.setPrResult(*text);
    co_await m_requests.settle(store->refresh(false, action.has_value()));
    co_await m_requests.settle(m_workspace.refreshCanComment(task.id));
}

} // namespace zelvane
