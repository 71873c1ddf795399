#pragma once

#include <QToolButton>

namespace zelvane {

// A borderless sidebar icon button (share, folder options, account) that shows
// where the keyboard is (the theme's focus ring): its style sheet draws no
// focus frame of its own.
class SidebarIconButton : public QToolButton {
    Q_OBJECT

public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zelvane
