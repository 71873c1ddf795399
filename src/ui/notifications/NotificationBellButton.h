#pragma once

#include "ui/notifications/NotificationPopover.h"

#include "core/async/Requests.h"
#include "ui/kit/Button.h"

#include <QPointer>

namespace zelvane {

class AppState;
struct BoardNotification;
class BoardNotificationStore;

// The board screen's toolbar bell, a small symbol-only button like the
// toolbar's others. It owns the activity feed's store, polls it
// while the bell is on screen, shows a red dot while any event is unseen and
// opens the notification list below itself. Opening the list marks the feed
// seen and reloads it; a chosen event opens its task through the app state.
class NotificationBellButton : public Button {
    Q_OBJECT

public:
    explicit NotificationBellButton(AppState& app, QWidget* parent = nullptr);
    ~NotificationBellButton() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void toggle();
    void openList();
    void openEvent(const BoardNotification& event);
    void updateMark();

    AppState& m_app;
    BoardNotificationStore* m_store;
    QPointer<NotificationPopover> m_popover;
    Requests m_requests{this, lcBoard()};
};

} // namespace zelvane
