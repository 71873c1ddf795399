#pragma once

#include "core/model/JsonDecoder.h"

#include <QString>
#include <optional>

namespace zelvane {

// The outcome of one operation the service carried over to the linked
// request. It happened only when `success` is true; a present outcome
// without that was refused, with `error` as the reason when given.
struct ProviderAction {
    std::optional<bool> success{};
    std::optional<QString> error{};

    bool succeeded() const { return success == true; }

    static ProviderAction fromJson(const JsonField& field);
    friend bool operator==(const ProviderAction&, const ProviderAction&) = default;
};
size_t qHash(const ProviderAction& action, size_t seed = 0);

// The reply to posting a comment, as far as the client reads it: what became
// of each provider operation. An absent outcome means the service reported
// nothing about that operation.
struct PostedComment {
    std::optional<ProviderAction> githubSync{};           // the plain comment
    std::optional<ProviderAction> githubApproval{};       // approve
    std::optional<ProviderAction> githubRequestChanges{}; // request changes
    std::optional<ProviderAction> githubClosePR{};        // close
    std::optional<ProviderAction> githubMergePR{};        // merge

    static PostedComment fromJson(const JsonField& field);
};

} // namespace zelvane
