#pragma once

#include "core/model/BoardPane.h"
#include "core/session/BoardCommand.h"
#include "core/session/EditTaskRequest.h"
#include "core/session/FullTaskRequest.h"
#include "core/session/ShareBoardRequest.h"

#include <QObject>
#include <QString>
#include <optional>

namespace zelvane {

class AppState;

// Where the window is asked to go: the navigation requests that menus,
// buttons, links and notifications set and the screen owning the matching
// view takes and clears (a pane, a sheet, a panel, a task to show, a command
// for the board screen). The session and its data stay in AppState, which
// owns this object and sets the pane itself when it changes the board shown.
//
// Everything runs on the GUI thread. Every write stores the value, emits the
// request's own change signal and then `routed` with the request it was, also
// when the value is equal: one-shot requests such as boardCommand and
// boardPane rely on every write being delivered. Screens connect to the
// signal of the request they serve; `routed` is every navigation in one place
// (for logging, tests, and whatever has to follow all of them).
class Navigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(BoardPane boardPane READ boardPane WRITE setBoardPane NOTIFY boardPaneChanged)
    Q_PROPERTY(bool showNewBoardSheet READ showNewBoardSheet WRITE setShowNewBoardSheet NOTIFY
                   showNewBoardSheetChanged)
    Q_PROPERTY(std::optional<QString> pendingTaskId READ pendingTaskId WRITE setPendingTaskId NOTIFY
                   pendingTaskIdChanged)
    Q_PROPERTY(std::optional<BoardCommand> boardCommand READ boardCommand WRITE setBoardCommand NOTIFY
                   boardCommandChanged)
    Q_PROPERTY(std::optional<FullTaskRequest> fullTask READ fullTask WRITE setFullTask NOTIFY fullTaskChanged)
    Q_PROPERTY(std::optional<EditTaskRequest> editTask READ editTask WRITE setEditTask NOTIFY editTaskChanged)
    Q_PROPERTY(bool showJoin READ showJoin WRITE setShowJoin NOTIFY showJoinChanged)
    Q_PROPERTY(std::optional<ShareBoardRequest> shareBoard READ shareBoard WRITE setShareBoard NOTIFY
                   shareBoardChanged)
    Q_PROPERTY(bool showTour READ showTour WRITE setShowTour NOTIFY showTourChanged)
    Q_PROPERTY(std::optional<QString> pendingOpenPRTaskId READ pendingOpenPRTaskId WRITE
                   setPendingOpenPRTaskId NOTIFY pendingOpenPRTaskIdChanged)
    Q_PROPERTY(std::optional<QString> joinLinkToken READ joinLinkToken WRITE setJoinLinkToken NOTIFY
                   joinLinkTokenChanged)

public:
    // Which request a write changed, one case per request.
    enum class Route {
        boardPane,
        showNewBoardSheet,
        pendingTaskId,
        boardCommand,
        fullTask,
        editTask,
        showJoin,
        shareBoard,
        showTour,
        pendingOpenPRTaskId,
        joinLinkToken,
        showSidebar,
    };
    Q_ENUM(Route)

    // The navigation of `app`'s session; `app` must outlive it (it owns it).
    explicit Navigator(const AppState& app, QObject* parent = nullptr);

    // The pane requested for the main window; any other pane than the
    // workspace is taken by the window, which sets the workspace back first.
    BoardPane boardPane() const { return m_boardPane; }
    void setBoardPane(BoardPane value);
    // Shows the new-board sheet while set; dismissing the sheet clears it.
    bool showNewBoardSheet() const { return m_showNewBoardSheet; }
    void setShowNewBoardSheet(bool value);
    // A task to show as soon as the screen of its board has it.
    const std::optional<QString>& pendingTaskId() const { return m_pendingTaskId; }
    void setPendingTaskId(std::optional<QString> value);
    // A one-shot command for the board screen, cleared before it is done.
    const std::optional<BoardCommand>& boardCommand() const { return m_boardCommand; }
    void setBoardCommand(std::optional<BoardCommand> value);
    // The full task view, shown while set.
    const std::optional<FullTaskRequest>& fullTask() const { return m_fullTask; }
    void setFullTask(std::optional<FullTaskRequest> value);
    // The edit-task panel, shown while set (above the full task view).
    const std::optional<EditTaskRequest>& editTask() const { return m_editTask; }
    void setEditTask(std::optional<EditTaskRequest> value);
    // The join-a-board sheet, shown while set.
    bool showJoin() const { return m_showJoin; }
    void setShowJoin(bool value);
    // The share sheet of one board, shown while set.
    const std::optional<ShareBoardRequest>& shareBoard() const { return m_shareBoard; }
    void setShareBoard(std::optional<ShareBoardRequest> value);
    // The guided tour, shown while set; at first the tour was never finished.
    bool showTour() const { return m_showTour; }
    void setShowTour(bool value);
    // A task for the open-pull-request page to link, taken when it shows.
    const std::optional<QString>& pendingOpenPRTaskId() const { return m_pendingOpenPRTaskId; }
    void setPendingOpenPRTaskId(std::optional<QString> value);
    // The invite token a join link brought: the window asks the user while
    // it is set; AppState::confirmJoinLink joins, and setting none declines.
    const std::optional<QString>& joinLinkToken() const { return m_joinLinkToken; }
    void setJoinLinkToken(std::optional<QString> value);

    // Whether the board sidebar shows: the window keeps it as the sidebar
    // is shown or hidden, and the View menu's item toggles it, at any width
    // (a narrow window lays the sidebar over the board).
    bool showSidebar() const { return m_showSidebar; }
    void setShowSidebar(bool value);

    // The signed-in user has a board selected (any id, the empty one too):
    // the menu items that act on the open board are enabled.
    bool boardOpen() const;
    // Sends a command to the open board: first the workspace pane is
    // requested, then the command.
    void sendBoardCommand(BoardCommand command);

signals:
    void boardPaneChanged();
    void showNewBoardSheetChanged();
    void pendingTaskIdChanged();
    void boardCommandChanged();
    void fullTaskChanged();
    void editTaskChanged();
    void showJoinChanged();
    void shareBoardChanged();
    void showTourChanged();
    void pendingOpenPRTaskIdChanged();
    void joinLinkTokenChanged();
    void showSidebarChanged();
    // After every write above, with the request that was written.
    void routed(zelvane::Navigator::Route route);

private:
    const AppState& m_app;

    BoardPane m_boardPane = BoardPane::workspace;
    bool m_showNewBoardSheet = false;
    std::optional<QString> m_pendingTaskId;
    std::optional<BoardCommand> m_boardCommand;
    std::optional<FullTaskRequest> m_fullTask;
    std::optional<EditTaskRequest> m_editTask;
    bool m_showJoin = false;
    std::optional<ShareBoardRequest> m_shareBoard;
    bool m_showTour = false;
    std::optional<QString> m_pendingOpenPRTaskId;
    std::optional<QString> m_joinLinkToken;
    bool m_showSidebar = true;
};

} // namespace zelvane
