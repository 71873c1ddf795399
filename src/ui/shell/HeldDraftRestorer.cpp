/*
 * Carries typed texts across a sign-out in stages, each started by a signal. keep() stores the
 * drafts with the app state, which outlasts this view. After sign-in, restoreWhenReady() takes
 * them back and restore() sorts them: those of one board go to m_waiting, the rest straight into
 * sheets. Once that board has synced, openOnBoard() moves the waiting drafts to m_filling and asks
 * the navigator for their screens. fillShown() then matches visible screens to drafts and puts the
 * texts in.
 */
#include "ui/shell/HeldDraftRestorer.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/kit/HeldInput.h"
#include "ui/kit/OverlayHost.h"
#include "ui/shell/HeldDraftSheet.h"

#include <QTimer>
#include <QWidget>

namespace zelvane {

namespace {

// Returns a copy, so the result stays valid if the app's list changes afterwards. No id gives no
// board.
std::optional<Board> listedBoard(const AppState& app, const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const Board& board : app.boards())
        if (board.id == *id)
            return board;
    return std::nullopt;
}

std::optional<Task> taskOf(const BoardStore& store, const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const Task& task : store.tasks())
        if (task.id == *id)
            return task;
    return std::nullopt;
}

// Compares where a draft stands, not its title or texts. An absent id equals only another absent
// id.
bool samePlace(const HeldDraft& a, const HeldDraft& b)
{
    return a.place == b.place && a.boardId == b.boardId && a.taskId == b.taskId;
}

} // namespace

HeldDraftRestorer::HeldDraftRestorer(AppState& app, QWidget& view, std::function<OverlayHost*()> findHost)
    : QObject(&view), m_app(app), m_view(view), m_findHost(std::move(findHost))
{
    connect(&m_app, &AppState::sessionExpiring, this, &HeldDraftRestorer::keep);
    connect(&m_app, &AppState::isLoadingBoardsChanged, this, &HeldDraftRestorer::restoreWhenReady);
    connect(&m_app, &AppState::activeStoreChanged, this, &HeldDraftRestorer::openOnBoard);
}

void HeldDraftRestorer::keep(const QString& userId)
{
    // Searched from the window rather than the view, so screens outside the view's own widget tree
    // are found as well.
    QList<HeldDraft> drafts = HeldInput::draftsIn(m_view.window());
    // Texts shown to be copied are the user's still: they go with the rest.
    for (const auto& [sheet, draft] : std::as_const(m_shown))
        if (sheet && sheet->isVisible())
            drafts.append(draft);
    // Cleared because these drafts are now in the kept list; a second expiry must not add them
    // again.
    m_shown.clear();
    m_app.heldDrafts().keep(userId, drafts);
}

void HeldDraftRestorer::restoreWhenReady()
{
    // Runs at every change of the loading flag, so most of these checks just wait for a later one.
    // A board list that failed to load leaves the drafts where they are: without the list, every
    // board would look gone.
    const std::optional<QString>& user = m_app.userId();
    if (m_app.authState() != AppState::AuthState::signedIn || !user || m_app.isLoadingBoards() ||
        m_app.boardsError() || !m_app.heldDrafts().holdsFor(*user))
        return;
    m_requests.start(restore(m_app.heldDrafts().take(*user)));
}

// Takes the list by value because the coroutine can suspend inside the loop; a reference to the
// caller's list would no longer be valid when it resumes.
QCoro::Task<void> HeldDraftRestorer::restore(QList<HeldDraft> drafts)
{
    for (const HeldDraft& draft : drafts) {
        if (draft.place == HeldDraft::Place::other) {
            showKept(draft, std::nullopt);
            continue;
        }
        if (!listedBoard(m_app, draft.boardId)) {
            const AppState::BoardGone why = co_await m_requests.settle(m_app.whyBoardWent(*draft.boardId));
            showKept(draft, AppState::boardGoneText(why));
            continue;
        }
        // One board shows at a time: screens of another board than the first
        // one's show their texts instead, saying where they were written.
        if (!m_board)
            m_board = draft.boardId;
        // With drafts on boards A, B and A, the first makes A the board to open, the third waits
        // along with it, and B's is shown in a sheet.
        if (draft.boardId == m_board)
            m_waiting.append(draft);
        else
            showKept(draft, Tr::tr("This was on the board \"%1\", which is not the one open now, so it "
                                   "could not open there again.")
                                .arg(listedBoard(m_app, draft.boardId)->name));
    }
    if (m_board)
        m_app.selectBoard(m_board, [this] { openOnBoard(); });
}

void HeldDraftRestorer::openOnBoard()
{
    BoardStore* store = m_app.activeStore();
    if (m_waiting.isEmpty() || !store || store->boardId() != m_board)
        return;
    // Connects once per store, so repeated calls while waiting for the first sync do not pile up
    // connections.
    if (m_store != store) {
        m_store = store;
        connect(store, &BoardStore::lastSyncedAtChanged, this, &HeldDraftRestorer::openOnBoard);
    }
    // The task of a draft is looked for among the tasks as loaded.
    if (!store->lastSyncedAt())
        return;
    // Both are emptied before anything opens, so a call that comes in during the loop finds
    // nothing waiting and cannot open a draft twice.
    const QList<HeldDraft> waiting = std::exchange(m_waiting, {});
    m_board.reset();
    for (const HeldDraft& draft : waiting)
        open(draft);
    // The host outlives one restore, and UniqueConnection keeps a later round from connecting it
    // again.
    if (OverlayHost* host = m_findHost())
        connect(host, &OverlayHost::overlaysChanged, this, &HeldDraftRestorer::fillShown,
                Qt::UniqueConnection);
    // The side panel of the board screen comes up as the command is carried out.
    QTimer::singleShot(0, this, &HeldDraftRestorer::fillShown);
}

void HeldDraftRestorer::open(const HeldDraft& draft)
{
    Navigator& nav = m_app.navigator();
    BoardStore& store = *m_store;
    if (draft.place == HeldDraft::Place::newTask) {
        // Queued before the command is sent, so the draft is already there to be matched if the
        // panel shows at once.
        m_filling.append(draft);
        nav.sendBoardCommand(BoardCommand::newTask);
        return;
    }
    const std::optional<Task> task = taskOf(store, draft.taskId);
    if (!task) {
        showKept(draft, Tr::tr("This task was deleted."));
        return;
    }
    m_filling.append(draft);
    if (draft.place == HeldDraft::Place::editTask) {
        nav.setEditTask(EditTaskRequest{&store, *task});
    } else {
        const std::optional<Board> board = listedBoard(m_app, draft.boardId);
        nav.setFullTask(FullTaskRequest{BoardStoreRef(store), *task, board ? board->name : QString(), {}});
    }
}

// Called whenever the overlays change and once after opening. A draft whose screen is not visible
// yet stays in m_filling for a later call.
void HeldDraftRestorer::fillShown()
{
    if (m_filling.isEmpty())
        return;
    const QList<QWidget*> screens = m_view.window()->findChildren<QWidget*>();
    for (QWidget* screen : screens) {
        if (!dynamic_cast<HeldInput*>(screen) || !screen->isVisible())
            continue;
        const HeldDraft place = HeldInput::placeOf(screen);
        for (qsizetype i = 0; i < m_filling.size(); ++i) {
            if (!samePlace(place, m_filling[i]))
                continue;
            // Taken out so that its texts go in once and are not written over later typing. With a
            // new-task draft at 0 and an edit draft at 1, the edit panel takes index 1 and the
            // other stays. The loop must then stop, as the list has shifted and a screen takes one
            // draft at a time.
            const HeldDraft draft = m_filling.takeAt(i);
            if (draft.columnId)
                screen->setProperty("columnId", *draft.columnId);
            HeldInput::restoreTexts(screen, draft);
            break;
        }
    }
}

void HeldDraftRestorer::showKept(const HeldDraft& draft, const std::optional<QString>& reason)
{
    OverlayHost* host = m_findHost();
    if (!host)
        return;
    auto* sheet = new HeldDraftSheet(draft, reason);
    // Drops the entries of sheets already destroyed, so the list does not grow with each sheet.
    // One that is merely hidden stays until keep() tests its visibility.
    m_shown.removeIf([](const auto& shown) { return !shown.first; });
    m_shown.append({sheet, draft});
    host->presentSheet(sheet);
}

} // namespace zelvane
