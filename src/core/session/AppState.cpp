/*
 * Constructs the app-wide state, names its keyring account, starts session eras and defines the
 * setters of the published fields. Both constructors run through the one that takes a token store,
 * which creates the child objects and installs the expiry callback. A 401 then travels from the
 * client through that callback to a queued handleSessionExpired, guarded by one ticket for this
 * object's life and one for the session.
 */
#include "core/session/AppState.h"

#include "core/api/APIClient.h"
#include "core/board/BoardStore.h"
#include "core/files/AttachmentUploadQueue.h"
#include "core/session/Keychain.h"

namespace zelvane {

AppState::AppState(APIClient& api, QObject* parent) : AppState(api, *new Keychain, parent)
{
    // A delegating constructor cannot initialise members itself, so ownership of the new Keychain
    // is taken here, through the reference already stored. With the other constructor m_ownTokens
    // stays empty and the caller keeps its store.
    m_ownTokens.reset(&m_tokens);
}

// The queue gets a function instead of a store because the active store changes over time.
// m_activeStore is declared later and not yet constructed at this point, so the function must not
// be called while the queue is being built.
AppState::AppState(APIClient& api, TokenStore& tokens, QObject* parent)
    : QObject(parent), m_api(api), m_attachmentUploads(new AttachmentUploadQueue(
                                       api, [this] { return m_activeStore.data(); }, this)),
      m_tokens(tokens), m_navigator(new Navigator(*this, this))
{
    installExpiryCallback();
}

AppState::~AppState() = default;

QString AppState::keychainAccount() const
{
    if (!qEnvironmentVariableIsSet("ZELVANE_BASE_URL"))
        return QStringLiteral("session-token");
    // host() leaves out the port: a base address on localhost:8080 gives
    // "session-token@localhost".
    const QString host = m_api.baseURL().host();
    return QStringLiteral("session-token@") + (host.isEmpty() ? QStringLiteral("custom") : host);
}

void AppState::startNewSession()
{
    // Tickets taken before the restart are no longer current, which also disarms an expiry still
    // waiting in the event queue.
    m_session.restart();
    setLinksReady(false);
}

void AppState::installExpiryCallback()
{
    // The client runs this while it handles a 401 of the current session; the
    // sign-out itself runs a moment later, after the failing caller has seen
    // its error, and only if no sign-in or sign-out happened in between. The
    // client may outlive this state: the ticket says whether it still exists.
    m_api.setOnUnauthorized([this, life = m_requests.ticket()] {
        // This must come before any use of `this`. m_requests is never restarted, so its ticket
        // lapses only with the object.
        if (!life.current())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, session = m_session.ticket()] {
                // The ticket was taken when the 401 arrived and is checked when the event loop
                // gets here. If two 401s queue two calls and the first starts a new era, the
                // second does nothing. Qt drops the call if this object is destroyed first.
                if (session.current())
                    handleSessionExpired();
            },
            Qt::QueuedConnection);
    });
}

// Every write stores the value and then notifies, equal values included.
#define ZV_SETTER(Type, Setter, member, signal)                                                              \
    void AppState::Setter(Type value)                                                                        \
    {                                                                                                        \
        member = std::move(value);                                                                           \
        emit signal();                                                                                       \
    }

// The member is assigned before the signal, so a slot that reads the getter sees the new value.
// Because equal values notify too, a slot that unconditionally sets its own field again would
// recurse.
ZV_SETTER(AuthState, setAuthState, m_authState, authStateChanged)
ZV_SETTER(std::optional<QString>, setUserEmail, m_userEmail, userEmailChanged)
ZV_SETTER(std::optional<QString>, setUserName, m_userName, userNameChanged)
ZV_SETTER(std::optional<QString>, setUserId, m_userId, userIdChanged)
ZV_SETTER(QList<Board>, setBoards, m_boards, boardsChanged)
ZV_SETTER(std::optional<QString>, setSelectedBoardID, m_selectedBoardID, selectedBoardIDChanged)
ZV_SETTER(std::optional<QString>, setBoardsError, m_boardsError, boardsErrorChanged)
ZV_SETTER(bool, setIsLoadingBoards, m_isLoadingBoards, isLoadingBoardsChanged)
ZV_SETTER(std::optional<GitHubStatus>, setGithubStatus, m_githubStatus, githubStatusChanged)
ZV_SETTER(QList<GitHubRepo>, setRepos, m_repos, reposChanged)
ZV_SETTER(std::optional<QString>, setGlobalBanner, m_globalBanner, globalBannerChanged)
ZV_SETTER(bool, setWaitingForBrowserSignIn, m_waitingForBrowserSignIn, waitingForBrowserSignInChanged)
ZV_SETTER(bool, setWindowIsNarrow, m_windowIsNarrow, windowIsNarrowChanged)
ZV_SETTER(QPointer<BoardStore>, setActiveStore, m_activeStore, activeStoreChanged)
ZV_SETTER(std::optional<GitHubStatus>, setGitlabStatus, m_gitlabStatus, gitlabStatusChanged)
ZV_SETTER(QList<GitHubRepo>, setGitlabRepos, m_gitlabRepos, gitlabReposChanged)

#undef ZV_SETTER

} // namespace zelvane
