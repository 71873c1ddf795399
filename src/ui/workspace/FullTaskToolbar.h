#pragma once

#include <QWidget>

class QLabel;

namespace zelvane {

class FullTaskController;
class Button;
class Menu;

// The full task view's top bar: Close, the last share message, the share
// menu with the task's four links, Edit and Delete. Close only asks: the view
// decides whether it may go (a comment draft is asked about first).
class FullTaskToolbar : public QWidget {
    Q_OBJECT

public:
    explicit FullTaskToolbar(FullTaskController& controller, QWidget* parent = nullptr);

signals:
    void closeRequested();

private:
    void update();
    void fillShareMenu();

    FullTaskController& m_controller;
    QLabel* m_message;
    Menu* m_share;
    Button* m_edit;
};

} // namespace zelvane
