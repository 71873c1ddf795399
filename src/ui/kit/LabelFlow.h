#pragma once

#include "core/model/TaskLabel.h"

#include <QList>
#include <QWidget>

namespace zelvane {

// A task's labels as capsules (the name in white on the label's colour,
// black on a white one; the primary colour where it has none that reads),
// painted by one widget
// however many there are: in a row, as many as fit its width and then "+N"
// for the rest; or one under another, at most `maximumLines` and then "+N".
// A task can carry labels by the thousand; only what shows is measured.
class LabelFlow : public QWidget {
    Q_OBJECT

public:
    enum class Direction { row, column };

    explicit LabelFlow(Direction direction, QWidget* parent = nullptr);

    void setLabels(QList<TaskLabel> labels);
    // In a column: the most labels drawn before "+N" (12 unless set).
    void setMaximumLines(int lines);

    // How many capsules show now, and the "+N" after them ("" when none).
    int shownCount() const;
    QString moreText() const;

    bool hasHeightForWidth() const override { return m_direction == Direction::column; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Placed {
        int label; // index into the labels; -1: the "+N"
        QRectF rect;
        QString text;
    };
    QList<Placed> place(int width) const;
    void updateName();

    Direction m_direction;
    QList<TaskLabel> m_labels;
    int m_maximumLines = 12;
};

} // namespace zelvane
