/*
 * Fills the makers object with functions that build the account screens on demand, each call
 * giving a new widget to which no parent is passed here.
 */
#include "ui/account/AccountMakers.h"

#include "ui/account/GitHubPanel.h"
#include "ui/account/JoinBoardSheet.h"
#include "ui/account/LabelsPopup.h"
#include "ui/account/OpenPullRequestPopup.h"
#include "ui/account/SettingsPanel.h"
#include "ui/screens/ScreenMakers.h"

namespace zelvane {

void installAccountMakers(ScreenMakers& parts)
{
    // The makers object is captured by reference, so it must outlive its functions; a copy of it
    // would still hand the first object to the screens.
    parts.settingsPanel = [&parts](AppState& app, SettingsSelection& selection) -> QWidget* {
        return new SettingsPanel(app, parts, selection);
    };
    parts.openPullRequestPopup = [&parts](AppState& app, ScreenMakers::Close close) -> QWidget* {
        return new OpenPullRequestPopup(app, parts, std::move(close));
    };
    parts.labelsPopup = [&parts](AppState& app, ScreenMakers::Close close) -> QWidget* {
        return new LabelsPopup(app, parts, std::move(close));
    };
    parts.gitHubPanel = [](AppState& app) -> QWidget* { return new GitHubPanel(app); };
    parts.joinBoardSheet = [](AppState& app) -> QWidget* { return new JoinBoardSheet(app); };
}

} // namespace zelvane
