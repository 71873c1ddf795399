#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QPointer>
#include <QStyle>

namespace zelvane {

// A standard icon of a style, asked of the style only when it is first drawn
// or measured. The menu bar asks for its overflow button's icon as it is
// made, before the first window, and the style reads its pictures for it
// then, though the button shows only when the menus do not fit.
class DeferredStyleIcon : public QIconEngine {
public:
    DeferredStyleIcon(const QStyle* style, QStyle::StandardPixmap which);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    // Never asks the style: its standard icons are never null.
    bool isNull() override { return false; }
    QString key() const override;
    QIconEngine* clone() const override;

private:
    const QIcon& icon();

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_asked = false;
};

} // namespace zelvane
