#pragma once

#include "ui/workspace/FullTaskCard.h"

namespace zelvane {

// What the linked request changed, one row per file; hidden while the
// details list no files.
class ChangedFilesCard : public FullTaskCard {
    Q_OBJECT

public:
    explicit ChangedFilesCard(FullTaskController& controller, QWidget* parent = nullptr);

protected:
    void build() override;
};

} // namespace zelvane
