#pragma once

#include "core/model/TaskAuthor.h"
#include "ui/workspace/FullTaskCard.h"

#include <QString>
#include <optional>

class QLabel;

namespace zelvane {

class ElidedLabel;
class StatusChip;

// The first card: board, task number, status, column, title, creator and
// creation date, made once and set in place as the task changes.
class TaskHeaderCard : public FullTaskCard {
    Q_OBJECT

public:
    explicit TaskHeaderCard(FullTaskController& controller, QWidget* parent = nullptr);

    // The creator as the view names them: the name when given (even empty),
    // else the e-mail address; none without either.
    static std::optional<QString> creatorName(const std::optional<TaskAuthor>& author);

protected:
    void refresh() override;

private:
    QLabel* m_board;
    QLabel* m_number;
    StatusChip* m_status;
    ElidedLabel* m_column;
    QLabel* m_title;
    QWidget* m_creator;
    QWidget* m_created;
};

} // namespace zelvane
