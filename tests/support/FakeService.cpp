/*
 * Answers HTTP requests out of an in-memory `state`, which tests fill and read directly. The
 * constructor builds a route table; handle() takes a request from its raw path through route
 * match, token lookup and body parsing to a member-function handler. Refusals travel as thrown
 * Refusal values that handle() turns into JSON, so access helpers such as boardFor() can return
 * plain references. The add methods write to the same `state` and fill in ids, times and orders as
 * each record is added, so `fixedNow` has to be set before seeding for those times to follow it.
 */
#include "FakeService.h"

#include "FakeServiceBody.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace zelvane {

namespace {

// 24 bytes encode to exactly 32 characters without padding. The URL-safe alphabet has no ";", "="
// or "/", so a token passes through a cookie, a query or a path segment unchanged.
QString randomToken()
{
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Lower-cases the name, keeps ASCII letters and digits, and turns each run of other characters
// into one dash, with none at either end: "Q3 Plan!" becomes "q3-plan". A name with nothing to
// keep, such as one of symbols only, becomes "board".
QString slugOf(const QString& name)
{
    QString slug;
    for (const QChar c : name.toLower()) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            slug += c;
        else if (!slug.isEmpty() && !slug.endsWith(QLatin1Char('-')))
            slug += QLatin1Char('-');
    }
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    return slug.isEmpty() ? QStringLiteral("board") : slug;
}

// The cookie names the service's session lives under.
const QByteArray kSessionCookies[] = {"next-auth.session-token", "__Secure-next-auth.session-token"};

} // namespace

FakeService::FakeService()
{
    registerRoutes();
}

// The lambda holds the bare `this`, so the server keeps calling this very object; a copy made
// later is not the one that answers.
void FakeService::install(TestServer& server)
{
    server.setFallback([this](const RecordedRequest& request) { return handle(request); });
}

ScriptedReply FakeService::errorReply(int status, const QString& message)
{
    return jsonReply(QJsonObject{{QStringLiteral("error"), message}}, status);
}

// QJsonDocument takes only an object or an array as its root, hence the separate branches. For the
// string hi the last one writes ["hi"], and cutting one byte off each end leaves "hi" with its
// quotes, which is valid JSON.
ScriptedReply FakeService::jsonReply(const QJsonValue& value, int status)
{
    QByteArray body;
    if (value.isObject())
        body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else if (value.isNull())
        body = "null";
    else // a bare scalar: wrap it so QJsonDocument can write it, then unwrap
        body = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
    return ScriptedReply::json(body, status);
}

// Counts per prefix from 1, so ids are predictable in a test: "task-1", "task-2", while "board-1"
// has its own count. Ids a test sets itself are not compared with the counter.
QString FakeService::nextId(const char* prefix)
{
    return QString::fromLatin1(prefix) + QLatin1Char('-') + QString::number(++m_counters[prefix]);
}

// With `fixedNow` set, every call returns the same text, so records made one after another carry
// equal times.
QString FakeService::now() const
{
    const QDateTime t = fixedNow.isValid() ? fixedNow : QDateTime::currentDateTimeUtc();
    return t.toUTC().toString(Qt::ISODateWithMs);
}

// A bearer header wins: once it is there, cookies are not looked at, even if its token is empty.
QString FakeService::tokenOf(const RecordedRequest& request) const
{
    const QByteArray auth = request.header("Authorization");
    if (auth.startsWith("Bearer "))
        return QString::fromUtf8(auth.mid(7).trimmed());
    for (const auto& [name, value] : request.headers) {
        if (name.compare("Cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& pair : value.split(';')) {
            const QByteArray item = pair.trimmed();
            // The "=" belongs to the comparison so that a longer cookie name with the same
            // beginning does not match. From "a=1; next-auth.session-token=abc" the second item is
            // taken and everything after its "=", "abc", is returned.
            for (const QByteArray& cookie : kSessionCookies)
                if (item.startsWith(QByteArray(cookie + '=')))
                    return QString::fromUtf8(item.mid(cookie.size() + 1));
        }
    }
    return {};
}

// A session counts for as long as it is in the list; `expires` is not consulted here. The empty
// token is turned away first, so a request without credentials cannot match a seeded session whose
// token was left empty.
const FakeUser* FakeService::userForToken(const QString& token) const
{
    if (token.isEmpty())
        return nullptr;
    for (const FakeSession& s : state.sessions)
        if (s.token == token)
            return state.user(s.userId);
    return nullptr;
}

bool FakeService::hasSession(const QString& token) const
{
    return userForToken(token) != nullptr;
}

ScriptedReply FakeService::handle(const RecordedRequest& request)
{
    // Split the path as sent, so an encoded "/" stays inside its segment. An
    // empty segment ("//", a trailing "/") matches no endpoint, as on the
    // real service.
    QStringList segments;
    const QList<QByteArray> raw = request.rawPath.split('/');
    bool wellFormed = request.rawPath.startsWith('/');
    // Splitting "/a/b" gives "", "a", "b", so the loop starts behind the empty first part. The
    // root "/" splits into two empty parts and would count as malformed; skipping the loop leaves
    // no segments, which is also how the "/" route is stored.
    for (qsizetype i = 1; i < raw.size() && request.rawPath != "/"; ++i) {
        wellFormed = wellFormed && !raw[i].isEmpty();
        segments.append(QString::fromUtf8(QByteArray::fromPercentEncoding(raw[i])));
    }
    if (!wellFormed)
        segments = {QStringLiteral("//")}; // matches no route

    const Route* match = nullptr;
    QStringList args;
    bool pathKnown = false;
    // Routes are tried in the order they were registered, and the first with a fitting path and
    // method wins.
    for (const Route& route : m_routes) {
        if (route.segments.size() != segments.size())
            continue;
        QStringList captured;
        bool ok = true;
        for (qsizetype i = 0; i < segments.size() && ok; ++i) {
            if (route.segments[i] == QLatin1String("*"))
                captured.append(segments[i]);
            else
                ok = route.segments[i] == segments[i];
        }
        if (!ok)
            continue;
        // Noted before the method is compared, so that a PUT to a path that only has a GET route
        // gets 405, while a path no route fits gets 404.
        pathKnown = true;
        if (route.method == request.method) {
            match = &route;
            args = captured;
            break;
        }
    }

    ScriptedReply reply;
    if (!match) {
        reply = pathKnown ? errorReply(405, QStringLiteral("Method not allowed"))
                          : errorReply(404, QStringLiteral("Not found"));
    } else {
        // The call refers to `request` and does not copy it, so a handler must not keep the call
        // beyond its return.
        Call call{request, args, nullptr, {}, {}};
        call.token = tokenOf(request);
        call.user = userForToken(call.token);
        try {
            // Checked before the body is parsed: a signed-out client that sends broken JSON gets
            // 401, not 400.
            if (match->needsUser && !call.user)
                throw Refusal{401, QStringLiteral("Unauthorized")};
            const QByteArray contentType = request.header("Content-Type");
            // The prefix test also accepts "application/json; charset=utf-8". A JSON array is
            // refused like broken JSON, since handlers get an object. An empty body needs no
            // content type and leaves `call.body` empty; a multipart body is let through unparsed,
            // to be read from `call.request`.
            if (!request.body.isEmpty() && contentType.startsWith("application/json")) {
                QJsonParseError error;
                const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
                if (error.error != QJsonParseError::NoError || !doc.isObject())
                    throw Refusal{400, QStringLiteral("Invalid JSON body")};
                call.body = doc.object();
            } else if (!request.body.isEmpty() && !contentType.startsWith("multipart/form-data")) {
                throw Refusal{415, QStringLiteral("Expected a JSON body")};
            }
            // Only Refusal is caught, and nothing is rolled back: what a handler changed before
            // throwing stays changed, so checks belong ahead of writes.
            reply = (this->*(match->handler))(call);
        } catch (const Refusal& refusal) {
            reply =
                jsonReply(QJsonObject{{QString::fromLatin1(refusal.key), refusal.message}}, refusal.status);
        }
    }
    // Applies to refusals and unmatched paths too, but a delay the reply already carries is kept.
    if (replyDelayMs > 0 && reply.delayMs == 0)
        reply.delayMs = replyDelayMs;
    return reply;
}

void FakeService::registerRoutes()
{
    // Drops the empty part before the leading slash, so stored segments line up one to one with
    // those handle() collects.
    auto add = [this](const char* method, const char* path, bool needsUser, Handler handler) {
        m_routes.append({method, QString::fromLatin1(path).split(QLatin1Char('/'), Qt::SkipEmptyParts),
                         needsUser, handler});
    };
    // Names for the `needsUser` argument. An open route still has its token looked up, so its
    // handler may find a user or a null one.
    const bool user = true;
    const bool open = false;
    // Sign-in and session.
    add("GET", "/api/auth/desktop/handoff", open, &FakeService::handoff);
    add("POST", "/api/auth/desktop/exchange", open, &FakeService::exchange);
    add("GET", "/api/auth/session", user, &FakeService::session);
    add("GET", "/api/auth/signout", open, &FakeService::signout);
    add("POST", "/api/auth/signout", open, &FakeService::signout);
    // Boards.
    add("GET", "/api/brevant/boards", user, &FakeService::listBoards);
    add("POST", "/api/brevant/boards", user, &FakeService::createBoard);
    add("PUT", "/api/brevant/boards", user, &FakeService::updateBoard);
    add("DELETE", "/api/brevant/boards", user, &FakeService::deleteBoard);
    add("POST", "/api/brevant/boards/invite", user, &FakeService::joinBoard);
    add("POST", "/api/brevant/boards/*/share-token", user, &FakeService::rotateShareToken);
    add("GET", "/api/brevant/boards/*/bootstrap", user, &FakeService::bootstrap);
    add("GET", "/api/brevant/boards/*/members", user, &FakeService::listMembers);
    add("POST", "/api/brevant/boards/*/members", user, &FakeService::inviteMember);
    add("PUT", "/api/brevant/boards/*/members", user, &FakeService::updateMember);
    add("DELETE", "/api/brevant/boards/*/members", user, &FakeService::removeMember);
    add("POST", "/api/brevant/boards/*/pulls/sync", user, &FakeService::syncPulls);
    add("GET", "/api/brevant/activity", user, &FakeService::listActivity);
    // Tasks; the fixed paths before "tasks/<id>".
    add("POST", "/api/brevant/tasks", user, &FakeService::createTask);
    add("PATCH", "/api/brevant/tasks", user, &FakeService::updateTask);
    add("DELETE", "/api/brevant/tasks", user, &FakeService::deleteTask);
    add("POST", "/api/brevant/tasks/check-merged", user, &FakeService::checkMerged);
    add("GET", "/api/brevant/tasks/comments", user, &FakeService::listComments);
    add("POST", "/api/brevant/tasks/comments", user, &FakeService::postComment);
    // Has to follow "tasks/comments": both are GET with the same number of segments, and listed
    // first it would take "comments" for a task id.
    add("GET", "/api/brevant/tasks/*", user, &FakeService::getTask);
    add("GET", "/api/brevant/tasks/*/can-comment", user, &FakeService::canComment);
    add("GET", "/api/brevant/tasks/*/contributor-stats", user, &FakeService::contributorStats);
    add("POST", "/api/brevant/boards/*/tasks/*/share", user, &FakeService::shareTask);
    add("POST", "/api/brevant/tasks/*/attachments", user, &FakeService::uploadAttachment);
    add("DELETE", "/api/brevant/tasks/*/attachments", user, &FakeService::removeAttachment);
    // Columns and labels.
    add("POST", "/api/brevant/columns", user, &FakeService::createColumn);
    add("PUT", "/api/brevant/columns", user, &FakeService::updateColumn);
    add("DELETE", "/api/brevant/columns", user, &FakeService::deleteColumn);
    add("POST", "/api/brevant/labels", user, &FakeService::createLabel);
    add("PUT", "/api/brevant/labels", user, &FakeService::updateLabel);
    add("DELETE", "/api/brevant/labels", user, &FakeService::deleteLabel);
    // The user's account.
    add("GET", "/api/user/profile", user, &FakeService::profile);
    add("PUT", "/api/user/profile", user, &FakeService::updateProfile);
    add("GET", "/api/user/*/status", user, &FakeService::providerStatus);
    add("GET", "/api/user/*/repos", user, &FakeService::providerRepos);
    add("POST", "/api/user/*/disconnect", user, &FakeService::providerDisconnect);
    add("GET", "/api/user/*/start", open, &FakeService::providerStart);
    add("GET", "/api/auth/passkeys", user, &FakeService::listPasskeys);
    add("POST", "/api/auth/passkeys/register/options", user, &FakeService::passkeyOptions);
    add("POST", "/api/auth/passkeys/register/verify", user, &FakeService::verifyPasskey);
    add("DELETE", "/api/auth/passkeys", user, &FakeService::deletePasskey);
    // Files.
    add("POST", "/api/uploads", user, &FakeService::upload);
    // The two open segments fit the address addTask() gives an attachment, its id and then its
    // encoded file name.
    add("GET", "/files/*/*", open, &FakeService::mediaFile);
    // Website pages the app opens in the browser.
    add("GET", "/", open, &FakeService::websitePage);
    add("GET", "/settings", open, &FakeService::websitePage);
    add("GET", "/signup", open, &FakeService::websitePage);
    add("GET", "/brevant", open, &FakeService::websitePage);
    add("GET", "/brevant/join", open, &FakeService::websitePage);
    // Registered last, so a route above wins over one added there with the same method and a path
    // that fits both.
    registerPullRequestRoutes();
}

// Seeding -------------------------------------------------------------------

QString FakeService::addUser(const QString& name, const QString& email)
{
    FakeUser u;
    u.id = nextId("user");
    u.name = name;
    u.email = email;
    state.users.append(u);
    return u.id;
}

// Adds to the user's earlier sessions and does not replace them, so one user can be signed in
// several times.
QString FakeService::issueSession(const QString& userId)
{
    FakeSession s;
    s.token = randomToken();
    s.userId = userId;
    const QDateTime base = fixedNow.isValid() ? fixedNow : QDateTime::currentDateTimeUtc();
    s.expires = base.addDays(30).toUTC().toString(Qt::ISODateWithMs);
    state.sessions.append(s);
    return s.token;
}

FakeService::Account FakeService::addSignedInUser(const QString& name, const QString& email)
{
    const QString userId = addUser(name, email);
    return {userId, issueSession(userId)};
}

// Later requests with the token get 401 on routes that need a user. An unknown token changes
// nothing.
void FakeService::endSession(const QString& token)
{
    state.sessions.removeIf([&](const FakeSession& s) { return s.token == token; });
}

QString FakeService::issueHandoffCode(const QString& userId)
{
    const QString code = randomToken();
    m_handoffCodes.insert(code, userId);
    return code;
}

QString FakeService::addBoard(const QString& name, const QString& ownerUserId)
{
    FakeBoard b;
    b.name = name;
    b.ownerUserId = ownerUserId;
    return addBoard(b);
}

// Takes its own copy, fills the gaps and stores it; the caller's record stays as it was, so the
// returned id is the way to reach the stored board.
QString FakeService::addBoard(FakeBoard board)
{
    if (board.id.isEmpty())
        board.id = nextId("board");
    if (board.slug.isEmpty())
        board.slug = slugOf(board.name);
    if (!board.shareToken)
        board.shareToken = randomToken();
    // An owner already listed keeps the role and time given. A board without an owner id gets no
    // member added, and boardFor() then refuses anyone not listed.
    if (!board.ownerUserId.isEmpty() && !board.member(board.ownerUserId))
        board.members.prepend({board.ownerUserId, QStringLiteral("owner"), now()});
    for (FakeMember& m : board.members)
        if (m.joinedAt.isEmpty())
            m.joinedAt = now();
    state.boards.append(board);
    return board.id;
}

// For someone already on the board only the role changes and the joining time stays, so no user is
// listed twice. An unknown board is ignored silently.
void FakeService::addMember(const QString& boardId, const QString& userId, const QString& role)
{
    FakeBoard* b = state.board(boardId);
    if (!b)
        return;
    for (FakeMember& m : b->members) {
        if (m.userId == userId) {
            m.role = role;
            return;
        }
    }
    b->members.append({userId, role, now()});
}

// One past the highest order, not the number of columns, so gaps do no harm: orders 0, 1 and 4
// give 5. An empty board gives 0.
qint64 FakeService::nextColumnOrder(const QString& boardId) const
{
    qint64 next = 0;
    for (const FakeColumn& c : state.columns)
        if (c.boardId == boardId)
            next = std::max(next, c.order + 1);
    return next;
}

// Orders may be fractions, so the highest is rounded down before adding 1: 1 and 2.5 give 3, a
// whole number still behind both. A task without an order counts as 0, and an empty column gives
// 0.
double FakeService::nextTaskOrder(const QString& columnId) const
{
    double next = 0;
    for (const FakeTask& t : state.tasks)
        if (t.columnId == columnId)
            next = std::max(next, std::floor(t.order.value_or(0)) + 1);
    return next;
}

QString FakeService::addColumn(const QString& boardId, const QString& name, const QString& columnType)
{
    FakeColumn c;
    c.boardId = boardId;
    c.name = name;
    // An empty type leaves the default of FakeColumn in place.
    if (!columnType.isEmpty())
        c.columnType = columnType;
    return addColumn(c);
}

QString FakeService::addColumn(FakeColumn column)
{
    if (column.id.isEmpty())
        column.id = nextId("col");
    // A negative order means "not set"; 0 is a real position and is kept.
    if (column.order < 0)
        column.order = nextColumnOrder(column.boardId);
    state.columns.append(column);
    return column.id;
}

QString FakeService::addLabel(const QString& boardId, const QString& name, const QString& color)
{
    FakeLabel l{nextId("label"), boardId, name, color};
    state.labels.append(l);
    return l.id;
}

QString FakeService::addTask(const QString& boardId, const QString& columnId, const QString& title)
{
    FakeTask t;
    t.boardId = boardId;
    t.columnId = columnId;
    t.title = title;
    return addTask(t);
}

// The steps build on each other: `createdAt` is settled first because the task's update time, its
// checklist and its attachments fall back to it.
QString FakeService::addTask(FakeTask task)
{
    if (task.id.isEmpty())
        task.id = nextId("task");
    if (task.createdAt.isEmpty())
        task.createdAt = now();
    if (task.updatedAt.isEmpty())
        task.updatedAt = task.createdAt;
    // A task in no column keeps its order unset, as there is no list to place it in.
    if (!task.order && task.columnId)
        task.order = nextTaskOrder(*task.columnId);
    for (FakeChecklistItem& item : task.checklist) {
        if (item.id.isEmpty())
            item.id = nextId("item");
        if (item.createdAt.isEmpty())
            item.createdAt = task.createdAt;
        if (item.updatedAt.isEmpty())
            item.updatedAt = task.createdAt;
    }
    for (FakeAttachment& a : task.attachments) {
        if (a.id.isEmpty())
            a.id = nextId("att");
        // Needs the id from the step above. Attachment "att-1" named "my plan.png" gets
        // "/files/att-1/my%20plan.png"; encoding also covers "/", so the name stays one segment
        // for the file route.
        if (a.fileUrl.isEmpty())
            a.fileUrl = QStringLiteral("/files/") + a.id + QLatin1Char('/') +
                        QString::fromLatin1(QUrl::toPercentEncoding(a.originalFilename));
        // A size the test gives is kept, so an attachment can claim to be large without holding
        // the bytes.
        if (a.fileSize == 0)
            a.fileSize = a.data.size();
        if (a.createdAt.isEmpty())
            a.createdAt = task.createdAt;
    }
    state.tasks.append(task);
    return task.id;
}

QString FakeService::addComment(FakeComment comment)
{
    if (comment.id.isEmpty())
        comment.id = nextId("comment");
    if (comment.createdAt.isEmpty())
        comment.createdAt = now();
    state.comments.append(comment);
    return comment.id;
}

// Access ----------------------------------------------------------------------

std::optional<QString> FakeService::roleOf(const FakeBoard& board, const QString& userId) const
{
    if (const FakeMember* m = board.member(userId))
        return m->role;
    return std::nullopt;
}

// Either the board's owner id or the role "owner" is enough, so a board can have several owners.
bool FakeService::isOwner(const FakeBoard& board, const QString& userId) const
{
    return board.ownerUserId == userId || roleOf(board, userId) == QStringLiteral("owner");
}

// Tells a missing board (404) from a forbidden one (403). Membership is judged by the member list
// alone, even for the owner id, which is why addBoard() lists the owner. Without a signed-in user
// the id is empty and matches no ordinary member. The reference leads into `state`: writes through
// it last, and it should not be held while boards are added or removed.
FakeBoard& FakeService::boardFor(const Call& call, const QString& boardId, bool ownerOnly)
{
    FakeBoard* b = state.board(boardId);
    if (!b)
        throw Refusal{404, QStringLiteral("Board not found")};
    const QString userId = call.user ? call.user->id : QString();
    if (!roleOf(*b, userId))
        throw Refusal{403, QStringLiteral("You are not a member of this board"), "message"};
    if (ownerOnly && !isOwner(*b, userId))
        throw Refusal{403, QStringLiteral("Only the board owner can do that"), "message"};
    return *b;
}

FakeTask& FakeService::taskFor(const Call& call, const QString& taskId)
{
    FakeTask* t = state.task(taskId);
    if (!t)
        throw Refusal{404, QStringLiteral("Task not found")};
    // Called only for what it throws: any member of the task's board may pass, and a task whose
    // board is gone is refused with the board's 404.
    boardFor(call, t->boardId, false);
    return *t;
}

} // namespace zelvane
