/*
 * Decodes a provider's connection status, throwing when `connected` is missing, null or not a
 * boolean; the other members may be absent.
 */
#include "core/model/GitHubStatus.h"

namespace zelvane {

GitHubStatus GitHubStatus::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return GitHubStatus{
        .connected = o.required<bool>(u"connected"),
        .username = o.optional<QString>(u"username"),
        .connectedAt = o.optional<QString>(u"connectedAt"),
    };
}

} // namespace zelvane
