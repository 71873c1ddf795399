/*
 * Draws a tile with an upper-case caption over a larger value, which either acts as a button or
 * only shows its text. m_interactive decides which: it affects the focus policy, the cursor, the
 * mouse hit area and the painting. sizeHint() and paintEvent() rely on the same fonts, gap and
 * padding, so a change to one has to be made in the other or the text no longer fits.
 */
#include "ui/task/SignalTile.h"

#include "ui/kit/Icons.h"
#include "ui/kit/Theme.h"
#include "ui/task/TaskStyle.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace zelvane {

SignalTile::SignalTile(const QString& caption, const QString& value, bool interactive, QWidget* parent)
    : QAbstractButton(parent), m_caption(caption), m_value(value), m_interactive(interactive)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The member is already set, but the focus policy and the cursor are set only in this call.
    setInteractive(interactive);
}

void SignalTile::setValue(const QString& value)
{
    m_value = value;
    update();
}

void SignalTile::setInteractive(bool interactive)
{
    m_interactive = interactive;
    // A plain tile is still a Tab stop, so that a keyboard and screen-reader
    // user reads the signals too; only a click does nothing.
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::TabFocus);
    setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QFont SignalTile::captionFont() const
{
    return Theme::font(Theme::TextStyle::caption, QFont::DemiBold);
}

QFont SignalTile::valueFont() const
{
    QFont font = Theme::font(Theme::TextStyle::body);
    // Relies on a font sized in pixels: for one sized in points Qt returns -1 here, which would
    // make the result 7.
    font.setPixelSize(font.pixelSize() + 8);
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize SignalTile::sizeHint() const
{
    // The vertical size policy is Fixed, so in a layout this is the tile's exact height: two text
    // lines, the gap between them and the padding above and below.
    const int height = QFontMetrics(captionFont()).height() + TaskStyle::signalTileGap +
                       QFontMetrics(valueFont()).height() + 2 * TaskStyle::signalTilePadding;
    return QSize(140, height);
}

QSize SignalTile::minimumSizeHint() const
{
    return QSize(60, sizeHint().height());
}

bool SignalTile::hitButton(const QPoint& pos) const
{
    // QAbstractButton ignores a mouse press where this returns false, so a plain tile cannot be
    // clicked with the mouse. On an interactive one the corners outside the rounded shape do not
    // count either.
    if (!m_interactive)
        return false;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), TaskStyle::signalTileRadius, TaskStyle::signalTileRadius);
    return shape.contains(pos);
}

void SignalTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), TaskStyle::signalTileRadius, TaskStyle::signalTileRadius);
    p.fillPath(shape, Theme::fill(pal));
    if (m_interactive && (underMouse() || m_focusRing.shows(this))) {
        QColor hover = Theme::ink(pal);
        hover.setAlphaF(0.04);
        p.fillPath(shape, hover);
    }
    if (m_focusRing.shows(this))
        Theme::paintFocusRing(p, QRectF(rect()), TaskStyle::signalTileRadius, pal);
    // Room kept free on the right for the arrow, so that the text is elided before it. The arrow
    // is 12 wide and ends 14 before the edge: in a tile 140 wide it spans 114 to 126.
    const int chevron = m_interactive ? 22 : 0;
    const QRect inner =
        rect().adjusted(TaskStyle::signalTilePadding, TaskStyle::signalTilePadding,
                        -TaskStyle::signalTilePadding - chevron, -TaskStyle::signalTilePadding);
    p.setFont(captionFont());
    p.setPen(Theme::muted(pal));
    const int captionHeight = QFontMetrics(captionFont()).height();
    p.drawText(QRect(inner.left(), inner.top(), inner.width(), captionHeight),
               Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(captionFont()).elidedText(m_caption.toUpper(), Qt::ElideRight, inner.width()));
    p.setFont(valueFont());
    p.setPen(Theme::ink(pal));
    p.drawText(QRect(inner.left(), inner.top() + captionHeight + TaskStyle::signalTileGap, inner.width(),
                     QFontMetrics(valueFont()).height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(valueFont()).elidedText(m_value, Qt::ElideRight, inner.width()));
    if (m_interactive) {
        const int size = 12;
        Icons::paint(p, QRectF(width() - 14 - size, (height() - size) / 2.0, size, size),
                     QStringLiteral("chevron.down"), Theme::muted(pal));
    }
}

void SignalTile::focusInEvent(QFocusEvent* event)
{
    m_focusRing.focusIn(event);
    QAbstractButton::focusInEvent(event);
}

} // namespace zelvane
