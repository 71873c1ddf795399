/*
 * Paints a rounded, bordered field behind whatever its layout holds. Colours are looked up from
 * the palette at each paint, so a palette change needs no stored state updated.
 */
#include "ui/pullrequests/FieldSurface.h"

#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/PixelSnap.h"
#include "ui/kit/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zelvane {

FieldSurface::FieldSurface(QWidget* parent) : QWidget(parent)
{
    setContentsMargins(padding, padding, padding, padding);
}

FieldSurface* FieldSurface::wrap(QWidget* content, QWidget* parent)
{
    auto* surface = new FieldSurface(parent);
    // The row adds no margins of its own: the layout already stays within the widget's contents
    // margins, and more would double the padding.
    QBoxLayout* row = layout::Row{layout::noMargins, layout::noSpacing}.attachTo(surface);
    content->setParent(surface);
    row->addWidget(content);
    return surface;
}

void FieldSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A stroke straddles its path, so an outline on the widget's very edge would lose its outer
    // half to clipping.
    const PixelSnap::Outline edge = PixelSnap::inside(p, QRectF(rect()));
    const QRectF outer = edge.path;
    p.setPen(QPen(Theme::border(palette()), edge.width));
    p.setBrush(Theme::fill(palette()));
    p.drawRoundedRect(outer, Theme::radiusSm, Theme::radiusSm);
}

} // namespace zelvane
