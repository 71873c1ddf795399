#pragma once

#include <QToolButton>

namespace zelvane {

// A borderless button that shows or hides a section below it: its text
// beside a chevron pointing right (collapsed) or down (expanded). Screen
// readers hear a button that can be expanded, and whether it is; the owner
// shows or hides the section and says so with setExpanded.
class DisclosureButton : public QToolButton {
    Q_OBJECT

public:
    explicit DisclosureButton(QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

private:
    bool m_expanded = false;
};

} // namespace zelvane
