/*
 * Paints the frames that arrive at a video sink as an ordinary widget. Each valid frame is stored
 * and a repaint requested, and painting works from the stored frame alone.
 */
#include "ui/markdown/MarkdownVideoSurface.h"

#include "ui/kit/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVideoSink>

namespace zelvane {

namespace {

constexpr qreal surfaceCorner = 8;

} // namespace

MarkdownVideoSurface::MarkdownVideoSurface(QWidget* parent) : QWidget(parent), m_sink(new QVideoSink(this))
{
    setObjectName(QStringLiteral("videoSurface"));
    // The player's thread hands the frames over; the connection queues them
    // to this one.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &MarkdownVideoSurface::showFrame);
}

void MarkdownVideoSurface::showFrame(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    // Kept because a repaint can come without a new frame, as when the widget is resized while
    // paused.
    m_frame = frame;
    update();
}

void MarkdownVideoSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), surfaceCorner, surfaceCorner);
    if (!m_frame.isValid()) {
        painter.fillPath(outline, Theme::fill(palette()));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The clip comes before the fill, so the black bars get the rounded corners too. A 4:3 frame
    // in a 640 x 240 area is drawn 320 x 240, with 160 of black on each side.
    painter.setClipPath(outline);
    painter.fillRect(rect(), Qt::black);
    QVideoFrame::PaintOptions options;
    options.aspectRatioMode = Qt::KeepAspectRatio;
    options.paintFlags = QVideoFrame::PaintOptions::DontDrawSubtitles;
    m_frame.paint(&painter, QRectF(rect()), options);
}

} // namespace zelvane
