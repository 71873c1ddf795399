#pragma once

#include "core/workspace/ReviewAction.h"
#include "ui/kit/FocusRing.h"

#include <QWidget>
#include <functional>

namespace zelvane {

// One review action of the composer as a tile: its symbol and title in the
// action's tint over a one-line explanation, tinted while chosen. It acts
// when the button goes down (so one click into an inactive window both
// raises it and chooses), and takes the keyboard focus from the editor.
class ReviewChoiceButton : public QWidget {
    Q_OBJECT

public:
    ReviewChoiceButton(ReviewAction action, bool selected, std::function<void()> onSelect,
                       QWidget* parent = nullptr);

    // Chooses the action (or drops it when chosen), as a click does.
    void choose();

    ReviewAction action() const { return m_action; }
    // Shows the action chosen or not, as the composer has it now.
    void setSelected(bool selected);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QRectF textRect(int width) const;
    QRect titleRect(int width) const;

    ReviewAction m_action;
    bool m_selected;
    std::function<void()> m_onSelect;
    FocusRing m_focusRing;
};

} // namespace zelvane
