/*
 * Draws a faint ring with a brighter arc turning on it. A looping animation writes its value to
 * the angle and asks for a repaint, and painting only reads that angle. Show and hide events start
 * and stop the animation, so it costs nothing while hidden.
 */
#include "ui/kit/Spinner.h"

#include "core/platform/Tr.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/Theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace zelvane {

Spinner::Spinner(Size size, QWidget* parent)
    : QWidget(parent), m_size(size), m_animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(Tr::tr("In progress"));
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(360.0);
    m_animation->setDuration(900);
    // -1 repeats until stop(); 0 and 360 degrees look the same, so the loop has no visible jump.
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_angle = v.toReal();
        update();
    });
}

bool Spinner::isSpinning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize Spinner::sizeHint() const
{
    const int side = m_size == Size::small ? KitStyle::spinnerSmall : KitStyle::spinnerLarge;
    return {side, side};
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const qreal pen = m_size == Size::small ? 2.0 : 3.0;
    // A stroke is centred on its path, so half the pen is kept free on each side: side 20 with pen
    // 3 gives a 17-pixel square at 1.5.
    const QRectF r((width() - side) / 2 + pen / 2, (height() - side) / 2 + pen / 2, side - pen, side - pen);
    QColor track = Theme::primary(palette());
    track.setAlphaF(0.18f);
    p.setPen(QPen(track, pen));
    p.drawEllipse(r);
    p.setPen(QPen(Theme::primary(palette()), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock; the minus
    // sign makes the arc turn clockwise.
    p.drawArc(r, int(-m_angle * 16), 100 * 16);
}

void Spinner::showEvent(QShowEvent* event)
{
    m_animation->start();
    QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent* event)
{
    m_animation->stop();
    QWidget::hideEvent(event);
}

} // namespace zelvane
