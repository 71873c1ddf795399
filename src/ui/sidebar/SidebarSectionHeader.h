#pragma once

#include "core/sidebar/SidebarFolder.h"
#include "ui/kit/FocusRing.h"
#include "ui/sidebar/SidebarDropTarget.h"

#include <QAbstractButton>
#include <optional>

class QLabel;
class QMenu;
class QToolButton;

namespace zelvane {

// The collapse button of a folder header: a chevron (right while collapsed,
// down while expanded) and the folder's name on one line.
class SidebarFolderToggle : public QAbstractButton {
    Q_OBJECT

public:
    explicit SidebarFolderToggle(const SidebarFolder& folder, QWidget* parent = nullptr);

    bool isCollapsed() const { return m_collapsed; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QString m_name;
    bool m_collapsed;
    FocusRing m_focusRing;
};

// The header of one sidebar section: "Ungrouped", or a folder's collapse
// button and its options menu ("Rename Folder…", "Delete Folder…"). The whole
// header takes dropped boards, which go to the end of its section.
class SidebarSectionHeader : public SidebarDropTarget {
    Q_OBJECT

public:
    // No folder: the Ungrouped header.
    explicit SidebarSectionHeader(const std::optional<SidebarFolder>& folder, QWidget* parent = nullptr);

signals:
    void toggleRequested();
    void renameRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<SidebarFolder> m_folder;
    SidebarFolderToggle* m_toggle = nullptr;
    QToolButton* m_options = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace zelvane
