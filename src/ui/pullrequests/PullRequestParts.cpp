#include "ui/pullrequests/PullRequestParts.h"

#include "ui/pullrequests/OpenPullRequestPage.h"
#include "ui/shell/ContentViewParts.h"

namespace zelvane {

void installPullRequestParts(ContentViewParts& parts)
{
    parts.openPullRequestPage = [](AppState& app, BoardStore& store, const Board& board,
                                   ContentViewParts::Close onBack) -> QWidget* {
        return new OpenPullRequestPage(app, &store, board, std::move(onBack));
    };
}

} // namespace zelvane
