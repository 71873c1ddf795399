#pragma once

#include "core/model/JsonDecoder.h"

#include <QString>
#include <optional>

namespace zelvane {

// A label of a board. Only `id` can fail a label: a name or colour of the
// wrong JSON type reads as no value.
struct TaskLabel {
    QString id{};
    std::optional<QString> name{};
    // "#" and six hexadecimal digits.
    std::optional<QString> color{};

    static TaskLabel fromJson(const JsonField& field);
    friend bool operator==(const TaskLabel&, const TaskLabel&) = default;
};
size_t qHash(const TaskLabel& label, size_t seed = 0);

} // namespace zelvane
