#pragma once

#include "core/model/JsonDecoder.h"

#include <QString>
#include <optional>

namespace zelvane {

// The user inside the session reply.
struct SessionUser {
    std::optional<QString> name{};
    // A stored sign-in is kept only when this has a value (empty text too).
    std::optional<QString> email{};

    static SessionUser fromJson(const JsonField& field);
};

// The reply of the session check.
struct SessionResponse {
    // No user reads like a user without name and e-mail address.
    std::optional<SessionUser> user{};
    std::optional<QString> userId{};
    // Kept as sent; never parsed.
    std::optional<QString> expires{};

    static SessionResponse fromJson(const JsonField& field);
};

} // namespace zelvane
