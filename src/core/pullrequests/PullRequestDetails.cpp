/*
 * Decodes the linked request's JSON into nested value types and works out one standing review per
 * reviewer. Each fromJson wraps its field in a JsonObjectReader and reads the members by key;
 * PullRequestDetails::fromJson asks for the nested types as optional members, so one reply is
 * decoded from the top down. Each qHash covers the fields that the defaulted operator== compares,
 * so equal values hash alike. latestReviews works on decoded data alone and leaves it unchanged.
 */
#include "core/pullrequests/PullRequestDetails.h"

#include "core/model/ModelHash.h"
#include "core/pullrequests/TextOrder.h"

#include <QHash>
#include <QUuid>

#include <algorithm>

namespace zelvane {

PRUser PRUser::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return PRUser{.login = o.optional<QString>(u"login"), .avatar_url = o.optional<QString>(u"avatar_url")};
}

size_t qHash(const PRUser& u, size_t seed)
{
    return hashFields(seed, u.login, u.avatar_url);
}

PRBranch PRBranch::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return PRBranch{.head = o.optional<QString>(u"head"), .base = o.optional<QString>(u"base")};
}

size_t qHash(const PRBranch& b, size_t seed)
{
    return hashFields(seed, b.head, b.base);
}

PRStats PRStats::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return PRStats{
        .commits = o.optional<qint64>(u"commits"),
        .additions = o.optional<qint64>(u"additions"),
        .deletions = o.optional<qint64>(u"deletions"),
        .changed_files = o.optional<qint64>(u"changed_files"),
    };
}

// A field added to the struct must be added here by hand, while the defaulted operator== picks it
// up by itself. A hash that lacks it stays valid but tells fewer values apart.
size_t qHash(const PRStats& s, size_t seed)
{
    return hashFields(seed, s.commits, s.additions, s.deletions, s.changed_files);
}

QString PRFile::id() const
{
    // Only a missing name falls through to the UUID; a name that is present but empty is returned
    // as it is.
    if (filename)
        return *filename;
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

PRFile PRFile::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return PRFile{
        .filename = o.optional<QString>(u"filename"),
        .status = o.optional<QString>(u"status"),
        .additions = o.optional<qint64>(u"additions"),
        .deletions = o.optional<qint64>(u"deletions"),
        .blob_url = o.optional<QString>(u"blob_url"),
    };
}

size_t qHash(const PRFile& f, size_t seed)
{
    return hashFields(seed, f.filename, f.status, f.additions, f.deletions, f.blob_url);
}

PRReview PRReview::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return PRReview{
        .state = o.optional<QString>(u"state"),
        .user = o.optional<PRUser>(u"user"),
        .submitted_at = o.optional<QString>(u"submitted_at"),
    };
}

size_t qHash(const PRReview& r, size_t seed)
{
    return hashFields(seed, r.state, r.user, r.submitted_at);
}

PRReviews PRReviews::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return PRReviews{.all = o.optional<QList<PRReview>>(u"all")};
}

size_t qHash(const PRReviews& r, size_t seed)
{
    return hashFields(seed, r.all);
}

QList<PRReview> PullRequestDetails::latestReviews() const
{
    // Keyed by the login's canonical form, so logins that are canonically
    // equivalent are one reviewer; letter case still tells two apart.
    QHash<QString, PRReview> kept;
    // A missing reviews object and a missing list inside it both become an empty list, so the
    // result is then empty too.
    const QList<PRReview> all = reviews ? reviews->all.value_or(QList<PRReview>()) : QList<PRReview>();
    for (const PRReview& review : all) {
        // Without a login there is no key to file the review under.
        if (!review.user || !review.user->login)
            continue;
        // Upper-casing makes "commented" and "COMMENTED" the same. A missing state gives a null
        // string, which matches neither word, so such a review still counts as a verdict.
        const QString verdict = review.state ? review.state->toUpper() : QString();
        if (verdict == u"COMMENTED" || verdict == u"PENDING")
            continue;
        const QString key = TextOrder::canonical(*review.user->login);
        const QString time = review.submitted_at.value_or(QString());
        const auto existing = kept.constFind(key);
        // For a login's first review the kept time is empty. Nothing sorts before empty text, so
        // that review is stored even when it has no time itself.
        const QString keptTime =
            existing == kept.constEnd() ? QString() : existing->submitted_at.value_or(QString());
        // "Not less" rather than "greater" lets a tie go to the later entry: with "b" kept, "a" is
        // dropped, while another "b" or a "c" replaces it.
        if (!TextOrder::less(time, keptTime))
            kept.insert(key, review);
    }
    // A QHash iterates in no dependable order, so the entries move to a list that can be sorted.
    QList<std::pair<QString, PRReview>> sorted;
    sorted.reserve(kept.size());
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        sorted.append({it.key(), it.value()});
    // The keys were made canonical on insertion, so they need no normalising at each comparison.
    // They are also unique, so it does not matter that std::sort is unstable.
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return TextOrder::lessCanonical(a.first, b.first); });
    QList<PRReview> out;
    out.reserve(sorted.size());
    // The binding is a non-const reference so that the move takes the review out of `sorted`,
    // which is not used again.
    for (auto& [key, review] : sorted)
        out.append(std::move(review));
    return out;
}

PullRequestDetails PullRequestDetails::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    // Designated initializers must follow the declaration order in the header. A field left out
    // here still compiles and simply stays without a value.
    return PullRequestDetails{
        .number = o.optional<qint64>(u"number"),
        .title = o.optional<QString>(u"title"),
        .state = o.optional<QString>(u"state"),
        .draft = o.optional<bool>(u"draft"),
        .merged = o.optional<bool>(u"merged"),
        .html_url = o.optional<QString>(u"html_url"),
        .body = o.optional<QString>(u"body"),
        .mergeable = o.optional<bool>(u"mergeable"),
        .mergeable_state = o.optional<QString>(u"mergeable_state"),
        .ci = o.optional<PRChecks>(u"ci"),
        .author = o.optional<PRUser>(u"author"),
        .branch = o.optional<PRBranch>(u"branch"),
        .stats = o.optional<PRStats>(u"stats"),
        .files = o.optional<QList<PRFile>>(u"files"),
        .reviews = o.optional<PRReviews>(u"reviews"),
    };
}

size_t qHash(const PullRequestDetails& d, size_t seed)
{
    return hashFields(seed, d.number, d.title, d.state, d.draft, d.merged, d.html_url, d.body, d.mergeable,
                      d.mergeable_state, d.ci, d.author, d.branch, d.stats, d.files, d.reviews);
}

} // namespace zelvane
