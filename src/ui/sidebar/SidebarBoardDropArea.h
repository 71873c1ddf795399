#pragma once

#include "ui/sidebar/SidebarDropTarget.h"

namespace zelvane {

// The strip that ends every section of the sidebar: a board dropped here
// becomes the section's last board. It says "Drop boards here" in an empty
// section and "Drop here to move to end" otherwise, and is tinted with the
// accent colour while a drag is over it.
class SidebarBoardDropArea : public SidebarDropTarget {
    Q_OBJECT

public:
    explicit SidebarBoardDropArea(bool empty, QWidget* parent = nullptr);

    bool isEmpty() const { return m_empty; }
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_empty;
};

} // namespace zelvane
