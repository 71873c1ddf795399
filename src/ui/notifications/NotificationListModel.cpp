/*
 * Keeps the events of the notification list and works out each row's unread state and spoken text
 * when asked, against a reference time fixed at construction.
 */
#include "ui/notifications/NotificationListModel.h"

#include "ui/notifications/NotificationRow.h"

namespace zelvane {

NotificationListModel::NotificationListModel(QDateTime referenceTime, Clock now, QObject* parent)
    : QAbstractListModel(parent), m_referenceTime(std::move(referenceTime)), m_now(std::move(now))
{
}

void NotificationListModel::setEvents(QList<BoardNotification> events, bool showsBoard)
{
    // The reset invalidates the views' indexes, the current one included, so whoever wants to keep
    // the current row must find it again afterwards.
    beginResetModel();
    m_events = std::move(events);
    m_showsBoard = showsBoard;
    endResetModel();
}

int NotificationListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: rows have no children.
    return parent.isValid() ? 0 : int(m_events.size());
}

QVariant NotificationListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_events.size())
        return {};
    const BoardNotification& e = m_events.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return NotificationRow::spokenText(e, m_showsBoard, isUnread(e), now());
    case UnreadRole:
        return isUnread(e);
    case ShowsBoardRole:
        return m_showsBoard && e.boardName.has_value();
    default:
        return {};
    }
}

} // namespace zelvane
