// Links of the app's own "zelvane:" scheme, task opening and website pages.

#include "core/api/APIClient.h"
#include "core/logging/Log.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/text/LinkAddress.h"

#include <QUrlQuery>

namespace zelvane {

namespace {

constexpr qsizetype MAX_LINK_IDENTIFIER_LENGTH = 128;
constexpr qsizetype MAX_WAITING_LINKS = 8;

// The value of the first "token" query item; none without one or when it has
// no "=" part.
std::optional<QString> joinToken(const QUrl& url)
{
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("token"))
            return value.isNull() ? std::nullopt : std::optional<QString>(value);
    }
    return std::nullopt;
}

// The base address with `path` appended to its path, without query or
// fragment.
QUrl onWebsite(const QUrl& base, const QString& path)
{
    QUrl url = base;
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path, QUrl::DecodedMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace

bool AppState::isAcceptableLinkIdentifier(const QString& identifier)
{
    // "." and ".." cannot travel as one path segment: URL handling reads them
    // as "this level" and "one level up", whatever their encoding.
    if (identifier.isEmpty() || identifier == QLatin1String(".") || identifier == QLatin1String(".."))
        return false;
    const QList<uint> codePoints = identifier.toUcs4();
    if (codePoints.size() > MAX_LINK_IDENTIFIER_LENGTH)
        return false;
    for (const uint c : codePoints) {
        if (QChar::category(char32_t(c)) == QChar::Other_Control || c == '/' || c == '?' || c == '#')
            return false;
    }
    return true;
}

std::optional<QString> AppState::linkIdentifier(const QUrl& url)
{
    // The first path segment after the host, percent-decoded.
    const QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.isEmpty())
        return std::nullopt;
    const QString identifier = QUrl::fromPercentEncoding(segments.first().toUtf8());
    if (!isAcceptableLinkIdentifier(identifier))
        return std::nullopt;
    return identifier;
}

void AppState::handleDeepLink(const QUrl& url)
{
    if (url.scheme() != QLatin1String("zelvane"))
        return;
    const QString host = url.host();
    if (host == QLatin1String("auth")) {
        setWaitingForBrowserSignIn(true);
        m_requests.start(completeBrowserCallback(url), [this](const std::exception_ptr& failure) {
            setWaitingForBrowserSignIn(false);
            setGlobalBanner(Log::describe(failure));
        });
        return;
    }
    const bool wellFormed = (host == QLatin1String("board") || host == QLatin1String("task"))
                                ? linkIdentifier(url).has_value()
                            : host == QLatin1String("join")
                                ? joinToken(url).has_value() && isAcceptableLinkIdentifier(*joinToken(url))
                                : false;
    if (!wellFormed)
        return;
    if (!m_linksReady) {
        // Until a signed-in user's board list is there, a link could not find
        // its board; it is handled once the list has loaded.
        // Only the last few wait: a page firing links by the hundred while
        // the user is away must not replay them all at the next sign-in.
        m_waitingLinks.append(url);
        while (m_waitingLinks.size() > MAX_WAITING_LINKS)
            m_waitingLinks.removeFirst();
        return;
    }
    handleLinkNow(url);
}

void AppState::handleLinkNow(const QUrl& url)
{
    const QString host = url.host();
    if (host == QLatin1String("board")) {
        // The pane stays as it is: only the selection follows the link.
        if (const auto id = linkIdentifier(url)) {
            if (id == m_selectedBoardID)
                setSelectedBoardID(*id);
            else
                switchBoardAsking([this, id = *id] { setSelectedBoardID(id); });
        }
    } else if (host == QLatin1String("task")) {
        if (const auto id = linkIdentifier(url))
            m_requests.start(openTask(*id));
    } else if (host == QLatin1String("join")) {
        // Any web page can open a join link: it only asks; the user confirms.
        if (const auto token = joinToken(url))
            m_navigator->setJoinLinkToken(*token);
    }
}

void AppState::setLinksReady(bool ready)
{
    m_linksReady = ready;
    if (!ready || m_waitingLinks.isEmpty())
        return;
    const QList<QUrl> links = std::exchange(m_waitingLinks, {});
    for (const QUrl& link : links)
        handleLinkNow(link);
}

void AppState::confirmJoinLink()
{
    if (!m_navigator->joinLinkToken())
        return;
    const QString token = *m_navigator->joinLinkToken();
    m_navigator->setJoinLinkToken(std::nullopt);
    if (m_authState != AuthState::signedIn)
        return;
    m_requests.start(joinBoard(token),
                     [this](const std::exception_ptr& failure) { setGlobalBanner(Log::describe(failure)); });
}

QCoro::Task<void> AppState::openTask(QString taskId)
{
    const Requests::Ticket session = m_session.ticket();
    std::optional<APIError> failure;
    std::optional<Task> task;
    try {
        const QString path = QStringLiteral("/api/brevant/tasks/") + APIClient::segment(taskId);
        task = co_await m_requests.settle(m_api.get<Task>(path));
    } catch (const APIError& error) {
        failure = error;
    }
    if (!session.current())
        co_return;
    if (failure) {
        setGlobalBanner(Log::describe(*failure));
        co_return;
    }
    const bool onListedBoard =
        task->boardId && std::any_of(m_boards.cbegin(), m_boards.cend(),
                                     [&](const Board& b) { return b.id == *task->boardId; });
    if (!onListedBoard) {
        setGlobalBanner(Tr::tr("You aren't a member of the board this task is on."));
        co_return;
    }
    selectBoard(*task->boardId, [this, taskId] {
        m_navigator->setBoardPane(BoardPane::workspace);
        m_navigator->setPendingTaskId(taskId);
    });
}

QUrl AppState::websiteURL(const QString& path) const
{
    return onWebsite(m_api.baseURL(), path);
}

QString AppState::websiteHost() const
{
    return LinkAddress::shownHost(m_api.baseURL().host());
}

void AppState::openBoardOnWebsite(const QString& boardId) const
{
    QUrl url = onWebsite(m_api.baseURL(), QStringLiteral("/brevant"));
    url.setQuery(QStringLiteral("boardId=") + QString::fromLatin1(QUrl::toPercentEncoding(boardId)),
                 QUrl::StrictMode);
    if (url.isValid())
        Browser::open(url);
}

} // namespace zelvane
