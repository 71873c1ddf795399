// The git-provider endpoints the service relays: a linked request's details
// with checks and reviews, a board repository's open requests, branches,
// comparisons, request creation, and merge verification by e-mailed code.

#include "FakeService.h"
#include "FakeServiceBody.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSet>

namespace zelvane {

namespace {

// Answers the pull and merge request endpoints from repositories held in state.git, with the same
// handlers serving GitHub and GitLab. Seeding calls fill in repositories, branches and requests,
// and the route table ties paths to handlers. Every handler first lets applyGitFault fail the
// call, then finds its repository, board or task and builds the reply, with compareBranches
// supplying commit and file differences. createPull stores its result through the same addGitPull
// that seeding uses. The merge code handlers share state.git.mergeCodes, keyed by task id, so a
// code must be sent before it can be verified.
const QString kGitHubWeb = QStringLiteral("https://github.com/");
const QString kGitLabWeb = QStringLiteral("https://gitlab.com/");

// What head has that base lacks, and the reverse. The file list and the line totals describe the
// ahead commits only.
struct Comparison {
    QList<FakeGitCommit> ahead;
    QList<FakeGitCommit> behind;
    QList<FakeGitFileChange> files;
    qint64 additions = 0;
    qint64 deletions = 0;
};

// Compares the branches as sets of commit shas, not by walking a history. With base [A, B] and
// head [A, C], ahead is [C] and behind is [B]. Both lists keep the order of the branch they come
// from, and two branches with the same shas give an empty result.
Comparison compareBranches(const FakeGitBranch& base, const FakeGitBranch& head)
{
    QSet<QString> inBase;
    QSet<QString> inHead;
    for (const FakeGitCommit& c : base.commits)
        inBase.insert(c.sha);
    for (const FakeGitCommit& c : head.commits)
        inHead.insert(c.sha);
    Comparison out;
    for (const FakeGitCommit& c : head.commits) {
        // Shared commits are skipped before their files are counted, so they add nothing to the
        // totals.
        if (inBase.contains(c.sha))
            continue;
        out.ahead.append(c);
        for (const FakeGitFileChange& f : c.files) {
            out.additions += f.additions;
            out.deletions += f.deletions;
            // Files are merged by name: changes of 12/0 and 3/5 to one file become a single entry
            // of 15/5, which keeps the status from the first commit that touched it.
            auto known = std::find_if(out.files.begin(), out.files.end(),
                                      [&](const FakeGitFileChange& g) { return g.filename == f.filename; });
            if (known == out.files.end()) {
                out.files.append(f);
            } else {
                known->additions += f.additions;
                known->deletions += f.deletions;
            }
        }
    }
    // Behind commits are listed but leave files and totals alone.
    for (const FakeGitCommit& c : base.commits)
        if (!inHead.contains(c.sha))
            out.behind.append(c);
    return out;
}

QJsonObject fileJson(const FakeGitFileChange& f)
{
    return QJsonObject{{QStringLiteral("filename"), f.filename},
                       {QStringLiteral("status"), f.status},
                       {QStringLiteral("additions"), f.additions},
                       {QStringLiteral("deletions"), f.deletions}};
}

QString randomMergeCode()
{
    // 32 characters, without I, O, 0 and 1. The array also holds a terminating zero, so the bound
    // below is sizeof minus 1 and the index runs from 0 to 31.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString code;
    // Nine positions with a dash at index 4 give two groups of four, as in ABCD-EFGH.
    for (int i = 0; i < 9; ++i)
        code += i == 4 ? QLatin1Char('-')
                       : QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return code;
}

} // namespace

// State -----------------------------------------------------------------------

const FakeGitBranch* FakeGitRepo::branch(const QString& name) const
{
    // The first match wins if a name occurs twice. The result points into branches, so it must not
    // be kept across an append to that list.
    for (const FakeGitBranch& b : branches)
        if (b.name == name)
            return &b;
    return nullptr;
}

// Gives a pointer into pulls that callers may write through; appending to the list can invalidate
// it. Null means no request has that number.
FakeGitPull* FakeGitRepo::pull(qint64 number)
{
    for (FakeGitPull& p : pulls)
        if (p.number == number)
            return &p;
    return nullptr;
}

// Only the host and the middle part differ by provider: for path a/b and number 7 the address ends
// in a/b/pull/7 on GitHub and a/b/-/merge_requests/7 on GitLab.
QString FakeGitRepo::pullUrl(qint64 number) const
{
    return (gitLab ? kGitLabWeb : kGitHubWeb) + path +
           (gitLab ? QStringLiteral("/-/merge_requests/") : QStringLiteral("/pull/")) +
           QString::number(number);
}

// The provider is part of the key, so the same path can exist on both. Paths are compared with
// case, unlike request URLs in pullAt.
FakeGitRepo* FakeGitState::repo(bool gitLab, const QString& path)
{
    for (FakeGitRepo& r : repos)
        if (r.gitLab == gitLab && r.path == path)
            return &r;
    return nullptr;
}

const FakeGitRepo* FakeGitState::repo(bool gitLab, const QString& path) const
{
    // Borrows the search of the non-const overload, which therefore must not alter any repository.
    return const_cast<FakeGitState*>(this)->repo(gitLab, path);
}

// Finds a request by its stored URL, ignoring case, among one provider's repositories. The owning
// repository goes to *in, which is written only on a match; callers that don't need it may pass
// null.
const FakeGitPull* FakeGitState::pullAt(bool gitLab, const QString& url, const FakeGitRepo** in) const
{
    for (const FakeGitRepo& r : repos) {
        if (r.gitLab != gitLab)
            continue;
        for (const FakeGitPull& p : r.pulls) {
            if (p.url.compare(url, Qt::CaseInsensitive) == 0) {
                if (in)
                    *in = &r;
                return &p;
            }
        }
    }
    return nullptr;
}

// Seeding ---------------------------------------------------------------------

QString FakeService::nextCommitSha()
{
    // The SHA-1 of a fresh id has 40 hex digits, the shape of a git commit id, and stays unique as
    // long as nextId does not repeat.
    const QByteArray seed = nextId("commit").toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex());
}

// Starts the repository with a default branch holding one commit, so branches made from it have
// shared history to compare. The returned reference points into state.git.repos and may dangle
// once another repository is added.
FakeGitRepo& FakeService::addGitRepo(bool gitLab, const QString& path, const QString& defaultBranch)
{
    FakeGitRepo repo;
    repo.gitLab = gitLab;
    repo.path = path;
    repo.defaultBranch = defaultBranch;
    FakeGitBranch main{defaultBranch,
                       {{nextCommitSha(),
                         QStringLiteral("Initial commit"),
                         QStringLiteral("dana-demo"),
                         {{QStringLiteral("README.md"), QStringLiteral("added"), 12, 0}}}}};
    repo.branches.append(main);
    state.git.repos.append(repo);
    return state.git.repos.last();
}

// Copies the history of the starting branch and adds the given commits on top. The copied shas are
// what compareBranches later recognises as common. An unknown repository is ignored silently, and
// an unknown starting branch gives a branch with only the new commits.
void FakeService::addGitBranch(bool gitLab, const QString& repoPath, const QString& name, const QString& from,
                               QList<FakeGitCommit> commits)
{
    FakeGitRepo* repo = state.git.repo(gitLab, repoPath);
    if (!repo)
        return;
    FakeGitBranch branch{name, {}};
    if (const FakeGitBranch* start = repo->branch(from))
        branch.commits = start->commits;
    for (FakeGitCommit& c : commits) {
        // A sha given by the caller is kept, so a test can put the same commit on two branches.
        if (c.sha.isEmpty())
            c.sha = nextCommitSha();
        branch.commits.append(c);
    }
    repo->branches.append(branch);
}

// Stores a request and returns its number, or 0 if the repository is unknown. Branch names are not
// checked here; createPull does that before calling.
qint64 FakeService::addGitPull(bool gitLab, const QString& repoPath, FakeGitPull pull)
{
    FakeGitRepo* repo = state.git.repo(gitLab, repoPath);
    if (!repo)
        return 0;
    // Zero asks for the next number: after 3 and 7 it is 8, and in an empty repository it is 1. A
    // number set by the caller is taken as it is.
    if (pull.number == 0) {
        for (const FakeGitPull& p : repo->pulls)
            pull.number = std::max(pull.number, p.number);
        ++pull.number;
    }
    // Has to follow the numbering, since the URL contains the number.
    if (pull.url.isEmpty())
        pull.url = repo->pullUrl(pull.number);
    repo->pulls.append(pull);
    return pull.number;
}

// Both providers' paths lead to the same handlers, which tell them apart by the path through
// gitLabProviderOf. The three merge-verify routes share one path and differ only by method.
void FakeService::registerPullRequestRoutes()
{
    auto add = [this](const char* method, const char* path, Handler handler) {
        // Skipping empty parts drops the one before the leading slash: "/api/github/pr" becomes
        // api, github, pr.
        m_routes.append(
            {method, QString::fromLatin1(path).split(QLatin1Char('/'), Qt::SkipEmptyParts), true, handler});
    };
    add("GET", "/api/github/pr", &FakeService::pullDetails);
    add("GET", "/api/gitlab/mr", &FakeService::pullDetails);
    // listOpenPulls reads the board id matched by the star as call.args 0.
    add("GET", "/api/brevant/boards/*/pulls", &FakeService::listOpenPulls);
    add("GET", "/api/github/branches", &FakeService::listBranches);
    add("GET", "/api/user/gitlab/branches", &FakeService::listBranches);
    add("GET", "/api/github/pr/compare", &FakeService::compareRefs);
    add("GET", "/api/user/gitlab/mr/compare", &FakeService::compareRefs);
    add("POST", "/api/github/pr/create", &FakeService::createPull);
    add("POST", "/api/user/gitlab/mr/create", &FakeService::createPull);
    add("POST", "/api/brevant/tasks/merge-verify", &FakeService::sendMergeCode);
    add("PUT", "/api/brevant/tasks/merge-verify", &FakeService::verifyMergeCode);
    add("DELETE", "/api/brevant/tasks/merge-verify", &FakeService::cancelMergeVerification);
}

// Access ----------------------------------------------------------------------

void FakeService::applyGitFault(const QString& endpoint)
{
    auto it = state.git.faults.find(endpoint);
    if (it == state.git.faults.end())
        return;
    // Copied because the erase below invalidates the iterator while status and message are still
    // needed.
    const FakeGitFault fault = *it;
    // A count of 2 fails two calls, and the second removes the entry. A fault that starts at 0 is
    // never counted down and keeps failing until it is taken out elsewhere.
    if (it->remaining > 0 && --it->remaining == 0)
        state.git.faults.erase(it);
    // Leaves the calling handler before it has read or changed anything.
    throw Refusal{fault.status, fault.message};
}

// The provider an endpoint speaks for, after checking the user connected it.
bool FakeService::gitLabProviderOf(const Call& call)
{
    // Any path without "gitlab" counts as GitHub, so this suits only routes that name their
    // provider.
    const bool gitLab = call.request.path.contains(u"gitlab");
    const FakeProvider& account = gitLab ? call.user->gitlab : call.user->github;
    if (!account.connected)
        throw Refusal{400, gitLab ? QStringLiteral("GitLab is not connected")
                                  : QStringLiteral("GitHub is not connected")};
    return gitLab;
}

// Returns the stored repository itself, not a copy, which is how a request made by createPull
// stays in the state. An empty path is refused with 400 and an unknown one with 404, so callers
// need no null check.
FakeGitRepo& FakeService::gitRepoFor(const Call& call, bool gitLab, const QString& path)
{
    if (path.isEmpty())
        throw Refusal{400, QStringLiteral("repo is required")};
    FakeGitRepo* repo = state.git.repo(gitLab, path);
    if (!repo)
        throw Refusal{404, QStringLiteral("Repository not found")};
    Q_UNUSED(call);
    return *repo;
}

// Endpoints -------------------------------------------------------------------

ScriptedReply FakeService::pullDetails(Call& call)
{
    // Faults on this route are keyed by the exact request path, so GitHub and GitLab can fail
    // separately. They also take precedence over the connection check on the next line.
    applyGitFault(call.request.path);
    const bool gitLab = gitLabProviderOf(call);
    const QString url = call.query(QStringLiteral("url"));
    // Filled in by pullAt together with a match, so it is valid once the null test on pull has
    // passed.
    const FakeGitRepo* repo = nullptr;
    const FakeGitPull* pull = state.git.pullAt(gitLab, url, &repo);
    if (!pull)
        return errorReply(404, gitLab ? QStringLiteral("Merge request not found")
                                      : QStringLiteral("Pull request not found"));

    // These zeros stay, with an empty file list, when either branch no longer exists; the request
    // itself is still reported.
    QJsonObject stats{{QStringLiteral("commits"), 0},
                      {QStringLiteral("additions"), 0},
                      {QStringLiteral("deletions"), 0},
                      {QStringLiteral("changed_files"), 0}};
    QJsonArray files;
    const FakeGitBranch* head = repo->branch(pull->head);
    const FakeGitBranch* base = repo->branch(pull->base);
    if (head && base) {
        // The order of arguments matters: swapped, the reply would count the commits base has and
        // head lacks.
        const Comparison c = compareBranches(*base, *head);
        stats = QJsonObject{{QStringLiteral("commits"), c.ahead.size()},
                            {QStringLiteral("additions"), c.additions},
                            {QStringLiteral("deletions"), c.deletions},
                            {QStringLiteral("changed_files"), c.files.size()}};
        for (const FakeGitFileChange& f : c.files) {
            QJsonObject file = fileJson(f);
            file.insert(QStringLiteral("blob_url"),
                        QString((gitLab ? kGitLabWeb : kGitHubWeb) + repo->path + QStringLiteral("/blob/") +
                                pull->head + QLatin1Char('/') + f.filename));
            files.append(file);
        }
    }
    QJsonArray reviews;
    for (const FakeGitReview& r : pull->reviews)
        reviews.append(QJsonObject{
            {QStringLiteral("state"), r.state},
            {QStringLiteral("user"), QJsonObject{{QStringLiteral("login"), r.login},
                                                 {QStringLiteral("avatar_url"), QJsonValue::Null}}},
            {QStringLiteral("submitted_at"), r.submittedAt}});
    // "merged" is derived from the state text, so the two cannot disagree. An unset mergeable is
    // sent as null, distinct from false.
    QJsonObject reply{
        {QStringLiteral("number"), pull->number},
        {QStringLiteral("title"), pull->title},
        {QStringLiteral("state"), pull->state},
        {QStringLiteral("draft"), pull->draft},
        {QStringLiteral("merged"), pull->state == u"merged"},
        {QStringLiteral("html_url"), pull->url},
        {QStringLiteral("body"), pull->body},
        {QStringLiteral("mergeable"),
         pull->mergeable ? QJsonValue(*pull->mergeable) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("mergeable_state"), pull->mergeableState},
        {QStringLiteral("author"), QJsonObject{{QStringLiteral("login"), pull->authorLogin},
                                               {QStringLiteral("avatar_url"), QJsonValue::Null}}},
        {QStringLiteral("branch"),
         QJsonObject{{QStringLiteral("head"), pull->head}, {QStringLiteral("base"), pull->base}}},
        {QStringLiteral("stats"), stats},
        {QStringLiteral("files"), files},
        {QStringLiteral("reviews"), QJsonObject{{QStringLiteral("all"), reviews}}},
    };
    // Without CI data the key is missing altogether, not null.
    if (pull->ci)
        reply.insert(QStringLiteral("ci"), *pull->ci);
    return jsonReply(reply);
}

ScriptedReply FakeService::listOpenPulls(Call& call)
{
    // Keyed by the route pattern instead of the request path, so one fault covers every board.
    applyGitFault(QStringLiteral("/api/brevant/boards/*/pulls"));
    const FakeBoard& board = boardFor(call, call.args.value(0), false);
    // A board with no link and one with an empty link are treated alike.
    const QString linked = board.githubRepo.value_or(QString());
    if (linked.isEmpty())
        return errorReply(400, QStringLiteral("No repository is linked to this board"));
    // The link itself names the provider, as this route's path does not. The prefix is 7
    // characters long, so "gitlab:group/app" looks up "group/app"; a link without it is taken as a
    // GitHub path.
    const bool gitLab = linked.startsWith(QLatin1String("gitlab:"));
    const FakeGitRepo* repo = state.git.repo(gitLab, gitLab ? linked.mid(7) : linked);
    if (!repo)
        return errorReply(404, QStringLiteral("Repository not found"));
    QJsonArray pulls;
    for (const FakeGitPull& p : repo->pulls) {
        if (p.state != u"open")
            continue;
        // A request counts as used when a task on this same board links to its URL, ignoring case.
        // Tasks on other boards do not matter.
        bool used = false;
        for (const FakeTask& t : state.tasks)
            used = used ||
                   (t.boardId == board.id && t.prUrl && t.prUrl->compare(p.url, Qt::CaseInsensitive) == 0);
        pulls.append(
            QJsonObject{{QStringLiteral("number"), p.number},
                        {QStringLiteral("title"), p.title},
                        {QStringLiteral("url"), p.url},
                        {QStringLiteral("draft"), p.draft},
                        {QStringLiteral("user"), QJsonObject{{QStringLiteral("login"), p.authorLogin}}},
                        {QStringLiteral("headBranch"), p.head},
                        {QStringLiteral("baseBranch"), p.base},
                        {QStringLiteral("isUsed"), used}});
    }
    return jsonReply(QJsonObject{{QStringLiteral("pulls"), pulls}});
}

ScriptedReply FakeService::listBranches(Call& call)
{
    applyGitFault(call.request.path);
    const bool gitLab = gitLabProviderOf(call);
    const FakeGitRepo& repo = gitRepoFor(call, gitLab, call.query(QStringLiteral("repo")));
    QJsonArray branches;
    for (const FakeGitBranch& b : repo.branches)
        branches.append(QJsonObject{{QStringLiteral("name"), b.name}});
    QJsonObject reply{{QStringLiteral("defaultBranch"), repo.defaultBranch},
                      {QStringLiteral("branches"), branches}};
    // Sent only for repositories that have fork data.
    if (repo.fork)
        reply.insert(QStringLiteral("fork"), *repo.fork);
    return jsonReply(reply);
}

ScriptedReply FakeService::compareRefs(Call& call)
{
    applyGitFault(call.request.path);
    const bool gitLab = gitLabProviderOf(call);
    const FakeGitRepo& repo = gitRepoFor(call, gitLab, call.query(QStringLiteral("repo")));
    const FakeGitBranch* base = repo.branch(call.query(QStringLiteral("base")));
    const FakeGitBranch* head = repo.branch(call.query(QStringLiteral("head")));
    // Either name being unknown gives 404 here, while createPull answers 422 for the same case.
    if (!base || !head)
        return errorReply(404, QStringLiteral("Branch not found"));
    const Comparison c = compareBranches(*base, *head);
    QJsonArray commits;
    for (const FakeGitCommit& commit : c.ahead)
        commits.append(QJsonObject{{QStringLiteral("sha"), commit.sha},
                                   {QStringLiteral("message"), commit.message},
                                   {QStringLiteral("author"), commit.author}});
    QJsonArray files;
    for (const FakeGitFileChange& f : c.files)
        files.append(fileJson(f));
    // Follows from which lists have entries: ahead [C] with behind [B] is "diverged", only one of
    // them filled is "ahead" or "behind", and none is "identical".
    const QString status = !c.ahead.isEmpty() && !c.behind.isEmpty() ? QStringLiteral("diverged")
                           : !c.ahead.isEmpty()                      ? QStringLiteral("ahead")
                           : !c.behind.isEmpty()                     ? QStringLiteral("behind")
                                                                     : QStringLiteral("identical");
    return jsonReply(QJsonObject{{QStringLiteral("aheadBy"), c.ahead.size()},
                                 {QStringLiteral("behindBy"), c.behind.size()},
                                 {QStringLiteral("status"), status},
                                 {QStringLiteral("commits"), commits},
                                 {QStringLiteral("files"), files},
                                 {QStringLiteral("additions"), c.additions},
                                 {QStringLiteral("deletions"), c.deletions}});
}

ScriptedReply FakeService::createPull(Call& call)
{
    applyGitFault(call.request.path);
    const bool gitLab = gitLabProviderOf(call);
    const QJsonObject& body = call.body;
    // Not const, because the new request ends up in this repository.
    FakeGitRepo& repo = gitRepoFor(call, gitLab, FakeBody::text(body, QStringLiteral("repo")));
    FakeGitPull pull;
    pull.base = FakeBody::text(body, QStringLiteral("base"));
    pull.head = FakeBody::text(body, QStringLiteral("head"));
    pull.title = FakeBody::nonBlankText(body, QStringLiteral("title"));
    // Two steps because the field can be absent or explicitly null; both end as empty text.
    pull.body = FakeBody::nullableText(body, QStringLiteral("body")).value_or(QString()).value_or(QString());
    pull.draft = FakeBody::boolean(body, QStringLiteral("draft")).value_or(false);
    pull.authorLogin = gitLab ? call.user->gitlab.username : call.user->github.username;
    const FakeGitBranch* base = repo.branch(pull.base);
    const FakeGitBranch* head = repo.branch(pull.head);
    if (!base || !head)
        return errorReply(422, QStringLiteral("Branch not found"));
    // A head that is merely behind is refused as well: base [A, B] and head [A] leave nothing
    // ahead.
    if (pull.base == pull.head || compareBranches(*base, *head).ahead.isEmpty())
        return errorReply(422, QStringLiteral("No commits between ") + pull.base + QStringLiteral(" and ") +
                                   pull.head);
    // Only open requests block a new one, so a closed or merged one for the same branches does
    // not. Head and base must both match.
    for (const FakeGitPull& p : repo.pulls)
        if (p.state == u"open" && p.head == pull.head && p.base == pull.base)
            return errorReply(422, QStringLiteral("A request already exists for ") + pull.head);
    // addGitPull finds the same repository again by provider and path, so the number it returns
    // can be looked up in repo straight away. The reply is read from the stored request because
    // the URL is filled in there, not in the local copy.
    const qint64 number = addGitPull(gitLab, repo.path, pull);
    const FakeGitPull& created = *repo.pull(number);
    return jsonReply(QJsonObject{{QStringLiteral("number"), created.number},
                                 {QStringLiteral("url"), created.url},
                                 {QStringLiteral("draft"), created.draft}},
                     201);
}

ScriptedReply FakeService::sendMergeCode(Call& call)
{
    applyGitFault(call.request.path);
    const FakeTask& task = taskFor(call, FakeBody::text(call.body, QStringLiteral("taskId")));
    FakeMergeCode code;
    // A test that sets fixedMergeCode knows the code in advance; left empty, each call draws a
    // random one.
    code.code = fixedMergeCode.isEmpty() ? randomMergeCode() : fixedMergeCode;
    code.userId = call.user->id;
    code.taskTitle = FakeBody::nullableText(call.body, QStringLiteral("taskTitle"))
                         .value_or(QString())
                         .value_or(QString());
    // Keyed by task alone, so sending again replaces the earlier record, even one made for another
    // user, and the old code stops working.
    state.git.mergeCodes.insert(task.id, code);
    // Counts every code sent, including those that replaced an earlier one.
    ++state.git.mergeCodesSent;
    return jsonReply(QJsonObject{{QStringLiteral("success"), true},
                                 {QStringLiteral("message"), QStringLiteral("Verification code sent")}});
}

ScriptedReply FakeService::verifyMergeCode(Call& call)
{
    applyGitFault(call.request.path);
    const FakeTask& task = taskFor(call, FakeBody::text(call.body, QStringLiteral("taskId")));
    // Trimmed here and compared without case below, so " abcd-efgh " matches ABCD-EFGH, but the
    // dash has to be typed.
    const QString typed = FakeBody::text(call.body, QStringLiteral("code")).trimmed();
    auto it = state.git.mergeCodes.find(task.id);
    // Only the user who asked for the code can use it; for others the answer is the same as if
    // none had been sent.
    if (it == state.git.mergeCodes.end() || it->userId != call.user->id)
        return errorReply(400, QStringLiteral("No verification code was sent for this task"));
    if (it->code.compare(typed, Qt::CaseInsensitive) != 0)
        return errorReply(400, QStringLiteral("Invalid or expired code"));
    // Marks the stored record and keeps it, so the same code can be verified again until it is
    // replaced or cancelled. A wrong code leaves the record unchanged.
    it->verified = true;
    return jsonReply(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("verified"), true}});
}

ScriptedReply FakeService::cancelMergeVerification(Call& call)
{
    applyGitFault(call.request.path);
    // The task id comes from the query here, while sending and verifying take it from the body.
    const FakeTask& task = taskFor(call, call.query(QStringLiteral("taskId")));
    // Does nothing if no code is stored, yet the call still succeeds and is counted, so the
    // counter tells how many cancel requests arrived, not how many codes were dropped.
    state.git.mergeCodes.remove(task.id);
    ++state.git.mergeVerificationsCancelled;
    return jsonReply(QJsonObject{{QStringLiteral("success"), true}});
}

} // namespace zelvane
