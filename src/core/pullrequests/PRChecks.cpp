/*
 * Decodes a request's checks from JSON and hashes them. PRChecks holds a combined status, itself a
 * list of status items, beside a separate list of check runs, and hashing follows the same
 * nesting. Nothing is required, so partial data still yields a value.
 */
#include "core/pullrequests/PRChecks.h"

#include "core/model/ModelHash.h"

namespace zelvane {

PRStatusItem PRStatusItem::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    // The keys are spelled exactly like the members, including target_url.
    return PRStatusItem{
        .context = o.optional<QString>(u"context"),
        .state = o.optional<QString>(u"state"),
        .description = o.optional<QString>(u"description"),
        .target_url = o.optional<QString>(u"target_url"),
    };
}

size_t qHash(const PRStatusItem& s, size_t seed)
{
    return hashFields(seed, s.context, s.state, s.description, s.target_url);
}

PRCheckRun PRCheckRun::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return PRCheckRun{
        .name = o.optional<QString>(u"name"),
        .status = o.optional<QString>(u"status"),
        .conclusion = o.optional<QString>(u"conclusion"),
        .html_url = o.optional<QString>(u"html_url"),
    };
}

size_t qHash(const PRCheckRun& r, size_t seed)
{
    // Must stay in step with equality, since the whole run identifies its row: a run whose status
    // goes from "queued" to "completed" is a different value.
    return hashFields(seed, r.name, r.status, r.conclusion, r.html_url);
}

PRCombinedStatus PRCombinedStatus::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return PRCombinedStatus{
        .state = o.optional<QString>(u"state"),
        .statuses = o.optional<QList<PRStatusItem>>(u"statuses"),
    };
}

size_t qHash(const PRCombinedStatus& s, size_t seed)
{
    return hashFields(seed, s.state, s.statuses);
}

PRChecks PRChecks::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return PRChecks{
        .combined_status = o.optional<PRCombinedStatus>(u"combined_status"),
        .check_runs = o.optional<QList<PRCheckRun>>(u"check_runs"),
    };
}

size_t qHash(const PRChecks& c, size_t seed)
{
    // Includes the nested status, so a change in one item also changes what is hashed here.
    return hashFields(seed, c.combined_status, c.check_runs);
}

} // namespace zelvane
