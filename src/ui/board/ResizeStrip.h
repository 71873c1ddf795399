#pragma once

#include <QWidget>
#include <optional>

namespace zelvane {

// A transparent strip that resizes what it lies on: the left-right resize
// cursor while the pointer is over it, and the horizontal distance of a drag
// from where it was pressed. A drag begins once the pointer has moved a point.
class ResizeStrip : public QWidget {
    Q_OBJECT

public:
    ResizeStrip(const QString& toolTip, QWidget* parent);

signals:
    // Every move of a drag: how far the pointer is from the press, sideways.
    void dragged(double translation);
    void finished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<double> m_pressX;
    bool m_dragging = false;
};

} // namespace zelvane
