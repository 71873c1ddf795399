#pragma once

#include "ui/account/BoardPopup.h"

namespace zelvane {

struct ScreenMakers;

// Hosts the label manager of the open board under a header with the close
// button, while the active store is the selected board's.
class LabelsPopup : public BoardPopup {
    Q_OBJECT

public:
    // `makers` builds the label manager it hosts; it outlives the popup.
    LabelsPopup(AppState& app, const ScreenMakers& makers, Close close, QWidget* parent = nullptr);

protected:
    QString usableBoard() const override;
    QWidget* makeTool() override;
    QWidget* makePlaceholder() override;

private:
    const ScreenMakers& m_makers;
};

} // namespace zelvane
