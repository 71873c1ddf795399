#pragma once

namespace zelvane {

struct ContentViewParts;

// Installs the pull-request screens the main window hosts (the page that
// opens a pull or merge request).
void installPullRequestParts(ContentViewParts& parts);

} // namespace zelvane
