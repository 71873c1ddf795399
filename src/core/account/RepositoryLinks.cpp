/*
 * Maps a provider word to its host and title, builds a repository's page address from them, and
 * filters repositories by name.
 */
#include "core/account/RepositoryLinks.h"

namespace zelvane::RepositoryLinks {

QString webHost(const QString& provider)
{
    return provider == QLatin1String("gitlab") ? QStringLiteral("gitlab.com") : QStringLiteral("github.com");
}

QString title(const QString& provider)
{
    return provider == QLatin1String("gitlab") ? QStringLiteral("GitLab") : QStringLiteral("GitHub");
}

std::optional<QUrl> repoURL(const QString& provider, const GitHubRepo& repo)
{
    // The first name present wins, even when it is empty: an empty fullName gives no link, and the
    // later names are not tried.
    const std::optional<QString> name = repo.fullName    ? repo.fullName
                                        : repo.full_name ? repo.full_name
                                                         : repo.name;
    if (!name || name->isEmpty())
        return std::nullopt;
    QString path;
    for (const QString& segment : name->split(QLatin1Char('/'))) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return std::nullopt;
        // Encoding each segment by itself keeps "?" and "#" part of the path: "a?b" becomes
        // "a%3Fb".
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment));
    }
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(webHost(provider));
    // Tolerant mode reads the percent codes made above as codes; the default mode would encode
    // their "%" again.
    url.setPath(path, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QList<GitHubRepo> filter(const QList<GitHubRepo>& repos, const QString& search)
{
    if (search.isEmpty())
        return repos;
    const QString needle = search.toLower();
    QList<GitHubRepo> out;
    for (const GitHubRepo& repo : repos) {
        if (repo.displayName().toLower().contains(needle))
            out.append(repo);
    }
    return out;
}

} // namespace zelvane::RepositoryLinks
