/*
 * Reads service replies into plain structs through JsonObjectReader and writes two of them back as
 * JSON.
 */
#include "core/board/BoardStoreReplies.h"

namespace zelvane {

QJsonObject AutoSyncResult::toJson() const
{
    QJsonObject object;
    // An unset member leaves its key out instead of writing null.
    if (created)
        object.insert(QStringLiteral("created"), *created);
    if (enabled)
        object.insert(QStringLiteral("enabled"), *enabled);
    return object;
}

AutoSyncResult AutoSyncResult::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return {o.optional<qint64>(u"created"), o.optional<bool>(u"enabled")};
}

QJsonObject CreatedTaskId::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id}};
}

CreatedTaskId CreatedTaskId::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return {o.required<QString>(u"id")};
}

SavedReviewers SavedReviewers::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    // None here makes BoardStore::updateReviewers throw its 409, while an empty list passes if an
    // empty one was sent.
    return {o.optional<QStringList>(u"reviewers")};
}

} // namespace zelvane
