#pragma once

// The app's own window signed in to the service at ZELVANE_BASE_URL as a user
// would: the service's hand-off page answers with the app's own address,
// which the browser would hand back. Then the board of the given name is
// opened and loaded.

#include "app/InstallScreens.h"
#include "core/board/BoardStore.h"
#include "core/platform/Browser.h"
#include "core/session/AppState.h"
#include "core/session/TokenStore.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ZelvaneApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <functional>

namespace zelvane::bench {

inline void waitFor(const std::function<bool()>& done, const char* what)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 120'000)
            qFatal("timed out waiting for %s", what);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// Routes the browser's sign-in through `browser`; `state` must outlive the
// sign-in.
inline void answerBrowserSignIn(QNetworkAccessManager& browser, AppState& state)
{
    Browser::setOpener([&browser, &state](const QUrl& url) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = browser.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, &state] {
            reply->deleteLater();
            const QUrl back(QString::fromUtf8(reply->rawHeader("Location")));
            if (back.scheme() != QLatin1String("zelvane"))
                qFatal("the service's hand-off page did not send the user back");
            state.handleDeepLink(back);
        });
    });
}

// Signs in (the window already shown) and opens the board named `boardName`.
inline void signInAndOpen(AppState& state, const QString& boardName)
{
    waitFor([&state] { return state.authState() != AppState::AuthState::checking; }, "the session check");
    state.beginBrowserSignIn();
    waitFor(
        [&state] { return state.authState() == AppState::AuthState::signedIn && !state.boards().isEmpty(); },
        "the sign-in");
    std::optional<QString> boardID;
    for (const Board& board : state.boards())
        if (board.name == boardName)
            boardID = board.id;
    if (!boardID)
        qFatal("no board named %s", qPrintable(boardName));
    state.setSelectedBoardID(boardID);
    waitFor([&state] { return state.activeStore() && state.activeStore()->lastSyncedAt().has_value(); },
            "the board");
}

// The app's own window, every part installed as at start-up, signed in
// and on the board named `boardName`, in a window of 1400 by 900.
struct AppOnBoard {
    ScreenMakers makers;
    MemoryTokenStore tokens;
    AppState state;
    QNetworkAccessManager browser;
    std::unique_ptr<ZelvaneApp> app;

    AppOnBoard(APIClient& api, const QString& boardName) : state(api, tokens)
    {
        installScreens(makers);
        state.navigator().setShowTour(false);
        answerBrowserSignIn(browser, state);
        app = std::make_unique<ZelvaneApp>(state, makers);
        app->window()->resize(1400, 900);
        app->show();
        signInAndOpen(state, boardName);
    }
};

} // namespace zelvane::bench
