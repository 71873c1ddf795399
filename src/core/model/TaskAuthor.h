/*
 * Holds a task's creator as optional texts with decoding, equality and hashing; Task::canEdit()
 * matches the id against the signed-in user, and an absent id matches nobody.
 */
#pragma once

#include "core/model/JsonDecoder.h"

#include <QString>
#include <optional>

namespace zelvane {

// The creator of a task.
struct TaskAuthor {
    std::optional<QString> id{};
    std::optional<QString> name{};
    std::optional<QString> email{};

    static TaskAuthor fromJson(const JsonField& field);
    friend bool operator==(const TaskAuthor&, const TaskAuthor&) = default;
};
size_t qHash(const TaskAuthor& author, size_t seed = 0);

} // namespace zelvane
