/*
 * Turns a JSON object into a label through one required read and two lenient ones, and hashes the
 * members that its equality compares.
 */
#include "core/model/TaskLabel.h"

#include "core/model/ModelHash.h"

namespace zelvane {

TaskLabel TaskLabel::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return TaskLabel{
        .id = o.required<QString>(u"id"),
        .name = o.lenientString(u"name"),
        .color = o.lenientString(u"color"),
    };
}

size_t qHash(const TaskLabel& l, size_t seed)
{
    return hashFields(seed, l.id, l.name, l.color);
}

} // namespace zelvane
