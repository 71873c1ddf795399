#pragma once

#include "core/model/TaskAuthor.h"
#include "ui/workspace/FullTaskCard.h"

#include <QString>
#include <optional>

namespace zelvane {

// The first card: board, task number, status, column, title, creator and
// creation date.
class TaskHeaderCard : public FullTaskCard {
    Q_OBJECT

public:
    explicit TaskHeaderCard(FullTaskController& controller, QWidget* parent = nullptr);

    // The creator as the view names them: the name when given (even empty),
    // else the e-mail address; none without either.
    static std::optional<QString> creatorName(const std::optional<TaskAuthor>& author);

protected:
    void build() override;
};

} // namespace zelvane
