/*
 * Keeps the state of one open task in step with its board and turns the store's board-wide signals
 * into narrower ones by comparing with remembered copies. The checklist draft is taken from the
 * board together with a base; a save hands both to the queue, and a board change arriving during a
 * save or a row edit is flagged and taken afterwards. A comment passes from submitComment(),
 * perhaps by way of merge verification, to sendComment(), and commentSent() clears what went out.
 * appear() starts the workspace store and fills the draft; disappear() and the destructor stop it.
 */
#include "core/workspace/FullTaskController.h"

#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/text/TrimBlanks.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace zelvane {

namespace {

// This path marks a GitLab merge request on whatever host it lives, so isGitLabRequest() needs no
// list of hosts.
const QString mergeRequestPath = QStringLiteral("/-/merge_requests/");

} // namespace

FullTaskController::FullTaskController(AppState& app, BoardStoreRef store, Task task, QString boardName,
                                       Action onDeleted, Action onClose, QObject* parent)
    : QObject(parent), m_app(app), m_store(std::move(store)), m_task(std::move(task)),
      m_boardName(std::move(boardName)), m_onDeleted(std::move(onDeleted)), m_onClose(std::move(onClose)),
      m_workspace(app.api())
{
    // The remembered copies start from the live task, before any signal is connected. The first
    // refresh that leaves this task alone then compares equal and redraws nothing. The checklist
    // draft stays empty until appear().
    const Task live = liveTask();
    m_lastChecklist = live.checklist;
    m_lastPrUrl = live.prUrl;
    m_shownTask = live;
    m_shownColumn = column();
    m_shownBoard = liveBoard();
    connect(m_store.get(), &BoardStore::tasksChanged, this, &FullTaskController::onTasksChanged);
    connect(m_store.get(), &BoardStore::columnsChanged, this, &FullTaskController::onColumnsChanged);
    connect(&m_app, &AppState::boardsChanged, this, &FullTaskController::onBoardsChanged);
    // Ownership and the right to edit are worked out from the user id, so a change of user has to
    // redraw what depends on the board too.
    connect(&m_app, &AppState::userIdChanged, this, &FullTaskController::liveBoardChanged);
    // The tiles follow the request's details and the provider's connection;
    // a choice whose tile goes away goes with it.
    connect(&m_workspace, &TaskWorkspaceStore::prChanged, this, &FullTaskController::dropHiddenMergeChoice);
    connect(&m_app, &AppState::githubStatusChanged, this, &FullTaskController::dropHiddenMergeChoice);
    connect(&m_app, &AppState::gitlabStatusChanged, this, &FullTaskController::dropHiddenMergeChoice);
    connect(&m_checklistSaves, &ChecklistSaveQueue::failed, this, [this](const QString& description) {
        // The checklist shows what the service holds.
        m_checklistFailed = m_checklistAsked;
        // Collected before takeLiveChecklist() replaces the draft it reads; afterwards the draft
        // would equal the board's copy and no entry would be missing. The signal goes out last, so
        // a receiver finds the new draft in place.
        const QStringList lost = checklistAddsNotHeld();
        setChecklistError(description);
        takeLiveChecklist();
        if (!lost.isEmpty())
            emit checklistAddsRefused(lost);
    });
    // A board change that comes after this point sets the flag again, and checklistSavesEnded()
    // then takes it.
    connect(&m_checklistSaves, &ChecklistSaveQueue::sending, this, [this] {
        // The list on its way is newer than anything the board brought so far.
        m_checklistBehind = false;
    });
    connect(&m_checklistSaves, &ChecklistSaveQueue::finished, this, &FullTaskController::checklistSavesEnded);
    // Moves the base on but leaves the draft alone, which may already hold newer edits. With base
    // [a] and [a, b] sent, the next save starts from [a, b]; otherwise b would count as a fresh
    // change again.
    connect(&m_checklistSaves, &ChecklistSaveQueue::saved, this,
            [this](const QJsonArray& sent, const QString& line) {
                // What the user changes next is told from what went.
                m_checklistBase = sent;
                setChecklistNote(line);
            });
    connect(&m_commentSender, &CommentSender::sent, this, &FullTaskController::commentSent);
    connect(m_store.get(), &BoardStore::lastSyncedAtChanged, this, &FullTaskController::checklistReloaded);
}

FullTaskController::~FullTaskController()
{
    // Covers a controller destroyed without disappear(); after a normal disappear() this is a
    // second stop.
    m_workspace.stop();
}

// --- Lifecycle.

void FullTaskController::appear()
{
    // Started with the live task, as the board may have changed it since it was opened. The draft
    // is then replaced too, so unsaved checklist changes do not outlast a new appear().
    m_workspace.start(liveTask());
    takeLiveChecklist();
}

void FullTaskController::disappear()
{
    m_workspace.stop();
}

void FullTaskController::onTasksChanged()
{
    // Once the board no longer holds the task, this is the task as it was opened, and its
    // differences from the last live copy count as changes below.
    const Task live = liveTask();
    if (live.checklist != m_lastChecklist) {
        m_lastChecklist = live.checklist;
        // Taking the list now would remove the row under the user's cursor or overwrite changes
        // not yet saved. m_lastChecklist has already moved on, so this flag is the one record that
        // a newer list is waiting.
        if (m_checklistSaves.saving() || m_checklistEditing)
            m_checklistBehind = true;
        else
            takeLiveChecklist();
    }
    if (live.prUrl != m_lastPrUrl) {
        m_lastPrUrl = live.prUrl;
        m_requests.start(m_workspace.refreshPR(live));
        // Called without waiting for the new details: a removed link leaves no action on offer, so
        // the choice must go at once.
        dropHiddenMergeChoice();
    }
    // A refresh brings every task of the board; the view is redrawn only for
    // its own, so a teammate's edit elsewhere keeps a selection in a comment
    // and the focus where they are.
    if (live == m_shownTask)
        return;
    m_shownTask = live;
    // The task may have moved to another column. Left stale, the next onColumnsChanged() would
    // find a difference and announce the same move again.
    m_shownColumn = column();
    emit liveTaskChanged();
}

void FullTaskController::onColumnsChanged()
{
    // Catches a renamed, changed or deleted column while the task itself stays the same; a deleted
    // one gives none here and "Unknown" as its name.
    std::optional<Column> now = column();
    if (now == m_shownColumn)
        return;
    m_shownColumn = std::move(now);
    emit liveTaskChanged();
}

void FullTaskController::onBoardsChanged()
{
    std::optional<Board> now = liveBoard();
    if (now == m_shownBoard)
        return;
    m_shownBoard = std::move(now);
    emit liveBoardChanged();
}

void FullTaskController::takeLiveChecklist()
{
    m_checklistBehind = false;
    QList<ChecklistItem> live = liveTask().checklist.value_or(QList<ChecklistItem>());
    // Draft and base must come from the same copy, or a teammate's change between the two would
    // look like the user's. The base is built first because `live` is moved into the draft below.
    m_checklistBase = QJsonArray();
    for (const ChecklistItem& item : std::as_const(live))
        m_checklistBase.append(item.payload());
    setChecklistDraft(std::move(live));
}

// A choice whose tile is no longer offered would be sent unseen.
void FullTaskController::dropHiddenMergeChoice()
{
    // Applies to whatever action is chosen, not merge alone: without a linked request or a
    // connected provider the offered list is empty.
    if (m_reviewAction && !offeredReviewActions().contains(*m_reviewAction))
        setReviewAction(std::nullopt);
}

// --- View state.

void FullTaskController::setConfirmDelete(bool value)
{
    if (m_confirmDelete == value)
        return;
    m_confirmDelete = value;
    emit confirmDeleteChanged();
}

void FullTaskController::setErrorText(std::optional<QString> text)
{
    // Set without comparing, so a second failure with the same text is announced again.
    m_errorText = std::move(text);
    emit errorTextChanged();
}

void FullTaskController::setDraft(const QString& text)
{
    if (m_draft == text)
        return;
    m_draft = text;
    emit draftChanged();
}

void FullTaskController::setReviewAction(std::optional<ReviewAction> action)
{
    if (m_reviewAction == action)
        return;
    m_reviewAction = action;
    emit reviewActionChanged();
}

void FullTaskController::toggleReviewAction(ReviewAction action)
{
    setReviewAction(m_reviewAction == action ? std::nullopt : std::optional<ReviewAction>(action));
}

void FullTaskController::setCanvasSize(QSizeF size)
{
    if (m_canvasSize == size)
        return;
    m_canvasSize = size;
    emit canvasSizeChanged();
}

void FullTaskController::setShowEdit(bool value)
{
    if (m_showEdit == value)
        return;
    m_showEdit = value;
    emit showEditChanged();
}

void FullTaskController::setShowLink(bool value)
{
    if (m_showLink == value)
        return;
    m_showLink = value;
    emit showLinkChanged();
}

void FullTaskController::setShowMergeVerify(bool value)
{
    if (m_showMergeVerify == value)
        return;
    m_showMergeVerify = value;
    emit showMergeVerifyChanged();
}

void FullTaskController::setChecklistDraft(QList<ChecklistItem> items)
{
    // Emits even for an equal list, so a view that is out of step with the draft is set right.
    m_checklistDraft = std::move(items);
    emit checklistDraftChanged();
}

void FullTaskController::setUploadingComment(bool value)
{
    if (m_uploadingComment == value)
        return;
    m_uploadingComment = value;
    emit uploadingCommentChanged();
}

void FullTaskController::setShareMessage(std::optional<QString> text)
{
    // Announced even when the text is unchanged, as the same outcome can come twice in a row.
    m_shareMessage = std::move(text);
    emit shareMessageChanged();
}

void FullTaskController::setChecklistError(std::optional<QString> text)
{
    if (m_checklistError == text)
        return;
    m_checklistError = std::move(text);
    emit checklistErrorChanged();
}

void FullTaskController::setChecklistNote(const QString& text)
{
    if (m_checklistNote == text)
        return;
    m_checklistNote = text;
    emit checklistNoteChanged();
}

void FullTaskController::setChecklistEditing(bool editing)
{
    m_checklistEditing = editing;
    // Takes the list that was held back during the edit. If a save is still on its way,
    // checklistSavesEnded() does it instead. With a list waiting and no save running, ending the
    // edit replaces the draft, the edited row included.
    if (!editing && m_checklistBehind && !m_checklistSaves.saving())
        takeLiveChecklist();
}

// --- Derived values.

Task FullTaskController::liveTask() const
{
    for (const Task& t : m_store->tasks())
        if (t.id == m_task.id)
            return t;
    return m_task;
}

std::optional<Board> FullTaskController::liveBoard() const
{
    // None when the app's list lacks the board. Callers pick the cautious reading of that:
    // isBoardOwner() says no, and submitComment() asks for the merge code.
    for (const Board& board : m_app.boards())
        if (board.id == m_store->boardId())
            return board;
    return std::nullopt;
}

bool FullTaskController::isBoardOwner() const
{
    const std::optional<Board> board = liveBoard();
    return board && m_app.isOwner(*board);
}

bool FullTaskController::canEdit() const
{
    return liveTask().canEdit(m_app.userId(), isBoardOwner());
}

std::optional<Column> FullTaskController::column() const
{
    // None both for a task without a column and for a column id the store does not know.
    const Task live = liveTask();
    if (!live.columnId)
        return std::nullopt;
    for (const Column& c : m_store->columns())
        if (c.id == *live.columnId)
            return c;
    return std::nullopt;
}

QString FullTaskController::columnName() const
{
    const std::optional<Column> c = column();
    return c ? c->name : Tr::tr("Unknown");
}

QList<BoardMember> FullTaskController::assignees() const
{
    const QStringList list = liveTask().assignees.value_or(QStringList());
    // A set: a task of thousands of assignees on a board of thousands of
    // members is one pass over each, not their product.
    const QSet<QString> ids(list.cbegin(), list.cend());
    // The result follows the order of the board's members, not that of the assignees. An id listed
    // twice gives one person, and an id without a loaded member is left out.
    QList<BoardMember> out;
    for (const BoardMember& m : m_workspace.members())
        if (ids.contains(m.id))
            out.append(m);
    return out;
}

QList<FullTaskController::Contributor> FullTaskController::topContributors() const
{
    // Each person collects 3 points as the request's author, 2 for each review and 1 for each
    // comment. An author with two comments has 3 + 1 + 1 = 5 and stands before a reviewer with two
    // reviews, who has 4.
    struct Entry {
        Contributor person;
        qint64 score = 0;
    };
    QList<Entry> tally; // in the order first met, which equal scores keep
    QHash<QString, qsizetype> index;
    const auto add = [&](const std::optional<QString>& name, const std::optional<QString>& avatar,
                         qint64 weight) {
        if (!name)
            return;
        const QString trimmed = trimBlanks(*name, LineBreaks::trim);
        if (trimmed.isEmpty())
            return;
        // Names are matched without regard to case, so "Ann" and "ann" are one person, shown in
        // the spelling met first.
        const QString key = trimmed.toLower();
        const auto found = index.constFind(key);
        if (found == index.cend()) {
            // The size before the append is the position the new entry is about to get. Entries
            // are not moved until the final sort, after which `index` is no longer used.
            index.insert(key, tally.size());
            tally.append({{trimmed, avatar}, weight});
            return;
        }
        Entry& entry = tally[*found];
        // The first avatar known for a person is kept; a later mention only fills a gap.
        if (!entry.person.avatar)
            entry.person.avatar = avatar;
        entry.score += weight;
    };
    if (const std::optional<PullRequestDetails>& pr = m_workspace.pr()) {
        if (pr->author)
            add(pr->author->login, pr->author->avatar_url, 3);
        if (pr->reviews && pr->reviews->all)
            for (const PRReview& review : *pr->reviews->all)
                add(review.user ? review.user->login : std::nullopt,
                    review.user ? review.user->avatar_url : std::nullopt, 2);
    }
    // Comments carry a name but no avatar. Coming last, they also place people known from comments
    // alone behind the author and reviewers of equal score.
    for (const TaskComment& comment : m_workspace.comments())
        add(comment.author, std::nullopt, 1);
    std::stable_sort(tally.begin(), tally.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    QList<Contributor> out;
    for (qsizetype i = 0; i < tally.size() && i < 5; ++i)
        out.append(tally[i].person);
    return out;
}

QString FullTaskController::commenterName() const
{
    // A name that is set is used even when it is empty; the e-mail address stands in only for a
    // missing one.
    if (m_app.userName())
        return *m_app.userName();
    if (m_app.userEmail())
        return *m_app.userEmail();
    return Tr::tr("Unknown User");
}

bool FullTaskController::hasLinkedRequest() const
{
    const Task live = liveTask();
    return live.prUrl && !live.prUrl->isEmpty();
}

bool FullTaskController::isGitLabRequest() const
{
    return liveTask().prUrl.value_or(QString()).contains(mergeRequestPath);
}

bool FullTaskController::providerConnected() const
{
    // A task without a request counts as not GitLab and is answered from the GitHub status, so
    // callers check hasLinkedRequest() as well.
    const std::optional<GitHubStatus>& status =
        isGitLabRequest() ? m_app.gitlabStatus() : m_app.githubStatus();
    return status && status->connected;
}

QList<ReviewAction> FullTaskController::offeredReviewActions() const
{
    if (!hasLinkedRequest() || !providerConnected())
        return {};
    const std::optional<PullRequestDetails>& pr = m_workspace.pr();
    // Until the details are loaded, or when they do not say, the request counts as not merged and
    // merge is offered. When prChanged then reports it merged, dropHiddenMergeChoice() withdraws a
    // merge chosen meanwhile.
    const bool merged = pr && pr->merged.value_or(false);
    QList<ReviewAction> out;
    for (const ReviewAction action : ReviewAction::allCases())
        if (!(merged && action == ReviewAction::merge))
            out.append(action);
    return out;
}

bool FullTaskController::canSend() const
{
    return !m_workspace.posting() && !m_uploadingComment && !trimBlanks(m_draft, LineBreaks::trim).isEmpty();
}

std::optional<QString> FullTaskController::checkoutCommand() const
{
    // The number comes from the loaded details and the tool from the address: request 42 gives "gh
    // pr checkout 42", or "glab mr checkout 42" for GitLab. Before the details arrive there is no
    // command.
    const std::optional<PullRequestDetails>& pr = m_workspace.pr();
    if (!pr || !pr->number)
        return std::nullopt;
    const QString number = QString::number(*pr->number);
    return isGitLabRequest() ? QStringLiteral("glab mr checkout ") + number
                             : QStringLiteral("gh pr checkout ") + number;
}

// --- Checklist.

void FullTaskController::saveChecklist()
{
    const QString taskId = liveTask().id;
    QJsonArray kept;
    for (const ChecklistItem& item : m_checklistDraft) {
        QString label = item.label();
        // Spaces and tabs only: a row of line breaks is still sent.
        qsizetype start = 0, end = label.size();
        // The trimming only decides whether the row is blank; the payload goes out with its
        // spaces. For a label of a space and a tab, `start` reaches 2, equal to `end`, and the row
        // is left out.
        while (start < end && (label[start] == QLatin1Char(' ') || label[start] == QLatin1Char('\t')))
            ++start;
        while (end > start && (label[end - 1] == QLatin1Char(' ') || label[end - 1] == QLatin1Char('\t')))
            --end;
        if (end > start)
            kept.append(item.payload());
    }
    // The outcome of an earlier save is cleared first, so a line that appears from here on belongs
    // to this one.
    setChecklistError(std::nullopt);
    setChecklistNote(QString());
    m_checklistAsked = kept;
    // The base goes along with the list so that the user's own changes can be told from a
    // teammate's. Both describe the draft as it is now; edits made later need another call.
    m_checklistSaves.save(*m_store, taskId, kept, m_checklistBase);
}

QStringList FullTaskController::checklistAddsNotHeld() const
{
    // Compared by exact text, since a new entry has no id to look up. An added entry whose text
    // the board already holds counts as held, even if it was meant as a second one.
    QSet<QString> held;
    for (const ChecklistItem& item : liveTask().checklist.value_or(QList<ChecklistItem>()))
        held.insert(item.label());
    QStringList lost;
    for (const ChecklistItem& item : m_checklistDraft)
        if (!item.id && !trimBlanks(item.label()).isEmpty() && !held.contains(item.label()))
            lost << item.label();
    return lost;
}

void FullTaskController::checklistReloaded()
{
    // saveChecklist() clears the error but leaves the failed list, so both are tested. A save on
    // its way will report its own outcome.
    if (!m_checklistError || !m_checklistFailed || m_checklistSaves.saving())
        return;
    // Told by text and tick: a new entry gets its id from the service.
    const QList<ChecklistItem> live = liveTask().checklist.value_or(QList<ChecklistItem>());
    const QJsonArray& failed = *m_checklistFailed;
    // Also keeps the index into `failed` within bounds in the loop below.
    if (live.size() != failed.size())
        return;
    // Compared row by row in order. A failed [a, b ticked] is settled by a live [a, b ticked],
    // while the same rows in another order, or b unticked, keep the error.
    for (qsizetype i = 0; i < live.size(); ++i) {
        const QJsonObject asked = failed[i].toObject();
        if (live[i].label() != asked.value(QStringLiteral("content")).toString() ||
            live[i].completed.value_or(false) != asked.value(QStringLiteral("completed")).toBool())
            return;
    }
    m_checklistFailed.reset();
    setChecklistError(std::nullopt);
}

// The draft holds what the service now has. Only a reload since the last list
// went out brings a newer one; without it (a failed or skipped reload) the
// board's copy is older than the draft, and taking it would flip the user's
// ticks back on screen and undo them with the next save.
void FullTaskController::checklistSavesEnded()
{
    // With a row still being edited the list keeps waiting, and setChecklistEditing(false) takes
    // it.
    if (m_checklistBehind && !m_checklistEditing)
        takeLiveChecklist();
}

// --- Comments.

void FullTaskController::submitComment(const Task& task)
{
    if (trimBlanks(m_draft, LineBreaks::trim).isEmpty())
        return;
    if (m_reviewAction == ReviewAction::merge) {
        // Without the board's record it is not known whether the code is
        // needed: ask for it rather than merge unverified.
        const std::optional<Board> board = liveBoard();
        if (!board || board->requireMergeVerification.value_or(false)) {
            // Nothing is sent on this path. The draft and the chosen action stay as they are, so
            // that sendComment() can post them once the code is dealt with; it does not ask again.
            setShowMergeVerify(true);
            return;
        }
    }
    sendComment(task);
}

void FullTaskController::sendComment(const Task& task)
{
    // The draft is not cleared here, so a failed post leaves the text and the action in the
    // composer. The trimmed text is what commentSent() later compares with.
    m_commentSender.send(*m_store, task, commenterName(), trimBlanks(m_draft, LineBreaks::trim),
                         m_reviewAction);
}

void FullTaskController::commentSent(const QString& content, std::optional<ReviewAction> action)
{
    // Words typed while the comment was on its way stay.
    if (trimBlanks(m_draft, LineBreaks::trim) == content)
        setDraft(QString());
    // An action chosen while the comment was on its way differs from the one sent and is kept.
    if (m_reviewAction == action)
        setReviewAction(std::nullopt);
    emit commentPosted();
}

// --- Task.

void FullTaskController::deleteTask()
{
    // A refused delete ends runDelete() with an exception before either callback runs, so the view
    // stays open and shows the description.
    m_requests.start(runDelete(), [this](const std::exception_ptr& e) { setErrorText(Log::describe(e)); });
}

QCoro::Task<void> FullTaskController::runDelete()
{
    co_await m_requests.settle(m_store->deleteTask(m_task.id));
    // Both are copied before the first one runs, as a callback may close the view and destroy this
    // controller with its members. Nothing after this point may touch a member.
    const Action onDeleted = m_onDeleted;
    const Action onClose = m_onClose;
    // The deletion is reported before the view closes. An empty `std::function` is skipped, since
    // calling it would throw.
    if (onDeleted)
        onDeleted();
    if (onClose)
        onClose();
}

void FullTaskController::unlink(const Task& task)
{
    m_requests.start(runUnlink(task.id));
}

// The id is taken by value: the coroutine goes on after unlink() has returned, when the caller's
// task may be gone.
QCoro::Task<void> FullTaskController::runUnlink(QString taskId)
{
    QJsonObject fields;
    fields.insert(QStringLiteral("prUrl"), QString());
    // Only an APIError ends here; any other exception leaves the coroutine and is left to
    // m_requests.
    try {
        co_await m_requests.settle(m_store->updateTask(taskId, fields));
    } catch (const APIError&) {
        // Not shown: the card keeps showing the request.
        qCWarning(lcBoard()).noquote()
            << "Unlinking the pull request failed:" << Log::describe(std::current_exception());
    }
}

void FullTaskController::openPullRequestPage(const Task& task)
{
    // The task id is set before the pane changes, so it is in place when the page opens. close()
    // comes last because it may destroy this controller.
    m_app.navigator().setPendingOpenPRTaskId(task.id);
    m_app.navigator().setBoardPane(BoardPane::openPR);
    close();
}

void FullTaskController::close()
{
    if (m_onClose) {
        // The copy keeps the function alive while it runs, even if it destroys this controller and
        // m_onClose with it.
        const Action onClose = m_onClose;
        onClose();
    }
}

} // namespace zelvane
