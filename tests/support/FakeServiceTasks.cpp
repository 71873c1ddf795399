// Tasks, comments, attachments and the merged-state check.

#include "FakeService.h"
#include "FakeServiceBody.h"
#include "MultipartBody.h"

#include <QUrl>

namespace zelvane {

namespace {

// An empty date is no date.
std::optional<QString> dateValue(const std::optional<QString>& value)
{
    // Also used for prUrl, so an empty string sent for a link or a date is stored as no value and
    // not as an empty one.
    return value && !value->isEmpty() ? value : std::nullopt;
}

// Builds the whole new list from the body, so an item the client leaves out is gone afterwards.
// The id ties an entry to its earlier self in `existing`; nothing else of the old item is compared
// or merged.
QList<FakeChecklistItem> checklistOf(const QJsonObject& body, const QList<FakeChecklistItem>& existing,
                                     const std::function<QString()>& newId, const QString& now)
{
    // A missing key reads as undefined, which is neither null nor an array and would be refused
    // below. Callers therefore test body.contains("checklist") first. An explicit null empties the
    // list.
    const QJsonValue v = body.value(QStringLiteral("checklist"));
    if (v.isNull())
        return {};
    if (!v.isArray())
        FakeBody::refuse(400, QStringLiteral("checklist must be an array"));
    QList<FakeChecklistItem> out;
    for (const QJsonValue& entry : v.toArray()) {
        if (!entry.isObject())
            FakeBody::refuse(400, QStringLiteral("checklist entries must be objects"));
        const QJsonObject o = entry.toObject();
        FakeChecklistItem item;
        item.content = FakeBody::text(o, QStringLiteral("content"));
        item.completed = FakeBody::boolean(o, QStringLiteral("completed")).value_or(false);
        const auto id = FakeBody::nullableText(o, QStringLiteral("id"));
        // A missing, null or empty id means a new item. An id that is sent but matches nothing in
        // `existing` is kept as it came, with createdAt set to now.
        item.id = id && *id && !(*id)->isEmpty() ? **id : newId();
        item.createdAt = now;
        // A known item keeps its creation time. With an old item "a" created at T1, sending "a"
        // and an entry without an id at T2 gives "a" createdAt T1 and the new one T2, both with
        // updatedAt T2.
        for (const FakeChecklistItem& old : existing) {
            if (old.id == item.id) {
                item.createdAt = old.createdAt;
                break;
            }
        }
        item.updatedAt = now;
        out.append(item);
    }
    return out;
}

// The content type alone decides, not the file name: "video/mp4" gives "video", while
// "application/pdf" or an empty type falls through to "file".
QString mediaKind(const QByteArray& mimeType)
{
    if (mimeType.startsWith("image/"))
        return QStringLiteral("image");
    if (mimeType.startsWith("video/"))
        return QStringLiteral("video");
    return QStringLiteral("file");
}

// Returns the part by value, because the parsed body it points into ends with this call. The lines
// after each check dereference what was checked, so they rely on refuse() not returning.
MultipartPart uploadedFile(const RecordedRequest& request)
{
    const auto body = MultipartBody::parse(request.header("Content-Type"), request.body);
    if (!body)
        FakeBody::refuse(400, QStringLiteral("Malformed multipart body"));
    const MultipartPart* file = body->part(QStringLiteral("file"));
    // A part named "file" without a filename is a plain form field and is refused. Callers
    // dereference filename without testing it again because of this check.
    if (!file || !file->filename)
        FakeBody::refuse(400, QStringLiteral("No file uploaded"));
    return *file;
}

// The id is what mediaFile() searches by; the name only completes the path. Percent-encoding keeps
// a slash or space in the name from breaking it: id "x" with "a b/c.png" gives
// "/files/x/a%20b%2Fc.png".
QString fileUrl(const QString& id, const QString& filename)
{
    return QStringLiteral("/files/") + id + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(filename));
}

// What the provider does with the review action a comment carries: the
// linked request is merged or closed, or gains the user's review.
void carryOut(FakeServiceState& state, const FakeTask& task, const FakeComment& comment, const QString& login,
              const QString& when)
{
    if (!task.prUrl || task.prUrl->isEmpty())
        return;
    // The path form tells the two providers apart, and a request is taken only from a repository
    // of the same provider. The address is compared without regard to case. `pull` stays null when
    // no repository holds the request, which the branches below allow for.
    const bool gitLab = task.prUrl->contains(QLatin1String("/-/merge_requests/"));
    FakeGitPull* pull = nullptr;
    for (FakeGitRepo& repo : state.git.repos)
        for (FakeGitPull& p : repo.pulls)
            if (repo.gitLab == gitLab && p.url.compare(*task.prUrl, Qt::CaseInsensitive) == 0)
                pull = &p;
    // One action is carried out per comment, even when several flags are set: a merge goes before
    // a close, and a close before a review.
    if (comment.prMerged) {
        if (pull)
            pull->state = QStringLiteral("merged");
        // The board's merged-request check then moves the task.
        if (FakeBoard* board = state.board(task.boardId)) {
            // checkMerged() reads the board's own list and not the provider's, so the merge has to
            // be noted here too. A request the board doesn't list yet is added as already merged,
            // with number 0 when no provider repository holds it.
            bool known = false;
            for (FakePullRequest& pr : board->pullRequests)
                if (pr.url == *task.prUrl)
                    known = pr.merged = true;
            if (!known)
                board->pullRequests.append(
                    FakePullRequest{int(pull ? pull->number : 0), task.title, *task.prUrl, true});
        }
    } else if (comment.prClosed) {
        if (pull)
            pull->state = QStringLiteral("closed");
    } else if (pull && (comment.prApproved || comment.prChangesRequested)) {
        // Reviews are appended, so an earlier one by the same user stays in the list. Approval
        // wins if both review flags are set.
        pull->reviews.append(FakeGitReview{comment.prApproved ? QStringLiteral("APPROVED")
                                                              : QStringLiteral("CHANGES_REQUESTED"),
                                           login, when});
    }
}

} // namespace

ScriptedReply FakeService::getTask(Call& call)
{
    // A task that doesn't exist and one the user may not see give the same 404, so the reply
    // doesn't tell them apart.
    const FakeTask* task = state.task(call.args.value(0));
    const FakeBoard* board = task ? state.board(task->boardId) : nullptr;
    // Tasks of public boards can be read by anyone signed in.
    if (!task || !board || (!roleOf(*board, call.user->id) && board->visibility != QLatin1String("public")))
        return errorReply(404, QStringLiteral("Task not found"));
    return jsonReply(state.taskJson(*task));
}

ScriptedReply FakeService::createTask(Call& call)
{
    // Fills a local task and hands it to addTask() only after the last check, so a refused request
    // leaves no half-made task behind.
    const QJsonObject& body = call.body;
    FakeTask task;
    task.title = FakeBody::nonBlankText(body, QStringLiteral("title"));
    const FakeBoard& board = boardFor(call, FakeBody::text(body, QStringLiteral("boardId")), false);
    task.boardId = board.id;
    const QString columnId = FakeBody::text(body, QStringLiteral("columnId"));
    // Columns of all boards share one list, so finding the id is not enough; the column must also
    // belong to the board named in the body.
    const FakeColumn* column = state.column(columnId);
    if (!column || column->boardId != board.id)
        return errorReply(400, QStringLiteral("Column not found on this board"));
    task.columnId = columnId;
    task.isLocked = FakeBody::boolean(body, QStringLiteral("isLocked")).value_or(false);
    if (task.isLocked)
        task.lockedBy = call.user->id;
    if (const auto v = FakeBody::nullableText(body, QStringLiteral("description")))
        task.description = *v;
    // A null status counts as not sent and leaves the default "pending". updateTask() differs:
    // there a null clears the status.
    if (const auto v = FakeBody::nullableText(body, QStringLiteral("status")); v && *v)
        task.status = *v;
    if (const auto v = FakeBody::nullableText(body, QStringLiteral("prUrl")))
        task.prUrl = dateValue(*v);
    if (const auto v = FakeBody::nullableText(body, QStringLiteral("startDate")))
        task.startDate = dateValue(*v);
    if (const auto v = FakeBody::nullableText(body, QStringLiteral("endDate")))
        task.endDate = dateValue(*v);
    task.labels = FakeBody::textList(body, QStringLiteral("labels")).value_or(QStringList());
    task.assignees = FakeBody::textList(body, QStringLiteral("assignees")).value_or(QStringList());
    task.reviewers = FakeBody::textList(body, QStringLiteral("reviewers")).value_or(QStringList());
    // One label that is unknown or belongs to another board refuses the whole request; the valid
    // ones are not kept on their own.
    for (const QString& id : task.labels)
        if (const FakeLabel* l = state.label(id); !l || l->boardId != board.id)
            return errorReply(400, QStringLiteral("Unknown label: ") + id);
    for (const QString& id : task.assignees + task.reviewers)
        if (!board.member(id))
            return errorReply(400, QStringLiteral("Not a member of this board: ") + id);
    task.createdBy = call.user->id;
    task.createdAt = now();
    // Without the contains() test a body with no checklist would be refused, as checklistOf()
    // accepts only an array or null. There are no earlier items to match, hence the empty list.
    if (body.contains(QStringLiteral("checklist")))
        task.checklist = checklistOf(
            body, {}, [this] { return nextId("item"); }, task.createdAt);
    // The local task has no id, so the reply is built from the stored one, found by the id
    // addTask() returns.
    const QString id = addTask(task);
    return jsonReply(state.taskJson(*state.task(id)), 201);
}

ScriptedReply FakeService::updateTask(Call& call)
{
    const QJsonObject& body = call.body;
    // A reference into state.tasks: assigning to it is what saves the change. Nothing may add or
    // remove tasks while it is in use.
    FakeTask& stored = taskFor(call, FakeBody::text(body, QStringLiteral("id")));
    const FakeBoard& board = *state.board(stored.boardId);
    // A locked task can still be edited by its creator, its assignees and the board's owner. Being
    // a reviewer is not enough, and lockedBy is not consulted. The assignees are those stored
    // before this request, so nobody gets in by adding themselves in the same body.
    const bool mayEdit = !stored.isLocked || stored.createdBy == call.user->id ||
                         stored.assignees.contains(call.user->id) || isOwner(board, call.user->id);
    if (!mayEdit)
        return jsonReply(QJsonObject{{QStringLiteral("message"), QStringLiteral("This task is locked")}},
                         403);

    // All edits go to a copy, so a refusal further down, say for an unknown label after a valid
    // title, leaves the stored task as it was.
    FakeTask t = stored;
    if (body.contains(QStringLiteral("title")))
        t.title = FakeBody::nonBlankText(body, QStringLiteral("title"));
    // Two optionals are nested here: with the outer one empty the field stays as it is, while an
    // empty inner one clears it.
    if (const auto v = FakeBody::nullableText(body, QStringLiteral("description")))
        t.description = *v;
    if (const auto v = FakeBody::nullableText(body, QStringLiteral("status")))
        t.status = *v;
    if (const auto v = FakeBody::nullableText(body, QStringLiteral("prUrl")))
        t.prUrl = dateValue(*v);
    if (const auto v = FakeBody::nullableText(body, QStringLiteral("startDate")))
        t.startDate = dateValue(*v);
    if (const auto v = FakeBody::nullableText(body, QStringLiteral("endDate")))
        t.endDate = dateValue(*v);
    // The sent list replaces the old one as a whole, after each id has been checked; an empty list
    // removes all labels.
    if (const auto v = FakeBody::textList(body, QStringLiteral("labels"))) {
        for (const QString& id : *v)
            if (const FakeLabel* l = state.label(id); !l || l->boardId != board.id)
                return errorReply(400, QStringLiteral("Unknown label: ") + id);
        t.labels = *v;
    }
    // Both lists follow the same rule, so the key picks which of them is replaced. Each person
    // named must be a member of the task's board.
    for (const QString& key : {QStringLiteral("assignees"), QStringLiteral("reviewers")}) {
        if (const auto v = FakeBody::textList(body, key)) {
            for (const QString& id : *v)
                if (!board.member(id))
                    return errorReply(400, QStringLiteral("Not a member of this board: ") + id);
            (key == QLatin1String("assignees") ? t.assignees : t.reviewers) = *v;
        }
    }
    // Only a real change touches lockedBy. If one user locked the task and another sends isLocked
    // true again, the first stays the locker; unlocking clears the name.
    if (const auto v = FakeBody::boolean(body, QStringLiteral("isLocked")); v && *v != t.isLocked) {
        t.isLocked = *v;
        t.lockedBy = *v ? std::optional<QString>(call.user->id) : std::nullopt;
    }
    // The stored items are passed along so that those sent back with their id keep their creation
    // time.
    if (body.contains(QStringLiteral("checklist")))
        t.checklist = checklistOf(
            body, stored.checklist, [this] { return nextId("item"); }, now());
    if (body.contains(QStringLiteral("columnId"))) {
        const QString columnId = FakeBody::text(body, QStringLiteral("columnId"));
        const FakeColumn* column = state.column(columnId);
        if (!column || column->boardId != board.id)
            return errorReply(400, QStringLiteral("Column not found on this board"));
        // Compared before columnId is overwritten below, since afterwards a move could no longer
        // be told from staying. Naming the column the task is already in keeps its place.
        if (t.columnId != columnId && !body.contains(QStringLiteral("order")))
            t.order = nextTaskOrder(columnId); // a move without a place lands at the end
        t.columnId = columnId;
    }
    // Comes after the column step so that a place given by the client stands, both for a move and
    // for a reorder within the column.
    if (body.contains(QStringLiteral("order")))
        t.order = FakeBody::number(body, QStringLiteral("order"));
    t.updatedAt = now();
    // Copied out before the assignment overwrites it; otherwise the comparison below would find no
    // move and the feed would get no event.
    const std::optional<QString> fromColumn = stored.columnId;
    stored = t;
    if (stored.columnId != fromColumn)
        recordMove(stored, call.user->id, fromColumn);

    // With echoReviewers off, the reviewers are left out of the reply only; the stored task has
    // them all the same.
    QJsonObject reply = state.taskJson(stored);
    if (!echoReviewers)
        reply.remove(QStringLiteral("reviewers"));
    return jsonReply(reply);
}

ScriptedReply FakeService::deleteTask(Call& call)
{
    const QString id = call.query(QStringLiteral("id"));
    // Called for its checks alone. It returns a reference, so a task it refuses has to end the
    // request here, before anything is removed.
    taskFor(call, id);
    // Comments refer to their task by id and would otherwise stay behind in the state without one.
    state.comments.removeIf([&](const FakeComment& c) { return c.taskId == id; });
    state.tasks.removeIf([&](const FakeTask& t) { return t.id == id; });
    return jsonReply(QJsonObject{{QStringLiteral("success"), true}});
}

ScriptedReply FakeService::checkMerged(Call& call)
{
    // Moves tasks whose linked request is marked merged on the board into its merged column. With
    // three linked tasks, one of them merged and still elsewhere, the reply is checked 3, moved 1;
    // asking again gives checked 3, moved 0.
    const FakeBoard board = boardFor(call, FakeBody::text(call.body, QStringLiteral("boardId")), false);
    QString mergedColumn;
    // columnsOf() sorts by order, so of several "pr_merged" columns the first on the board is
    // used. With none, the id stays empty and nothing moves, though linked tasks are still
    // counted.
    for (const FakeColumn& c : state.columnsOf(board.id))
        if (mergedColumn.isEmpty() && c.columnType == QStringLiteral("pr_merged"))
            mergedColumn = c.id;
    int checked = 0;
    int moved = 0;
    for (FakeTask& t : state.tasks) {
        if (t.boardId != board.id || !t.prUrl)
            continue;
        ++checked;
        for (const FakePullRequest& pr : board.pullRequests) {
            // Testing the column as well keeps a task from being moved twice, be it by a later
            // call or by a second entry with the same address in the board's list.
            if (pr.url != *t.prUrl || !pr.merged || mergedColumn.isEmpty() || t.columnId == mergedColumn)
                continue;
            // The place is asked for while the task is still in its old column, so it isn't yet
            // among the tasks of the target.
            t.order = nextTaskOrder(mergedColumn);
            t.columnId = mergedColumn;
            t.status = QStringLiteral("merged");
            t.updatedAt = now();
            ++moved;
        }
    }
    return jsonReply(QJsonObject{{QStringLiteral("checked"), checked}, {QStringLiteral("moved"), moved}});
}

ScriptedReply FakeService::listComments(Call& call)
{
    // The reading rule is that of getTask(): members, and any signed-in user when the board is
    // public. Posting goes through taskFor() instead.
    const FakeTask* task = state.task(call.query(QStringLiteral("taskId")));
    const FakeBoard* board = task ? state.board(task->boardId) : nullptr;
    if (!task || !board || (!roleOf(*board, call.user->id) && board->visibility != QLatin1String("public")))
        return errorReply(404, QStringLiteral("Task not found"));
    QJsonArray comments;
    for (const FakeComment& c : state.commentsOf(task->id))
        comments.append(c.toJson());
    return jsonReply(QJsonObject{{QStringLiteral("comments"), comments}});
}

ScriptedReply FakeService::postComment(Call& call)
{
    const QJsonObject& body = call.body;
    // The reference stays in use until the reply is built; carryOut() changes the git state and
    // the board's request list, not the task list.
    const FakeTask& task = taskFor(call, FakeBody::text(body, QStringLiteral("taskId")));
    FakeComment comment;
    comment.taskId = task.id;
    comment.content = FakeBody::nonBlankText(body, QStringLiteral("content"));
    // The first value_or covers an author that wasn't sent, the second a null one. Then the user's
    // name is taken, or the e-mail address if the name is empty.
    comment.author = FakeBody::nullableText(body, QStringLiteral("author"))
                         .value_or(std::nullopt)
                         .value_or(call.user->name.isEmpty() ? call.user->email : call.user->name);
    comment.prApproved = FakeBody::boolean(body, QStringLiteral("approvePR")).value_or(false);
    comment.prChangesRequested = FakeBody::boolean(body, QStringLiteral("requestChanges")).value_or(false);
    comment.prClosed = FakeBody::boolean(body, QStringLiteral("closePR")).value_or(false);
    comment.prMerged = FakeBody::boolean(body, QStringLiteral("mergePR")).value_or(false);
    // Stored before the review action is carried out, so the comment is kept whether or not its
    // task has a link.
    const QString id = addComment(comment);
    if (task.prUrl && !task.prUrl->isEmpty())
        carryOut(state, task, comment,
                 call.user->githubUsername.isEmpty() ? call.user->name : call.user->githubUsername, now());

    // The local comment lacks the id given on storing, so the reply takes the newest comment of
    // the task. This holds as long as addComment() appends at the end.
    QJsonObject reply{{QStringLiteral("comment"), state.commentsOf(task.id).last().toJson()}};
    const bool linked = task.prUrl && !task.prUrl->isEmpty();
    // Success depends only on the task having a link, not on a matching request being found in the
    // git state.
    const QJsonObject outcome = linked
                                    ? QJsonObject{{QStringLiteral("success"), true}}
                                    : QJsonObject{{QStringLiteral("success"), false},
                                                  {QStringLiteral("error"),
                                                   QStringLiteral("No pull request is linked to this task")}};
    // The reply carries at most one outcome, the first flag in this order naming its key. A plain
    // comment reports "githubSync" on a linked task and nothing on an unlinked one.
    if (comment.prApproved)
        reply.insert(QStringLiteral("githubApproval"), outcome);
    else if (comment.prChangesRequested)
        reply.insert(QStringLiteral("githubRequestChanges"), outcome);
    else if (comment.prClosed)
        reply.insert(QStringLiteral("githubClosePR"), outcome);
    else if (comment.prMerged)
        reply.insert(QStringLiteral("githubMergePR"), outcome);
    else if (linked)
        reply.insert(QStringLiteral("githubSync"), outcome);
    Q_UNUSED(id);
    return jsonReply(reply, 201);
}

ScriptedReply FakeService::canComment(Call& call)
{
    const FakeTask* task = state.task(call.args.value(0));
    const FakeBoard* board = task ? state.board(task->boardId) : nullptr;
    if (!task || !board)
        return errorReply(404, QStringLiteral("Task not found"));
    // Membership is tested before visibility, so a member of a public board may comment while
    // other users get "read_only". On any other board a non-member gets the same 404 as for a
    // missing task.
    if (roleOf(*board, call.user->id))
        return jsonReply(QJsonObject{{QStringLiteral("canComment"), true}});
    if (board->visibility == QLatin1String("public"))
        return jsonReply(QJsonObject{{QStringLiteral("canComment"), false},
                                     {QStringLiteral("reason"), QStringLiteral("read_only")}});
    return errorReply(404, QStringLiteral("Task not found"));
}

ScriptedReply FakeService::uploadAttachment(Call& call)
{
    // The task is checked before the body is parsed, so a request for a task the user can't reach
    // is refused whatever it carries.
    FakeTask& task = taskFor(call, call.args.value(0));
    const MultipartPart file = uploadedFile(call.request);
    FakeAttachment a;
    a.id = nextId("att");
    a.originalFilename = *file.filename;
    // The address contains the id, so the id must be set first.
    a.fileUrl = fileUrl(a.id, a.originalFilename);
    // Measured from the bytes received, not taken from anything the client states.
    a.fileSize = file.data.size();
    a.mimeType = QString::fromUtf8(file.contentType);
    a.createdAt = now();
    a.data = file.data;
    task.attachments.append(a);
    return jsonReply(QJsonObject{{QStringLiteral("attachment"), a.toJson()}}, 201);
}

ScriptedReply FakeService::removeAttachment(Call& call)
{
    FakeTask& task = taskFor(call, call.args.value(0));
    const QString id = call.query(QStringLiteral("attachmentId"));
    // Only this task's list is searched, so the id of another task's attachment counts as not
    // found. The number removed tells a hit from a miss.
    const auto removed = task.attachments.removeIf([&](const FakeAttachment& a) { return a.id == id; });
    if (removed == 0)
        return errorReply(404, QStringLiteral("Attachment not found"));
    return jsonReply(QJsonObject{{QStringLiteral("success"), true}});
}

ScriptedReply FakeService::upload(Call& call)
{
    // Belongs to no task or board: the file goes into state.uploads, and the reply's address is
    // the client's only handle on it.
    const MultipartPart file = uploadedFile(call.request);
    FakeUpload u;
    u.id = nextId("upload");
    u.filename = *file.filename;
    u.mimeType = QString::fromUtf8(file.contentType);
    u.data = file.data;
    u.url = fileUrl(u.id, u.filename);
    u.kind = mediaKind(file.contentType);
    state.uploads.append(u);
    return jsonReply(QJsonObject{{QStringLiteral("url"), u.url}, {QStringLiteral("kind"), u.kind}}, 201);
}

// Stored files load without the session, as media do.
ScriptedReply FakeService::mediaFile(Call& call)
{
    // Searches the uploads first, then the attachments of each task. Attachments are found through
    // their task, so deleting the task also ends the serving of its files.
    const QString id = call.args.value(0);
    for (const FakeUpload& u : state.uploads)
        if (u.id == id)
            return ScriptedReply::file(u.data, u.mimeType.toUtf8(), call.request);
    for (const FakeTask& t : state.tasks)
        for (const FakeAttachment& a : t.attachments)
            if (a.id == id)
                return ScriptedReply::file(a.data, a.mimeType.toUtf8(), call.request);
    return errorReply(404, QStringLiteral("File not found"));
}

} // namespace zelvane
