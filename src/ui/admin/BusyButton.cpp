/*
 * Swaps the label for a centred spinner while busy: setBusy sets the flag that paintEvent reads
 * and shows the spinner, a child widget that draws itself over the button's surface.
 */
#include "ui/admin/BusyButton.h"

#include "ui/kit/Spinner.h"

#include <QPainter>

namespace zelvane {

BusyButton::BusyButton(const QString& text, ControlEmphasis emphasis, QWidget* parent)
    : Button(text, emphasis, parent), m_spinner(new Spinner(Spinner::Size::small, this))
{
    m_spinner->setObjectName(QStringLiteral("busySpinner"));
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();
}

void BusyButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    m_spinner->setVisible(busy);
    // Placed again here because the size may have been set before the spinner was ever shown.
    placeSpinner();
    update();
}

void BusyButton::paintEvent(QPaintEvent* event)
{
    if (!m_busy) {
        Button::paintEvent(event);
        return;
    }
    // The base paintEvent would draw the label too, so the busy state paints the surface alone.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(currentLook().opacity);
    paintSurface(painter);
}

void BusyButton::resizeEvent(QResizeEvent* event)
{
    Button::resizeEvent(event);
    placeSpinner();
}

void BusyButton::placeSpinner()
{
    const QSize size = m_spinner->sizeHint();
    m_spinner->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

} // namespace zelvane
