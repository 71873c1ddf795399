#pragma once

#include "ui/kit/LongTextEdit.h"

namespace zelvane {

// The edit panel's title: plain text that wraps and grows from one line to
// three, then scrolls. Return does not break the line.
class TaskTitleField : public LongTextEdit {
    Q_OBJECT

public:
    explicit TaskTitleField(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
    int m_height = 0;
};

} // namespace zelvane
