#pragma once

#include <QLineEdit>

namespace zelvane {

// The application's one-line text field: the platform's rounded field, at the
// height of a regular themed control so that fields and buttons line up.
class ZVTextField : public QLineEdit {
    Q_OBJECT

public:
    explicit ZVTextField(QWidget* parent = nullptr);
    explicit ZVTextField(const QString& placeholder, QWidget* parent = nullptr);
};

} // namespace zelvane
