// The board store's writes to tasks, members, columns and labels.

#include "core/board/BoardPaths.h"
#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"

#include "core/board/BoardStoreReplies.h"
#include "core/board/TaskAttachmentUploadError.h"
#include "core/files/UploadEndpoints.h"
#include "core/model/TaskAttachment.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace zelvane {

// What the merge of a whole-list write needs of the store, copied when the
// write starts: the read runs inside it, where the store may go meanwhile.
struct ListMergeInputs {
    SessionClient api;
    QString membersPath;
    QString taskId;
    QJsonObject fields;
    QJsonObject base;
    // The store's copies, taken where a read fails.
    QJsonObject storeLists;
    std::optional<QList<BoardMember>> storeMembers;
    QList<TaskLabel> storeLabels;
    bool labelsLoaded = false;
};

namespace {

QJsonArray stringArray(const QStringList& values)
{
    return QJsonArray::fromStringList(values);
}

QString membersPath(const QString& boardId)
{
    return QStringLiteral("/api/brevant/boards/") + APIClient::segment(boardId) + QStringLiteral("/members");
}

APIClient::Query queryOf(const QString& name, const QString& value)
{
    APIClient::Query query;
    query.insert(name, value);
    return query;
}

// The task and, when people are sent, the board's members as the service
// holds them now; the store's copies where a read fails (the write itself
// then tells whether the service is there).
QCoro::Task<TaskListMerge> mergeOntoService(ListMergeInputs in)
{
    QJsonObject fresh = in.storeLists;
    std::optional<QSet<QString>> labels;
    if (in.labelsLoaded) {
        labels.emplace();
        for (const TaskLabel& label : in.storeLabels)
            labels->insert(label.id);
    }
    try {
        const Task task =
            co_await in.api.get<Task>(BoardPaths::tasks + QLatin1Char('/') + APIClient::segment(in.taskId));
        fresh = TaskListMerge::listsOf(task);
        // A label a teammate made since the last reload is known by the task
        // that wears it.
        if (labels && task.labelObjects)
            for (const TaskLabel& label : *task.labelObjects)
                labels->insert(label.id);
    } catch (const std::exception&) {
        qCInfo(lcBoard).noquote() << "Task not read before a list write:"
                                  << Log::describe(std::current_exception());
    }
    if (fresh.isEmpty())
        fresh = in.base;

    std::optional<QSet<QString>> members;
    if (in.fields.contains(QStringLiteral("assignees")) || in.fields.contains(QStringLiteral("reviewers"))) {
        std::optional<QList<BoardMember>> list = in.storeMembers;
        try {
            if (auto read = co_await in.api.get<std::optional<MembersResponse>>(in.membersPath))
                list = std::move(read->members);
        } catch (const std::exception&) {
            qCInfo(lcBoard).noquote()
                << "Members not read before a list write:" << Log::describe(std::current_exception());
        }
        if (list) {
            members.emplace();
            for (const BoardMember& member : *list)
                members->insert(member.id);
        }
    }
    co_return TaskListMerge::merge(std::move(in.fields), in.base, fresh, {members, labels});
}

} // namespace

ListMergeInputs BoardStore::listMergeInputs(QString id, QJsonObject fields, QJsonObject base) const
{
    ListMergeInputs in{m_api,
                       membersPath(m_boardId),
                       id,
                       std::move(fields),
                       std::move(base),
                       {},
                       {},
                       m_labels,
                       m_lastSyncedAt.has_value() || !m_labels.isEmpty()};
    for (const Task& task : m_tasks)
        if (task.id == id) {
            in.storeLists = TaskListMerge::listsOf(task);
            break;
        }
    if (m_membersLoaded)
        in.storeMembers = m_members;
    return in;
}

QCoro::Task<TaskListMerge> BoardStore::mergeTaskLists(QString id, QJsonObject fields, QJsonObject base)
{
    co_return co_await mergeOntoService(listMergeInputs(std::move(id), std::move(fields), std::move(base)));
}

QCoro::Task<TaskListMerge> BoardStore::updateTaskLists(QString id, QJsonObject fields, QJsonObject base)
{
    if (std::none_of(TaskListMerge::keys.cbegin(), TaskListMerge::keys.cend(),
                     [&fields](const QString& key) { return fields.contains(key); })) {
        const TaskListMerge unchanged = TaskListMerge::merge(fields, {}, {}, {});
        co_await updateTask(std::move(id), std::move(fields));
        co_return unchanged;
    }
    ListMergeInputs in = listMergeInputs(id, std::move(fields), std::move(base));
    TaskListMerge sent;
    Operation send = [in = std::move(in), id, &sent]() -> QCoro::Task<void> {
        const TaskListMerge merged = co_await mergeOntoService(in);
        QJsonObject body = merged.fields();
        body.insert(QStringLiteral("id"), id);
        co_await in.api.sendJSON(BoardPaths::tasks, "PATCH", body);
        sent = merged;
    };
    co_await performWrite(std::move(send));
    co_return sent;
}

// One request as one write.
QCoro::Task<void> BoardStore::writeJSON(QString path, QByteArray method, QJsonObject body)
{
    const SessionClient api = m_api;
    Operation send = [api, path, method, body]() -> QCoro::Task<void> {
        co_await api.sendJSON(path, method, body);
    };
    co_await performWrite(std::move(send));
}

QCoro::Task<void> BoardStore::writeDelete(QString path, APIClient::Query query)
{
    const SessionClient api = m_api;
    Operation send = [api, path, query]() -> QCoro::Task<void> { co_await api.deleteRequest(path, query); };
    co_await performWrite(std::move(send));
}

// --- Tasks.

QCoro::Task<QString> BoardStore::createTask(NewTask task)
{
    const Requests::Ticket life = m_requests.ticket();
    const SessionClient api = m_api;

    QJsonObject body;
    body.insert(QStringLiteral("title"), task.title);
    body.insert(QStringLiteral("boardId"), m_boardId);
    body.insert(QStringLiteral("columnId"), task.columnId);
    body.insert(QStringLiteral("isLocked"), task.isLocked);
    if (!task.description.isEmpty())
        body.insert(QStringLiteral("description"), task.description);
    if (!task.labels.isEmpty())
        body.insert(QStringLiteral("labels"), stringArray(task.labels));
    if (!task.assignees.isEmpty())
        body.insert(QStringLiteral("assignees"), stringArray(task.assignees));
    if (!task.reviewers.isEmpty())
        body.insert(QStringLiteral("reviewers"), stringArray(task.reviewers));
    if (!task.prUrl.isEmpty())
        body.insert(QStringLiteral("prUrl"), task.prUrl);
    if (task.startDate)
        body.insert(QStringLiteral("startDate"), *task.startDate);
    if (task.endDate)
        body.insert(QStringLiteral("endDate"), *task.endDate);
    if (!task.checklist.isEmpty()) {
        QJsonArray checklist;
        for (const ChecklistItem& item : task.checklist)
            checklist.append(item.payload());
        body.insert(QStringLiteral("checklist"), checklist);
    }

    QString createdId;
    const QList<PendingUpload> files = task.files;
    Operation create = [api, body, files, &createdId]() -> QCoro::Task<void> {
        const CreatedTaskId created = co_await api.sendJSON<CreatedTaskId>(BoardPaths::tasks, "POST", body);
        createdId = created.id;
        const UploadEndpoints endpoints(api);
        int uploaded = 0;
        for (const PendingUpload& file : files) {
            std::optional<APIError> failure;
            try {
                co_await endpoints.addAttachment(createdId, file);
            } catch (const APIError& error) {
                failure = error;
            }
            if (failure)
                throw TaskAttachmentUploadError(*failure, createdId, file, uploaded);
            ++uploaded;
        }
    };

    std::exception_ptr failure;
    bool created = false;
    try {
        co_await performWrite(std::move(create), false);
    } catch (const TaskAttachmentUploadError&) {
        failure = std::current_exception();
        created = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The task exists, or may (its reply was lost): show the board as the
        // service has it, so that nobody creates the task a second time.
        if ((created || outcomeUnknown(failure)) && live(life, this))
            co_await refresh();
        std::rethrow_exception(failure);
    }
    co_return createdId;
}

QCoro::Task<void> BoardStore::updateTask(QString id, QJsonObject fields)
{
    fields.insert(QStringLiteral("id"), id);
    co_await writeJSON(BoardPaths::tasks, "PATCH", std::move(fields));
}

QCoro::Task<void> BoardStore::updateReviewers(QString taskId, QStringList reviewers)
{
    const Requests::Ticket life = m_requests.ticket();
    QJsonObject body;
    body.insert(QStringLiteral("id"), taskId);
    body.insert(QStringLiteral("reviewers"), stringArray(reviewers));
    startWriteEra();
    // Not settled: the caller hears whether the service kept the list,
    // whatever becomes of the store meanwhile.
    std::optional<SavedReviewers> reply;
    std::exception_ptr failure;
    try {
        reply = co_await m_api.sendJSON<SavedReviewers>(BoardPaths::tasks, "PATCH", body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (life.current())
        startWriteEra();
    if (failure) {
        // A lost reply leaves the list unknown: the card shows the service's.
        if (outcomeUnknown(failure) && live(life, this))
            co_await refresh();
        std::rethrow_exception(failure);
    }
    const SavedReviewers& saved = *reply;

    const QSet<QString> wanted(reviewers.cbegin(), reviewers.cend());
    if (!saved.reviewers || QSet<QString>(saved.reviewers->cbegin(), saved.reviewers->cend()) != wanted) {
        throw APIError::server(409, Tr::tr("The server did not save the reviewers. Reviewer support "
                                           "needs to be deployed on the website before this app can "
                                           "save selections."));
    }
    if (!live(life, this))
        co_return;
    co_await refresh();
    if (!live(life, this))
        co_return;
    // The reload may have been skipped for a pending write: the saved list
    // shows at once all the same.
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        if (m_tasks[i].id == taskId) {
            QList<Task> tasks = m_tasks;
            tasks[i].reviewers = *saved.reviewers;
            setTasks(std::move(tasks));
            break;
        }
    }
}

QCoro::Task<void> BoardStore::deleteTask(QString id)
{
    co_await writeDelete(BoardPaths::tasks, queryOf(QStringLiteral("id"), id));
}

// --- Members.

QCoro::Task<void> BoardStore::inviteMember(QString email, QString role)
{
    QJsonObject body;
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("role"), role);
    co_await writeJSON(membersPath(m_boardId), "POST", std::move(body));
}

QCoro::Task<void> BoardStore::updateMemberRole(QString userId, QString role)
{
    const Requests::Ticket life = m_requests.ticket();
    QJsonObject body;
    body.insert(QStringLiteral("userId"), userId);
    body.insert(QStringLiteral("role"), role);
    co_await writeJSON(membersPath(m_boardId), "PUT", std::move(body));
    if (!live(life, this) || !m_membersLoaded)
        co_return;
    QList<BoardMember> members = m_members;
    for (BoardMember& member : members)
        if (member.id == userId)
            member.role = role;
    setMembers(std::move(members));
}

QCoro::Task<void> BoardStore::removeMember(QString userId)
{
    const Requests::Ticket life = m_requests.ticket();
    co_await writeDelete(membersPath(m_boardId), queryOf(QStringLiteral("userId"), userId));
    if (!live(life, this))
        co_return;
    // The reload that followed may not have brought the member list (whoever
    // removes themself may no longer read it), and the list keeps its last
    // value then: the change the service took shows all the same, and with
    // it who may still manage the board.
    QList<BoardMember> members = m_members;
    if (members.removeIf([&userId](const BoardMember& member) { return member.id == userId; }) > 0)
        setMembers(std::move(members));
}

// --- Columns.

QCoro::Task<void> BoardStore::createColumn(QString name, QString color, QString columnType)
{
    QJsonObject body;
    body.insert(QStringLiteral("boardId"), m_boardId);
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("color"), color);
    if (!columnType.isEmpty())
        body.insert(QStringLiteral("columnType"), columnType);
    co_await writeJSON(BoardPaths::columns, "POST", std::move(body));
}

QCoro::Task<void> BoardStore::updateColumn(QString id, QJsonObject fields)
{
    fields.insert(QStringLiteral("id"), id);
    co_await writeJSON(BoardPaths::columns, "PUT", std::move(fields));
}

QCoro::Task<void> BoardStore::saveColumnWidth(QString id, double width)
{
    const Requests::Ticket life = m_requests.ticket();
    // Halves away from zero: 240.5 gives 241.
    const qint64 rounded = std::llround(width);
    QJsonObject body;
    body.insert(QStringLiteral("id"), id);
    body.insert(QStringLiteral("width"), rounded);
    // A reload that began before the save must not bring the old width back.
    startWriteEra();
    std::optional<APIError> failure;
    try {
        co_await m_api.sendJSON(BoardPaths::columns, "PUT", body);
    } catch (const APIError& error) {
        failure = error;
    } catch (...) {
        // Shown as a plain "not saved" error; the log keeps what it was.
        qCWarning(lcBoard).noquote() << "Column width save failed:"
                                     << Log::describe(std::current_exception());
        failure = APIError::decoding(Tr::tr("the width could not be saved"));
    }
    if (!live(life, this)) {
        if (failure)
            qCInfo(lcBoard).noquote()
                << "Column width not saved after the board closed:" << Log::describe(*failure);
        co_return;
    }
    startWriteEra();
    if (!failure) {
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].id == id) {
                QList<Column> columns = m_columns;
                columns[i].width = double(rounded);
                setColumns(std::move(columns));
                break;
            }
        }
        co_return;
    }
    // The reload brings back the width the service holds; the message is set
    // after it, so that a successful reload does not wipe it at once.
    co_await refresh();
    if (live(life, this))
        setError(Tr::tr("Column width wasn't saved: ") + Log::describe(*failure));
}

// --- Labels.

QCoro::Task<void> BoardStore::createLabel(QString name, QString color)
{
    QJsonObject body;
    body.insert(QStringLiteral("boardId"), m_boardId);
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("color"), color);
    co_await writeJSON(BoardPaths::labels, "POST", std::move(body));
}

QCoro::Task<void> BoardStore::updateLabel(QString id, QString name, QString color)
{
    QJsonObject body;
    body.insert(QStringLiteral("id"), id);
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("color"), color);
    co_await writeJSON(BoardPaths::labels, "PUT", std::move(body));
}

QCoro::Task<void> BoardStore::deleteLabel(QString id)
{
    co_await writeDelete(BoardPaths::labels, queryOf(QStringLiteral("id"), id));
}

} // namespace zelvane
