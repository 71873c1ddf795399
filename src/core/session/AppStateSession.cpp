// Session restore, browser sign-in, sign-out and expiry.

#include "core/api/APIClient.h"
#include "core/files/AttachmentUploadQueue.h"
#include "core/logging/Log.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/session/TokenStore.h"

#include <QUrlQuery>
#include <QUuid>

namespace zelvane {

namespace {

// The value of the first query item called `name`; none when there is no
// such item or it has no "=" part.
std::optional<QString> firstQueryValue(const QUrl& url, const QString& name)
{
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto& [key, value] : items) {
        if (key == name)
            return value.isNull() ? std::nullopt : std::optional<QString>(value);
    }
    return std::nullopt;
}

bool hasEmail(const SessionResponse& session)
{
    return session.user && session.user->email;
}

QString cancelledUploadsNote(int count)
{
    return count == 1 ? Tr::tr("1 upload that had not started was cancelled.")
                      : Tr::tr("%1 uploads that had not started were cancelled.").arg(count);
}

} // namespace

QCoro::Task<void> AppState::restoreSession()
{
    const Requests::Ticket session = m_session.ticket();
    const TokenStore::Reading stored = co_await m_requests.settle(m_tokens.read(keychainAccount()));
    if (!session.current())
        co_return;
    setKeyringAccess(stored.access);
    if (!stored.value) {
        setAuthState(AuthState::signedOut);
        co_return;
    }
    m_api.setSessionToken(*stored.value);

    std::optional<SessionResponse> reply;
    try {
        reply = co_await m_requests.settle(m_api.fetchSession());
    } catch (const APIError& error) {
        if (!session.current())
            co_return;
        if (error.kind() == APIError::Kind::unauthorized) {
            signOutLocally();
            co_return;
        }
        // Keep the stored session: the service may only be out of reach.
        m_sessionUnchecked = true;
        setAuthState(AuthState::signedIn);
        // Only no answer, or a failing service (5xx), is "offline": a
        // redirect the client does not follow, a refusal or a reply that
        // does not read came from a service that was reached.
        const bool unreached = error.kind() == APIError::Kind::network ||
                               (error.kind() == APIError::Kind::server && error.status() >= 500);
        m_offlineBanner =
            (unreached ? Tr::tr("Offline: couldn't reach ") : Tr::tr("Couldn't check your session with ")) +
            websiteHost() + QStringLiteral(". ") + Log::describe(error);
        setGlobalBanner(m_offlineBanner);
        // The board list's Retry is the way back once the service answers.
        setBoardsError(Log::describe(error));
        co_return;
    }
    if (!session.current())
        co_return;
    if (!hasEmail(*reply)) {
        signOutLocally();
        co_return;
    }
    setUserEmail(reply->user->email);
    setUserName(reply->user->name);
    setUserId(reply->userId);
    setAuthState(AuthState::signedIn);
    co_await m_requests.settle(loadSessionData(session));
}

void AppState::beginBrowserSignIn()
{
    m_pendingAuthState = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QUrl address = m_api.url(QStringLiteral("/api/auth/desktop/handoff"));
    address.setQuery(QStringLiteral("redirect=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("zelvane://auth"))) +
                         QStringLiteral("&state=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(*m_pendingAuthState)),
                     QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty())
        throw APIError::decoding(Tr::tr("Could not build the sign-in URL"));
    setWaitingForBrowserSignIn(true);
    setGlobalBanner(std::nullopt);
    Browser::open(address);
}

void AppState::cancelBrowserSignIn()
{
    setWaitingForBrowserSignIn(false);
    m_pendingAuthState.reset();
}

QCoro::Task<void> AppState::completeBrowserCallback(QUrl url)
{
    if (url.scheme() != QLatin1String("zelvane"))
        co_return;
    const std::optional<QString> code = firstQueryValue(url, QStringLiteral("code"));
    if (!code || code->isEmpty())
        throw APIError::decoding(Tr::tr("Sign-in callback was missing a session code"));
    // Only the sign-in this program started may complete: any web page can
    // open a "zelvane://auth" link.
    const std::optional<QString> state = firstQueryValue(url, QStringLiteral("state"));
    if (!m_pendingAuthState || !state || *state != *m_pendingAuthState)
        throw APIError::decoding(Tr::tr("Sign-in callback did not match this app session. Try again."));

    m_pendingAuthState.reset();
    setWaitingForBrowserSignIn(false);
    emit activationRequested();

    const APIClient::DesktopExchangeResult exchange =
        co_await m_requests.settle(m_api.exchangeDesktopCode(*code));
    // The user asked for this sign-in: it completes even when a sign-out
    // came meanwhile.
    co_await m_requests.settle(completeSignIn(exchange.sessionToken, exchange.email.value_or(QString())));
}

QCoro::Task<void> AppState::completeSignIn(QString token, QString email)
{
    startNewSession();
    m_sessionUnchecked = false;
    m_offlineBanner.reset();
    m_requests.start(rememberSession(token));
    m_api.setSessionToken(token);
    setUserEmail(email);
    setAuthState(AuthState::signedIn);
    setGlobalBanner(std::nullopt);

    const Requests::Ticket session = m_session.ticket();
    try {
        const SessionResponse reply = co_await m_requests.settle(m_api.fetchSession());
        if (session.current()) {
            setUserName(reply.user ? reply.user->name : std::nullopt);
            setUserEmail(reply.user && reply.user->email ? reply.user->email : std::optional(email));
            setUserId(reply.userId);
        }
    } catch (const APIError& error) {
        // The sign-in stands; the name and id stay unknown.
        qCWarning(lcSession).noquote() << "Session check after sign-in failed:" << Log::describe(error);
    }
    if (!session.current())
        co_return;
    co_await m_requests.settle(loadSessionData(session));
}

QCoro::Task<void> AppState::loadSessionData(Requests::Ticket session)
{
    co_await m_requests.settle(loadBoards());
    if (!session.current())
        co_return;
    // Both providers: a linked GitLab merge request offers its review actions
    // only once the GitLab connection is known.
    co_await m_requests.settle(refreshGitHub());
    if (!session.current())
        co_return;
    co_await m_requests.settle(refreshGitLab());
}

QCoro::Task<void> AppState::rememberSession(QString token)
{
    const Requests::Ticket session = m_session.ticket();
    // Started at once, so a sign-out right after still deletes it after.
    const TokenStore::Access access =
        co_await m_requests.settle(m_tokens.save(std::move(token), keychainAccount()));
    if (!session.current())
        co_return;
    setKeyringAccess(access);
    // Said once, where the sign-in's outcome shows, unless something more
    // pressing is shown there already.
    if (access == TokenStore::Access::open || m_globalBanner)
        co_return;
    setGlobalBanner(access == TokenStore::Access::locked
                        ? Tr::tr("Signed in. The system keyring stayed locked, so this session will not "
                                 "be remembered after you quit.")
                        : Tr::tr("Signed in. No system keyring is available, so this session will not be "
                                 "remembered after you quit."));
}

void AppState::setKeyringAccess(TokenStore::Access access)
{
    if (m_keyringAccess == access)
        return;
    m_keyringAccess = access;
    emit keyringAccessChanged();
}

QCoro::Task<void> AppState::signOut(int cancelledElsewhere)
{
    const Requests::Ticket session = m_session.ticket();
    // The user chose to cancel them: none starts while the service is told.
    const int cancelled = m_attachmentUploads->cancelWaiting() + cancelledElsewhere;
    // The stored token goes first: the remote call needs only the copy in
    // memory, and a Quit while it waits still lets the keyring delete the
    // token before the program exits.
    m_tokens.remove(keychainAccount());
    // Sends the token, waits at most about 5 s of silence, never fails.
    co_await m_requests.settle(m_api.signOutRemote());
    // A sign-out or sign-in that happened meanwhile has the last word.
    if (session.current())
        endSession(std::nullopt, cancelled);
}

void AppState::signOutLocally()
{
    endSession(std::nullopt);
}

void AppState::endSession(std::optional<QString> banner, int cancelledUploads)
{
    // Files the ending session queued are never sent in anyone else's name;
    // the user hears how many stayed behind, on the sign-in screen.
    cancelledUploads += m_attachmentUploads->cancelWaiting();
    if (cancelledUploads > 0) {
        const QString note = cancelledUploadsNote(cancelledUploads);
        banner = banner ? *banner + QLatin1Char(' ') + note : note;
    }
    if (banner)
        setGlobalBanner(banner);
    // Links that waited for this user's board list are not handed to the
    // next user who signs in.
    if (m_authState == AuthState::signedIn)
        m_waitingLinks.clear();
    startNewSession();
    m_sessionUnchecked = false;
    m_offlineBanner.reset();
    m_tokens.remove(keychainAccount());
    m_api.setSessionToken(std::nullopt);
    setUserEmail(std::nullopt);
    setUserName(std::nullopt);
    setUserId(std::nullopt);
    setBoards({});
    setActiveStore(QPointer<BoardStore>());
    m_navigator->setFullTask(std::nullopt);
    m_navigator->setEditTask(std::nullopt);
    setSelectedBoardID(std::nullopt);
    m_navigator->setBoardPane(BoardPane::workspace);
    setGithubStatus(std::nullopt);
    setRepos({});
    setGitlabStatus(std::nullopt);
    setGitlabRepos({});
    // A join the old session was asked to confirm is not carried over.
    if (m_navigator->joinLinkToken())
        m_navigator->setJoinLinkToken(std::nullopt);
    setAuthState(AuthState::signedOut);
}

void AppState::handleSessionExpired()
{
    std::optional<QString> banner;
    if (m_authState == AuthState::signedIn)
        banner = Tr::tr("Your session expired. Please sign in again.");
    // The screens close with the session; what the user typed waits for
    // the same user's next sign-in.
    if (m_authState == AuthState::signedIn && m_userId)
        emit sessionExpiring(*m_userId);
    endSession(std::move(banner));
}

} // namespace zelvane
