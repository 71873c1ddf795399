#include "ui/notifications/NotificationBellButton.h"

#include "core/logging/Log.h"
#include "core/notifications/BoardNotificationStore.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/Theme.h"
#include "ui/notifications/NotificationListStyle.h"
#include "ui/notifications/NotificationListView.h"
#include "ui/notifications/NotificationPopover.h"

#include <QEvent>
#include <QHideEvent>
#include <QPainter>
#include <QShowEvent>

namespace zelvane {

NotificationBellButton::NotificationBellButton(AppState& app, QWidget* parent)
    : Button(parent), m_app(app), m_store(new BoardNotificationStore(app.api(), this))
{
    setObjectName(QStringLiteral("notificationBell"));
    m_store->setObjectName(QStringLiteral("notificationStore"));
    setSymbol(QStringLiteral("bell"));
    setControlSize(ControlSize::small);
    connect(this, &Button::clicked, this, &NotificationBellButton::toggle);
    connect(m_store, &BoardNotificationStore::lastSeenChanged, this, &NotificationBellButton::updateMark);
    connect(m_store, &BoardNotificationStore::itemsChanged, this, [this] {
        // What arrives while the list is open has been seen.
        if (m_popover)
            m_store->markSeen();
        updateMark();
    });
    updateMark();
}

NotificationBellButton::~NotificationBellButton()
{
    m_store->stop();
}

void NotificationBellButton::showEvent(QShowEvent* event)
{
    Button::showEvent(event);
    if (!event->spontaneous())
        m_store->start();
}

void NotificationBellButton::hideEvent(QHideEvent* event)
{
    Button::hideEvent(event);
    // A minimised window hides spontaneously; the bell is still on its screen.
    if (!event->spontaneous()) {
        m_store->stop();
        if (m_popover)
            m_popover->close();
    }
}

void NotificationBellButton::toggle()
{
    if (m_popover)
        m_popover->close();
    else
        openList();
}

void NotificationBellButton::openList()
{
    // The list takes the last look before it moves, so what is new now keeps
    // its dot while the list stays open.
    auto* list = new NotificationListView(*m_store, m_app.selectedBoardID(),
                                          [this](const BoardNotification& e) { openEvent(e); });
    m_popover = new NotificationPopover(list, this);
    m_store->markSeen();
    m_popover->popup();
    m_requests.start(m_store->load());
}

void NotificationBellButton::openEvent(const BoardNotification& event)
{
    if (m_popover)
        m_popover->close();
    // Opening the task may switch boards and so take this bell away: the
    // app state shows its failures itself.
    if (event.taskId)
        m_requests.start(m_app.openTask(*event.taskId));
}

void NotificationBellButton::updateMark()
{
    const bool unread = m_store->hasUnread();
    setToolTip(unread ? Tr::tr("Board notifications (unread)") : Tr::tr("Board notifications"));
    setAccessibleName(unread ? Tr::tr("Board notifications, unread") : Tr::tr("Board notifications"));
    update();
}

void NotificationBellButton::paintEvent(QPaintEvent* event)
{
    Button::paintEvent(event);
    if (!m_store->hasUnread())
        return;
    // The symbol sits centred in the button, as large as the control's text.
    const qreal side = metrics().fontPixelSize + KitStyle::symbolOverTextSize;
    const QRectF symbol(QPointF((width() - side) / 2.0, (height() - side) / 2.0), QSizeF(side, side));
    const qreal dotSize = NotificationListStyle::bellDot;
    const qreal dotShift = NotificationListStyle::bellDotShift;
    const QRectF dot(symbol.right() - dotSize + dotShift, symbol.top() - dotShift, dotSize, dotSize);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::destructive(palette()));
    p.drawEllipse(dot);
}

} // namespace zelvane
