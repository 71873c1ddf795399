/*
 * Decodes the reply of the session check from JSON: SessionResponse reads its members by key and
 * hands the nested "user" object to SessionUser, with every member read as optional.
 */
#include "core/model/SessionResponse.h"

namespace zelvane {

SessionUser SessionUser::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return {o.optional<QString>(u"name"), o.optional<QString>(u"email")};
}

SessionResponse SessionResponse::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return SessionResponse{
        .user = o.optional<SessionUser>(u"user"),
        .userId = o.optional<QString>(u"userId"),
        .expires = o.optional<QString>(u"expires"),
    };
}

} // namespace zelvane
