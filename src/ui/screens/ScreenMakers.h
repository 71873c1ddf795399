#pragma once

#include "core/model/Board.h"
#include "core/model/BoardPane.h"
#include "core/model/Column.h"
#include "core/model/Task.h"
#include "core/session/EditTaskRequest.h"
#include "core/session/FullTaskRequest.h"

#include <QString>
#include <functional>
#include <optional>

class QRect;
class QWidget;

namespace zelvane {

class AppState;
class BoardStore;
class SettingsSelection;

// The screens the main window shows but does not build itself: the board
// screen, the five panels and the sheets of other parts of the program. Each
// is made afresh when it is shown. The window owns what a maker returns.
//
// Panels close through the action they are given; sheets close themselves
// with OverlayHost::dismiss. Every maker is set before the window is built:
// installScreens sets them all in the program, and tests start from makers
// that stand in for the screens they do not exercise. The window and the
// screens it shows are handed one instance, which outlives them.
struct ScreenMakers {
    using Close = std::function<void()>;

    // The screen of one open board; a new one for every newly selected board.
    std::function<QWidget*(AppState&, const Board&)> boardView;
    // The settings panel, bound to the window's pane: it stays while the pane
    // changes, and setting no pane closes it.
    std::function<QWidget*(AppState&, SettingsSelection& selection)> settingsPanel;
    std::function<QWidget*(AppState&, Close close)> openPullRequestPopup;
    std::function<QWidget*(AppState&, Close close)> labelsPopup;
    std::function<QWidget*(AppState&, const EditTaskRequest&, Close onClose)> taskDetail;
    std::function<QWidget*(AppState&, const FullTaskRequest&, Close onClose)> fullTaskView;
    // Sheets.
    std::function<QWidget*(AppState&)> gitHubPanel;
    std::function<QWidget*(AppState&)> joinBoardSheet;
    std::function<QWidget*(AppState&, const QString& boardID)> shareBoardSheet;
    std::function<QWidget*(AppState&)> newBoardSheet;

    // Pages and tools that the settings panel and the board popups host; each
    // shows its own errors.
    std::function<QWidget*(AppState&)> gitConnectPage;
    std::function<QWidget*(AppState&, BoardStore& store, const Board& board)> boardMembersPage;
    std::function<QWidget*(AppState&, BoardStore& store, const Board& board)> boardSettingsPage;
    // The page that opens a pull or merge request; its "Close" runs `onBack`.
    std::function<QWidget*(AppState&, BoardStore& store, const Board& board, Close onBack)>
        openPullRequestPage;
    std::function<QWidget*(BoardStore& store)> labelManagerSheet;

    // Pieces of the board screen. Side panels close through `onClose`.
    // The new-task panel: it may carry a "columnId" property, which the board
    // screen sets when another column is chosen while the panel is open. While
    // it holds anything typed or picked (HeldInput) it is closed only by its
    // own buttons.
    std::function<QWidget*(AppState&, BoardStore&, const QString& initialColumnId,
                           const std::optional<QString>& githubRepo, Close onClose)>
        newTaskPanel;
    // The preview of a task in the side panel (held input as above).
    std::function<QWidget*(AppState&, BoardStore&, const Task&, const QString& boardName, Close onClose)>
        taskPreviewPanel;
    // Sheets of the board screen: add (no column) or edit a column, delete
    // a column, link a pull request to a task before it is moved.
    std::function<QWidget*(AppState&, BoardStore&, const std::optional<Column>&)> columnEditorSheet;
    std::function<QWidget*(AppState&, BoardStore&, const Column&)> deleteColumnSheet;
    // Also the full task view's sheet that links a request to its task.
    std::function<QWidget*(AppState&, BoardStore&, const Board&, const Task&)> linkPullRequestSheet;
    // The notification bell, first in the board screen's toolbar.
    std::function<QWidget*(AppState&)> notificationBell;
    // A click on a card's reviewer capsule (global rectangle of the capsule):
    // opens the reviewer picker there.
    std::function<void(AppState&, BoardStore&, const Task&, QWidget* anchor, const QRect& capsule)>
        cardReviewerPicker;
};

} // namespace zelvane
