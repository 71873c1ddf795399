/*
 * Fills two slots of the given struct with lambdas that capture nothing, so each call builds a new
 * widget from its arguments alone.
 */
#include "ui/pullrequests/PullRequestMakers.h"

#include "core/session/AppState.h"
#include "ui/pullrequests/LinkPullRequestSheet.h"
#include "ui/pullrequests/OpenPullRequestPage.h"
#include "ui/screens/ScreenMakers.h"

namespace zelvane {

void installPullRequestMakers(ScreenMakers& parts)
{
    parts.openPullRequestPage = [](AppState& app, BoardStore& store, const Board& board,
                                   ScreenMakers::Close onBack) -> QWidget* {
        // No parent is passed here; the close callback is moved on into the page.
        return new OpenPullRequestPage(app, &store, board, std::move(onBack));
    };
    parts.linkPullRequestSheet = [](AppState& app, BoardStore& store, const Board& board,
                                    const Task& task) -> QWidget* {
        return new LinkPullRequestSheet(app.api(), store, board, task);
    };
}

} // namespace zelvane
