/*
 * Shows one label by leaving both measuring and drawing to the board's chip functions, fed with
 * the same label and zoom so that size and picture agree. The zoom is looked up at each use and
 * not stored, so a zoom change needs only a new layout and a repaint.
 */
#include "ui/admin/LabelChip.h"

#include "core/platform/Tr.h"
#include "ui/board/BoardZoomEnvironment.h"
#include "ui/board/TaskCardPainter.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace zelvane {

namespace {

// Rounds up so the chip is not cut by a fraction of a pixel: 40.2 by 18 becomes 41 by 18.
QSize roundedUp(const QSizeF& size)
{
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

} // namespace

LabelChip::LabelChip(TaskLabel label, QWidget* parent) : QWidget(parent), m_label(std::move(label))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(m_label.name.value_or(Tr::tr("Label")));
}

void LabelChip::setLabel(TaskLabel label)
{
    if (label == m_label)
        return;
    m_label = std::move(label);
    setAccessibleName(m_label.name.value_or(Tr::tr("Label")));
    // A new name can change the width, so the layout has to ask for the size hint again; update()
    // alone would repaint at the old size.
    updateGeometry();
    update();
}

qreal LabelChip::zoom() const
{
    return BoardZoomEnvironment::factor(this);
}

QSize LabelChip::sizeHint() const
{
    return roundedUp(labelChipSize(m_label, zoom()));
}

QSize LabelChip::minimumSizeHint() const
{
    // Room for an ellipsis at least.
    TaskLabel ellipsis = m_label;
    ellipsis.name = QStringLiteral("…");
    return roundedUp(labelChipSize(ellipsis, zoom()));
}

bool LabelChip::event(QEvent* event)
{
    if (event->type() == BoardZoomEnvironment::changeEventType()) {
        updateGeometry();
        update();
    }
    return QWidget::event(event);
}

void LabelChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintLabelChip(painter, QRectF(rect()), m_label, zoom(), palette());
}

} // namespace zelvane
