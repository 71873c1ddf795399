#pragma once

// Waits for a test that checks that something did NOT happen. Sleeping a
// while proves nothing on a loaded machine; these wait for a later thing that
// does happen on the same path instead.

#include "AwaitTask.h"
#include "TestServer.h"
#include "core/api/APIClient.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QJsonValue>

namespace zelvane {

// Runs everything the event queue holds (deferred deletes too), until a pass
// finds nothing more to do.
inline void drainEvents()
{
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
            return;
    }
}

// The path of the marker; the service answers it 404, and it is outside the
// paths whose 401 signs the session out.
inline const QString& markerPath()
{
    static const QString path = QStringLiteral("/test/marker");
    return path;
}

// Sends a marker request through `client` once the queue is drained, and
// waits for its reply: a request the code sent before it (the one the test
// says must not come) has reached the server's log by then. The marker's
// reply is an error, which is the point: it holds nothing.
inline void sendMarker(APIClient& client)
{
    drainEvents();
    try {
        awaitTask(client.get<QJsonValue>(markerPath()), 10'000);
    } catch (const APIError&) {
    }
    drainEvents();
}

// The requests of `server` without the markers.
inline QList<RecordedRequest> withoutMarkers(const TestServer& server)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest& r : server.requests())
        if (r.path != markerPath())
            out << r;
    return out;
}

// No button under `root` is in the middle of an animated click: a mnemonic
// presses its button for a moment before the click, so a key that wrongly
// pressed one shows as a button held down until that click.
inline bool noButtonDown(const QWidget* root)
{
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->isDown())
            return false;
    return true;
}

} // namespace zelvane
