#pragma once

#include <QWidget>

namespace zelvane {

// The rounded field look that the request picker's address field and its
// dropdown share: 10 pixels of padding around the content, a fill in the
// theme's field colour and a 1-pixel border, corner radius Theme::radiusSm.
// Lay the content out in the surface's own layout; the padding is its
// contents margins.
class FieldSurface : public QWidget {
    Q_OBJECT

public:
    static constexpr int padding = 10;

    explicit FieldSurface(QWidget* parent = nullptr);
    // Puts `content` in a new surface.
    static FieldSurface* wrap(QWidget* content, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zelvane
