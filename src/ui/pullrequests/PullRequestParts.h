#pragma once

namespace zelvane {

struct ContentViewParts;

// Installs the pull-request screens the main window hosts: the page that
// opens a pull or merge request, and the sheet that links one to a task
// (for the board screen and the full task view).
void installPullRequestParts(ContentViewParts& parts);

} // namespace zelvane
