#pragma once

#include "core/async/Requests.h"

#include "core/model/Board.h"
#include "core/model/GitHubRepo.h"
#include "core/model/GitHubStatus.h"
#include "core/session/HeldDrafts.h"
#include "core/session/Navigator.h"
#include "core/session/TokenStore.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace zelvane {

class APIClient;
class AttachmentUploadQueue;
class BoardStore;

// The one app-wide state object: the session phase, the signed-in user, the
// user's boards and the selection, the GitHub and GitLab state and the store
// of the board on screen. The navigation requests (panes, sheets, panels,
// tasks to show, board commands) are its Navigator's: the state owns it
// because its own operations ask for the workspace when they change the
// board shown, take a task link's task to its board and drop the task views
// of a signed-out user.
//
// Everything runs on the GUI thread. Every write to a published field emits
// its change signal, also when the value is equal.
//
// Sessions: signing out and completing a sign-in each start a new session
// era; every operation that waits for the service drops its results when
// the session changed meanwhile, so nothing of a signed-out user comes back.
// The operations are awaited by screens, and each still ends for its caller
// as it would have (with its value or its error): a new session only keeps
// it from changing this state.
class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(AuthState authState READ authState WRITE setAuthState NOTIFY authStateChanged)
    Q_PROPERTY(std::optional<QString> userEmail READ userEmail WRITE setUserEmail NOTIFY userEmailChanged)
    Q_PROPERTY(std::optional<QString> userName READ userName WRITE setUserName NOTIFY userNameChanged)
    Q_PROPERTY(std::optional<QString> userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(QList<Board> boards READ boards WRITE setBoards NOTIFY boardsChanged)
    Q_PROPERTY(std::optional<QString> selectedBoardID READ selectedBoardID WRITE setSelectedBoardID NOTIFY
                   selectedBoardIDChanged)
    Q_PROPERTY(
        std::optional<QString> boardsError READ boardsError WRITE setBoardsError NOTIFY boardsErrorChanged)
    Q_PROPERTY(
        bool isLoadingBoards READ isLoadingBoards WRITE setIsLoadingBoards NOTIFY isLoadingBoardsChanged)
    Q_PROPERTY(std::optional<GitHubStatus> githubStatus READ githubStatus WRITE setGithubStatus NOTIFY
                   githubStatusChanged)
    Q_PROPERTY(QList<GitHubRepo> repos READ repos WRITE setRepos NOTIFY reposChanged)
    Q_PROPERTY(std::optional<QString> globalBanner READ globalBanner WRITE setGlobalBanner NOTIFY
                   globalBannerChanged)
    Q_PROPERTY(bool waitingForBrowserSignIn READ waitingForBrowserSignIn WRITE setWaitingForBrowserSignIn
                   NOTIFY waitingForBrowserSignInChanged)
    Q_PROPERTY(bool windowIsNarrow READ windowIsNarrow WRITE setWindowIsNarrow NOTIFY windowIsNarrowChanged)
    Q_PROPERTY(
        QPointer<BoardStore> activeStore READ activeStore WRITE setActiveStore NOTIFY activeStoreChanged)
    Q_PROPERTY(std::optional<GitHubStatus> gitlabStatus READ gitlabStatus WRITE setGitlabStatus NOTIFY
                   gitlabStatusChanged)
    Q_PROPERTY(QList<GitHubRepo> gitlabRepos READ gitlabRepos WRITE setGitlabRepos NOTIFY gitlabReposChanged)

public:
    enum class AuthState { checking, signedOut, signedIn };
    Q_ENUM(AuthState)

    // The given client (which must outlive the state) and the system keyring.
    explicit AppState(APIClient& api, QObject* parent = nullptr);
    // A given client and token store (tests); both must outlive the state.
    AppState(APIClient& api, TokenStore& tokens, QObject* parent = nullptr);
    ~AppState() override;

    APIClient& api() const { return m_api; }
    // Where the window is asked to go; lives as long as the state.
    Navigator& navigator() const { return *m_navigator; }
    // Typed input of screens an expired session closed, for its user's next
    // sign-in (memory only).
    HeldDrafts& heldDrafts() { return m_heldDrafts; }
    // The attachment uploads the user started, which outlive their screens.
    AttachmentUploadQueue& attachmentUploads() const { return *m_attachmentUploads; }
    // The keyring account of the session token: "session-token", or with
    // ZELVANE_BASE_URL set (even empty) "session-token@" + the host of the
    // base address in use ("custom" without host).
    QString keychainAccount() const;

    // --- Published fields, in declaration order.
    AuthState authState() const { return m_authState; }
    void setAuthState(AuthState value);
    const std::optional<QString>& userEmail() const { return m_userEmail; }
    void setUserEmail(std::optional<QString> value);
    const std::optional<QString>& userName() const { return m_userName; }
    void setUserName(std::optional<QString> value);
    const std::optional<QString>& userId() const { return m_userId; }
    void setUserId(std::optional<QString> value);
    const QList<Board>& boards() const { return m_boards; }
    void setBoards(QList<Board> value);
    const std::optional<QString>& selectedBoardID() const { return m_selectedBoardID; }
    void setSelectedBoardID(std::optional<QString> value);
    const std::optional<QString>& boardsError() const { return m_boardsError; }
    void setBoardsError(std::optional<QString> value);
    bool isLoadingBoards() const { return m_isLoadingBoards; }
    void setIsLoadingBoards(bool value);
    const std::optional<GitHubStatus>& githubStatus() const { return m_githubStatus; }
    void setGithubStatus(std::optional<GitHubStatus> value);
    const QList<GitHubRepo>& repos() const { return m_repos; }
    void setRepos(QList<GitHubRepo> value);
    const std::optional<QString>& globalBanner() const { return m_globalBanner; }
    void setGlobalBanner(std::optional<QString> value);
    bool waitingForBrowserSignIn() const { return m_waitingForBrowserSignIn; }
    void setWaitingForBrowserSignIn(bool value);
    bool windowIsNarrow() const { return m_windowIsNarrow; }
    void setWindowIsNarrow(bool value);
    const QPointer<BoardStore>& activeStore() const { return m_activeStore; }
    void setActiveStore(QPointer<BoardStore> value);
    const std::optional<GitHubStatus>& gitlabStatus() const { return m_gitlabStatus; }
    void setGitlabStatus(std::optional<GitHubStatus> value);
    const QList<GitHubRepo>& gitlabRepos() const { return m_gitlabRepos; }
    void setGitlabRepos(QList<GitHubRepo> value);

    // --- Session.
    // What the system keyring answered when the session was last read from
    // it or saved to it: `open` (the session is kept for the next start),
    // `locked` (the keyring stayed locked: a stored session was not opened,
    // or the new one not saved), `unavailable` (no keyring: the session lives
    // in memory until the program quits). `open` until one has answered.
    TokenStore::Access keyringAccess() const { return m_keyringAccess; }
    // Once per run, at start: the stored token, the session check, then the
    // board list and both providers.
    QCoro::Task<void> restoreSession();
    // Opens the service's sign-in hand-off page in the browser. Throws
    // APIError when the address cannot be built.
    void beginBrowserSignIn();
    void cancelBrowserSignIn();
    // The sign-in callback link; throws APIError.
    QCoro::Task<void> completeBrowserCallback(QUrl url);
    QCoro::Task<void> completeSignIn(QString token, QString email);
    // Ends the session on the service (at most about 5 s), then locally.
    // Attachments still waiting to upload are cancelled at once, and the
    // banner says how many, with `cancelledElsewhere` files the caller
    // cancelled itself (those of the window's editors).
    QCoro::Task<void> signOut(int cancelledElsewhere = 0);
    void signOutLocally();
    void handleSessionExpired();

    // --- Boards.
    QCoro::Task<void> loadBoards();
    // Why a board left the list: the service no longer has it, or the user
    // is no longer let in (removed, or left).
    enum class BoardGone { deleted, noAccess };
    // Asks the service about board `boardId`; any other answer than "not
    // found" means it is still there for others. Never throws: a question
    // that fails says deleted, the words shown before anyone asked.
    QCoro::Task<BoardGone> whyBoardWent(QString boardId);
    // The line a screen kept from such a board shows.
    static QString boardGoneText(BoardGone reason);
    // Shows board `id` with the workspace pane; `then` runs once it is shown
    // (at once for the board already shown). Another board is shown only
    // when the board switch check lets it.
    void selectBoard(const std::optional<QString>& id, std::function<void()> then = {});
    // Asked before the open board's screen gives way to another board on the
    // user's behalf (a board chosen, a board or task link, a joined board):
    // it runs `proceed` at once, later, or never (the user keeps what the
    // screen holds). Without a check, or once `context` has gone, the switch
    // happens at once. A board that leaves the list is not asked about.
    using BoardSwitchCheck = std::function<void(std::function<void()> proceed)>;
    void setBoardSwitchCheck(QObject* context, BoardSwitchCheck check);
    // These throw APIError; createBoard and updateBoard throw DecodingError
    // when the service's reply is not a board (the list is reloaded then).
    QCoro::Task<Board> createBoard(QString name, QString description = {},
                                   QString viewMode = QStringLiteral("traditional"),
                                   QString visibility = QStringLiteral("private"));
    QCoro::Task<Board> updateBoard(QString id, QJsonObject fields);
    QCoro::Task<void> deleteBoard(QString id);
    bool isOwner(const Board& board) const;
    // An invite link or a bare token; returns the joined board's name.
    QCoro::Task<QString> joinBoard(QString invite);
    QCoro::Task<std::optional<QUrl>> resetShareLink(QString boardId);
    std::optional<QUrl> shareURL(const Board& board) const;

    // --- Git providers. The refreshes never fail; disconnect throws APIError.
    QCoro::Task<void> refreshGitHub();
    QCoro::Task<void> refreshGitLab();
    // GitHub, then GitLab once GitHub has finished; never in parallel.
    QCoro::Task<void> refreshProviders();
    // Named as the service names the action; QObject's own overloads stay
    // usable beside it.
    QCoro::Task<void> disconnect(QString provider);
    using QObject::disconnect;

    // --- Links.
    // Every "zelvane:" address the program is opened with. Sign-in callbacks
    // run at once; board, task and join links wait until a signed-in user's
    // board list has loaded, and are then handled in order.
    void handleDeepLink(const QUrl& url);
    // Runs the join that a join link asked for, after the user confirmed it;
    // a failure goes to the global banner.
    void confirmJoinLink();
    QCoro::Task<void> openTask(QString taskId);
    QUrl websiteURL(const QString& path) const;
    // The host of the service address in use, as the program's texts name
    // it: the pages they speak of open there, also when ZELVANE_BASE_URL
    // points elsewhere. A look-alike host reads in its ASCII form.
    QString websiteHost() const;
    void openBoardOnWebsite(const QString& boardId) const;

    // Checks an identifier taken from a link: not empty, at most 128
    // characters, no control characters and no "/", "?" or "#".
    static bool isAcceptableLinkIdentifier(const QString& identifier);

signals:
    void authStateChanged();
    void userEmailChanged();
    void userNameChanged();
    void userIdChanged();
    void boardsChanged();
    void selectedBoardIDChanged();
    void boardsErrorChanged();
    void isLoadingBoardsChanged();
    void githubStatusChanged();
    void reposChanged();
    void globalBannerChanged();
    void waitingForBrowserSignInChanged();
    void windowIsNarrowChanged();
    void activeStoreChanged();
    void gitlabStatusChanged();
    void gitlabReposChanged();
    void keyringAccessChanged();
    // A sign-in callback passed its checks: the window should come to the
    // front.
    void activationRequested();
    // The session of `userId` has expired and every screen is about to
    // close: what they hold can still be read now.
    void sessionExpiring(const QString& userId);

private:
    // A new session era, and links wait for the new user's board list.
    void startNewSession();
    // Signs out locally: what a sign-out, an expiry or a failed restore
    // leaves. `banner`, when given, is shown, followed by how many queued
    // uploads were cancelled (those counted by the caller included).
    void endSession(std::optional<QString> banner, int cancelledUploads = 0);
    // Saves the new session's token; a token the keyring did not take is
    // said once, in the banner.
    QCoro::Task<void> rememberSession(QString token);
    // What a session loads once its user is known: the board list, then both
    // providers; it stops where the session ends.
    QCoro::Task<void> loadSessionData(Requests::Ticket session);
    // The board a create or update replied with. A reply that is no board
    // reloads the list (the change was made) and throws the DecodingError.
    QCoro::Task<Board> boardOfWriteReply(QByteArray reply, Requests::Ticket session);
    void setKeyringAccess(TokenStore::Access access);
    void installExpiryCallback();
    void handleLinkNow(const QUrl& url);
    void switchBoardAsking(std::function<void()> change);
    // Runs a write of a board record and passes on its value or error. A
    // write whose reply was lost (a network error) may have been done or
    // not: the board list is loaded again before its error is passed on.
    template <typename T> QCoro::Task<T> writeBoards(QCoro::Task<T> write);
    void setLinksReady(bool ready);
    static std::optional<QString> linkIdentifier(const QUrl& url);

    APIClient& m_api;
    AttachmentUploadQueue* m_attachmentUploads; // a child
    std::unique_ptr<TokenStore> m_ownTokens;
    TokenStore& m_tokens;
    Navigator* m_navigator; // a child

    AuthState m_authState = AuthState::checking;
    std::optional<QString> m_userEmail;
    std::optional<QString> m_userName;
    std::optional<QString> m_userId;
    QList<Board> m_boards;
    std::optional<QString> m_selectedBoardID;
    std::optional<QString> m_boardsError;
    bool m_isLoadingBoards = false;
    std::optional<GitHubStatus> m_githubStatus;
    QList<GitHubRepo> m_repos;
    std::optional<QString> m_globalBanner;
    bool m_waitingForBrowserSignIn = false;
    bool m_windowIsNarrow = false;
    QPointer<BoardStore> m_activeStore;
    std::optional<GitHubStatus> m_gitlabStatus;
    QList<GitHubRepo> m_gitlabRepos;

    TokenStore::Access m_keyringAccess = TokenStore::Access::open;
    std::optional<QString> m_pendingAuthState;
    // The state's own requests, and the one every await settles on. Never
    // restarted: past a settled await the state exists.
    Requests m_requests{this, lcSession()};
    // The session's era: a new one at every sign-in and sign-out. Its
    // tickets tell whether an operation's results still belong here.
    Requests m_session{this, lcSession()};
    // A new era at every board write the service took: a board list that
    // was asked for before it may not hold it yet.
    Requests m_boardWrites{this, lcSession()};
    // The session check failed at start for another reason than an expired
    // session; the next board-list load checks it first.
    bool m_sessionUnchecked = false;
    // The banner of that offline start, taken down once the service answers
    // the check (and only while the banner still says it).
    std::optional<QString> m_offlineBanner;
    // Board, task and join links wait for a signed-in user's board list.
    bool m_linksReady = false;
    QList<QUrl> m_waitingLinks;
    QPointer<QObject> m_boardSwitchContext;
    HeldDrafts m_heldDrafts;
    BoardSwitchCheck m_boardSwitchCheck;
};

} // namespace zelvane
