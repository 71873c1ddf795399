/*
 * Fills the fake service's state while the fixture is constructed, so a test starts with connected
 * accounts, repositories and a task already in place. The base fixture supplies the client,
 * server, fake, user and board, and the pull request service sends its calls through that same
 * client. Tests can later change the board's link or slow down a single route without rebuilding
 * the rest.
 */
#pragma once

// A board fixture whose user has GitHub and GitLab connected, with one
// repository on each provider: branches, commits and open requests.
//
//   GitHub "octo/planner" (the board's linked repository): "main"; "feature"
//     (two commits ahead); "same" (no commits of its own); "other" (one
//     commit); open requests #1 "First" (feature→main, by sam) and #2
//     "Second & more" (a draft, other→main, by ada).
//   GitLab "group/sub/app": "main", "feature"; open merge request !5.

#include "BoardFixture.h"
#include "core/pullrequests/PullRequestService.h"

namespace zelvane {

struct PullRequestFixture : BoardFixture {
    static inline const QString githubRepo = QStringLiteral("octo/planner");
    static inline const QString gitlabRepo = QStringLiteral("group/sub/app");

    // The base class is constructed before this member, so client can already be dereferenced
    // here.
    PullRequestService pulls{*client};
    QString taskId;

    PullRequestFixture()
    {
        // This is a reference into the fake's own state, so the assignments below change the user
        // that the fake serves. The user must already exist, since the lookup is dereferenced
        // unchecked.
        FakeUser& user = *fake.state.user(userId);
        user.github = {
            true, QStringLiteral("ada"), QStringLiteral("2026-01-01T00:00:00Z"), {{githubRepo, false}}};
        user.gitlab = {
            true, QStringLiteral("ada.gl"), QStringLiteral("2026-01-01T00:00:00Z"), {{gitlabRepo, true}}};
        linkRepository(githubRepo);

        // The first argument of the addGit calls picks the provider: false is GitHub, true is
        // GitLab. Each repository is added before its branches and requests.
        fake.addGitRepo(false, githubRepo);
        fake.addGitBranch(false, githubRepo, QStringLiteral("feature"), QStringLiteral("main"),
                          {{{},
                            QStringLiteral("Add the banner"),
                            QStringLiteral("sam"),
                            {{QStringLiteral("src/Banner.cpp"), QStringLiteral("added"), 40, 0}}},
                           {{},
                            QStringLiteral("Wire it up"),
                            QStringLiteral("sam"),
                            {{QStringLiteral("src/Banner.cpp"), QStringLiteral("modified"), 5, 2},
                             {QStringLiteral("src/Main.cpp"), QStringLiteral("modified"), 1, 1}}}});
        // The empty commit list is what makes this branch level with its base.
        fake.addGitBranch(false, githubRepo, QStringLiteral("same"), QStringLiteral("main"), {});
        fake.addGitBranch(false, githubRepo, QStringLiteral("other"), QStringLiteral("main"),
                          {{{},
                            QStringLiteral("Other work"),
                            QStringLiteral("ada"),
                            {{QStringLiteral("README.md"), QStringLiteral("modified"), 1, 0}}}});
        FakeGitPull first;
        // Numbers are set by hand, so tests and the address helpers below can refer to a request
        // by a fixed number.
        first.number = 1;
        first.title = QStringLiteral("First");
        first.authorLogin = QStringLiteral("sam");
        first.head = QStringLiteral("feature");
        first.base = QStringLiteral("main");
        fake.addGitPull(false, githubRepo, first);
        FakeGitPull second;
        second.number = 2;
        second.title = QStringLiteral("Second & more");
        second.draft = true;
        second.authorLogin = QStringLiteral("ada");
        second.head = QStringLiteral("other");
        second.base = QStringLiteral("main");
        fake.addGitPull(false, githubRepo, second);

        fake.addGitRepo(true, gitlabRepo);
        fake.addGitBranch(true, gitlabRepo, QStringLiteral("feature"), QStringLiteral("main"),
                          {{{}, QStringLiteral("Mobile tweak"), QStringLiteral("ada.gl"), {}}});
        FakeGitPull mr;
        mr.number = 5;
        mr.title = QStringLiteral("Mobile tweak");
        mr.authorLogin = QStringLiteral("ada.gl");
        mr.head = QStringLiteral("feature");
        mr.base = QStringLiteral("main");
        fake.addGitPull(true, gitlabRepo, mr);

        // The task needs a column to sit in, so the column is made first and its id passed on.
        // Only the task's id is kept for tests.
        const QString column = fake.addColumn(boardId, QStringLiteral("To Do"));
        taskId = fake.addTask(boardId, column, QStringLiteral("Banner"));
    }

    // Replaces the link set during construction. Passing std::nullopt leaves the board with no
    // linked repository.
    void linkRepository(const std::optional<QString>& linked)
    {
        fake.state.board(boardId)->githubRepo = linked;
    }

    // The repository path is written out again here, so it must change together with githubRepo.
    // The number is not checked against the requests that exist.
    QString githubPull(int number) const
    {
        return QStringLiteral("https://github.com/octo/planner/pull/%1").arg(number);
    }
    // Number 5 gives the address of the one merge request set up above; the path repeats
    // gitlabRepo.
    QString gitlabPull(int number) const
    {
        return QStringLiteral("https://gitlab.com/group/sub/app/-/merge_requests/%1").arg(number);
    }

    // Replies to method+path pass through the service after `delayMs`.
    void delay(const QByteArray& method, const QString& to, int delayMs)
    {
        // The fake handles the request first and only its reply carries the wait, so a change the
        // request makes is in the state before the client hears of it. The handler captures this
        // fixture, which must outlive its use.
        server.route(method, to, [this, delayMs](const RecordedRequest& r) {
            ScriptedReply reply = fake.handle(r);
            reply.delayMs = delayMs;
            return reply;
        });
    }
};

} // namespace zelvane
