#pragma once

#include <QLineEdit>

namespace zelvane {

// The application's one-line text field: the platform's rounded field, at the
// height of a regular themed control so that fields and buttons line up.
class TextField : public QLineEdit {
    Q_OBJECT

public:
    explicit TextField(QWidget* parent = nullptr);
    explicit TextField(const QString& placeholder, QWidget* parent = nullptr);
};

} // namespace zelvane
