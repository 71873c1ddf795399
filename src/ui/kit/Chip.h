#pragma once

#include "ui/kit/Theme.h"

#include <QColor>
#include <QLabel>

namespace zelvane {

// A small capsule: semibold caption text in its colour on the same colour at
// 18 %: a colour of its own, or a theme role looked up when it paints. The
// text is plain text.
class Chip : public QLabel {
    Q_OBJECT

public:
    Chip(const QString& text, const QColor& color, QWidget* parent = nullptr);
    Chip(const QString& text, Theme::Role role, QWidget* parent = nullptr);

    QColor color() const;
    void setColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    Theme::Role m_role;
};

} // namespace zelvane
