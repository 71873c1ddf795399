#include "ui/markdown/video/MarkdownVideoSurface.h"

#include "ui/markdown/MarkdownStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QVideoSink>

namespace zelvane {

namespace {

// The theme's quiet fill (Theme::fill), worked out here: the module links
// nothing of the app's own.
QColor posterFill(const QPalette& palette)
{
    QColor colour = palette.color(QPalette::Active, QPalette::WindowText);
    colour.setAlphaF(float(colour.alphaF() * 0.10));
    return colour;
}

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
    m_frame = frame;
    update();
}

void MarkdownVideoSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), MarkdownStyle::corner, MarkdownStyle::corner);
    if (!m_frame.isValid()) {
        painter.fillPath(outline, posterFill(palette()));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(outline);
    painter.fillRect(rect(), Qt::black);
    QVideoFrame::PaintOptions options;
    options.aspectRatioMode = Qt::KeepAspectRatio;
    options.paintFlags = QVideoFrame::PaintOptions::DontDrawSubtitles;
    m_frame.paint(&painter, QRectF(rect()), options);
}

} // namespace zelvane
