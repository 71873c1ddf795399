#include "core/notifications/BoardNotificationStore.h"

#include "core/logging/Log.h"
#include "core/platform/Settings.h"

#include <QSettings>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace zelvane {

namespace {

// The feed's reply. "events" must be a list; an event that does not decode is
// left out so one odd record cannot hide all the others.
struct ActivityResponse {
    QList<BoardNotification> events;

    static ActivityResponse fromJson(const JsonField& field)
    {
        const JsonObjectReader o(field);
        const JsonField events = o.requiredMember(u"events");
        if (events.type() != QJsonValue::Array)
            events.failExpected("a list");
        ActivityResponse response;
        response.events.reserve(events.elementCount());
        qsizetype skipped = 0;
        QString firstSkipped;
        events.forEachElement([&](const JsonField& element) {
            try {
                response.events.append(BoardNotification::fromJson(element));
            } catch (const DecodingError& error) {
                // Skipped: the rest of the feed is still worth showing.
                if (skipped++ == 0)
                    firstSkipped = Log::describe(error);
            }
        });
        // Each poll meets the same odd events again: a debug line, not a warning.
        if (skipped > 0)
            qCDebug(lcBoard()).noquote()
                << "Activity feed: skipped" << skipped << "unreadable events, the first:" << firstSkipped;
        return response;
    }
};

constexpr qint64 maxStoredMsecs = 253'402'300'799'000; // 9999-12-31T23:59:59Z

QDateTime readLastSeen()
{
    const double seconds = QSettings().value(Settings::notificationsLastSeenKey, 0.0).toDouble();
    const double msecs = seconds * 1000.0;
    // A damaged value (not a number, out of any real date's range) reads as
    // never seen, like an absent one.
    if (!std::isfinite(msecs) || msecs < 0 || msecs > double(maxStoredMsecs))
        return QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(msecs)), QTimeZone::utc());
}

} // namespace

BoardNotificationStore::BoardNotificationStore(APIClient& api, QObject* parent)
    : QObject(parent), m_api(api), m_lastSeen(readLastSeen())
{
    m_pollTimer.setSingleShot(true);
    m_pollTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        if (m_polling)
            m_loop.start(runPass());
    });
}

BoardNotificationStore::~BoardNotificationStore()
{
    stop();
}

QString BoardNotificationStore::scopeRaw() const
{
    return QSettings()
        .value(Settings::notificationScopeKey, NotificationScopes::rawValue(NotificationScope::board))
        .toString();
}

void BoardNotificationStore::setScopeRaw(const QString& raw)
{
    QSettings().setValue(Settings::notificationScopeKey, raw);
    emit scopeRawChanged();
}

NotificationScope BoardNotificationStore::scope() const
{
    return NotificationScopes::fromRaw(scopeRaw()).value_or(NotificationScope::board);
}

bool BoardNotificationStore::isUnread(const BoardNotification& notification) const
{
    return notification.date() > m_lastSeen;
}

bool BoardNotificationStore::hasUnread() const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [this](const auto& n) { return isUnread(n); });
}

QList<BoardNotification> BoardNotificationStore::items(NotificationScope scope,
                                                       const std::optional<QString>& boardId) const
{
    if (scope == NotificationScope::all)
        return m_items;
    QList<BoardNotification> out;
    if (!boardId)
        return out;
    std::copy_if(m_items.cbegin(), m_items.cend(), std::back_inserter(out),
                 [&](const BoardNotification& n) { return n.boardId == *boardId; });
    return out;
}

QCoro::Task<void> BoardNotificationStore::load()
{
    const quint64 sequence = ++m_startedLoads;
    std::optional<ActivityResponse> reply;
    QString failure;
    try {
        const APIClient::Query query{{QStringLiteral("limit"), QStringLiteral("100")}};
        const QString path = QStringLiteral("/api/brevant/activity");
        reply = co_await m_requests.settle(m_api.get<ActivityResponse>(path, query));
    } catch (const APIError&) {
        // Not shown: the list keeps what it had; the next pass tries again.
        failure = Log::describe(std::current_exception());
    }
    if (reply) {
        m_loadFailures.succeeded();
        apply(sequence, std::move(reply->events));
    } else {
        m_loadFailures.failed(failure);
    }
    setLoaded();
}

void BoardNotificationStore::apply(quint64 sequence, QList<BoardNotification> events)
{
    // Loads overlap (a poll and the one the bell makes on opening); an older
    // reply never replaces newer events.
    if (sequence < m_appliedLoad)
        return;
    m_appliedLoad = sequence;
    if (m_items == events)
        return;
    m_items = std::move(events);
    emit itemsChanged();
}

void BoardNotificationStore::setLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    emit loadedChanged();
}

void BoardNotificationStore::markSeen()
{
    QDateTime seen = QDateTime::currentDateTimeUtc();
    for (const BoardNotification& n : std::as_const(m_items))
        seen = std::max(seen, n.date());
    m_lastSeen = seen;
    QSettings().setValue(Settings::notificationsLastSeenKey, double(seen.toMSecsSinceEpoch()) / 1000.0);
    emit lastSeenChanged();
}

void BoardNotificationStore::start()
{
    if (m_polling)
        return;
    m_polling = true;
    // At once, even beside a load of a stopped loop that is still out: that
    // one may wait up to the read deadline, and the bell is on screen now.
    m_loop.start(runPass());
}

void BoardNotificationStore::stop()
{
    m_pollTimer.stop();
    m_polling = false;
    m_loop.restart();
}

QCoro::Task<void> BoardNotificationStore::runPass()
{
    const Requests::Ticket loop = m_loop.ticket();
    co_await m_requests.settle(load());
    // The pause counts from the end of the load, so passes of one loop never
    // overlap. A pass of a loop that stopped meanwhile schedules nothing.
    if (loop.current())
        m_pollTimer.start(m_pollInterval);
}

} // namespace zelvane
