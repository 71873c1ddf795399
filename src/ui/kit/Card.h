#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

namespace zelvane {

// The card look: padding around the content, a rounded fill (the theme's card
// colour unless given) and a 1-pixel outline in the border colour. Lay the
// content out in the card's own layout with zero layout margins: the padding is
// the card's contents margins.
class Card : public QWidget {
    Q_OBJECT

public:
    explicit Card(QWidget* parent = nullptr, qreal radius = 14, int padding = 16,
                  std::optional<QColor> fill = std::nullopt);

    // Puts `content` in a new card with a zero-spacing layout.
    static Card* wrap(QWidget* content, qreal radius = 14, int padding = 16,
                      std::optional<QColor> fill = std::nullopt);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    void setPadding(int padding);
    // No value: the theme's card colour, resolved when painting.
    void setFill(std::optional<QColor> fill);

    // A card narrower than its layout's width (a fixed or maximum width) lays
    // its wrapped texts out for its own width.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    std::optional<QColor> m_fill;
};

} // namespace zelvane
