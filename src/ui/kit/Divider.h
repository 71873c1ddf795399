#pragma once

#include <QWidget>

namespace zelvane {

// A 1-pixel line in the theme's border colour, across the width (horizontal)
// or down the height (vertical) of its place in a layout.
class Divider : public QWidget {
    Q_OBJECT

public:
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
};

} // namespace zelvane
