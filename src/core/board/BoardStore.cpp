#include "core/board/BoardStore.h"
#include "core/async/Detached.h"
#include "core/logging/Log.h"
#include "core/platform/AllocatorSetup.h"
#include "core/platform/Tr.h"

#include "core/board/BoardStoreReplies.h"
#include "core/model/BootstrapResponse.h"

#include <QMimeData>

#include <algorithm>

namespace zelvane {

namespace {

QString boardPath(const QString& boardId, const char* rest)
{
    return QStringLiteral("/api/brevant/boards/") + APIClient::segment(boardId) + QLatin1String(rest);
}

// A reload brings every task as a new record, each with its texts in a block
// of its own. The unchanged ones take the record the store holds already:
// the screens' card caches and lists keep copies of those, and would
// otherwise hold the board's previous records alive beside the new ones (a
// second board in memory after a teammate's change). Tasks are matched by
// place, and by id where the order changed.
void keepUnchangedRecords(QList<Task>& fresh, const QList<Task>& held)
{
    QHash<QStringView, qsizetype> heldAt;
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        Task& task = fresh[i];
        qsizetype at = i;
        if (at >= held.size() || held[at].id != task.id) {
            if (heldAt.isEmpty()) {
                heldAt.reserve(held.size());
                for (qsizetype j = 0; j < held.size(); ++j)
                    heldAt.insert(held[j].id, j);
            }
            at = heldAt.value(task.id, -1);
        }
        if (at >= 0 && held[at] == task)
            task = held[at];
    }
}

} // namespace

BoardStore::BoardStore(QString boardId, APIClient& api, QObject* parent)
    : QObject(parent), m_boardId(std::move(boardId)), m_api(api)
{
    for (QTimer* timer : {&m_pollTimer, &m_syncTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        if (m_pollRunning)
            m_pollLoop.start(runPollPass(false));
    });
    connect(&m_syncTimer, &QTimer::timeout, this, [this] {
        if (m_syncRunning)
            m_syncLoop.start(runSyncPass());
    });
}

BoardStoreRef BoardStore::create(QString boardId, APIClient& api)
{
    auto* store = new BoardStore(std::move(boardId), api);
    store->m_shared = true;
    return BoardStoreRef(*store);
}

void BoardStore::release()
{
    if (--m_references > 0 || !m_shared)
        return;
    stop();
    deleteWhenIdle();
}

void BoardStore::deleteWhenIdle()
{
    if (m_references > 0)
        return;
    if (m_pendingWrites == 0) {
        deleteLater();
        return;
    }
    // A write still sending finishes first, so its rollback or reload has a
    // store to land in and nobody's change is cut in half.
    connect(this, &BoardStore::pendingWritesChanged, this, &BoardStore::deleteWhenIdle, Qt::UniqueConnection);
}

BoardStore::~BoardStore()
{
    cancelPoll();
    cancelSync();
}

// --- Published state.

bool BoardStore::setColumns(QList<Column> columns)
{
    // Only real changes are announced: an unchanged reload redraws nothing.
    if (m_columns == columns)
        return false;
    m_columns = std::move(columns);
    emit columnsChanged();
    return true;
}

bool BoardStore::setTasks(QList<Task> tasks)
{
    if (m_tasks == tasks)
        return false;
    keepUnchangedRecords(tasks, m_tasks);
    m_tasks = std::move(tasks);
    emit tasksChanged();
    return true;
}

void BoardStore::setMembers(QList<BoardMember> members)
{
    const bool firstList = !m_membersLoaded;
    m_membersLoaded = true;
    if (m_members != members) {
        m_members = std::move(members);
        emit membersChanged();
    }
    if (firstList)
        emit membersLoadedChanged();
}

bool BoardStore::setLabels(QList<TaskLabel> labels)
{
    if (m_labels == labels)
        return false;
    m_labels = std::move(labels);
    emit labelsChanged();
    return true;
}

void BoardStore::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void BoardStore::setError(std::optional<QString> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    emit errorChanged();
}

void BoardStore::setLastSyncedAt(QDateTime at)
{
    m_lastSyncedAt = std::move(at);
    emit lastSyncedAtChanged();
}

void BoardStore::setPendingWrites(int count)
{
    m_pendingWrites = std::max(0, count);
    emit pendingWritesChanged();
}

void BoardStore::setActiveDrag(std::optional<BoardDragPayload> drag)
{
    if (m_activeDrag == drag)
        return;
    m_activeDrag = std::move(drag);
    emit activeDragChanged();
}

// --- Lifecycle.

void BoardStore::start()
{
    cancelPoll();
    m_pollRunning = true;
    // A round of the loop that ended is still waiting for its reply: the new
    // loop's first round follows it rather than send a second reload beside
    // it (the client's deadline bounds how long that is).
    if (m_pollRoundOut) {
        m_pollStartWaiting = true;
        return;
    }
    m_pollLoop.start(runPollPass(true));
}

void BoardStore::stop()
{
    cancelPoll();
    cancelSync();
}

void BoardStore::configureAutoCreate(bool enabled)
{
    cancelSync();
    if (!enabled)
        return;
    m_syncRunning = true;
    m_syncLoop.start(runSyncPass());
}

void BoardStore::cancelPoll()
{
    m_pollTimer.stop();
    m_pollLoop.restart();
    m_pollRunning = false;
    m_pollStartWaiting = false;
}

void BoardStore::cancelSync()
{
    m_syncTimer.stop();
    m_syncLoop.restart();
    m_syncRunning = false;
}

// One round of the poll loop: a reload, then the pause before the next, so the
// pause counts from the end of a reload and rounds never overlap. A round
// waits for its reload to end even when its loop ended meanwhile: a loop
// started again in the meantime begins only then.
QCoro::Task<void> BoardStore::runPollPass(bool initial)
{
    const Requests::Ticket loop = m_pollLoop.ticket();
    m_pollRoundOut = true;
    try {
        co_await m_requests.settle(refreshIn(initial, false, loop));
    } catch (const std::exception&) {
        qCWarning(lcBoard).noquote() << "Board reload failed:" << Log::describe(std::current_exception());
    }
    m_pollRoundOut = false;
    if (loop.current()) {
        m_pollTimer.start(m_intervals.poll);
    } else if (m_pollRunning && m_pollStartWaiting) {
        m_pollStartWaiting = false;
        m_pollLoop.start(runPollPass(true));
    }
}

// One pass of the pull-request sync loop. Every failure counts as nothing
// created; only created tasks cause a reload.
QCoro::Task<void> BoardStore::runSyncPass()
{
    const Requests::Ticket loop = m_syncLoop.ticket();
    try {
        const QString path = boardPath(m_boardId, "/pulls/sync");
        std::optional<qint64> created;
        std::optional<QString> failure;
        try {
            const AutoSyncResult result =
                co_await m_requests.settle(m_api.sendJSON<AutoSyncResult>(path, "POST", QJsonObject()));
            created = result.created;
        } catch (const std::exception&) {
            // Counts as nothing created.
            failure = Log::describe(std::current_exception());
        }
        // The failure streak hears of it even when the loop ended meanwhile.
        if (failure)
            m_syncFailures.failed(*failure);
        loop.check();
        if (created)
            m_syncFailures.succeeded();
        if (created && *created > 0)
            co_await Requests::settleWith(loop, refreshIn(false, false, loop));
        m_syncTimer.start(m_intervals.autoSync);
    } catch (const std::exception&) {
        qCWarning(lcBoard).noquote() << "Pull-request sync pass failed:"
                                     << Log::describe(std::current_exception());
    }
}

// --- Reload.

QCoro::Task<void> BoardStore::refresh(bool initial, bool syncPullRequests)
{
    try {
        co_await refreshIn(initial, syncPullRequests, std::nullopt);
    } catch (const RequestDropped&) {
        // The store went while the reload waited. The reload is the store's
        // own business: its caller is told of no failure, and nothing is
        // left to apply.
        co_return;
    }
}

QCoro::Task<void> BoardStore::refreshIn(bool initial, bool syncPullRequests,
                                        std::optional<Requests::Ticket> loop)
{
    // Nobody would see it: a store that nobody holds any more sends nothing.
    // A stopped one still reloads for whoever holds it, shown or not.
    if (!held())
        co_return;
    // Every await below settles on the store's life, so past each one the
    // store exists. Whether this reload may still change anything: a store
    // let go of takes nothing; an ended loop only stops its reload from
    // applying a board load that returns afterwards.
    const auto current = [&] { return held() && (!loop || loop->current()); };
    // Every way out while the store exists ends the loading state this
    // reload began.
    const auto endLoading = [&] {
        if (initial)
            setLoading(false);
    };

    if (initial)
        setLoading(true);
    // A write's own reload follows it, so a reload in its midst is only a
    // wasted request, unless the write is stuck: then a teammate's changes
    // would wait for the client's whole deadline.
    if (m_pendingWrites != 0 && !writesStuck()) {
        endLoading();
        co_return;
    }
    const bool besideWrites = m_pendingWrites != 0;
    m_reloads.restart();
    ++m_reloadCount;
    const Requests::Ticket reload = m_reloads.ticket();
    const Requests::Ticket writes = m_writes.ticket();

    if (initial || syncPullRequests) {
        const QString path = QStringLiteral("/api/brevant/tasks/check-merged");
        QJsonObject body;
        body.insert(QStringLiteral("boardId"), m_boardId);
        try {
            co_await m_requests.settle(m_api.sendJSON(path, "POST", body));
        } catch (const std::exception&) {
            // The merged-state check is a courtesy: the board loads without it.
            qCInfo(lcBoard).noquote()
                << "Merged-state check failed:" << Log::describe(std::current_exception());
        }
        if (!current()) {
            endLoading();
            co_return;
        }
    }

    std::optional<BootstrapResponse> board;
    std::optional<APIError> failure;
    try {
        const QString path = boardPath(m_boardId, "/bootstrap");
        board = co_await m_requests.settle(m_api.get<BootstrapResponse>(path));
    } catch (const APIError& error) {
        failure = error;
    } catch (const std::exception&) {
        // Shown as a plain "unreadable" error; the log keeps what it was.
        qCWarning(lcBoard).noquote() << "Board load failed:" << Log::describe(std::current_exception());
        failure = APIError::decoding(Tr::tr("the board could not be read"));
    }
    if (!held()) {
        endLoading();
        co_return;
    }
    if (failure) {
        m_reloadFailures.failed(Log::describe(*failure));
        // An expired session is the sign-out path's business, not a board error.
        if (failure->kind() != APIError::Kind::unauthorized && reload.current())
            setError(Log::describe(*failure));
        endLoading();
        co_return;
    }
    // A write that began or ended meanwhile has its own reload coming.
    if (!current() || !reload.current() || !writes.current() || (m_pendingWrites != 0 && !besideWrites)) {
        endLoading();
        co_return;
    }

    if (m_pendingWrites != 0)
        layMovesOver(*board);
    const bool changed = applyBoard(std::move(*board));

    // The member list fails silently on screen: the members keep their last
    // value, and the reload's failure streak notes it.
    std::optional<MembersResponse> members;
    std::optional<QString> membersFailure;
    try {
        const QString path = boardPath(m_boardId, "/members");
        members = co_await m_requests.settle(m_api.get<std::optional<MembersResponse>>(path));
    } catch (const std::exception&) {
        membersFailure =
            QStringLiteral("board members not refreshed: ") + Log::describe(std::current_exception());
    }
    if (membersFailure)
        m_reloadFailures.failed(*membersFailure);
    else
        m_reloadFailures.succeeded();
    if (!held()) {
        endLoading();
        co_return;
    }
    if (members && reload.current() && writes.current())
        setMembers(std::move(members->members));
    setLastSyncedAt(QDateTime::currentDateTime());
    setError(std::nullopt);
    endLoading();
    // A change lets go of a whole board's worth of records (the old set), to
    // give back. A reload that changed nothing lets go of the fresh set it
    // read, and the next poll reads the same set into that same memory:
    // giving it back would only have the system take the pages away and fault
    // them in again a poll later, on every poll of an idle board (most of an
    // unchanged poll's time on the GUI thread).
    if (changed)
        AllocatorSetup::giveBackWhenQuiet();
}

bool BoardStore::applyBoard(BootstrapResponse&& board)
{
    QList<Column> columns = std::move(board.columns);
    std::stable_sort(columns.begin(), columns.end(),
                     [](const Column& a, const Column& b) { return a.order < b.order; });
    const bool changedColumns = setColumns(std::move(columns));
    const bool changedTasks = setTasks(std::move(board.tasks));
    const bool changedLabels = setLabels(std::move(board.labels));
    return changedColumns || changedTasks || changedLabels;
}

bool BoardStore::writesStuck() const
{
    return m_pendingWrites != 0 && m_newestWrite.isValid() &&
           m_newestWrite.elapsed() >= m_intervals.stuckWrite.count();
}

void BoardStore::layMovesOver(BootstrapResponse& board) const
{
    for (const std::shared_ptr<const BoardPlaces>& move : m_movesUnderWay) {
        move->layOver(board.tasks);
        move->layOver(board.columns);
    }
}

// --- Write wrapper.

bool BoardStore::outcomeUnknown(const std::exception_ptr& failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const APIError& error) {
        return error.kind() == APIError::Kind::network;
    } catch (...) {
        return false;
    }
}

QCoro::Task<void> BoardStore::performWrite(Operation operation, bool reloadWhenUnknown)
{
    const Requests::Ticket life = m_requests.ticket();
    // A reload begun before or during the write may hold the board as it
    // was before it: neither may apply, whatever the write's outcome.
    startWriteEra();
    m_newestWrite.start();
    setPendingWrites(m_pendingWrites + 1);
    std::exception_ptr failure;
    try {
        // Not settled: the write's requests are the user's change, sent to
        // their end, and their outcome reaches the caller whatever becomes
        // of the store meanwhile.
        co_await operation();
    } catch (...) {
        failure = std::current_exception();
    }
    // The count is bookkeeping, kept right even after stop(); a store that
    // is gone has nothing left to count.
    if (life.current()) {
        startWriteEra();
        setPendingWrites(m_pendingWrites - 1);
    }
    if (failure) {
        // The reply was lost, not refused: the service may hold the change
        // (a task made, a column renamed) or not. The board shows which, so
        // that nobody makes the task a second time to be sure.
        if (reloadWhenUnknown && outcomeUnknown(failure) && live(life, this))
            co_await refresh();
        std::rethrow_exception(failure);
    }
    if (live(life, this))
        co_await refresh();
}

// --- Reads.

QList<Task> BoardStore::tasks(const QString& columnId) const
{
    QList<Task> out;
    for (const Task& task : m_tasks) {
        if (task.columnId && *task.columnId == columnId)
            out.append(task);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Task& a, const Task& b) { return a.order.value_or(0) < b.order.value_or(0); });
    return out;
}

std::optional<QString> BoardStore::role(const std::optional<QString>& userId) const
{
    if (!userId)
        return std::nullopt;
    for (const BoardMember& member : m_members) {
        if (member.id == *userId)
            return member.role;
    }
    return std::nullopt;
}

// --- Drags.

std::optional<QString> BoardStore::draggingTaskId() const
{
    if (m_activeDrag && m_activeDrag->kind == BoardDragPayload::Kind::task)
        return m_activeDrag->id;
    return std::nullopt;
}

std::optional<QString> BoardStore::draggingColumnId() const
{
    if (m_activeDrag && m_activeDrag->kind == BoardDragPayload::Kind::column)
        return m_activeDrag->id;
    return std::nullopt;
}

QMimeData* BoardStore::beginDrag(BoardDragPayload::Kind kind, const QString& id)
{
    BoardDragPayload payload;
    payload.kind = kind;
    payload.boardId = m_boardId;
    payload.id = id;
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(payload.toJson()));
    setActiveDrag(std::move(payload));
    return data;
}

void BoardStore::finishDrag(const BoardDragPayload& payload)
{
    if (m_activeDrag == payload && !m_completingDrops.contains(payload.session))
        setActiveDrag(std::nullopt);
}

} // namespace zelvane
