#pragma once

#include "ui/account/BoardPopup.h"

namespace zelvane {

// Hosts the label manager of the open board under a header with the close
// button, while the active store is the selected board's.
class LabelsPopup : public BoardPopup {
    Q_OBJECT

public:
    LabelsPopup(AppState& app, Close close, QWidget* parent = nullptr);

protected:
    QString usableBoard() const override;
    QWidget* makeTool() override;
    QWidget* makePlaceholder() override;
};

} // namespace zelvane
