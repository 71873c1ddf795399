#pragma once

#include "core/model/GitHubRepo.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace zelvane {

// Where a git provider shows its repositories, and the repository list's
// name filter. "gitlab" names GitLab; every other word GitHub.
namespace RepositoryLinks {

// "github.com" or "gitlab.com".
QString webHost(const QString& provider);
// "GitHub" or "GitLab".
QString title(const QString& provider);

// The repository's page: https on the provider's host, then the name's
// segments, each percent-encoded. None for a repository without a name, or
// a name with an empty, "." or ".." segment (it would lead elsewhere).
std::optional<QUrl> repoURL(const QString& provider, const GitHubRepo& repo);

// The repositories whose display name, lower-cased, contains `search`
// lower-cased; all of them for an empty search. The search is not trimmed.
QList<GitHubRepo> filter(const QList<GitHubRepo>& repos, const QString& search);

} // namespace RepositoryLinks

} // namespace zelvane
