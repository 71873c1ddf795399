/*
 * Decodes a branch list reply from JSON, each fromJson() reading its own object and leaving nested
 * ones to the field's type.
 */
#include "core/pullrequests/BranchesResponse.h"

#include "core/model/ModelHash.h"

namespace zelvane {

BranchName BranchName::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return BranchName{.name = o.required<QString>(u"name")};
}

// Hashes the one field that == compares, so equal branches hash alike; a new field must keep that
// true.
size_t qHash(const BranchName& b, size_t seed)
{
    return hashFields(seed, b.name);
}

BranchesResponse::Fork BranchesResponse::Fork::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return Fork{
        .repo = o.optional<QString>(u"repo"),
        .username = o.optional<QString>(u"username"),
        .branches = o.optional<QList<BranchName>>(u"branches"),
    };
}

BranchesResponse BranchesResponse::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    // Designated initialisers must follow the order in which the struct declares its members.
    return BranchesResponse{
        .defaultBranch = o.optional<QString>(u"defaultBranch"),
        .branches = o.required<QList<BranchName>>(u"branches"),
        .fork = o.optional<Fork>(u"fork"),
    };
}

} // namespace zelvane
