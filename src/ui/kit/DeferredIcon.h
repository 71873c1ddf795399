#pragma once

#include <QIcon>
#include <QIconEngine>
#include <functional>
#include <memory>

namespace zelvane {

// An icon made only when it is first drawn, measured or asked for its sizes.
// Some icons cost more to make than the first window can spare: the menu
// bar asks the style for its overflow button's icon as it is made, though
// the button shows only when the menus do not fit, and the window icon's
// SVG needs the SVG icon plug-in and Qt SVG loaded, while the offscreen and
// Wayland platforms never draw it.
class DeferredIcon : public QIconEngine {
public:
    // `make` is called at most once, on first use; copies share its icon.
    explicit DeferredIcon(std::function<QIcon()> make);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    // Never makes the icon: every icon deferred so is one that exists.
    bool isNull() override { return false; }
    QString key() const override;
    QIconEngine* clone() const override;

private:
    struct Made {
        std::function<QIcon()> make;
        QIcon icon;
    };

    const QIcon& icon();

    std::shared_ptr<Made> m_made;
};

} // namespace zelvane
