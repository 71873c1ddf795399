/*
 * Decodes a profile record from a JSON object, by key.
 */
#include "core/model/ProfileResponse.h"

namespace zelvane {

ProfileResponse ProfileResponse::fromJson(const JsonField& field)
{
    // A field that is no object already fails here.
    const JsonObjectReader o(field);
    return ProfileResponse{
        .id = o.optional<QString>(u"id"),
        .email = o.optional<QString>(u"email"),
        .name = o.optional<QString>(u"name"),
        .githubUsername = o.optional<QString>(u"githubUsername"),
    };
}

} // namespace zelvane
