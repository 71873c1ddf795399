#pragma once

#include "core/api/APIClient.h"
#include "core/api/SessionClient.h"
#include "core/async/Requests.h"
#include "core/logging/FailureStreak.h"
#include "core/logging/Log.h"
#include "core/notifications/BoardNotification.h"
#include "core/notifications/NotificationScope.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>

namespace zelvane {

// The user's recent board activity, kept in step with the service while the
// bell is on screen: the events of the last reply, whether a load has ended,
// when the user last looked, and the list's scope. The last look and the
// scope live in the settings under "notificationsLastSeen" and
// "notificationScope". Everything runs on the GUI thread.
class BoardNotificationStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<BoardNotification> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(QDateTime lastSeen READ lastSeen NOTIFY lastSeenChanged)
    Q_PROPERTY(QString scopeRaw READ scopeRaw WRITE setScopeRaw NOTIFY scopeRawChanged)

public:
    // The pause between the end of one load and the next; tests shorten it.
    static constexpr std::chrono::milliseconds defaultPollInterval{30'000};

    explicit BoardNotificationStore(APIClient& api, QObject* parent = nullptr);
    ~BoardNotificationStore() override;

    void setPollInterval(std::chrono::milliseconds interval) { m_pollInterval = interval; }

    // The events of the last applied reply, in the reply's order.
    const QList<BoardNotification>& items() const { return m_items; }
    // True once any load has ended, successfully or not.
    bool loaded() const { return m_loaded; }
    const QDateTime& lastSeen() const { return m_lastSeen; }

    // The stored scope text, "board" when none is stored. Only the list's
    // scope control writes it; a write is announced like a published change.
    QString scopeRaw() const;
    void setScopeRaw(const QString& raw);
    // The scope that text names, `board` for an unknown text.
    NotificationScope scope() const;

    // Any item newer than the last look, whatever board it belongs to.
    bool hasUnread() const;
    bool isUnread(const BoardNotification& notification) const;
    // All items for `all`; for `board`, those of the board (none without one).
    QList<BoardNotification> items(NotificationScope scope, const std::optional<QString>& boardId) const;

    // Fetches the feed once. Never fails: a failure keeps the items (and is
    // logged once per streak of failed loads). A reply is dropped when one of
    // a load started later was already applied.
    QCoro::Task<void> load();
    // The last look becomes now, or the newest event's time when the
    // service's clock runs ahead, so events just seen never count as new.
    void markSeen();
    // Starts the poll loop unless it runs: a load at once, even while a pass
    // of a stopped loop still waits for its reply (whose reply then applies
    // only if nothing newer has), then one each interval after the previous
    // load ended.
    void start();
    void stop();
    bool isPolling() const { return m_polling; }

signals:
    void itemsChanged();
    void loadedChanged();
    void lastSeenChanged();
    void scopeRawChanged();

private:
    QCoro::Task<void> runPass();
    void apply(quint64 sequence, QList<BoardNotification> events);
    void setLoaded();

    // Every load belongs to the session the store was made in.
    SessionClient m_api;
    QList<BoardNotification> m_items;
    bool m_loaded = false;
    QDateTime m_lastSeen;
    std::chrono::milliseconds m_pollInterval = defaultPollInterval;
    QTimer m_pollTimer;
    bool m_polling = false;
    // The store's own requests; never restarted, so past a settled await
    // the store exists.
    Requests m_requests{this, lcBoard()};
    // Restarted by stop(): a pass of an ended loop schedules no next one.
    Requests m_loop{this, lcBoard()};
    // Reply order, not an era: a load's reply applies unless one of a load
    // started later already has.
    quint64 m_startedLoads = 0;
    quint64 m_appliedLoad = 0;
    // Every load counts, the poll's and the bell's, so an offline feed logs
    // once when it starts failing and once when it works again.
    FailureStreak m_loadFailures{lcBoard(), QStringLiteral("Activity feed load")};
};

} // namespace zelvane
