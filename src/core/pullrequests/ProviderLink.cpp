/*
 * Turns a provider's text into a web address, or none when a check fails.
 */
#include "core/pullrequests/ProviderLink.h"

namespace zelvane::ProviderLink {

std::optional<QUrl> webAddress(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    // "checks/1" is relative and "mailto:x" has no host, so both end here.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    return url;
}

} // namespace zelvane::ProviderLink
