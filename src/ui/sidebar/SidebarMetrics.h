#pragma once

namespace zelvane::SidebarMetrics {

// One left edge for everything in the sidebar: frames and selection
// backgrounds start `gutter` from the sidebar's edge, and the first icon or
// letter of every row, header and button sits `inset` further in.
constexpr int gutter = 10;
constexpr int inset = 8;

// A board row's height until the first rows are measured.
constexpr int estimatedRowHeight = 32;

} // namespace zelvane::SidebarMetrics
