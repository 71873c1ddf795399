#pragma once

// A section's header and drop area as the board list shows them, found the
// way a user sees them: in the list's column, by the folder they belong to.

#include "ui/sidebar/OrganizedBoardList.h"
#include "ui/sidebar/SidebarBoardDropArea.h"
#include "ui/sidebar/SidebarSectionHeader.h"

#include <QLayout>
#include <QScrollArea>
#include <optional>

namespace zelvane {

// The widget of type W in the list's column whose "folderID" is `folderID`
// (none: Ungrouped). Widgets of an earlier build, waiting to be deleted,
// are out of the column already.
template <typename W> W* sectionWidget(const OrganizedBoardList& list, const std::optional<QString>& folderID)
{
    const auto* scroll = list.findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    if (!scroll || !scroll->widget() || !scroll->widget()->layout())
        return nullptr;
    const QLayout* column = scroll->widget()->layout();
    for (int i = 0; i < column->count(); ++i) {
        auto* widget = qobject_cast<W*>(column->itemAt(i)->widget());
        if (widget && widget->property("folderID").template value<std::optional<QString>>() == folderID)
            return widget;
    }
    return nullptr;
}

inline SidebarSectionHeader* sectionHeader(const OrganizedBoardList& list,
                                           const std::optional<QString>& folderID)
{
    return sectionWidget<SidebarSectionHeader>(list, folderID);
}

inline SidebarBoardDropArea* sectionDropArea(const OrganizedBoardList& list,
                                             const std::optional<QString>& folderID)
{
    return sectionWidget<SidebarBoardDropArea>(list, folderID);
}

} // namespace zelvane
