#pragma once

#include <QRectF>
#include <QWidget>
#include <array>

namespace zelvane {

// The brand mark: a rounded square in the accent colour with three bars on it.
class BrandMark : public QWidget {
    Q_OBJECT

public:
    explicit BrandMark(qreal size = 44, QWidget* parent = nullptr);

    // Where the parts of a mark of edge `size` go, in its own coordinates.
    struct Geometry {
        qreal cornerRadius;
        std::array<QRectF, 3> bars;
        qreal barCornerRadius;
    };
    static Geometry geometry(qreal size);

    qreal markSize() const { return m_size; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_size;
};

} // namespace zelvane
