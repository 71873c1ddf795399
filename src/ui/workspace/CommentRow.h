#pragma once

#include "core/model/TaskComment.h"

#include "ui/workspace/FullTaskWidgets.h"

namespace zelvane {

class APIClient;

// One comment: initials, author, the review actions it carried, its time,
// its markdown text and an attached image, which loads through the shared
// media loader (never with the session) from the address `api` resolves.
class CommentRow : public FullTaskWidgets::InsetSurface {
    Q_OBJECT

public:
    CommentRow(const TaskComment& comment, const APIClient& api, QWidget* parent = nullptr);
};

} // namespace zelvane
