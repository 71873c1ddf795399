#include "ui/admin/BusyButton.h"

#include "ui/kit/ZVSpinner.h"

#include <QPainter>

namespace zelvane {

BusyButton::BusyButton(const QString& text, ZVControlEmphasis emphasis, QWidget* parent)
    : ZVButton(text, emphasis, parent), m_spinner(new ZVSpinner(ZVSpinner::Size::small, this))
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
    placeSpinner();
    update();
}

void BusyButton::paintEvent(QPaintEvent* event)
{
    if (!m_busy) {
        ZVButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(currentLook().opacity);
    paintSurface(painter);
}

void BusyButton::resizeEvent(QResizeEvent* event)
{
    ZVButton::resizeEvent(event);
    placeSpinner();
}

void BusyButton::placeSpinner()
{
    const QSize size = m_spinner->sizeHint();
    m_spinner->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

} // namespace zelvane
