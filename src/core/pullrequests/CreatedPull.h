#pragma once

#include "core/model/JsonDecoder.h"

#include <QString>
#include <optional>

namespace zelvane {

// The reply to creating a pull or merge request. `url` is required.
struct CreatedPull {
    std::optional<qint64> number{};
    QString url{};
    std::optional<bool> draft{};

    static CreatedPull fromJson(const JsonField& field);
};

} // namespace zelvane
