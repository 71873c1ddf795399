// The sample repositories behind the sample boards: branches, commits, open
// and merged requests with reviews and checks, for trying the pull-request
// screens against the local service.

#include "FakeService.h"

namespace zelvane {

namespace {

// Fills FakeGitCommit by position and leaves its first field a null string, so callers give only
// message, author and files. The list is taken by value and moved in, which spares a copy.
FakeGitCommit commit(const QString& message, const QString& author, QList<FakeGitFileChange> files)
{
    return FakeGitCommit{QString(), message, author, std::move(files)};
}

// The status sits last here to allow a default, but second in the struct. It is not worked out
// from the counts: 58 additions and 0 deletions still read "modified" unless the caller passes
// "added".
FakeGitFileChange change(const QString& file, qint64 additions, qint64 deletions,
                         const QString& status = QStringLiteral("modified"))
{
    return FakeGitFileChange{file, status, additions, deletions};
}

// Puts commit statuses and check runs side by side in one object. The combined state is the
// caller's choice and is not computed from the entries, so a caller must keep them plausible
// together.
QJsonObject checks(const QString& combined, const QJsonArray& statuses, const QJsonArray& runs)
{
    return QJsonObject{
        {QStringLiteral("combined_status"),
         QJsonObject{{QStringLiteral("state"), combined}, {QStringLiteral("statuses"), statuses}}},
        {QStringLiteral("check_runs"), runs}};
}

// The conclusion is a QJsonValue rather than a string so that an unfinished run can pass null; the
// key is present either way.
QJsonObject run(const QString& name, const QString& status, const QJsonValue& conclusion, const QString& url)
{
    return QJsonObject{{QStringLiteral("name"), name},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("conclusion"), conclusion},
                       {QStringLiteral("html_url"), url}};
}

} // namespace

// Gives the sample boards their repositories. Within each one the order is repository, branches,
// then requests, so that every head named by a request has been added before it. The first
// argument of the addGit calls is false for GitHub and true for GitLab. It expects seedSample to
// have added the planner board and set handoffUserId; an id that finds nothing skips that one
// change without an error.
void FakeService::seedSampleGit(const QString& plannerBoardId)
{
    // Merge codes of the sample are fixed, since nobody reads e-mail here.
    fixedMergeCode = QStringLiteral("ZELV-2026");
    if (FakeBoard* planner = state.board(plannerBoardId))
        planner->requireMergeVerification = true;

    // Must equal the planner board's githubRepo in seedSample, or the board and these branches no
    // longer belong together.
    const QString planner = QStringLiteral("zelvane-demo/planner");
    addGitRepo(false, planner);
    // Two commits touch three files, for 122 additions and 17 deletions over the whole branch.
    addGitBranch(
        false, planner, QStringLiteral("offline-banner"), QStringLiteral("main"),
        {commit(QStringLiteral("Show an offline banner naming the host"), QStringLiteral("sam-rivera"),
                {change(QStringLiteral("src/shell/GlobalBanner.cpp"), 84, 6),
                 change(QStringLiteral("src/shell/GlobalBanner.h"), 21, 2)}),
         commit(QStringLiteral("Keep the stored sign-in while offline"), QStringLiteral("sam-rivera"),
                {change(QStringLiteral("src/service/AppState.cpp"), 17, 9)})});
    addGitBranch(
        false, planner, QStringLiteral("column-resize"), QStringLiteral("main"),
        {commit(QStringLiteral("Throttle column resizing to the frame rate"), QStringLiteral("dana-demo"),
                {change(QStringLiteral("src/board/ColumnView.cpp"), 33, 41)})});
    addGitBranch(
        false, planner, QStringLiteral("column-widths"), QStringLiteral("main"),
        {commit(QStringLiteral("Remember column widths per board"), QStringLiteral("sam-rivera"),
                {change(QStringLiteral("src/board/ColumnWidthStore.cpp"), 58, 0, QStringLiteral("added"))})});
    addGitBranch(false, planner, QStringLiteral("shortcuts"), QStringLiteral("main"),
                 {commit(QStringLiteral("Ctrl+1 to Ctrl+4 select columns"), QStringLiteral("priya-p"),
                         {change(QStringLiteral("src/shell/AppMenus.cpp"), 40, 3)})});
    // Export.cpp changes in both commits, so the branch has three changes but two distinct files.
    // Summed per file, Export.cpp comes to 142 additions and 7 deletions, Export.h to 18 and 0.
    addGitBranch(
        false, planner, QStringLiteral("pdf-export"), QStringLiteral("main"),
        {commit(QStringLiteral("Export the filtered board as one PDF page"), QStringLiteral("priya-p"),
                {change(QStringLiteral("src/board/Export.cpp"), 120, 4),
                 change(QStringLiteral("src/board/Export.h"), 18, 0)}),
         commit(QStringLiteral("Save panel for the export"), QStringLiteral("priya-p"),
                {change(QStringLiteral("src/board/Export.cpp"), 22, 3)})});
    // No commits of its own, and a slash in the name, which matters wherever a branch name becomes
    // part of a URL path.
    addGitBranch(false, planner, QStringLiteral("release/1.2"), QStringLiteral("main"), {});

    // Every entry has succeeded, in line with the combined state. Requests 38 and 41 share this
    // object.
    const QJsonObject greenChecks = checks(
        QStringLiteral("success"),
        QJsonArray{
            QJsonObject{{QStringLiteral("context"), QStringLiteral("ci/lint")},
                        {QStringLiteral("state"), QStringLiteral("success")},
                        {QStringLiteral("description"), QStringLiteral("No problems")},
                        {QStringLiteral("target_url"), QStringLiteral("https://ci.example.com/lint/41")}}},
        QJsonArray{
            run(QStringLiteral("build (ubuntu)"), QStringLiteral("completed"), QStringLiteral("success"),
                QStringLiteral("https://github.com/zelvane-demo/planner/actions/runs/1")),
            run(QStringLiteral("tests & sanitizers"), QStringLiteral("completed"), QStringLiteral("success"),
                QStringLiteral("https://github.com/zelvane-demo/planner/actions/runs/2"))});
    // One run has failed and one is still going, with null as its conclusion, while the combined
    // state says "pending". The coverage status has no description or target_url, so a reader of
    // these objects meets absent keys as well as null values. Requests 37 and 42 share it.
    const QJsonObject mixedChecks =
        checks(QStringLiteral("pending"),
               QJsonArray{QJsonObject{{QStringLiteral("context"), QStringLiteral("coverage")},
                                      {QStringLiteral("state"), QStringLiteral("pending")}}},
               QJsonArray{run(QStringLiteral("build (ubuntu)"), QStringLiteral("completed"),
                              QStringLiteral("failure"),
                              QStringLiteral("https://github.com/zelvane-demo/planner/actions/runs/3")),
                          run(QStringLiteral("tests"), QStringLiteral("in_progress"), QJsonValue::Null,
                              QStringLiteral("https://github.com/zelvane-demo/planner/actions/runs/4"))});

    // One variable is used for every request below. Fields that are not set, such as state here,
    // keep the defaults of FakeGitPull.
    FakeGitPull p;
    p.number = 37;
    p.title = QStringLiteral("Remember column widths per board");
    p.body = QStringLiteral("Stores each column's width under the board's id.");
    p.authorLogin = QStringLiteral("sam-rivera");
    p.head = QStringLiteral("column-widths");
    p.base = QStringLiteral("main");
    // Oldest first. The later approval comes from a different login, so the request for changes is
    // still the latest word of the reviewer who made it.
    p.reviews = {
        {QStringLiteral("CHANGES_REQUESTED"), QStringLiteral("lee-chen"),
         QStringLiteral("2026-12-10T09:00:00Z")},
        {QStringLiteral("APPROVED"), QStringLiteral("dana-demo"), QStringLiteral("2026-12-11T10:30:00Z")}};
    p.ci = mixedChecks;
    addGitPull(false, planner, p);

    // The reset before each request is needed: without it, the "merged" state set here would pass
    // to 41, which sets no state, and the reviews of 41 would pass to 42.
    p = {};
    p.number = 38;
    p.title = QStringLiteral("Keyboard shortcuts for columns");
    p.state = QStringLiteral("merged");
    p.authorLogin = QStringLiteral("priya-p");
    p.head = QStringLiteral("shortcuts");
    p.base = QStringLiteral("main");
    p.reviews = {
        {QStringLiteral("APPROVED"), QStringLiteral("dana-demo"), QStringLiteral("2026-12-08T15:00:00Z")}};
    p.ci = greenChecks;
    addGitPull(false, planner, p);

    p = {};
    p.number = 41;
    p.title = QStringLiteral("Show an offline banner");
    p.body = QStringLiteral(
        "Names the host that could not be reached and keeps the session.\n\n- banner\n- retry");
    p.authorLogin = QStringLiteral("sam-rivera");
    p.head = QStringLiteral("offline-banner");
    p.base = QStringLiteral("main");
    // Both reviews come from one login, so a count by latest review per person gives one approval
    // and no open remark.
    p.reviews = {
        {QStringLiteral("COMMENTED"), QStringLiteral("priya-p"), QStringLiteral("2026-12-12T08:00:00Z")},
        {QStringLiteral("APPROVED"), QStringLiteral("priya-p"), QStringLiteral("2026-12-12T11:00:00Z")}};
    p.ci = greenChecks;
    addGitPull(false, planner, p);

    p = {};
    p.number = 42;
    p.title = QStringLiteral("Fix column resize jitter");
    p.authorLogin = QStringLiteral("dana-demo");
    p.head = QStringLiteral("column-resize");
    p.base = QStringLiteral("main");
    // Checks without any review: 42 has a failed run and nobody has looked at it yet.
    p.ci = mixedChecks;
    addGitPull(false, planner, p);

    p = {};
    p.number = 43;
    // The two literals join into one title of 103 characters; the space that ends the first half
    // keeps "the" and "screen's" apart. The ampersand has to be escaped wherever the title goes
    // into HTML.
    p.title = QStringLiteral("Export a board as PDF & PNG: one page, the filtered columns, at twice the "
                             "screen's scale for sharp text");
    // A draft with no body, reviews or checks, so those three fields keep their defaults.
    p.draft = true;
    p.authorLogin = QStringLiteral("priya-p");
    p.head = QStringLiteral("pdf-export");
    p.base = QStringLiteral("main");
    addGitPull(false, planner, p);

    // This repository gets a branch but no request, so its list of requests starts empty.
    addGitRepo(false, QStringLiteral("zelvane-demo/website"));
    addGitBranch(false, QStringLiteral("zelvane-demo/website"), QStringLiteral("new-hero"),
                 QStringLiteral("main"),
                 {commit(QStringLiteral("New hero section"), QStringLiteral("dana-demo"),
                         {change(QStringLiteral("index.html"), 30, 12)})});

    // GitLab: the marketing site's project, and the demo user's own.
    const QString site = QStringLiteral("zelvane/marketing-site");
    // Appended after the mobile-app project set in seedSample, which gives the demo user two
    // GitLab projects. The new entry must use the same path as addGitRepo below.
    if (FakeUser* demo = state.user(handoffUserId))
        demo->gitlab.repos.append({site, false});
    addGitRepo(true, site);
    addGitBranch(true, site, QStringLiteral("pricing-page"), QStringLiteral("main"),
                 {commit(QStringLiteral("Pricing page first draft"), QStringLiteral("priya.patel"),
                         {change(QStringLiteral("pages/pricing.md"), 64, 0, QStringLiteral("added"))})});
    // A branch that no request uses yet; only pricing-page has one.
    addGitBranch(true, site, QStringLiteral("launch-post"), QStringLiteral("main"),
                 {commit(QStringLiteral("Launch post outline"), QStringLiteral("dana.demo"),
                         {change(QStringLiteral("blog/launch.md"), 40, 0, QStringLiteral("added"))})});
    // Also drops the draft flag of 43, which would otherwise turn this request into a draft.
    p = {};
    p.number = 7;
    p.title = QStringLiteral("Pricing page");
    p.authorLogin = QStringLiteral("priya.patel");
    p.head = QStringLiteral("pricing-page");
    p.base = QStringLiteral("main");
    addGitPull(true, site, p);

    // Already in the demo user's GitLab list from seedSample; here it gets a repository without
    // any added branch.
    addGitRepo(true, QStringLiteral("zelvane/mobile-app"));
}

} // namespace zelvane
