#pragma once

// The network manager a test hands its client (the service client, the media
// loader, a media stream's fetcher), so the test can tell when the replies
// the client waits for have come in.

#include "EventQueue.h"
#include "FreeWaits.h"
#include "TestServer.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <atomic>
#include <memory>
#include <utility>

namespace zelvane {

class ClientNetwork : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;
    ~ClientNetwork() override
    {
        // The manager's own destructor ends the replies still out; nothing
        // is left to count them.
        for (QNetworkReply* reply : findChildren<QNetworkReply*>())
            reply->disconnect(this);
    }

    // Requests sent and not yet answered. Read from any thread: a media
    // stream's fetcher runs its manager on a thread of its own.
    int inFlight() const { return m_inFlight.load(); }

    // Waits until every reply still on its way, but those `server` holds
    // back, has come in and what it set going on this thread has run. True
    // when it did within `timeoutMs`.
    bool settle(const TestServer& server, int timeoutMs = 5000) const
    {
        const auto quiet = [&] { return inFlight() <= server.heldReplies(); };
        const QDeadlineTimer deadline(timeoutMs);
        // Work a reply queued may send the next request.
        do {
            if (!waitFor(quiet, int(deadline.remainingTime())) ||
                !drainEventQueue(int(deadline.remainingTime())))
                return false;
        } while (!quiet() && !deadline.hasExpired());
        return quiet();
    }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override
    {
        QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, outgoingData);
        ++m_inFlight;
        // Counted down once, when it finishes or, aborted early, goes.
        auto open = std::make_shared<bool>(true);
        const auto done = [this, open] {
            if (std::exchange(*open, false))
                --m_inFlight;
        };
        // Made before the caller's own connections: the count is down by the
        // time the caller hears of the reply and perhaps sends the next.
        connect(reply, &QNetworkReply::finished, this, done, Qt::DirectConnection);
        connect(reply, &QObject::destroyed, this, done, Qt::DirectConnection);
        return reply;
    }

private:
    std::atomic<int> m_inFlight{0};
};

} // namespace zelvane
