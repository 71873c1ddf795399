/*
 * Reads a task's author from JSON with every member optional, and hashes the same members that the
 * defaulted equality compares.
 */
#include "core/model/TaskAuthor.h"

#include "core/model/ModelHash.h"

namespace zelvane {

TaskAuthor TaskAuthor::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return TaskAuthor{
        .id = o.optional<QString>(u"id"),
        .name = o.optional<QString>(u"name"),
        .email = o.optional<QString>(u"email"),
    };
}

size_t qHash(const TaskAuthor& a, size_t seed)
{
    return hashFields(seed, a.id, a.name, a.email);
}

} // namespace zelvane
