#pragma once

#include "core/model/JsonDecoder.h"

#include <QString>
#include <optional>

namespace zelvane {

// The connection status of the user's account at one git provider (GitHub or
// GitLab). The service may answer with a bare null, meaning no status: decode
// it as std::optional<GitHubStatus>.
struct GitHubStatus {
    bool connected = false;
    std::optional<QString> username{};
    // Kept as sent; never read.
    std::optional<QString> connectedAt{};

    static GitHubStatus fromJson(const JsonField& field);
};

} // namespace zelvane
