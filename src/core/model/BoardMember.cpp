/*
 * Decodes a board's members from JSON, with id as the sole required field, and hashes a member
 * over the same five fields that equality compares.
 */
#include "core/model/BoardMember.h"

#include "core/model/ModelHash.h"

namespace zelvane {

BoardMember BoardMember::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return BoardMember{
        .id = o.required<QString>(u"id"),
        .email = o.optional<QString>(u"email"),
        .name = o.optional<QString>(u"name"),
        .role = o.optional<QString>(u"role"),
        .joinedAt = o.optional<QString>(u"joinedAt"),
    };
}

size_t qHash(const BoardMember& m, size_t seed)
{
    // A changed role alone makes a member unequal, though the id is the same.
    return hashFields(seed, m.id, m.email, m.name, m.role, m.joinedAt);
}

MembersResponse MembersResponse::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return {o.required<QList<BoardMember>>(u"members")};
}

} // namespace zelvane
