/*
 * Holds the current navigation requests and announces each setter call with two signals. Setters
 * stamped out by one macro do the storing, and sendBoardCommand calls two of them in order.
 * Session state is only read, through the AppState reference.
 */
#include "core/session/Navigator.h"

#include "core/platform/Settings.h"
#include "core/session/AppState.h"

namespace zelvane {

// Seeds the tour flag without a signal, so a listener has to read showTour() itself at the start.
Navigator::Navigator(const AppState& app, QObject* parent)
    : QObject(parent), m_app(app), m_showTour(!Settings::tourSeen())
{
}

bool Navigator::boardOpen() const
{
    // Computed on each call, with no signal here when the answer changes.
    return m_app.authState() == AppState::AuthState::signedIn && m_app.selectedBoardID().has_value();
}

void Navigator::sendBoardCommand(BoardCommand command)
{
    // Slots connected directly to the pane change finish before the command is stored, so they
    // still see the previous boardCommand.
    setBoardPane(BoardPane::workspace);
    setBoardCommand(command);
}

// Every write stores the value and then notifies, equal values included.
#define ZV_ROUTE(Type, Setter, member, signal, route)                                                        \
    void Navigator::Setter(Type value)                                                                       \
    {                                                                                                        \
        member = std::move(value);                                                                           \
        emit signal();                                                                                       \
        emit routed(Route::route);                                                                           \
    }

// With a direct connection, a slot that clears the request re-enters its setter, so routed for the
// clearing arrives before routed for the first write.
ZV_ROUTE(BoardPane, setBoardPane, m_boardPane, boardPaneChanged, boardPane)
ZV_ROUTE(bool, setShowNewBoardSheet, m_showNewBoardSheet, showNewBoardSheetChanged, showNewBoardSheet)
ZV_ROUTE(std::optional<QString>, setPendingTaskId, m_pendingTaskId, pendingTaskIdChanged, pendingTaskId)
ZV_ROUTE(std::optional<BoardCommand>, setBoardCommand, m_boardCommand, boardCommandChanged, boardCommand)
ZV_ROUTE(std::optional<FullTaskRequest>, setFullTask, m_fullTask, fullTaskChanged, fullTask)
ZV_ROUTE(std::optional<EditTaskRequest>, setEditTask, m_editTask, editTaskChanged, editTask)
ZV_ROUTE(bool, setShowJoin, m_showJoin, showJoinChanged, showJoin)
ZV_ROUTE(std::optional<ShareBoardRequest>, setShareBoard, m_shareBoard, shareBoardChanged, shareBoard)
ZV_ROUTE(bool, setShowTour, m_showTour, showTourChanged, showTour)
ZV_ROUTE(std::optional<QString>, setPendingOpenPRTaskId, m_pendingOpenPRTaskId, pendingOpenPRTaskIdChanged,
         pendingOpenPRTaskId)
ZV_ROUTE(std::optional<QString>, setJoinLinkToken, m_joinLinkToken, joinLinkTokenChanged, joinLinkToken)
ZV_ROUTE(bool, setShowSidebar, m_showSidebar, showSidebarChanged, showSidebar)

#undef ZV_ROUTE

} // namespace zelvane
