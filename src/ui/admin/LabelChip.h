#pragma once

#include "core/model/TaskLabel.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace zelvane {

// One label drawn as a filled capsule with its name: semibold 10 px text,
// 7 px of padding left and right and 2 px above and below, all times the board
// zoom of the area it sits in (1 outside a board). The fill is the label's
// colour, or the accent when it has none that reads as six hex digits; the
// text is black on "#ffffff" (any case) and white otherwise. A label without a
// name reads "Label"; a long name is cut with an ellipsis.
class LabelChip : public QWidget {
    Q_OBJECT

public:
    explicit LabelChip(TaskLabel label, QWidget* parent = nullptr);

    const TaskLabel& label() const { return m_label; }
    void setLabel(TaskLabel label);

    // The chip's look at a zoom factor, worked out once for painting and size.
    struct Look {
        QString text;
        QFont font;
        qreal horizontalPadding;
        qreal verticalPadding;
        QColor fill;
        QColor textColor;
    };
    static Look look(const TaskLabel& label, qreal zoom, const QPalette& palette);
    static bool isWhite(const TaskLabel& label);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    qreal zoom() const;

    TaskLabel m_label;
};

} // namespace zelvane
