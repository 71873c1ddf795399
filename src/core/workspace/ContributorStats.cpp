/*
 * Decodes the contributor statistics from a JSON reply by reading fixed keys into optional
 * members, with the outer object asking its reader for the three nested structs by type.
 */
#include "core/workspace/ContributorStats.h"

namespace zelvane {

ContributorStats::Person ContributorStats::Person::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return {o.optional<QString>(u"name"), o.optional<QString>(u"githubUsername"),
            o.optional<QString>(u"avatarUrl")};
}

ContributorStats::Numbers ContributorStats::Numbers::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    // The braces fill the struct by position, so these reads have to follow the order of the
    // members in the header. All six are `qint64`, and two of them swapped would compile and show
    // one count under the other's name.
    return {o.optional<qint64>(u"pullRequestsApproved"), o.optional<qint64>(u"pullRequestsMerged"),
            o.optional<qint64>(u"pullRequestsClosed"),   o.optional<qint64>(u"pullRequestsInAddressIssues"),
            o.optional<qint64>(u"soleContributorTasks"), o.optional<qint64>(u"totalPullRequestsAnalyzed")};
}

ContributorStats::Rating ContributorStats::Rating::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return {o.optional<qint64>(u"value"), o.optional<qint64>(u"max"), o.optional<QString>(u"confidence"),
            o.optional<QString>(u"explanation")};
}

ContributorStats ContributorStats::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return {o.optional<Person>(u"contributor"), o.optional<Numbers>(u"stats"), o.optional<Rating>(u"rating")};
}

} // namespace zelvane
