#pragma once

#include "core/model/TaskLabel.h"

#include <QWidget>

namespace zelvane {

// One label as a capsule with its name, drawn by the board cards' own chip
// painter so that a label looks the same on every screen. It scales with the
// board zoom of the area it sits in (1 outside a board) and elides a name
// that does not fit.
class LabelChip : public QWidget {
    Q_OBJECT

public:
    explicit LabelChip(TaskLabel label, QWidget* parent = nullptr);

    const TaskLabel& label() const { return m_label; }
    void setLabel(TaskLabel label);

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
