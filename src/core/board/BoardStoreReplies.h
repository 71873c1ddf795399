#pragma once

#include "core/model/JsonDecoder.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace zelvane {

// The replies of the board store's own requests.

// The pull-request sync: how many tasks the service created. Missing or null
// members read as none; others are ignored.
struct AutoSyncResult {
    std::optional<qint64> created;
    std::optional<bool> enabled;

    QJsonObject toJson() const;
    static AutoSyncResult fromJson(const JsonField& field);
};

// The id of a newly created task.
struct CreatedTaskId {
    QString id;

    QJsonObject toJson() const;
    static CreatedTaskId fromJson(const JsonField& field);
};

// The reviewer list as the service saved it; none when the reply lacks it.
struct SavedReviewers {
    std::optional<QStringList> reviewers;

    static SavedReviewers fromJson(const JsonField& field);
};

} // namespace zelvane
