// Sample boards for trying the app against the local service.

#include "FakeService.h"

#include <QFile>

namespace zelvane {

namespace {

// Sets only the text and the tick; the id and both times keep their defaults.
FakeChecklistItem item(const QString& content, bool completed)
{
    FakeChecklistItem i;
    i.content = content;
    i.completed = completed;
    return i;
}

// Builds an attachment from bytes in memory. The id, fileUrl and createdAt keep their defaults,
// and mimeType is read as Latin-1, which suits plain ASCII type names.
FakeAttachment textAttachment(const QString& name, const QByteArray& mimeType, const QByteArray& data)
{
    FakeAttachment a;
    a.originalFilename = name;
    a.mimeType = QString::fromLatin1(mimeType);
    a.data = data;
    // The size is taken from the data so that the two cannot disagree: the banner notes below are
    // 62 bytes, and fileSize becomes 62.
    a.fileSize = data.size();
    return a;
}

} // namespace

// Fills the state through the same add calls throughout, passing ids downwards: users first, then
// a board, its columns and labels, its tasks, and last the comments on a task. Each step needs the
// id that an earlier one returned, so the order matters. The returned Sample carries the demo
// user's id, the first board's id, the ids of all three boards and a session token.
FakeService::Sample FakeService::seedSample()
{
    Sample sample;
    const QString dana = addUser(QStringLiteral("Dana Demo"), QStringLiteral("dana@zelvane.test"));
    const QString sam = addUser(QStringLiteral("Sam Rivera"), QStringLiteral("sam@zelvane.test"));
    const QString priya = addUser(QStringLiteral("Priya Patel"), QStringLiteral("priya@zelvane.test"));
    const QString lee = addUser(QStringLiteral("Lee Chen"), QStringLiteral("lee@zelvane.test"));
    sample.userId = dana;
    // Must be set before seedSampleGit runs, which finds the demo user through this field and
    // skips a GitLab repository when it finds nobody.
    handoffUserId = dana;

    // This reference points into the state's user list, so it is taken after the last addUser
    // call: a later append could move the list and leave it dangling.
    FakeUser& demo = *state.user(dana);
    // Filled by position, so the order must follow the struct. The planner and website
    // repositories named here get their branches in seedSampleGit, and the names have to match.
    demo.github = {true,
                   QStringLiteral("dana-demo"),
                   now(),
                   {{QStringLiteral("zelvane-demo/planner"), true},
                    {QStringLiteral("zelvane-demo/website"), false},
                    {QStringLiteral("dana-demo/dotfiles"), false}}};
    demo.githubUsername = QStringLiteral("dana-demo");
    // One GitLab project for now; seedSampleGit appends the marketing site's project to this list.
    demo.gitlab = {true, QStringLiteral("dana.demo"), now(), {{QStringLiteral("zelvane/mobile-app"), true}}};

    // 1. A product board linked to a GitHub repository, with every column type.
    const QString repoUrl = QStringLiteral("https://github.com/zelvane-demo/planner/pull/");
    FakeBoard planner;
    planner.name = QStringLiteral("Planner App");
    planner.description = QStringLiteral("The desktop and web planner: roadmap, bugs and reviews.");
    planner.ownerUserId = dana;
    planner.githubRepo = QStringLiteral("zelvane-demo/planner");
    planner.autoCreateTasksFromPRs = true;
    // The board's owner is given by ownerUserId and is not repeated here. The last entry shows a
    // second person who holds the owner role as a member.
    planner.members = {{sam, QStringLiteral("member"), {}},
                       {priya, QStringLiteral("member"), {}},
                       {lee, QStringLiteral("owner"), {}}};
    // Numbers and titles repeat requests that seedSampleGit creates, so change both together. The
    // last flag is true for 38 alone, the one whose state is "merged" there.
    planner.pullRequests = {
        {41, QStringLiteral("Show an offline banner"), repoUrl + QStringLiteral("41"), false},
        {42, QStringLiteral("Fix column resize jitter"), repoUrl + QStringLiteral("42"), false},
        {38, QStringLiteral("Keyboard shortcuts for columns"), repoUrl + QStringLiteral("38"), true}};
    const QString plannerId = addBoard(planner);
    sample.boardId = plannerId;

    // Adds a column at once and returns its id, unlike the task helper below, which only prepares
    // a value.
    auto column = [&](const QString& boardId, const QString& name, const QString& color,
                      const QString& type = {}) {
        FakeColumn c;
        c.boardId = boardId;
        c.name = name;
        c.color = color;
        // Without a type, columnType keeps its default, so Backlog and In Progress stay plain
        // columns.
        if (!type.isEmpty())
            c.columnType = type;
        return addColumn(c);
    };
    const QString backlog = column(plannerId, QStringLiteral("Backlog"), QStringLiteral("slate"));
    const QString doing = column(plannerId, QStringLiteral("In Progress"), QStringLiteral("blue"));
    const QString review = column(plannerId, QStringLiteral("In Review"), QStringLiteral("purple"),
                                  QStringLiteral("pull_request"));
    const QString approved =
        column(plannerId, QStringLiteral("Approved"), QStringLiteral("green"), QStringLiteral("pr_approved"));
    // The ids of this column and the next are dropped because no sample task starts in them.
    column(plannerId, QStringLiteral("Changes Requested"), QStringLiteral("amber"),
           QStringLiteral("address_issues"));
    column(plannerId, QStringLiteral("Merged"), QStringLiteral("indigo"), QStringLiteral("pr_merged"));

    // Labels belong to one board. A task should use ids from its own board only: taskJson would
    // resolve a foreign label, but labelsOf would not list it for the board.
    const QString bug = addLabel(plannerId, QStringLiteral("Bug"), QStringLiteral("#EF4444"));
    const QString feature = addLabel(plannerId, QStringLiteral("Feature"), QStringLiteral("#3B82F6"));
    const QString design = addLabel(plannerId, QStringLiteral("Design"), QStringLiteral("#EC4899"));
    const QString infra = addLabel(plannerId, QStringLiteral("Infrastructure"), QStringLiteral("#8B5CF6"));

    // Returns a task that is not stored yet: the caller fills in the rest and then calls addTask.
    // The demo user is the creator unless the caller replaces createdBy.
    auto task = [&](const QString& boardId, const QString& columnId, const QString& title) {
        FakeTask t;
        t.boardId = boardId;
        t.columnId = columnId;
        t.title = title;
        t.createdBy = dana;
        return t;
    };

    // The one variable t serves the whole function. Each assignment from task() replaces every
    // field, so labels, status or locks of the previous task never carry over.
    FakeTask t = task(plannerId, backlog, QStringLiteral("Export a board as PDF"));
    t.description =
        QStringLiteral("Users want to share a board **as one page**.\n\n- PNG at 2x\n- one-page PDF\n\n"
                       "See the [export notes](https://example.com/export).");
    t.labels = {feature, design};
    t.assignees = {priya};
    t.startDate = QStringLiteral("2026-12-01");
    t.endDate = QStringLiteral("2026-12-18");
    // One of three items is done, which gives a partly filled checklist.
    t.checklist = {item(QStringLiteral("Render the filtered board"), true),
                   item(QStringLiteral("Pick the page size"), false),
                   item(QStringLiteral("Save panel"), false)};
    addTask(t);

    t = task(plannerId, backlog, QStringLiteral("Crash when a column has no name"));
    t.description = QStringLiteral("Steps:\n\n1. Create a column\n2. Clear its name\n3. Save");
    t.labels = {bug};
    t.status = QStringLiteral("blocked");
    t.createdBy = sam;
    addTask(t);

    // A short video the service streams in byte ranges.
    QFile clip(QStringLiteral(":/sample/demo-clip.mp4"));
    // If the clip is not among the application's resources, open() fails and both the upload and
    // its task are left out; the rest of the sample is seeded as usual.
    if (clip.open(QIODevice::ReadOnly)) {
        FakeUpload video;
        // The id comes first because the url below is built from it: an id X gives
        // /files/X/onboarding-draft.mp4.
        video.id = nextId("upload");
        video.filename = QStringLiteral("onboarding-draft.mp4");
        video.mimeType = QStringLiteral("video/mp4");
        video.data = clip.readAll();
        video.kind = QStringLiteral("video");
        video.url = QStringLiteral("/files/") + video.id + QStringLiteral("/onboarding-draft.mp4");
        state.uploads.append(video);
        t = task(plannerId, backlog, QStringLiteral("Record the onboarding video"));
        // The url replaces %1 and stands between blank lines, so it forms a paragraph of its own.
        t.description = QStringLiteral("First cut of the clip for the welcome screen:\n\n%1\n\n"
                                       "Eight seconds; seek to the end to check the last frame.")
                            .arg(video.url);
        t.labels = {design};
        t.assignees = {sam};
        addTask(t);
    }

    t = task(plannerId, doing, QStringLiteral("Offline banner"));
    t.description = QStringLiteral("Show which host could not be reached, and keep the session.");
    t.labels = {feature};
    t.status = QStringLiteral("in_progress");
    t.assignees = {dana, sam};
    t.reviewers = {priya};
    // The number must be that of a request in seedSampleGit; 41 is the one whose head is the
    // offline-banner branch.
    t.prUrl = repoUrl + QStringLiteral("41");
    t.checklist = {item(QStringLiteral("Banner text"), true), item(QStringLiteral("Retry button"), true),
                   item(QStringLiteral("Tests"), false)};
    t.attachments = {textAttachment(QStringLiteral("banner-notes.txt"), "text/plain",
                                    "Offline: couldn't reach the service.\nKeep the stored sign-in.\n")};
    addTask(t);

    t = task(plannerId, doing, QStringLiteral("Move CI to the new runners"));
    t.labels = {infra};
    t.status = QStringLiteral("in_progress");
    t.assignees = {lee};
    // The flag and the holder are separate fields, so a locked task needs both set.
    t.isLocked = true;
    t.lockedBy = lee;
    t.createdBy = lee;
    t.endDate = QStringLiteral("2026-12-23");
    addTask(t);

    t = task(plannerId, review, QStringLiteral("Column width is remembered per board"));
    t.labels = {feature};
    t.status = QStringLiteral("in_progress");
    t.assignees = {sam};
    t.reviewers = {dana, lee};
    t.prUrl = repoUrl + QStringLiteral("37");
    addTask(t);

    t = task(plannerId, approved, QStringLiteral("Keyboard shortcuts for columns"));
    t.labels = {feature, design};
    t.status = QStringLiteral("approved");
    t.assignees = {priya};
    t.reviewers = {dana};
    t.prUrl = repoUrl + QStringLiteral("38");
    t.checklist = {item(QStringLiteral("Ctrl+1 to Ctrl+4"), true),
                   item(QStringLiteral("Menu entries"), true)};
    // The id is kept for the two comments that follow.
    const QString shortcuts = addTask(t);

    FakeComment c;
    c.taskId = shortcuts;
    // Comments hold the author's display name, not a user id, so the text has to repeat the name
    // given to addUser.
    c.author = QStringLiteral("Dana Demo");
    c.content = QStringLiteral("Looks good, the menu entries read well.");
    c.prApproved = true;
    addComment(c);
    // Clears prApproved from the first comment; otherwise this plain reply would count as an
    // approval too.
    c = {};
    c.taskId = shortcuts;
    c.author = QStringLiteral("Priya Patel");
    c.content = QStringLiteral("Thanks! Merging after CI.");
    addComment(c);

    // 2. A public board owned by someone else.
    FakeBoard site;
    site.name = QStringLiteral("Marketing Site");
    site.description = QStringLiteral("Pages, copy and launch checklist.");
    site.ownerUserId = priya;
    site.visibility = QStringLiteral("public");
    site.viewMode = QStringLiteral("grid");
    // The "gitlab:" prefix is part of the board's value only. seedSampleGit names the same project
    // without it and passes true instead.
    site.githubRepo = QStringLiteral("gitlab:zelvane/marketing-site");
    site.members = {{dana, QStringLiteral("member"), {}}};
    const QString siteId = addBoard(site);
    const QString todo = column(siteId, QStringLiteral("To Do"), QStringLiteral("slate"));
    const QString writing = column(siteId, QStringLiteral("Writing"), QStringLiteral("pink"));
    const QString live = column(siteId, QStringLiteral("Live"), QStringLiteral("green"));
    const QString copy = addLabel(siteId, QStringLiteral("Copy"), QStringLiteral("#F59E0B"));
    t = task(siteId, todo, QStringLiteral("Pricing page"));
    // The helper put the demo user here, who is only a member of this board, so each task of the
    // site names the board's owner as creator.
    t.createdBy = priya;
    t.labels = {copy};
    addTask(t);
    t = task(siteId, writing, QStringLiteral("Launch blog post"));
    t.createdBy = priya;
    t.assignees = {dana};
    t.description = QStringLiteral("Draft in the shared doc, then paste here for review.");
    addTask(t);
    t = task(siteId, live, QStringLiteral("New landing page"));
    t.createdBy = priya;
    t.status = QStringLiteral("completed");
    addTask(t);

    // 3. A small board without a repository.
    FakeBoard offsite;
    offsite.name = QStringLiteral("Team Offsite");
    offsite.ownerUserId = dana;
    offsite.visibility = QStringLiteral("semi_public");
    offsite.members = {{sam, QStringLiteral("member"), {}}};
    const QString offsiteId = addBoard(offsite);
    const QString ideas = column(offsiteId, QStringLiteral("Ideas"), QStringLiteral("amber"));
    // No task starts in this column, so its id is not kept and the column stays empty.
    column(offsiteId, QStringLiteral("Planned"), QStringLiteral("blue"));
    const QString booked = column(offsiteId, QStringLiteral("Booked"), QStringLiteral("green"));
    t = task(offsiteId, ideas, QStringLiteral("Pick a city"));
    // QStringLiteral turns the text into UTF-16 while compiling, so the accented letter needs this
    // source file to stay in UTF-8.
    t.checklist = {item(QStringLiteral("Lisbon"), false), item(QStringLiteral("Kraków"), false)};
    addTask(t);
    t = task(offsiteId, booked, QStringLiteral("Book the venue"));
    t.status = QStringLiteral("completed");
    t.assignees = {sam};
    addTask(t);

    // The first entry is the same board as sample.boardId.
    sample.boardIds = {plannerId, siteId, offsiteId};
    // Runs after the boards exist, since it changes the stored planner board through this id.
    seedSampleGit(plannerId);
    sample.token = issueSession(dana);
    // Comes last because it is handed the sample, whose user, boards and token are all filled in
    // by now.
    seedSampleActivity(sample);
    return sample;
}

} // namespace zelvane
