/*
 * Builds each outside address on the first call and returns a reference to a function-local
 * static, so callers share one object.
 */
#include "core/session/AppLinks.h"

#include "core/api/APIClient.h"

namespace zelvane {

namespace {

QUrl onBuiltInService(const QString& path)
{
    QUrl url(APIClient::builtInBaseURL());
    // setPath replaces the whole path and keeps scheme and host: a base path "/x" with "/terms"
    // gives "/terms", not "/x/terms".
    url.setPath(path);
    return url;
}

} // namespace

namespace AppLinks {

const QUrl& support()
{
    static const QUrl url = [] {
        QUrl u(QStringLiteral("https://zelvane.com/support"));
        // Plain letters pass through the encoding unchanged; an "&" in the name would become %26
        // instead of ending the parameter.
        u.setQuery(QStringLiteral("product=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Zelvane"))));
        u.setFragment(QStringLiteral("contact"));
        return u;
    }();
    return url;
}

const QUrl& docs()
{
    static const QUrl url(QStringLiteral("https://docs.zelvane.com"));
    return url;
}

const QUrl& terms()
{
    static const QUrl url = onBuiltInService(QStringLiteral("/terms"));
    return url;
}

const QUrl& privacy()
{
    static const QUrl url = onBuiltInService(QStringLiteral("/privacy"));
    return url;
}

const QUrl& appleEULA()
{
    static const QUrl url(
        QStringLiteral("https://www.apple.com/legal/internet-services/itunes/dev/stdeula/"));
    return url;
}

} // namespace AppLinks

} // namespace zelvane
