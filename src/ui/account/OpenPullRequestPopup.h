#pragma once

#include "ui/account/BoardPopup.h"

namespace zelvane {

struct ScreenMakers;

// Hosts the page that opens a pull or merge request for the selected board,
// when that board is listed and its store is the active one; the page's own
// "Close" closes the popup.
class OpenPullRequestPopup : public BoardPopup {
    Q_OBJECT

public:
    // `makers` builds the page it hosts; it outlives the popup.
    OpenPullRequestPopup(AppState& app, const ScreenMakers& makers, Close close, QWidget* parent = nullptr);

protected:
    QString usableBoard() const override;
    QWidget* makeTool() override;
    QWidget* makePlaceholder() override;

private:
    const ScreenMakers& m_makers;
};

} // namespace zelvane
