/*
 * Decodes what became of the provider operations that came with a posted comment. PostedComment
 * reads up to five outcomes, each a ProviderAction of its own.
 */
#include "core/pullrequests/PostedComment.h"

#include "core/model/ModelHash.h"

namespace zelvane {

ProviderAction ProviderAction::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    // An outcome without success keeps no value there, so succeeded() is false for it.
    return ProviderAction{.success = o.optional<bool>(u"success"), .error = o.optional<QString>(u"error")};
}

size_t qHash(const ProviderAction& a, size_t seed)
{
    return hashFields(seed, a.success, a.error);
}

PostedComment PostedComment::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    // The outcomes are independent: a comment may sync while the merge is refused.
    return PostedComment{
        .githubSync = o.optional<ProviderAction>(u"githubSync"),
        .githubApproval = o.optional<ProviderAction>(u"githubApproval"),
        .githubRequestChanges = o.optional<ProviderAction>(u"githubRequestChanges"),
        .githubClosePR = o.optional<ProviderAction>(u"githubClosePR"),
        .githubMergePR = o.optional<ProviderAction>(u"githubMergePR"),
    };
}

} // namespace zelvane
