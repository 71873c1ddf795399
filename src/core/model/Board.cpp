/*
 * Decodes boards from the service's JSON and hashes them by value. Only id and name are required;
 * the rest are read as optionals, so an unset flag stays distinct from false.
 */
#include "core/model/Board.h"

#include "core/model/ModelHash.h"

namespace zelvane {

Board Board::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return Board{
        .id = o.required<QString>(u"id"),
        .name = o.required<QString>(u"name"),
        .description = o.optional<QString>(u"description"),
        .viewMode = o.optional<QString>(u"viewMode"),
        .ownerUserId = o.optional<QString>(u"ownerUserId"),
        .githubRepo = o.optional<QString>(u"githubRepo"),
        .visibility = o.optional<QString>(u"visibility"),
        .slug = o.optional<QString>(u"slug"),
        .shareToken = o.optional<QString>(u"shareToken"),
        .requireMergeVerification = o.optional<bool>(u"requireMergeVerification"),
        .autoCreateTasksFromPRs = o.optional<bool>(u"autoCreateTasksFromPRs"),
        .currentMemberRole = o.optional<QString>(u"currentMemberRole"),
    };
}

size_t qHash(const Board& b, size_t seed)
{
    // Equality compares every field, so two boards with one id but different names are unequal. A
    // new field belongs here too, or boards that differ only in it would share a hash.
    return hashFields(seed, b.id, b.name, b.description, b.viewMode, b.ownerUserId, b.githubRepo,
                      b.visibility, b.slug, b.shareToken, b.requireMergeVerification,
                      b.autoCreateTasksFromPRs, b.currentMemberRole);
}

BoardsResponse BoardsResponse::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return {o.required<QList<Board>>(u"boards")};
}

} // namespace zelvane
