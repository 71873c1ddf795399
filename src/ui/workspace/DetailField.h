#pragma once

#include <QWidget>

class QLabel;

namespace zelvane {

// A title above a value, read by a screen reader as one "title: value".
// Its value can change in place, so a change a teammate makes keeps the
// field, the selection in it and the focus on it.
class DetailField : public QWidget {
    Q_OBJECT

public:
    DetailField(const QString& title, const QString& value, QWidget* parent = nullptr);

    void setValue(const QString& value);

private:
    QString m_title;
    QLabel* m_value;
};

} // namespace zelvane
