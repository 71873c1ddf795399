#pragma once

#include "core/model/JsonDecoder.h"

#include <QString>
#include <optional>

namespace zelvane {

// The user's profile, as loaded and as returned by a save.
struct ProfileResponse {
    std::optional<QString> id{};
    std::optional<QString> email{};
    std::optional<QString> name{};
    std::optional<QString> githubUsername{};

    static ProfileResponse fromJson(const JsonField& field);
};

} // namespace zelvane
