#include "ui/notifications/NotificationPopover.h"

#include "core/platform/Tr.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/PopupArea.h"
#include "ui/kit/Theme.h"
#include "ui/notifications/NotificationListStyle.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace zelvane {

NotificationPopover::NotificationPopover(QWidget* content, QWidget* anchor)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint), m_anchor(anchor)
{
    setObjectName(QStringLiteral("notificationPopover"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(Tr::tr("Notifications"));
    // The margin leaves room for the outline.
    layout::Column{layout::Margins{NotificationListStyle::popoverOutline}, content}
        .attachTo(this)
        ->setSizeConstraint(QLayout::SetFixedSize);
}

void NotificationPopover::popup()
{
    adjustSize();
    QPoint at;
    QRect available;
    if (m_anchor) {
        const QRect anchor(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
        // Centred under the anchor, then kept inside the screen.
        at = QPoint(anchor.center().x() - width() / 2,
                    anchor.bottom() + 1 + NotificationListStyle::popoverGap);
        available = popupArea(m_anchor);
    }
    if (available.isValid()) {
        at.setX(std::clamp(at.x(), available.left(),
                           std::max(available.left(), available.right() + 1 - width())));
        at.setY(std::min(at.y(), std::max(available.top(), available.bottom() + 1 - height())));
    }
    move(at);
    show();
    // The keyboard starts on the first control, as in any dialog; the panel
    // itself is no Tab stop. With none yet (still loading) keys reach the
    // panel, so Escape closes it all the same.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled() && isAncestorOf(w)) {
            w->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
    setFocus(Qt::PopupFocusReason);
}

void NotificationPopover::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Theme::background(palette()));
    p.setPen(Theme::border(palette()));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void NotificationPopover::mousePressEvent(QMouseEvent* event)
{
    if (!rect().contains(event->position().toPoint())) {
        const bool onAnchor =
            m_anchor && m_anchor->rect().contains(m_anchor->mapFromGlobal(event->globalPosition().toPoint()));
        setAttribute(Qt::WA_NoMouseReplay, onAnchor);
        close();
        return;
    }
    QWidget::mousePressEvent(event);
}

void NotificationPopover::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit closed();
}

} // namespace zelvane
