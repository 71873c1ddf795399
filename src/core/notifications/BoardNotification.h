#pragma once

#include "core/model/JsonDecoder.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace zelvane {

// One event of the board activity feed: a task moved between columns,
// possibly because its linked pull request was approved, merged, closed or
// got changes requested. The derived members are computed on every read.
struct BoardNotification {
    struct Actor {
        QString id;
        QString name;

        static Actor fromJson(const JsonField& field);
        QJsonObject toJson() const;
        friend bool operator==(const Actor&, const Actor&) = default;
    };

    QString id;
    QString type; // "task.moved", ...; kind() refines it
    QString boardId;
    std::optional<QString> boardName{};
    std::optional<QString> taskId{};
    QString taskTitle;
    std::optional<Actor> actor{};
    std::optional<QString> fromColumn{};
    std::optional<QString> toColumn{};
    std::optional<QString> reason{};
    QString createdAt; // ISO 8601 text, read by date()

    static BoardNotification fromJson(const JsonField& field);
    // The same keys; absent members are left out rather than written as null.
    QJsonObject toJson() const;
    friend bool operator==(const BoardNotification&, const BoardNotification&) = default;

    // createdAt as a point in time; distantPast() when it does not read as an
    // internet date-time, so such an event is never newer than a last look.
    QDateTime date() const;
    // The type, with the pull-request outcomes of a move told apart.
    QString kind() const;
    bool isChangesRequested() const;
    // Who did what, without the task title: "Ada merged", "Someone moved".
    QString headline() const;
    // "Task moved to <column> column", "Changes requested", or none.
    std::optional<QString> detail() const;

    // 1 January of the year 1, 00:00 UTC.
    static QDateTime distantPast();
};

size_t qHash(const BoardNotification::Actor& actor, size_t seed = 0);
size_t qHash(const BoardNotification& notification, size_t seed = 0);

} // namespace zelvane
