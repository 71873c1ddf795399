#pragma once

#include "model/Column.h"
#include "model/JsonDecoder.h"
#include "model/Task.h"
#include "model/TaskLabel.h"

#include <QList>

// The whole content of one board in one reply, each list in the service's
// order (the board store sorts the columns). One bad element fails it all.
struct BootstrapResponse {
    QList<Column> columns{};
    QList<Task> tasks{};
    QList<TaskLabel> labels{};

    static BootstrapResponse fromJson(const JsonField& field);
};
