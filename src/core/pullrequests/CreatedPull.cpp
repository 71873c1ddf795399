/*
 * Reads the number, url and draft state of a new request; OpenPullRequestState::link passes the
 * url on to the task.
 */
#include "core/pullrequests/CreatedPull.h"

namespace zelvane {

CreatedPull CreatedPull::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return CreatedPull{
        .number = o.optional<qint64>(u"number"),
        .url = o.required<QString>(u"url"),
        .draft = o.optional<bool>(u"draft"),
    };
}

} // namespace zelvane
