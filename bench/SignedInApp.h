/*
 * Brings up a client and an app state against a given address, and the constructor returns only
 * once the stored token has been accepted as a session; otherwise qFatal ends the process.
 */
#pragma once

// An app state signed in, with a token the service seeded, to a service in
// a process of its own (ForkedService).

#include "AwaitTask.h"
#include "core/api/APIClient.h"
#include "core/session/AppState.h"
#include "core/session/TokenStore.h"

#include <QUrl>
#include <memory>

namespace zelvane::bench {

struct SignedInApp {
    std::unique_ptr<APIClient> api;
    MemoryTokenStore tokens;
    std::unique_ptr<AppState> app;

    SignedInApp(const QUrl& service, const QString& token)
    {
        // The variable is process-wide: a second instance for another service overwrites it.
        qputenv("ZELVANE_BASE_URL", service.toString().toUtf8());
        api = std::make_unique<APIClient>();
        app = std::make_unique<AppState>(*api, tokens);
        app->navigator().setShowTour(false);
        // The account name comes from the app state, so the token can be saved only after that is
        // made, and must be before the session is restored.
        tokens.save(token, app->keychainAccount());
        awaitTask(app->restoreSession());
        if (app->authState() != AppState::AuthState::signedIn)
            qFatal("not signed in");
    }
    ~SignedInApp()
    {
        // The app state goes before the client it was made with.
        app.reset();
        api.reset();
    }
    SignedInApp(const SignedInApp&) = delete;
    SignedInApp& operator=(const SignedInApp&) = delete;

    Board board(const QString& id) const
    {
        for (const Board& b : app->boards())
            if (b.id == id)
                return b;
        qFatal("no board %s", qPrintable(id));
    }
};

} // namespace zelvane::bench
