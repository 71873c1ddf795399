/*
 * Sets two factory functions on the given struct; neither captures anything, so each call creates
 * a fresh widget purely from what the caller passes.
 */
#include "ui/pullrequests/PullRequestParts.h"

#include "core/session/AppState.h"
#include "ui/pullrequests/LinkPullRequestSheet.h"
#include "ui/pullrequests/OpenPullRequestPage.h"
#include "ui/shell/ContentViewParts.h"

namespace zelvane {

void installPullRequestParts(ContentViewParts& parts)
{
    parts.openPullRequestPage = [](AppState& app, BoardStore& store, const Board& board,
                                   ContentViewParts::Close onBack) -> QWidget* {
        return new OpenPullRequestPage(app, &store, board, std::move(onBack));
    };
    parts.linkPullRequestSheet = [](AppState& app, BoardStore& store, const Board& board,
                                    const Task& task) -> QWidget* {
        // The sheet gets the API client taken from the app state, not the state itself.
        return new LinkPullRequestSheet(app.api(), store, board, task);
    };
}

} // namespace zelvane
