#pragma once

#include <QLineEdit>

class QAction;

namespace zelvane {

// The application's one-line text field: the platform's rounded field, at the
// height of a regular themed control so that fields and buttons line up.
class TextField : public QLineEdit {
    Q_OBJECT

public:
    explicit TextField(QWidget* parent = nullptr);
    explicit TextField(const QString& placeholder, QWidget* parent = nullptr);

    // The clear button at the trailing end, shown while there is text. It
    // comes and goes with the text at once: Qt's own fades over 160 ms, a
    // repaint of the field every frame for one keystroke.
    void setClearButtonEnabled(bool enabled);
    bool isClearButtonEnabled() const { return m_clear != nullptr; }

private:
    QAction* m_clear = nullptr;
};

} // namespace zelvane
