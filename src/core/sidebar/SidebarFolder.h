#pragma once

#include <QString>

namespace zelvane {

// One named, collapsible folder of the sidebar. `id` is fixed when the folder
// is made (an upper-case UUID text) and never changes; names need not be unique.
struct SidebarFolder {
    QString id;
    QString name;
    bool collapsed = false;

    friend bool operator==(const SidebarFolder&, const SidebarFolder&) = default;
};

} // namespace zelvane
