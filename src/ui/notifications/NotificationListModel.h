#pragma once

#include "core/notifications/BoardNotification.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <functional>

namespace zelvane {

// The events the notification list shows, with the time that decides which
// of them carry the unread dot.
class NotificationListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        UnreadRole = Qt::UserRole + 1, // bool
        ShowsBoardRole,                // bool: the row has its board line
    };

    using Clock = std::function<QDateTime()>;

    // `now` tells the present time against which the rows' elapsed times are
    // told.
    NotificationListModel(QDateTime referenceTime, Clock now, QObject* parent = nullptr);

    // Replaces the rows; `showsBoard` puts the board line on rows that have a
    // board name (the all-boards scope).
    void setEvents(QList<BoardNotification> events, bool showsBoard);
    const BoardNotification& event(int row) const { return m_events.at(row); }
    bool showsBoard() const { return m_showsBoard; }
    // Strictly newer than the reference time.
    bool isUnread(const BoardNotification& event) const { return event.date() > m_referenceTime; }
    QDateTime now() const { return m_now(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    // The display text is what assistive tools read for the row.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<BoardNotification> m_events;
    bool m_showsBoard = false;
    QDateTime m_referenceTime;
    Clock m_now;
};

} // namespace zelvane
