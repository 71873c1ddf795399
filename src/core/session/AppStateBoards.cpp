// The board list, the selection and the board records.

#include "core/account/JoinInvite.h"
#include "core/api/APIClient.h"
#include "core/logging/Log.h"
#include "core/model/BoardMember.h"
#include "core/model/JsonDecoder.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"

#include <QUrl>

namespace zelvane {

namespace {

const QString BOARDS_PATH = QStringLiteral("/api/brevant/boards");

// The reply of joining a board.
struct Joined {
    QString boardId;
    std::optional<QString> boardName;

    static Joined fromJson(const JsonField& field)
    {
        JsonObjectReader o(field);
        return {o.required<QString>(u"boardId"), o.optional<QString>(u"boardName")};
    }
};

// The reply of replacing a board's invite token.
struct Rotated {
    QString shareToken;

    static Rotated fromJson(const JsonField& field)
    {
        JsonObjectReader o(field);
        return {o.required<QString>(u"shareToken")};
    }
};

// One query item, its value encoded so that "+" reaches the service as "+".
QString queryItem(const QString& name, const QString& value)
{
    return name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

qsizetype indexOfBoard(const QList<Board>& boards, const QString& id)
{
    for (qsizetype i = 0; i < boards.size(); ++i) {
        if (boards[i].id == id)
            return i;
    }
    return -1;
}

} // namespace

QCoro::Task<void> AppState::loadBoards()
{
    const Requests::Ticket session = m_session.ticket();
    setIsLoadingBoards(true);
    setBoardsError(std::nullopt);
    // The session was checked here at last: what the offline start left
    // unloaded (the providers) follows the list.
    bool caughtUp = false;

    if (m_sessionUnchecked) {
        // The session could not be checked at start: do it now, before the
        // list, so the user fields are filled or an ended session signs out.
        try {
            const SessionResponse checked = co_await m_requests.settle(m_api.fetchSession());
            if (!session.current()) {
                setIsLoadingBoards(false);
                co_return;
            }
            if (!checked.user || !checked.user->email) {
                setIsLoadingBoards(false);
                signOutLocally();
                co_return;
            }
            m_sessionUnchecked = false;
            caughtUp = true;
            setUserEmail(checked.user->email);
            setUserName(checked.user->name);
            setUserId(checked.userId);
            // The service answers again: the start's offline notice is over.
            if (m_offlineBanner && m_globalBanner == m_offlineBanner)
                setGlobalBanner(std::nullopt);
            m_offlineBanner.reset();
        } catch (const APIError& error) {
            if (!session.current()) {
                // A sign-in or sign-out came meanwhile: the answer is about a
                // session that is over, and only the log hears of it.
                qCInfo(lcSession).noquote()
                    << "Session check of an earlier session failed:" << Log::describe(error);
                setIsLoadingBoards(false);
                co_return;
            }
            // A session the service no longer knows has expired: the user is
            // signed in (offline) and is told so, as for any other 401.
            if (error.kind() == APIError::Kind::unauthorized) {
                setIsLoadingBoards(false);
                handleSessionExpired();
                co_return;
            }
            // Any other failure says nothing about the session: the list
            // itself tells whether the service is back, and the check runs
            // again at the next load.
            qCInfo(lcSession).noquote()
                << "Session check failed, loading the boards anyway:" << Log::describe(error);
        }
    }

    std::optional<APIError> failure;
    std::optional<BoardsResponse> reply;
    // A board written while the list was on its way (renamed, its view mode
    // changed, made or deleted) may be missing from a list the service wrote
    // before it, and the list would undo it on screen: the list is then
    // asked for again.
    for (bool stale = true; stale;) {
        const Requests::Ticket writes = m_boardWrites.ticket();
        failure.reset();
        reply.reset();
        try {
            reply = co_await m_requests.settle(m_api.get<BoardsResponse>(BOARDS_PATH));
        } catch (const APIError& error) {
            failure = error;
        }
        if (!session.current()) {
            setIsLoadingBoards(false);
            co_return;
        }
        stale = !failure && !writes.current();
    }
    if (failure) {
        // An expired session is dealt with by the expiry path, not shown here.
        if (failure->kind() != APIError::Kind::unauthorized)
            setBoardsError(Log::describe(*failure));
    } else {
        setBoards(reply->boards);
        if (!m_selectedBoardID || indexOfBoard(m_boards, *m_selectedBoardID) < 0) {
            setSelectedBoardID(m_boards.isEmpty() ? std::nullopt : std::optional(m_boards.first().id));
            m_navigator->setBoardPane(BoardPane::workspace);
        }
    }
    setIsLoadingBoards(false);
    if (m_authState == AuthState::signedIn && !(failure && failure->kind() == APIError::Kind::unauthorized))
        setLinksReady(true);
    if (caughtUp && session.current())
        co_await m_requests.settle(refreshProviders());
}

void AppState::selectBoard(const std::optional<QString>& id, std::function<void()> then)
{
    if (id == m_selectedBoardID) {
        if (then)
            then();
        return;
    }
    switchBoardAsking([this, id, then = std::move(then)] {
        setSelectedBoardID(id);
        m_navigator->setBoardPane(BoardPane::workspace);
        if (then)
            then();
    });
}

void AppState::setBoardSwitchCheck(QObject* context, BoardSwitchCheck check)
{
    m_boardSwitchContext = context;
    m_boardSwitchCheck = std::move(check);
}

void AppState::switchBoardAsking(std::function<void()> change)
{
    if (!m_boardSwitchContext || !m_boardSwitchCheck) {
        change();
        return;
    }
    // The answer may come after a sign-out: it then changes nothing.
    const BoardSwitchCheck check = m_boardSwitchCheck;
    check([session = m_session.ticket(), change = std::move(change)] {
        if (session.current())
            change();
    });
}

template <typename T> QCoro::Task<T> AppState::writeBoards(QCoro::Task<T> write)
{
    const Requests::Ticket session = m_session.ticket();
    std::optional<T> value;
    std::optional<APIError> failure;
    try {
        value = co_await m_requests.settle(std::move(write));
        m_boardWrites.restart();
    } catch (const APIError& error) {
        failure = error;
    }
    if (failure) {
        if (failure->kind() == APIError::Kind::network && session.current())
            co_await m_requests.settle(loadBoards());
        throw *failure;
    }
    co_return std::move(*value);
}

template <> QCoro::Task<void> AppState::writeBoards(QCoro::Task<void> write)
{
    const Requests::Ticket session = m_session.ticket();
    std::optional<APIError> failure;
    try {
        co_await m_requests.settle(std::move(write));
        m_boardWrites.restart();
    } catch (const APIError& error) {
        failure = error;
    }
    if (failure) {
        if (failure->kind() == APIError::Kind::network && session.current())
            co_await m_requests.settle(loadBoards());
        throw *failure;
    }
}

QCoro::Task<Board> AppState::boardOfWriteReply(QByteArray reply, Requests::Ticket session)
{
    std::optional<DecodingError> undecodable;
    Board board;
    try {
        board = decodeJson<Board>(reply);
    } catch (const DecodingError& error) {
        undecodable = error;
    }
    if (undecodable) {
        // The service did make the change: the reloaded list shows it, and a
        // retry after the error does not make a second board.
        if (session.current())
            co_await m_requests.settle(loadBoards());
        throw *undecodable;
    }
    co_return board;
}

QCoro::Task<Board> AppState::createBoard(QString name, QString description, QString viewMode,
                                         QString visibility)
{
    const Requests::Ticket session = m_session.ticket();
    QJsonObject body;
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("description"), description);
    body.insert(QStringLiteral("viewMode"), viewMode);
    body.insert(QStringLiteral("visibility"), visibility);
    const QByteArray bytes = co_await writeBoards(m_api.sendJSON(BOARDS_PATH, "POST", body));
    const Board board = co_await m_requests.settle(boardOfWriteReply(bytes, session));
    if (session.current()) {
        QList<Board> boards = m_boards;
        boards.prepend(board);
        setBoards(std::move(boards));
        setSelectedBoardID(board.id);
        m_navigator->setBoardPane(BoardPane::workspace);
    }
    co_return board;
}

QCoro::Task<Board> AppState::updateBoard(QString id, QJsonObject fields)
{
    const Requests::Ticket session = m_session.ticket();
    fields.insert(QStringLiteral("id"), id);
    const QByteArray bytes = co_await writeBoards(m_api.sendJSON(BOARDS_PATH, "PUT", fields));
    const Board board = co_await m_requests.settle(boardOfWriteReply(bytes, session));
    if (!session.current())
        co_return board;
    const qsizetype index = indexOfBoard(m_boards, id);
    if (index < 0)
        co_return board;
    const Board& listed = m_boards[index];
    Board merged = board;
    merged.currentMemberRole = listed.currentMemberRole;
    if (!merged.shareToken)
        merged.shareToken = listed.shareToken;
    QList<Board> boards = m_boards;
    boards[index] = merged;
    setBoards(std::move(boards));
    co_return merged;
}

QCoro::Task<void> AppState::deleteBoard(QString id)
{
    const Requests::Ticket session = m_session.ticket();
    APIClient::Query query; // (built apart: GCC 12 mis-compiles braced lists in co_await expressions)
    query.insert(QStringLiteral("id"), id);
    co_await writeBoards(m_api.deleteRequest(BOARDS_PATH, query));
    if (!session.current())
        co_return;
    QList<Board> boards = m_boards;
    boards.removeIf([&](const Board& board) { return board.id == id; });
    setBoards(std::move(boards));
    if (m_selectedBoardID == id) {
        setSelectedBoardID(m_boards.isEmpty() ? std::nullopt : std::optional(m_boards.first().id));
        m_navigator->setBoardPane(BoardPane::workspace);
    }
}

bool AppState::isOwner(const Board& board) const
{
    if (m_userId && board.ownerUserId == m_userId)
        return true;
    return board.currentMemberRole == QStringLiteral("owner");
}

QCoro::Task<QString> AppState::joinBoard(QString invite)
{
    const Requests::Ticket session = m_session.ticket();
    // The join sheet checked this text with the same reading.
    QJsonObject body;
    body.insert(QStringLiteral("shareToken"), JoinInvite::token(invite));
    const QString path = QStringLiteral("/api/brevant/boards/invite");
    const Joined joined = co_await writeBoards(m_api.sendJSON<Joined>(path, "POST", body));
    const QString name = joined.boardName.value_or(Tr::tr("the board"));
    if (!session.current())
        co_return name;
    co_await m_requests.settle(loadBoards());
    if (!session.current())
        co_return name;
    selectBoard(joined.boardId);
    co_return name;
}

QCoro::Task<std::optional<QUrl>> AppState::resetShareLink(QString boardId)
{
    const Requests::Ticket session = m_session.ticket();
    const QString path =
        QStringLiteral("/api/brevant/boards/") + APIClient::segment(boardId) + QStringLiteral("/share-token");
    const Rotated rotated = co_await writeBoards(m_api.sendJSON<Rotated>(path, "POST", QJsonObject()));
    if (!session.current())
        co_return std::nullopt;
    const qsizetype index = indexOfBoard(m_boards, boardId);
    if (index < 0)
        co_return std::nullopt;
    QList<Board> boards = m_boards;
    boards[index].shareToken = rotated.shareToken;
    setBoards(std::move(boards));
    co_return shareURL(m_boards[index]);
}

std::optional<QUrl> AppState::shareURL(const Board& board) const
{
    if (!board.shareToken || board.shareToken->isEmpty())
        return std::nullopt;
    QUrl link = m_api.baseURL();
    QString path = link.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    link.setPath(path + QStringLiteral("brevant/join"));
    link.setQuery(queryItem(QStringLiteral("token"), *board.shareToken), QUrl::StrictMode);
    link.setFragment(QString());
    if (!link.isValid())
        return std::nullopt;
    return link;
}

QCoro::Task<AppState::BoardGone> AppState::whyBoardWent(QString boardId)
{
    // The member list is the smallest thing the service keeps to members.
    const QString path =
        QStringLiteral("/api/brevant/boards/") + APIClient::segment(boardId) + QStringLiteral("/members");
    try {
        co_await m_api.get<std::optional<MembersResponse>>(path);
    } catch (const APIError& error) {
        if (error.kind() == APIError::Kind::server && error.status() == 404)
            co_return BoardGone::deleted;
        if (error.kind() == APIError::Kind::server && error.status() == 403)
            co_return BoardGone::noAccess;
        qCInfo(lcSession).noquote() << "Could not ask why a board left the list:" << Log::describe(error);
        co_return BoardGone::deleted;
    }
    // Still there, only not listed for this user any more.
    co_return BoardGone::noAccess;
}

QString AppState::boardGoneText(BoardGone reason)
{
    return reason == BoardGone::noAccess ? Tr::tr("You no longer have access to this board.")
                                         : Tr::tr("This board was deleted.");
}

} // namespace zelvane
