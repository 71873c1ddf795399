#pragma once

// The records the in-memory service keeps, and their JSON as the service
// sends it (camelCase keys; a nullable field goes out as JSON null).

#include "FakeGitState.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zelvane {

struct FakeRepo {
    QString fullName; // "owner/name" (GitHub) or the project path (GitLab)
    bool isPrivate = false;

    bool operator==(const FakeRepo&) const = default;
};

// A git provider account of one user (GitHub or GitLab).
struct FakeProvider {
    bool connected = false;
    QString username;
    QString connectedAt;
    QList<FakeRepo> repos;

    bool operator==(const FakeProvider&) const = default;
};

struct FakeUser {
    QString id;
    QString name;
    QString email;
    QString githubUsername;
    FakeProvider github;
    FakeProvider gitlab;

    bool operator==(const FakeUser&) const = default;
};

struct FakeSession {
    QString token;
    QString userId;
    QString expires;
};

struct FakeMember {
    QString userId;
    QString role = QStringLiteral("member"); // "owner" or "member"
    QString joinedAt;
};

// An open pull request of a board's repository, for the pull-request sync and
// the merged-state check.
struct FakePullRequest {
    int number = 0;
    QString title;
    QString url;
    bool merged = false;
};

struct FakeBoard {
    QString id;
    QString name;
    QString description;
    QString viewMode = QStringLiteral("traditional");
    QString ownerUserId;
    std::optional<QString> githubRepo;
    QString visibility = QStringLiteral("private");
    QString slug;
    std::optional<QString> shareToken;
    bool requireMergeVerification = false;
    bool autoCreateTasksFromPRs = false;
    QList<FakeMember> members;
    QList<FakePullRequest> pullRequests;

    const FakeMember* member(const QString& userId) const;
    // The JSON of the board list and of the board writes; the role is the
    // asking user's.
    QJsonObject toJson(const std::optional<QString>& currentMemberRole) const;
};

struct FakeColumn {
    QString id;
    QString boardId;
    QString name;
    std::optional<QString> color;
    qint64 order = -1;                 // FakeService::addColumn puts a column without an order last
    std::optional<QString> columnType; // none: a normal column
    std::optional<QString> moveToColumnOnApproved;
    std::optional<QString> moveToColumnOnMerge;
    std::optional<QString> moveToColumnOnClosed;
    std::optional<QString> moveToColumnOnRequestChanges;
    bool requiresPr = false;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> width;
    std::optional<double> height;

    QJsonObject toJson() const;
    bool operator==(const FakeColumn&) const = default;
};

struct FakeLabel {
    QString id;
    QString boardId;
    QString name;
    QString color;

    QJsonObject toJson() const;
    bool operator==(const FakeLabel&) const = default;
};

struct FakeChecklistItem {
    QString id;
    QString content;
    bool completed = false;
    QString createdAt;
    QString updatedAt;

    QJsonObject toJson() const;
    bool operator==(const FakeChecklistItem&) const = default;
};

struct FakeAttachment {
    QString id;
    QString originalFilename;
    QString fileUrl;
    qint64 fileSize = 0;
    QString mimeType;
    QString createdAt;
    QByteArray data;

    QJsonObject toJson() const;
    bool operator==(const FakeAttachment&) const = default;
};

struct FakeTask {
    QString id;
    QString boardId;
    QString title;
    std::optional<QString> description;
    std::optional<QString> columnId;
    std::optional<QString> status = QStringLiteral("pending");
    std::optional<QString> prUrl;
    QStringList assignees;
    QStringList reviewers;
    QStringList labels; // label ids
    QList<FakeChecklistItem> checklist;
    QString createdBy; // user id; empty when unknown
    QString createdAt;
    QString updatedAt;
    std::optional<double> order;
    bool isLocked = false;
    std::optional<QString> lockedBy;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    QList<FakeAttachment> attachments;

    bool operator==(const FakeTask&) const = default;
};

struct FakeComment {
    QString id;
    QString taskId;
    QString author;
    QString content;
    std::optional<QString> imageUrl;
    bool prApproved = false;
    bool prChangesRequested = false;
    bool prClosed = false;
    bool prMerged = false;
    std::optional<QString> mergeCommitSha;
    QString createdAt;

    QJsonObject toJson() const;
};

// One event of the activity feed: a task moved between columns, by a member
// (actorUserId) or by the pull-request sync (no actor, a reason).
struct FakeActivityEvent {
    QString id;
    QString type = QStringLiteral("task.moved");
    QString boardId;
    std::optional<QString> taskId;
    QString taskTitle;
    std::optional<QString> actorUserId;
    std::optional<QString> fromColumn; // column names, as the feed reports them
    std::optional<QString> toColumn;
    std::optional<QString> reason;
    QString createdAt;
};

// A file sent to "/api/uploads".
struct FakeUpload {
    QString id;
    QString filename;
    QString mimeType;
    QByteArray data;
    QString url;  // where the service serves it
    QString kind; // "image", "video" or "file"
};

// A board's bootstrap reply as last written, with the lists it was written
// from: the bytes stand as long as those lists compare equal.
struct FakeBootstrapCache {
    QList<FakeColumn> columns;
    QList<FakeTask> tasks;
    QList<FakeLabel> labels;
    QList<FakeUser> users;
    QByteArray body;
};

// Everything the service holds. Lists keep the order of creation, which is the
// order the service answers in.
struct FakeServiceState {
    QList<FakeUser> users;
    QList<FakeSession> sessions;
    QList<FakeBoard> boards;
    QList<FakeColumn> columns;
    QList<FakeLabel> labels;
    QList<FakeTask> tasks;
    QList<FakeComment> comments;
    QList<FakeUpload> uploads;
    FakeGitState git;                  // repositories, requests and merge codes of the git providers
    QList<FakeActivityEvent> activity; // in the order they happened

    FakeUser* user(const QString& id);
    FakeUser* userByEmail(const QString& email);
    FakeBoard* board(const QString& id);
    FakeColumn* column(const QString& id);
    FakeLabel* label(const QString& id);
    FakeTask* task(const QString& id);
    const FakeUser* user(const QString& id) const;
    const FakeBoard* board(const QString& id) const;
    const FakeColumn* column(const QString& id) const;
    const FakeLabel* label(const QString& id) const;
    const FakeTask* task(const QString& id) const;

    QList<FakeColumn> columnsOf(const QString& boardId) const; // by order
    QList<FakeTask> tasksOf(const QString& boardId) const;     // as stored
    // A column's tasks by ascending order (missing counts as 0), stable.
    QList<FakeTask> tasksIn(const QString& columnId) const;
    QList<FakeLabel> labelsOf(const QString& boardId) const;
    QList<FakeComment> commentsOf(const QString& taskId) const;

    QJsonObject taskJson(const FakeTask& task) const;
    QJsonObject memberJson(const FakeMember& member) const;
    QJsonObject bootstrapJson(const QString& boardId) const;
    // The bootstrap reply's bytes: those of bootstrapJson() written compact.
    // Written again only when a column, task, label or user changed since
    // the board's last reply (a write, a teammate's move, a test changing
    // the state directly): at 10,000 tasks writing it takes most of a
    // second, and a benchmark or a window on such a board asks for it often.
    QByteArray bootstrapBody(const QString& boardId) const;

    // Where each id stands in `users` and `labels`, so that a board of
    // thousands of members, or a task of thousands of labels, is answered
    // without a search through the list for each. Checked on every use and
    // made again when the list changed under it.
    mutable QHash<QString, qsizetype> userIndex;
    mutable QHash<QString, qsizetype> labelIndex;
    mutable QHash<QString, FakeBootstrapCache> bootstrapCache; // by board id
};

} // namespace zelvane
