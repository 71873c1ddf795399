#pragma once

#include "core/notifications/BoardNotification.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QListView;

namespace zelvane {

class BoardNotificationStore;
class NotificationListModel;
class ThemedLabel;
class SegmentedControl;
class Spinner;

// The bell's list: a 360-pixel panel with the title, the scope control
// ("This board" / "All boards") and the events of that scope, newest unseen
// ones marked with a dot. It reads the store and writes only the scope; a
// clicked row goes to `onOpen`.
//
// The dots compare with the store's last look as it was when the list was
// made: the bell makes the list before it marks the feed seen, so what was
// new at the opening stays marked while the list is open.
class NotificationListView : public QWidget {
    Q_OBJECT

public:
    using OpenAction = std::function<void(const BoardNotification&)>;
    using Clock = std::function<QDateTime()>;

    // The rows tell their elapsed times against `now`, read again at every
    // repaint while the list is shown.
    NotificationListView(BoardNotificationStore& store, std::optional<QString> boardId, OpenAction onOpen,
                         QWidget* parent = nullptr, Clock now = &QDateTime::currentDateTimeUtc);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void open(int row);

    BoardNotificationStore& m_store;
    std::optional<QString> m_boardId;
    OpenAction m_onOpen;
    SegmentedControl* m_scope;
    QWidget* m_loading;
    ThemedLabel* m_empty;
    QListView* m_rows;
    NotificationListModel* m_model;
    QTimer m_clock; // keeps the elapsed times current
};

} // namespace zelvane
