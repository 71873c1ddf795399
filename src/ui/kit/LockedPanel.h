#pragma once

#include <QSizeF>
#include <QWidget>
#include <limits>

class QPainter;

namespace zelvane {

// The modal container of the main window's panels (settings, popups, task
// panels). It is presented by the window's OverlayHost, which dims the whole
// content area behind it at 45 % black and swallows clicks there; the panel
// itself is centred, min(maxWidth, width − 48) wide and min(maxHeight,
// height − 40) high, drawn in the window colour with the theme's corner radius,
// a 1-pixel border and a soft shadow. Infinite maxima fill the area less those
// margins.
class LockedPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal defaultMaxWidth = 960;
    static constexpr qreal defaultMaxHeight = 660;
    static constexpr qreal horizontalMargin = 48;
    static constexpr qreal verticalMargin = 40;
    static constexpr qreal backdropOpacity = 0.45;
    static constexpr qreal shadowRadius = 24;
    static constexpr qreal infinity = std::numeric_limits<qreal>::infinity();

    LockedPanel(QWidget* content, qreal maxWidth = defaultMaxWidth, qreal maxHeight = defaultMaxHeight,
                QWidget* parent = nullptr);

    // The panel's size inside an area of `area`.
    static QSizeF panelSize(const QSizeF& area, qreal maxWidth, qreal maxHeight);
    QSizeF panelSize(const QSizeF& area) const { return panelSize(area, m_maxWidth, m_maxHeight); }

    QWidget* content() const { return m_content; }

    // The card look shared by panels and sheets.
    static void paintCard(QPainter& painter, const QRectF& rect, const QPalette& palette);
    // The soft shadow around a card at `card`: black fading out over the
    // shadow radius, evenly on every side (it has no offset).
    static void paintShadow(QPainter& painter, const QRectF& card);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content;
    qreal m_maxWidth;
    qreal m_maxHeight;
};

} // namespace zelvane
