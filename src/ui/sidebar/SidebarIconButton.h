#pragma once

#include "ui/kit/FocusRing.h"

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
    void focusInEvent(QFocusEvent* event) override;

private:
    FocusRing m_focusRing;
};

} // namespace zelvane
