/*
 * Measures and paints list rows by building a fresh NotificationRow for each call, so no layout is
 * cached and a change in the model or palette shows at the next call. The model supplies the
 * event, the board flag, the unread state and the current time.
 */
#include "ui/notifications/NotificationRowDelegate.h"

#include "ui/notifications/NotificationListModel.h"
#include "ui/notifications/NotificationListStyle.h"
#include "ui/notifications/NotificationRow.h"

#include <QPainter>

namespace zelvane {

// The model is held by reference and must outlive the delegate.
NotificationRowDelegate::NotificationRowDelegate(const NotificationListModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

QSize NotificationRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Measures at the list's fixed width, whereas paint() uses the width of the rectangle it is
    // given. The two must agree, or the title could wrap to a different number of lines than the
    // height allows for.
    const NotificationRow row(m_model.event(index.row()), m_model.showsBoard(), NotificationListStyle::width,
                              option.palette);
    return {NotificationListStyle::width, row.height()};
}

void NotificationRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const BoardNotification& event = m_model.event(index.row());
    const NotificationRow row(event, m_model.showsBoard(), option.rect.width(), option.palette);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    row.paint(*painter, option.rect.topLeft(),
              {.unread = m_model.isUnread(event),
               .highlighted = option.state.testFlag(QStyle::State_MouseOver) || focused,
               .now = m_model.now()});
}

} // namespace zelvane
