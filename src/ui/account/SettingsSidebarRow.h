#pragma once

#include "core/model/BoardPane.h"
#include "ui/kit/FocusRing.h"

#include <QAbstractButton>

namespace zelvane {

// One pane of the settings sidebar: its symbol and title (only the symbol,
// centred, with the title as hover help, when compact), on a rounded fill
// while it is the selected pane (the checked state).
//
// The rows of one sidebar are one Tab stop, on the selected pane (else the
// first row): Up and Down move between them, Return or Space opens one.
class SettingsSidebarRow : public QAbstractButton {
    Q_OBJECT

public:
    SettingsSidebarRow(BoardPane pane, bool compact, QWidget* parent = nullptr);

    BoardPane pane() const { return m_pane; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // A click asks the panel for the pane; only the panel's selection checks
    // a row (a page holding unsaved input may keep the pane it has).
    void nextCheckState() override {}

private:
    QList<SettingsSidebarRow*> sidebarRows() const;
    void updateTabStop();

    BoardPane m_pane;
    bool m_compact;
    bool m_hovered = false;
    FocusRing m_focusRing;
};

} // namespace zelvane
