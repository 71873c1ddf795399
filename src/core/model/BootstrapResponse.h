#pragma once

#include "core/model/Column.h"
#include "core/model/JsonDecoder.h"
#include "core/model/Task.h"
#include "core/model/TaskLabel.h"

#include <QList>

namespace zelvane {

// The whole content of one board in one reply, each list in the service's
// order (the board store sorts the columns). One bad element fails it all.
struct BootstrapResponse {
    QList<Column> columns{};
    QList<Task> tasks{};
    QList<TaskLabel> labels{};

    static BootstrapResponse fromJson(const JsonField& field);
};

} // namespace zelvane
