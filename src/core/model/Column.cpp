/*
 * Decodes a board column and answers two independent questions about it from `columnType` and
 * `requiresPr`. A "pr_approved" column with `requiresPr` true is both managed and a pull request
 * column.
 */
#include "core/model/Column.h"

#include "core/model/ColumnType.h"
#include "core/model/ModelHash.h"

namespace zelvane {

bool Column::isManaged() const
{
    // An absent type is looked up as the empty text, which is not in the set, so a normal column
    // gives false.
    return ColumnType::managed().contains(columnType.value_or(QString()));
}

bool Column::isPullRequest() const
{
    if (columnType == QStringLiteral("pull_request"))
        return true;
    return requiresPr.value_or(false);
}

Column Column::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    // A missing or null `id`, `name`, `order` or `boardId` throws, as does an `order` of 1.5; the
    // optional members throw only on a wrong type.
    return Column{
        .id = o.required<QString>(u"id"),
        .name = o.required<QString>(u"name"),
        .color = o.optional<QString>(u"color"),
        .order = o.required<qint64>(u"order"),
        .boardId = o.required<QString>(u"boardId"),
        .columnType = o.optional<QString>(u"columnType"),
        .moveToColumnOnApproved = o.optional<QString>(u"moveToColumnOnApproved"),
        .moveToColumnOnMerge = o.optional<QString>(u"moveToColumnOnMerge"),
        .moveToColumnOnClosed = o.optional<QString>(u"moveToColumnOnClosed"),
        .moveToColumnOnRequestChanges = o.optional<QString>(u"moveToColumnOnRequestChanges"),
        .requiresPr = o.optional<bool>(u"requiresPr"),
        .x = o.optional<double>(u"x"),
        .y = o.optional<double>(u"y"),
        .width = o.optional<double>(u"width"),
        .height = o.optional<double>(u"height"),
    };
}

size_t qHash(const Column& c, size_t seed)
{
    // Covers the same fields as the defaulted equality.
    return hashFields(seed, c.id, c.name, c.color, c.order, c.boardId, c.columnType, c.moveToColumnOnApproved,
                      c.moveToColumnOnMerge, c.moveToColumnOnClosed, c.moveToColumnOnRequestChanges,
                      c.requiresPr, c.x, c.y, c.width, c.height);
}

} // namespace zelvane
