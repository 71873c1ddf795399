#pragma once

#include "ui/kit/FocusRing.h"

#include <QAbstractButton>
#include <QColor>

namespace zelvane {

// A round colour swatch that picks its colour when pressed. The chosen swatch
// wears a 2-pixel ring in the ink colour; the others a 1-pixel ring in the
// border colour, or none.
//
// The swatches of one parent are one choice of many, as radio buttons are:
// one Tab stop (the chosen swatch, else the first), the arrow keys move to
// the neighbouring swatch and choose it, and screen readers hear radio
// buttons in a group named for what they choose (`makeGroup`).
class ColorSwatch : public QAbstractButton {
    Q_OBJECT

public:
    enum class Ring { none, border };

    ColorSwatch(const QColor& color, int diameter, Ring unselectedRing, QWidget* parent = nullptr);

    // The chosen swatch is checked, for assistive technology as well.
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }

    // The parent of one row (or grid) of swatches: heard as the group
    // "Colour", so the choice is named once, not in every swatch.
    static QWidget* makeGroup(QWidget* parent);

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QList<ColorSwatch*> group() const;
    void updateTabStop();

    QColor m_color;
    int m_diameter;
    Ring m_unselectedRing;
    bool m_chosen = false;
    FocusRing m_focusRing;
};

} // namespace zelvane
