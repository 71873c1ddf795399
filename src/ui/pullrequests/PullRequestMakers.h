#pragma once

namespace zelvane {

struct ScreenMakers;

// Installs the pull-request screens the main window hosts: the page that
// opens a pull or merge request, and the sheet that links one to a task
// (for the board screen and the full task view).
void installPullRequestMakers(ScreenMakers& parts);

} // namespace zelvane
