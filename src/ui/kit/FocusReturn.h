#pragma once

#include <QPointer>
#include <QString>

class QWidget;

namespace zelvane {

// Marks `control` as standing for one thing of the program (a board's row, a
// column's cards) under `key`: a control built again for the same thing
// carries the same key, so the keyboard can go back to it.
void setFocusKey(QWidget* control, const QString& key);

// Where the keyboard goes back to when a panel or sheet closes: the control
// that had it when it opened, or, when that control was built again
// meanwhile (a sidebar row after the board list reloaded), the one that
// stands for the same thing now.
class FocusReturn {
public:
    FocusReturn() = default;
    explicit FocusReturn(QWidget* control);

    // The control to give the keyboard to; null when neither it nor its
    // successor is there to take it (gone, hidden or disabled).
    QWidget* target() const;

private:
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_window;
    QString m_key;
};

} // namespace zelvane
