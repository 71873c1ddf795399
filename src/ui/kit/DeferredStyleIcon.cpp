/*
 * Puts off asking a style for a standard icon until the icon engine is first used. Each drawing or
 * measuring call goes through icon(), which asks once, keeps the answer and serves later calls
 * from it.
 */
#include "ui/kit/DeferredStyleIcon.h"

#include <QPainter>

namespace zelvane {

DeferredStyleIcon::DeferredStyleIcon(const QStyle* style, QStyle::StandardPixmap which)
    : m_style(style), m_which(which)
{
}

const QIcon& DeferredStyleIcon::icon()
{
    // If the style is destroyed before the first use, the guarded pointer is null and the icon
    // stays empty.
    if (!m_asked && m_style) {
        m_asked = true;
        m_icon = m_style->standardIcon(m_which);
    }
    return m_icon;
}

void DeferredStyleIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap DeferredStyleIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, mode, state);
}

QSize DeferredStyleIcon::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QList<QSize> DeferredStyleIcon::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

QPixmap DeferredStyleIcon::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    return icon().pixmap(size, scale, mode, state);
}

QString DeferredStyleIcon::key() const
{
    return QStringLiteral("DeferredStyleIcon");
}

QIconEngine* DeferredStyleIcon::clone() const
{
    // The copy takes over an icon already fetched; one made earlier asks the style for itself.
    return new DeferredStyleIcon(*this);
}

} // namespace zelvane
