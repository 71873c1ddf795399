#pragma once

// Faults scripted over the in-memory service: a route that refuses or holds
// the first requests to one endpoint and passes the rest on to the service.

#include "FakeService.h"
#include "TestServer.h"

#include <QJsonObject>
#include <memory>

namespace zelvane {

// The next `times` requests of `method` to `path` fail with `status` and
// {"error": message}; later ones reach the service.
inline void failNext(TestServer& server, FakeService& fake, const QByteArray& method, const QString& path,
                     int status, const QString& message, int times = 1)
{
    auto left = std::make_shared<int>(times);
    server.route(method, path, [&fake, left, status, message](const RecordedRequest& r) {
        if (*left > 0) {
            --*left;
            return FakeService::errorReply(status, message);
        }
        return fake.handle(r);
    });
}

// Every reply of `method` to `path` waits for its own gate, in the order the
// requests came; `gates` grows by one per request.
struct HeldReplies {
    QList<std::shared_ptr<ReplyGate>> gates;
};

inline std::shared_ptr<HeldReplies> holdEach(TestServer& server, FakeService& fake, const QByteArray& method,
                                             const QString& path)
{
    auto held = std::make_shared<HeldReplies>();
    server.route(method, path, [&fake, held](const RecordedRequest& r) {
        ScriptedReply reply = fake.handle(r);
        reply.gate = std::make_shared<ReplyGate>();
        held->gates.append(reply.gate);
        return reply;
    });
    return held;
}

} // namespace zelvane
