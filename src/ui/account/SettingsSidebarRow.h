#pragma once

#include "core/model/BoardPane.h"

#include <QAbstractButton>

namespace zelvane {

// One pane of the settings sidebar: its symbol and title (only the symbol,
// centred, with the title as hover help, when compact), on a rounded fill
// while it is the selected pane (the checked state).
class SettingsSidebarRow : public QAbstractButton {
    Q_OBJECT

public:
    SettingsSidebarRow(BoardPane pane, bool compact, QWidget* parent = nullptr);

    BoardPane pane() const { return m_pane; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    BoardPane m_pane;
    bool m_compact;
    bool m_hovered = false;
};

} // namespace zelvane
