#pragma once

#include "core/model/TaskComment.h"

#include "ui/workspace/FullTaskParts.h"

namespace zelvane {

// One comment: initials, author, the review actions it carried, its time,
// its markdown text and an attached image.
class CommentRow : public FullTaskParts::InsetSurface {
    Q_OBJECT

public:
    explicit CommentRow(const TaskComment& comment, QWidget* parent = nullptr);
};

} // namespace zelvane
