#pragma once

#include <QWidget>

namespace zelvane {

// The full-window background behind the restoring and sign-in screens: the
// window colour of the current palette. Place the screen's content in its layout.
class WorkspaceBackground : public QWidget {
    Q_OBJECT

public:
    explicit WorkspaceBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zelvane
