#pragma once

#include "core/model/Board.h"
#include "core/model/BoardPane.h"
#include "core/session/EditTaskRequest.h"
#include "core/session/FullTaskRequest.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zelvane {

class AppState;

// The screens the main window shows but does not build itself: the board
// screen, the five panels and the sheets of other parts of the program. Each
// is made afresh when it is shown. The window owns what a maker returns.
//
// Panels close through the action they are given; sheets close themselves
// with OverlayHost::dismiss. Until a part installs its maker, a placeholder
// stands in.
struct ContentViewParts {
    using Close = std::function<void()>;

    // The screen of one open board; a new one for every newly selected board.
    std::function<QWidget*(AppState&, const Board&)> boardView;
    // The settings panel on `pane`; `select` switches the pane, none closes it.
    std::function<QWidget*(AppState&, BoardPane pane, std::function<void(std::optional<BoardPane>)> select)>
        settingsPanel;
    std::function<QWidget*(AppState&, Close close)> openPullRequestPopup;
    std::function<QWidget*(AppState&, Close close)> labelsPopup;
    std::function<QWidget*(AppState&, const EditTaskRequest&, Close onClose)> taskDetail;
    std::function<QWidget*(AppState&, const FullTaskRequest&, Close onClose)> fullTaskView;
    // Sheets.
    std::function<QWidget*(AppState&)> gitHubPanel;
    std::function<QWidget*(AppState&)> joinBoardSheet;
    std::function<QWidget*(AppState&, const QString& boardID)> shareBoardSheet;
    std::function<QWidget*(AppState&)> newBoardSheet;

    // The makers the window uses; later parts of the program set theirs here
    // at start-up. Unset makers give placeholders.
    static ContentViewParts& installed();
};

} // namespace zelvane
