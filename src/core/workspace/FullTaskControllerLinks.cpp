// The full task view's share menu: the links it offers, copying them, and
// the seven-day share link the service makes.

#include "core/workspace/FullTaskController.h"

#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>

namespace zelvane {

namespace {

// The reply of the share-link request.
struct Share {
    // The token becomes the last path segment of the copied link.
    QString token;
    std::optional<QString> expiresAt;

    static Share fromJson(const JsonField& field)
    {
        const JsonObjectReader o(field);
        return {o.required<QString>(u"token"), o.optional<QString>(u"expiresAt")};
    }
};

// A page under the website's address; each segment is encoded as one path
// segment, so text from the service cannot change which page it is.
QUrl pageOf(QUrl site, const QStringList& segments)
{
    // The path is read in its encoded form, so escapes already in the site's address survive when
    // encoded segments are added to it.
    QString path = site.path(QUrl::FullyEncoded);
    // Without this a site path of "/app/" would give "/app//task/…". A bare "/" shrinks to nothing
    // and the first segment brings its own slash.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    for (const QString& segment : segments)
        path += QLatin1Char('/') + APIClient::segment(segment);
    // The text is already encoded, so the mode must be named: setPath's default takes decoded text
    // and would turn each "%" into "%25".
    site.setPath(path, QUrl::StrictMode);
    return site;
}

} // namespace

QUrl FullTaskController::websitePage(const QStringList& segments) const
{
    return pageOf(m_app.websiteURL(QString()), segments);
}

QUrl FullTaskController::memberLink(const Task& task) const
{
    return websitePage({QStringLiteral("task"), task.id});
}

QString FullTaskController::appLink(const Task& task) const
{
    return QStringLiteral("zelvane://task/") + APIClient::segment(task.id);
}

bool FullTaskController::canCreateShareLink() const
{
    // With no live board there is nothing to share, and a board without a visibility counts as
    // private.
    const std::optional<Board> board = liveBoard();
    return board && board->visibility.value_or(QStringLiteral("private")) != QLatin1String("private");
}

std::optional<QString> FullTaskController::publicLink(const Task& task) const
{
    const std::optional<Board> board = liveBoard();
    // An unset visibility compares unequal to "public", so such a board has no public link either.
    if (!board || board->visibility != QStringLiteral("public") || !board->slug)
        return std::nullopt;
    // The query is added by hand to the encoded page. With slug "x" and task id "a&b" the link
    // ends in "/b/x?task=a%26b", so the id cannot start a second parameter.
    const QString page = websitePage({QStringLiteral("b"), *board->slug}).toString(QUrl::FullyEncoded);
    return page + QStringLiteral("?task=") + QString::fromLatin1(QUrl::toPercentEncoding(task.id));
}

void FullTaskController::copyMemberLink(const Task& task)
{
    copy(memberLink(task).toString(QUrl::FullyEncoded));
    setShareMessage(Tr::tr("Member link copied."));
}

void FullTaskController::copyAppLink(const Task& task)
{
    copy(appLink(task));
    setShareMessage(Tr::tr("App link copied."));
}

void FullTaskController::copyPublicLink(const Task& task)
{
    // The link is worked out again at the moment of copying. If there is none, both the clipboard
    // and the message stay as they were.
    const std::optional<QString> link = publicLink(task);
    if (!link)
        return;
    copy(*link);
    setShareMessage(Tr::tr("Public link copied."));
}

void FullTaskController::copy(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void FullTaskController::createShareLink(const Task& task)
{
    // An exception that leaves runShareLink ends up in the same message line that reports success.
    m_requests.start(runShareLink(m_store->boardId(), task.id),
                     [this](const std::exception_ptr& e) { setShareMessage(Log::describe(e)); });
}

// The ids are taken by value because the coroutine may still need them after createShareLink has
// returned.
QCoro::Task<void> FullTaskController::runShareLink(QString boardId, QString taskId)
{
    const QString path = QStringLiteral("/api/brevant/boards/") + APIClient::segment(boardId) +
                         QStringLiteral("/tasks/") + APIClient::segment(taskId) + QStringLiteral("/share");
    // The message follows the await, so a failed request skips it and the user is not told of a
    // link that was never copied.
    co_await m_requests.settle(copyShareLink(m_app.api(), m_app.websiteURL(QString()), path));
    setShareMessage(Tr::tr("Share link copied. It works for 7 days."));
}

QCoro::Task<void> FullTaskController::copyShareLink(SessionClient api, QUrl site, QString path)
{
    // The clipboard is touched after the reply has been read, so a failure here leaves the user's
    // earlier clipboard content in place.
    const Share share = co_await api.sendJSON<Share>(path, "POST", QJsonObject());
    copy(pageOf(site, {QStringLiteral("t"), share.token}).toString(QUrl::FullyEncoded));
}

} // namespace zelvane
