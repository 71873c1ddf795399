#include "ui/kit/DeferredIcon.h"

#include <QPainter>
#include <utility>

namespace zelvane {

DeferredIcon::DeferredIcon(std::function<QIcon()> make)
    : m_made(std::make_shared<Made>(Made{std::move(make), {}}))
{
}

const QIcon& DeferredIcon::icon()
{
    if (m_made->make)
        m_made->icon = std::exchange(m_made->make, nullptr)();
    return m_made->icon;
}

void DeferredIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap DeferredIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, mode, state);
}

QSize DeferredIcon::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QList<QSize> DeferredIcon::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

QPixmap DeferredIcon::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal)
{
    // `size` is in device pixels already: at a ratio of 1 the icon hands its
    // engine's pixmap of that size over as it is, which is what QIcon does
    // with an engine that has no pixmaps for other scales.
    return icon().pixmap(size, 1.0, mode, state);
}

QString DeferredIcon::key() const
{
    return QStringLiteral("DeferredIcon");
}

QIconEngine* DeferredIcon::clone() const
{
    return new DeferredIcon(*this);
}

} // namespace zelvane
