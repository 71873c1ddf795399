/*
 * Hands one table of makers to each area's installer in turn; main runs it before the app object
 * that is given the table.
 */
#include "app/InstallScreens.h"

#include "ui/account/AccountMakers.h"
#include "ui/admin/AdminMakers.h"
#include "ui/board/BoardView.h"
#include "ui/notifications/NotificationBellButton.h"
#include "ui/pullrequests/PullRequestMakers.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/task/TaskPanels.h"
#include "ui/workspace/FullTaskView.h"

namespace zelvane {

void installScreens(ScreenMakers& makers)
{
    installAccountMakers(makers);
    installBoardScreen(makers);
    // The button is created without a parent here, so whoever calls the maker must give it one.
    makers.notificationBell = [](AppState& state) -> QWidget* { return new NotificationBellButton(state); };
    installTaskPanels(makers);
    FullTaskView::install(makers);
    installAdminMakers(makers);
    installPullRequestMakers(makers);
}

} // namespace zelvane
