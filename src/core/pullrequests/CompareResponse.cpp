/*
 * Decodes the comparison of two branches from JSON and hashes its parts. CompareResponse is built
 * through a JsonObjectReader, with Commit and File as the element types of its two lists. No field
 * is required, and the overall additions and deletions are read from their own keys, not summed
 * over the files.
 */
#include "core/pullrequests/CompareResponse.h"

#include "core/model/ModelHash.h"

namespace zelvane {

CompareResponse::Commit CompareResponse::Commit::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    // A member added to the struct but not listed here stays without a value. Designated
    // initialisers must keep the declaration order.
    return Commit{
        .sha = o.optional<QString>(u"sha"),
        .message = o.optional<QString>(u"message"),
        .author = o.optional<QString>(u"author"),
    };
}

size_t qHash(const CompareResponse::Commit& c, size_t seed)
{
    // Covers the same fields as the defaulted equality, so equal commits hash alike.
    return hashFields(seed, c.sha, c.message, c.author);
}

CompareResponse::File CompareResponse::File::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return File{
        .filename = o.optional<QString>(u"filename"),
        .status = o.optional<QString>(u"status"),
        .additions = o.optional<qint64>(u"additions"),
        .deletions = o.optional<qint64>(u"deletions"),
    };
}

size_t qHash(const CompareResponse::File& f, size_t seed)
{
    return hashFields(seed, f.filename, f.status, f.additions, f.deletions);
}

CompareResponse CompareResponse::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return CompareResponse{
        .aheadBy = o.optional<qint64>(u"aheadBy"),
        .behindBy = o.optional<qint64>(u"behindBy"),
        .status = o.optional<QString>(u"status"),
        .commits = o.optional<QList<Commit>>(u"commits"),
        .files = o.optional<QList<File>>(u"files"),
        .additions = o.optional<qint64>(u"additions"),
        .deletions = o.optional<qint64>(u"deletions"),
    };
}

} // namespace zelvane
