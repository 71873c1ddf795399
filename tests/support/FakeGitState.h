#pragma once

// The git-provider side of the in-memory service: repositories with branches,
// commits and pull or merge requests, and the merge-verification codes. The
// service relays these to the client as GitHub and GitLab would show them.

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zelvane {

struct FakeGitFileChange {
    QString filename;
    QString status = QStringLiteral("modified"); // "added", "modified", "removed", "renamed"
    qint64 additions = 0;
    qint64 deletions = 0;
};

struct FakeGitCommit {
    QString sha;
    QString message;
    QString author;
    QList<FakeGitFileChange> files;
};

// A branch is its whole history, oldest commit first.
struct FakeGitBranch {
    QString name;
    QList<FakeGitCommit> commits;
};

struct FakeGitReview {
    QString state; // "APPROVED", "CHANGES_REQUESTED", "COMMENTED", ...
    QString login;
    QString submittedAt;
};

// A pull request (GitHub) or merge request (GitLab).
struct FakeGitPull {
    qint64 number = 0;
    QString title;
    QString body;
    QString url;                            // its web page; filled in when empty
    QString state = QStringLiteral("open"); // "open", "closed" or "merged"
    bool draft = false;
    QString authorLogin;
    QString head;
    QString base;
    std::optional<bool> mergeable = true;
    QString mergeableState = QStringLiteral("clean");
    QList<FakeGitReview> reviews;
    std::optional<QJsonObject> ci; // sent as it stands under "ci"
};

struct FakeGitRepo {
    bool gitLab = false;
    QString path; // "owner/repo", or the GitLab project path
    QString defaultBranch = QStringLiteral("main");
    QList<FakeGitBranch> branches;
    QList<FakeGitPull> pulls;
    std::optional<QJsonObject> fork; // sent as it stands under "fork" of the branch list

    const FakeGitBranch* branch(const QString& name) const;
    FakeGitPull* pull(qint64 number);
    // The web page of request `number`.
    QString pullUrl(qint64 number) const;
};

// A failure the provider endpoints answer with instead of their reply.
struct FakeGitFault {
    int status = 500;
    QString message = QStringLiteral("The provider did not answer");
    int remaining = -1; // how many requests still fail; -1: all of them
};

struct FakeMergeCode {
    QString code;
    QString userId;
    QString taskTitle;
    bool verified = false;
};

struct FakeGitState {
    QList<FakeGitRepo> repos;
    // Endpoint path ("/api/github/branches", "/api/brevant/tasks/merge-verify",
    // "/api/brevant/boards/*/pulls", ...) → the failure it answers with.
    QHash<QString, FakeGitFault> faults;
    // Merge-verification codes by task id; a cancelled one is removed.
    QHash<QString, FakeMergeCode> mergeCodes;
    int mergeCodesSent = 0;
    int mergeVerificationsCancelled = 0;

    FakeGitRepo* repo(bool gitLab, const QString& path);
    const FakeGitRepo* repo(bool gitLab, const QString& path) const;
    // The request at a web address, any repository of the provider.
    const FakeGitPull* pullAt(bool gitLab, const QString& url, const FakeGitRepo** in = nullptr) const;
};

} // namespace zelvane
