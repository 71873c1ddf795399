/*
 * Drives the form that creates a pull or merge request and links it to a task. Setters and pickers
 * store a choice, start what depends on it and emit changed, while network work runs in coroutines
 * started through m_requests. Choosing a repository loads its branches, and choosing branches runs
 * a comparison that canCreate consults. create sends the form, and link then writes the new
 * address to the task. After waiting, the branch and comparison coroutines check their arguments
 * against the current choices, while sendCreate and sendLink test a ticket for the page.
 */
#include "core/pullrequests/OpenPullRequestState.h"

#include "core/api/APIError.h"
#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "core/pullrequests/PullRequestService.h"
#include "core/session/AppState.h"

#include <QJsonObject>

namespace zelvane {

namespace {

// True for an empty text too, as the loop then finds nothing. Only spaces and tabs count as blank:
// " \t" is blank, but a lone line break is not.
bool blankTitle(const QString& text)
{
    for (const QChar c : text)
        if (c != u' ' && c != u'\t')
            return false;
    return true;
}

} // namespace

OpenPullRequestState::OpenPullRequestState(AppState& app, BoardStore& store, Board board, QObject* parent)
    : QObject(parent), m_app(app), m_nav(app.navigator()), m_store(store), m_board(std::move(board))
{
    // A task requested while the page is already open is taken at once; prepare covers one that
    // was set earlier.
    connect(&m_nav, &Navigator::pendingOpenPRTaskIdChanged, this, &OpenPullRequestState::takePendingTask);
    // The derived values are computed afresh on every call, so a change in their sources only has
    // to be passed on as a redraw.
    connect(&m_app, &AppState::githubStatusChanged, this, &OpenPullRequestState::changed);
    connect(&m_app, &AppState::gitlabStatusChanged, this, &OpenPullRequestState::changed);
    connect(&m_app, &AppState::reposChanged, this, &OpenPullRequestState::changed);
    connect(&m_app, &AppState::gitlabReposChanged, this, &OpenPullRequestState::changed);
    connect(m_store.get(), &BoardStore::tasksChanged, this, &OpenPullRequestState::changed);
}

OpenPullRequestState::~OpenPullRequestState() = default;

std::optional<BoardRepo> OpenPullRequestState::locked() const
{
    // Reads the copy of the board taken at construction, so a later change of the board's
    // repository does not move the lock.
    return BoardRepo::parse(m_board.githubRepo);
}

bool OpenPullRequestState::connected() const
{
    const std::optional<GitHubStatus>& status = isGitLab() ? m_app.gitlabStatus() : m_app.githubStatus();
    // A status that has not been loaded yet counts as not connected.
    return status && status->connected;
}

QList<GitHubRepo> OpenPullRequestState::repoOptions() const
{
    const QList<GitHubRepo>& all = isGitLab() ? m_app.gitlabRepos() : m_app.repos();
    if (m_repoSearch.isEmpty())
        return all;
    // Both sides are lowercased, so the search "Web" finds a display name containing "WEBSITE".
    const QString q = m_repoSearch.toLower();
    QList<GitHubRepo> out;
    for (const GitHubRepo& repo : all)
        if (repo.displayName().toLower().contains(q))
            out.append(repo);
    return out;
}

QList<Task> OpenPullRequestState::candidates() const
{
    QList<Task> out;
    for (const Task& task : m_store->tasks())
        if (!task.prUrl || task.prUrl->isEmpty())
            out.append(task);
    return out;
}

QString OpenPullRequestState::taskTitle(const QString& taskId) const
{
    for (const Task& task : m_store->tasks())
        if (task.id == taskId)
            return task.title;
    return {};
}

QString OpenPullRequestState::noun() const
{
    return isGitLab() ? Tr::tr("Merge Request") : Tr::tr("Pull Request");
}

bool OpenPullRequestState::canCreate() const
{
    // Only a known count of zero holds creation back. With aheadBy 0 this is false; with 3, with
    // no count in the reply, or with no comparison at all, the last condition lets creation
    // through.
    return !m_working && !m_uploading && !blankTitle(m_title) && !m_head.isEmpty() && !m_base.isEmpty() &&
           m_head != m_base && !(m_compare && m_compare->aheadBy == 0);
}

void OpenPullRequestState::prepare()
{
    // The board's repository must be set before the refresh starts, since the branches are loaded
    // for m_repoName afterwards. Without a linked repository the current choice stays.
    if (const std::optional<BoardRepo> repo = locked()) {
        m_provider = repo->isGitLab ? QStringLiteral("gitlab") : QStringLiteral("github");
        m_repoName = repo->path;
    }
    takePendingTask();
    emit changed();
    m_requests.start(refreshProviders());
}

QCoro::Task<void> OpenPullRequestState::refreshProviders()
{
    // The providers are refreshed to their end even when the page closes
    // meanwhile; only the branches are the page's own.
    co_await m_requests.settle(m_app.refreshProviders());
    // The name is read after the wait, so a repository chosen meanwhile is the one whose branches
    // load.
    if (!m_repoName.isEmpty())
        loadBranches();
}

void OpenPullRequestState::takePendingTask()
{
    const std::optional<QString> pending = m_nav.pendingOpenPRTaskId();
    if (!pending)
        return;
    // Cleared before use, so the task is taken once. If clearing signals this method again, that
    // call finds nothing pending and returns; the id survives in the local copy.
    m_nav.setPendingOpenPRTaskId(std::nullopt);
    setTaskId(*pending);
}

void OpenPullRequestState::chooseProvider(const QString& provider)
{
    if (provider == m_provider)
        return;
    m_provider = provider;
    // Repository and branch names belong to the provider just left. With the name empty nothing is
    // fetched here, and replies still on their way fail the provider check when they arrive.
    m_repoName.clear();
    m_branches.clear();
    m_base.clear();
    m_head.clear();
    m_compare.reset();
    emit changed();
}

void OpenPullRequestState::chooseRepository(const QString& repoName)
{
    if (repoName == m_repoName)
        return;
    // Stored first, because loadBranches and runCompare both read the name from the member.
    m_repoName = repoName;
    loadBranches();
    // The comparison was of the other repository.
    runCompare();
    emit changed();
}

void OpenPullRequestState::setRepoSearch(const QString& text)
{
    if (text == m_repoSearch)
        return;
    m_repoSearch = text;
    emit changed();
}

void OpenPullRequestState::setHead(const QString& head)
{
    if (head == m_head)
        return;
    m_head = head;
    // Runs before the signal, so that controls redrawing on changed no longer see the comparison
    // of the previous pair.
    runCompare();
    emit changed();
}

void OpenPullRequestState::setBase(const QString& base)
{
    if (base == m_base)
        return;
    m_base = base;
    runCompare();
    emit changed();
}

void OpenPullRequestState::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

void OpenPullRequestState::setBodyText(const QString& text)
{
    if (text == m_bodyText)
        return;
    m_bodyText = text;
    emit changed();
}

void OpenPullRequestState::setDraft(bool draft)
{
    if (draft == m_draft)
        return;
    m_draft = draft;
    emit changed();
}

void OpenPullRequestState::setTaskId(const QString& taskId)
{
    if (taskId == m_taskId)
        return;
    m_taskId = taskId;
    applyTask();
    emit changed();
}

void OpenPullRequestState::setUploading(bool uploading)
{
    if (uploading == m_uploading)
        return;
    m_uploading = uploading;
    emit changed();
}

// Fills only empty fields, so a text taken from an earlier task stays when another is chosen. An
// id that matches no task changes nothing.
void OpenPullRequestState::applyTask()
{
    for (const Task& task : m_store->tasks()) {
        if (task.id != m_taskId)
            continue;
        // What the user typed already is never replaced.
        if (m_title.isEmpty())
            m_title = task.title;
        if (m_bodyText.isEmpty())
            m_bodyText = task.description.value_or(QString());
        return;
    }
}

void OpenPullRequestState::loadBranches()
{
    if (m_repoName.isEmpty())
        return;
    // The provider and name go along as copies, which fetchBranches later compares with the choice
    // of that moment.
    m_requests.start(fetchBranches(isGitLab(), m_repoName));
}

QCoro::Task<void> OpenPullRequestState::fetchBranches(bool gitLab, QString repo)
{
    std::optional<BranchesResponse> reply;
    std::optional<QString> failure;
    try {
        PullRequestService service(m_app.api());
        reply = co_await m_requests.settle(service.branches(gitLab, repo));
    } catch (const APIError& error) {
        failure = Log::describe(error);
    }
    // A list for a provider or repository no longer chosen is dropped.
    if (isGitLab() != gitLab || m_repoName != repo)
        co_return;
    if (failure) {
        m_errorText = failure;
    } else {
        m_branches.clear();
        for (const BranchName& branch : reply->branches)
            m_branches.append(branch.name);
        // A base already chosen is kept. Otherwise the default branch becomes the base, and
        // setBase starts a comparison if a different head is set; without a default the value is
        // still empty and setBase returns at once.
        if (m_base.isEmpty())
            setBase(reply->defaultBranch.value_or(QString()));
    }
    emit changed();
}

// Callers store the new choice first and emit changed afterwards; this method does not signal by
// itself.
void OpenPullRequestState::runCompare()
{
    // Dropped before the checks, so an incomplete or equal pair leaves no old result behind to
    // influence canCreate.
    m_compare.reset();
    if (m_head.isEmpty() || m_base.isEmpty() || m_head == m_base || m_repoName.isEmpty())
        return;
    m_requests.start(compareBranches(isGitLab(), m_repoName, m_base, m_head));
}

QCoro::Task<void> OpenPullRequestState::compareBranches(bool gitLab, QString repo, QString base, QString head)
{
    std::optional<CompareResponse> result;
    try {
        PullRequestService service(m_app.api());
        result = co_await m_requests.settle(service.compare(gitLab, repo, base, head));
    } catch (const APIError& error) {
        // A failed comparison is no comparison; it holds nothing back.
        qCInfo(lcService).noquote() << "Branch comparison failed:" << Log::describe(error);
    }
    // Only for the pair and repository still chosen.
    if (m_base != base || m_head != head || m_repoName != repo || isGitLab() != gitLab)
        co_return;
    // Empty after a failure, which canCreate treats as no objection.
    m_compare = result;
    emit changed();
}

// Expects canCreate to have been consulted, as it does not check the form itself. The busy flag is
// set before the signal, so the redraw already sees it, and the values are copied so that later
// edits do not reach the request.
void OpenPullRequestState::create()
{
    m_working = true;
    m_errorText.reset();
    emit changed();
    PullRequestService::NewPull pull{m_repoName, m_base, m_head, m_title, m_bodyText, m_draft};
    m_requests.start(sendCreate(isGitLab(), pull));
}

// Everything needed after the page closes is copied or bound before the wait, because members may
// be gone by then. The ticket must therefore be tested before any of them is touched.
QCoro::Task<void> OpenPullRequestState::sendCreate(bool gitLab, PullRequestService::NewPull pull)
{
    const Requests::Ticket page = m_requests.ticket();
    // What the link needs should the page close before the reply.
    APIClient& api = m_app.api();
    const BoardStoreRef store = m_store;
    const QString taskId = m_taskId;
    std::optional<CreatedPull> created;
    std::optional<QString> failure;
    try {
        // Not settled: the request exists whether or not anyone still looks.
        PullRequestService service(api);
        created = co_await service.create(gitLab, pull);
    } catch (const APIError& error) {
        failure = Log::describe(error);
    }
    if (!page.current()) {
        // It is linked to the task the page named, as it would have been on
        // screen.
        if (failure) {
            qCInfo(lcService).noquote() << "Creating a request failed after its page closed:" << *failure;
        } else if (!taskId.isEmpty()) {
            // Uses the task chosen when the request was sent, whereas an open page goes through
            // link and uses the task chosen when the reply arrives.
            const std::optional<QString> linkFailure = co_await linkCreated(store, taskId, created->url);
            if (linkFailure)
                qCWarning(lcService).noquote()
                    << "Linking a created request failed after its page closed:" << *linkFailure;
        }
        co_return;
    }
    if (failure) {
        m_errorText = failure;
        m_working = false;
        emit changed();
        co_return;
    }
    m_created = created;
    // The page stays busy while the new request is linked to the task.
    m_working = false;
    link(*created);
    emit changed();
}

void OpenPullRequestState::retryLink()
{
    // Needs a created request and no work in progress, so two link attempts do not overlap through
    // this path. It uses the task chosen now, which may differ from the first attempt's.
    if (m_created && !m_working)
        link(*m_created);
}

// Without a task this does nothing and the page stays idle. Otherwise it clears the last failure
// and marks the page busy until sendLink returns.
void OpenPullRequestState::link(const CreatedPull& created)
{
    if (m_taskId.isEmpty())
        return;
    m_linkFailed.reset();
    m_working = true;
    emit changed();
    m_requests.start(sendLink(m_taskId, created.url));
}

QCoro::Task<void> OpenPullRequestState::sendLink(QString taskId, QString address)
{
    // Not settled: a failure nobody is left to see is logged.
    const Requests::Ticket page = m_requests.ticket();
    // The store, id and address are handed over as values and the callee is static, so the link
    // can finish without the page.
    const std::optional<QString> failure = co_await linkCreated(m_store, taskId, address);
    if (!page.current()) {
        if (failure)
            qCWarning(lcService).noquote()
                << "Linking a created request failed after its page closed:" << *failure;
        co_return;
    }
    m_linkFailed = failure;
    m_working = false;
    emit changed();
}

QCoro::Task<std::optional<QString>> OpenPullRequestState::linkCreated(BoardStoreRef store, QString taskId,
                                                                      QString address)
{
    try {
        QJsonObject fields;
        fields.insert(QStringLiteral("prUrl"), address);
        // The update comes first; if it throws, the refresh is skipped. An APIError from either
        // call comes back as text instead of being thrown.
        co_await store->updateTask(taskId, fields);
        // A second reload that also asks the service to check merged requests.
        co_await store->refresh(false, true);
    } catch (const APIError& error) {
        co_return Log::describe(error);
    }
    co_return std::nullopt;
}

// Keeps provider, repository, branch list and base. Title and body must be emptied for applyTask
// to fill them from the next task, and the task id must be cleared or setTaskId would ignore
// choosing the same task again.
void OpenPullRequestState::createAnother()
{
    m_created.reset();
    m_linkFailed.reset();
    m_title.clear();
    m_bodyText.clear();
    m_head.clear();
    m_taskId.clear();
    m_compare.reset();
    m_draft = false;
    emit changed();
}

} // namespace zelvane
