#pragma once

#include <QColor>
#include <QLabel>

namespace zelvane {

// A small capsule: semibold caption text in `color` on the same colour at 18 %.
// The text is plain text.
class Chip : public QLabel {
    Q_OBJECT

public:
    Chip(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace zelvane
