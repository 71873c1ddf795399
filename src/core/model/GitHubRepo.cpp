/*
 * Decodes repositories and lists of them when the same fact may come under different keys,
 * settling which key wins only when asked. Both id() and displayName() go through firstName(), so
 * they agree whenever some name is present.
 */
#include "core/model/GitHubRepo.h"

#include "core/model/ModelHash.h"

#include <QUuid>

namespace zelvane {

namespace {

// Returns a reference into `repo`, good only while `repo` lives; the result is empty when all
// three names are absent.
const std::optional<QString>& firstName(const GitHubRepo& repo)
{
    if (repo.fullName)
        return repo.fullName;
    if (repo.full_name)
        return repo.full_name;
    return repo.name;
}

} // namespace

QString GitHubRepo::id() const
{
    const std::optional<QString>& known = firstName(*this);
    if (known)
        return *known;
    // Two calls on a nameless repository give different ids, so a caller that needs a stable one
    // must keep the first result.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString GitHubRepo::displayName() const
{
    return firstName(*this).value_or(QStringLiteral("unknown"));
}

GitHubRepo GitHubRepo::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return GitHubRepo{
        .fullName = o.optional<QString>(u"fullName"),
        .full_name = o.optional<QString>(u"full_name"),
        .name = o.optional<QString>(u"name"),
        .private_ = o.optional<bool>(u"private"),
    };
}

size_t qHash(const GitHubRepo& r, size_t seed)
{
    return hashFields(seed, r.fullName, r.full_name, r.name, r.private_);
}

QList<GitHubRepo> ReposResponse::all() const
{
    if (repos)
        return *repos;
    return repositories.value_or(QList<GitHubRepo>());
}

ReposResponse ReposResponse::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    // A reply with neither key still decodes, and all() then gives an empty list.
    return {o.optional<QList<GitHubRepo>>(u"repos"), o.optional<QList<GitHubRepo>>(u"repositories")};
}

} // namespace zelvane
