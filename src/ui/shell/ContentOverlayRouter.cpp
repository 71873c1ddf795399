/*
 * Turns requests held in the Navigator, the settings selection and a few flags into overlays of
 * the window's OverlayHost. The requests are what counts: updatePanels() shows the one panel that
 * ranks highest, and updateSheets() opens or closes each sheet on its own. When an overlay is
 * closed from outside, its onClosed callback clears the request behind it, while guard flags mark
 * the closes made here so that they leave requests alone. Requests made before a host can be found
 * stay pending until sync() or another update runs.
 */
#include "ui/shell/ContentOverlayRouter.h"

#include "core/board/BoardStore.h"
#include "core/session/AppState.h"
#include "ui/kit/HeldInput.h"
#include "ui/kit/LockedPanel.h"
#include "ui/kit/OverlayHost.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/screens/SettingsSelection.h"
#include "ui/shell/BoardStartFocus.h"
#include "ui/shell/ShellStyle.h"
#include "ui/shell/Tour.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardList.h"

#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace zelvane {

ContentOverlayRouter::ContentOverlayRouter(AppState& app, Navigator& nav, const ScreenMakers& makers,
                                           QWidget& view, std::function<OverlayHost*()> findHost)
    : QObject(&view), m_app(app), m_nav(nav), m_makers(makers), m_view(view), m_findHost(std::move(findHost)),
      m_settingsSelection(new SettingsSelection(this))
{
    m_settingsSelection->setObjectName(QStringLiteral("settingsSelection"));
    // A pane change inside the open settings panel keeps the panel; the
    // panel follows the selection itself.
    connect(m_settingsSelection, &SettingsSelection::paneChanged, this, &ContentOverlayRouter::updatePanels);
    connect(&m_nav, &Navigator::boardPaneChanged, this, &ContentOverlayRouter::routePane);
    connect(&m_nav, &Navigator::editTaskChanged, this, &ContentOverlayRouter::updatePanels);
    connect(&m_app, &AppState::boardsChanged, this, &ContentOverlayRouter::followBoardList);
    connect(&m_nav, &Navigator::fullTaskChanged, this, &ContentOverlayRouter::updatePanels);
    connect(&m_nav, &Navigator::showJoinChanged, this, &ContentOverlayRouter::updateSheets);
    connect(&m_nav, &Navigator::shareBoardChanged, this, &ContentOverlayRouter::updateSheets);
    connect(&m_nav, &Navigator::showTourChanged, this, &ContentOverlayRouter::updateSheets);
    connect(&m_nav, &Navigator::showNewBoardSheetChanged, this, &ContentOverlayRouter::updateSheets);
    m_view.setProperty("shownPanel", QVariant::fromValue(m_panel));
    m_view.setProperty("showGitHub", m_showGitHub);
}

// The host is looked up on first need and again on each call until one is found, so callers must
// allow for null.
OverlayHost* ContentOverlayRouter::host()
{
    if (!m_host) {
        m_host = m_findHost();
        // Not while the view goes: its children are half gone by then.
        if (m_host)
            m_host->setFocusFallback([router = QPointer<ContentOverlayRouter>(this)] {
                if (router && !router->m_tearingDown)
                    focusBoardStart(&router->m_view);
            });
    }
    return m_host;
}

void ContentOverlayRouter::setShowGitHub(bool show)
{
    m_showGitHub = show;
    m_view.setProperty("showGitHub", show);
    updateSheets();
}

// A panel wanted while there was no host has its key recorded but no content, which lets it past
// the early return in updatePanels() and onto the screen now.
void ContentOverlayRouter::sync()
{
    updatePanels();
    updateSheets();
}

void ContentOverlayRouter::tearDown()
{
    // Set before anything closes: the onClosed callbacks then leave the Navigator's requests as
    // they are, and no update presents a new overlay in a view that is going.
    m_tearingDown = true;
    if (!m_host)
        return;
    // Gathered into a list of its own first, because closing a kept panel takes it out of
    // m_keptPanels, which must not change under a loop over it.
    QList<QWidget*> presented{m_panelContent.data(), m_gitHubSheet.data(), m_joinSheet.data(),
                              m_shareSheet.data(),   m_tourSheet.data(),   m_newBoardSheet.data()};
    for (const QPointer<QWidget>& kept : std::as_const(m_keptPanels))
        presented.append(kept.data());
    for (QWidget* content : presented) {
        if (content)
            m_host->close(content);
    }
}

void ContentOverlayRouter::keepPanels(const QList<QWidget*>& panels)
{
    OverlayHost* overlay = host();
    if (!overlay)
        return;
    for (QWidget* panel : panels) {
        markBoardGone(panel);
        m_keptPanels.append(panel);
        OverlayHost::Options options;
        // If the panel is deleted by the time this runs, `kept` is null, and the null entry it
        // left in the list is what gets removed.
        options.onClosed = [this, kept = QPointer<QWidget>(panel)] { m_keptPanels.removeAll(kept); };
        overlay->presentPanel(panel, ShellStyle::keptPanelWidth, ShellStyle::keptPanelHeight, options);
    }
    emit presented();
}

void ContentOverlayRouter::followBoardList()
{
    const std::optional<EditTaskRequest>& edit = m_nav.editTask();
    // A sign-out clears the user before the list, and every panel after it.
    if (!edit || m_app.authState() != AppState::AuthState::signedIn || !m_app.userId())
        return;
    // An open store decides which board the task belongs to; the task's own board id is used when
    // the request carries no store.
    const std::optional<QString> boardId =
        edit->store ? std::optional(edit->store->boardId()) : edit->task.boardId;
    const QList<Board>& boards = m_app.boards();
    if (boardId &&
        std::any_of(boards.cbegin(), boards.cend(), [&](const Board& b) { return b.id == *boardId; }))
        return;
    // Input typed in the editor outlives its board: the panel stays and is just marked. If a
    // higher panel covers the edit request, there is no editor on show and the request is simply
    // dropped.
    if (m_panel == Panel::editTask && HeldInput::anyHeld({m_panelContent.data()})) {
        markBoardGone(m_panelContent);
        return;
    }
    closePanel(Panel::editTask);
}

void ContentOverlayRouter::markBoardGone(QWidget* panel)
{
    // The board list can change many times while the panel stays open; the property makes sure the
    // reason is asked for once per panel.
    if (panel->property("boardDeleted").toBool())
        return;
    panel->setProperty("boardDeleted", true);
    if (const std::optional<QString> boardId = HeldInput::placeOf(panel).boardId)
        m_requests.start(tellWhyBoardWent(panel, *boardId));
}

// The arguments are taken by value because the coroutine outlives the call that started it, and
// the panel is a guarded pointer because the user may close it before the answer comes.
QCoro::Task<void> ContentOverlayRouter::tellWhyBoardWent(QPointer<QWidget> panel, QString boardId)
{
    const AppState::BoardGone reason = co_await m_requests.settle(m_app.whyBoardWent(boardId));
    if (panel)
        panel->setProperty("boardGoneText", AppState::boardGoneText(reason));
}

void ContentOverlayRouter::setPanel(Panel panel)
{
    m_panel = panel;
    m_view.setProperty("shownPanel", QVariant::fromValue(panel));
}

void ContentOverlayRouter::routePane()
{
    const BoardPane pane = m_nav.boardPane();
    if (pane == BoardPane::workspace)
        return;
    // The pane is a one-time request, put back to the workspace as soon as it is read, so that
    // asking for the same pane later is a change again. Should the reset signal in turn, that
    // nested call ends at the check above.
    m_nav.setBoardPane(BoardPane::workspace);
    if (!replacesShownPanel(pane)) {
        openPane(pane);
        return;
    }
    // The panel takes what it showed over itself (the full task view's edit
    // panel) along with it.
    QList<QWidget*> going{m_panelContent.data()};
    if (m_host)
        going += m_host->contents();
    // Opening the pane is passed on as the follow-up to the discard question, so input in the
    // panel or over it is not lost unasked.
    HeldInput::confirmDiscard(&m_view, going, [this, pane] { openPane(pane); });
}

// Whether opening `pane` would take away what the shown panel holds. With the task editor open,
// asking for labels gives true, as labels cover it. With settings open, asking for labels gives
// false: the request just waits underneath.
bool ContentOverlayRouter::replacesShownPanel(BoardPane pane) const
{
    if (!m_panelContent)
        return false;
    const Panel wanted = pane == BoardPane::openPR   ? Panel::openPR
                         : pane == BoardPane::labels ? Panel::labels
                                                     : Panel::settings;
    // Settings share one panel for all their pages, so only a move to another page replaces
    // something.
    if (wanted == Panel::settings && m_panel == Panel::settings)
        return m_settingsSelection->pane() != pane;
    // Panels rank in the order of the enumeration: a lower one covers a
    // higher one, which is closed until the lower one goes.
    return wanted < m_panel;
}

// What is on show that belongs to the open board. Settings count just on their members and board
// settings pages; other overlays in the host count too, except kept panels, which have already
// lost their board.
QList<QWidget*> ContentOverlayRouter::boardBoundContent() const
{
    QList<QWidget*> bound;
    const std::optional<BoardPane>& pane = m_settingsSelection->pane();
    const bool boardPage = m_panel == Panel::settings && pane &&
                           (*pane == BoardPane::members || *pane == BoardPane::boardSettings);
    if (m_panelContent &&
        (boardPage || m_panel == Panel::openPR || m_panel == Panel::labels || m_panel == Panel::editTask))
        bound.append(m_panelContent);
    if (m_host) {
        for (QWidget* content : m_host->contents()) {
            if (content != m_panelContent && !m_keptPanels.contains(content))
                bound.append(content);
        }
    }
    return bound;
}

void ContentOverlayRouter::openPane(BoardPane pane)
{
    if (pane == BoardPane::openPR)
        m_showOpenPR = true;
    else if (pane == BoardPane::labels)
        m_showLabels = true;
    else {
        // The selection's paneChanged signal runs updatePanels(), whereas the two flags above have
        // no signal and need the direct call below.
        m_settingsSelection->setPane(pane);
        return;
    }
    updatePanels();
}

// Clears the request behind a panel rather than closing the widget. updatePanels() then closes the
// content and shows the next request in rank, if there is one.
void ContentOverlayRouter::closePanel(Panel panel)
{
    switch (panel) {
    case Panel::none:
        return;
    case Panel::settings:
        m_settingsSelection->setPane(std::nullopt);
        return;
    case Panel::openPR:
        m_showOpenPR = false;
        break;
    case Panel::labels:
        m_showLabels = false;
        break;
    case Panel::editTask:
        m_nav.setEditTask(std::nullopt);
        break;
    case Panel::fullTask:
        m_nav.setFullTask(std::nullopt);
        break;
    }
    updatePanels();
}

// Picks the highest request and swaps the content when its key differs from the one shown. For
// example, with labels open and an edit request for task "7", the key is "labels"; once the labels
// flag is cleared it becomes "edit:7" and the editor is built. A covered panel is closed, not
// hidden, and is built anew when its turn comes.
void ContentOverlayRouter::updatePanels()
{
    if (m_tearingDown)
        return;
    Panel want = Panel::none;
    QString key;
    if (m_settingsSelection->pane()) {
        want = Panel::settings;
        // The page is left out of the key, so changing pages keeps the panel, while the task keys
        // below carry the id so that another task gets a new one.
        key = QStringLiteral("settings");
    } else if (m_showOpenPR) {
        want = Panel::openPR;
        key = QStringLiteral("openPR");
    } else if (m_showLabels) {
        want = Panel::labels;
        key = QStringLiteral("labels");
    } else if (const auto& edit = m_nav.editTask()) {
        want = Panel::editTask;
        key = QStringLiteral("edit:") + edit->task.id;
    } else if (const auto& full = m_nav.fullTask()) {
        want = Panel::fullTask;
        key = QStringLiteral("full:") + full->task.id;
    }
    if (key == m_panelKey && (m_panelContent || want == Panel::none))
        return;
    if (m_panelContent && m_host) {
        // Without this flag, onClosed would treat the swap as the user closing the panel and clear
        // its request, so a covered panel could not come back.
        m_closingPanel = true;
        m_host->close(m_panelContent);
        m_closingPanel = false;
    }
    m_panelContent = nullptr;
    setPanel(want);
    m_panelKey = key;
    if (want == Panel::none)
        return;
    OverlayHost* overlay = host();
    if (!overlay)
        return; // presented once the view is in a window

    const ScreenMakers& parts = m_makers;
    // Bound to the panel being built, so that it clears that panel's request whatever is on show
    // when it is called.
    const auto close = [this, want] { closePanel(want); };
    QWidget* content = nullptr;
    qreal maxWidth = LockedPanel::defaultMaxWidth;
    qreal maxHeight = LockedPanel::defaultMaxHeight;
    switch (want) {
    case Panel::none:
        return;
    case Panel::settings:
        content = parts.settingsPanel(m_app, *m_settingsSelection);
        break;
    case Panel::openPR:
        maxWidth = 820;
        content = parts.openPullRequestPopup(m_app, close);
        break;
    case Panel::labels:
        maxWidth = 620;
        maxHeight = 560;
        content = parts.labelsPopup(m_app, close);
        break;
    case Panel::editTask:
        maxWidth = 860;
        maxHeight = 720;
        // The request is sure to be there: this case was chosen above because it holds a value.
        content = parts.taskDetail(m_app, *m_nav.editTask(), close);
        break;
    case Panel::fullTask:
        maxWidth = LockedPanel::infinity;
        maxHeight = LockedPanel::infinity;
        content = parts.fullTaskView(m_app, *m_nav.fullTask(), close);
        break;
    }
    OverlayHost::Options options;
    options.onClosed = [this, want] {
        if (!m_closingPanel && !m_tearingDown)
            closePanel(want);
    };
    overlay->presentPanel(content, maxWidth, maxHeight, options);
    m_panelContent = content;
    emit presented();
}

// Brings one sheet in line with its request. `slot` holds the open sheet, `shownKey` what it was
// opened for, and `clear` withdraws the request when the sheet is closed from outside. `make` runs
// only when a sheet is really about to be presented.
void ContentOverlayRouter::syncSheet(QPointer<QWidget>& slot, bool wanted, const QString& key,
                                     QString& shownKey, const std::function<QWidget*()>& make,
                                     const std::function<void()>& clear, bool dismissOnOutsideClick,
                                     std::function<void()> onEscape)
{
    // A changed key closes the old sheet and falls through to open the new one in the same call; a
    // sheet no longer wanted stops at the next check.
    if (slot && (!wanted || key != shownKey)) {
        m_closingSheet = true;
        if (m_host)
            m_host->close(slot);
        m_closingSheet = false;
        slot = nullptr;
    }
    if (!wanted || slot)
        return;
    OverlayHost* overlay = host();
    if (!overlay)
        return;
    QWidget* content = make();
    OverlayHost::Options options;
    options.dismissOnOutsideClick = dismissOnOutsideClick;
    options.onEscape = std::move(onEscape);
    options.onClosed = [this, clear] {
        if (!m_closingSheet && !m_tearingDown)
            clear();
    };
    overlay->presentSheet(content, options);
    slot = content;
    shownKey = key;
    emit presented();
}

// The sheets do not rank against each other, so several can be open together. Only the share
// sheet's key varies: a request for another board replaces the sheet, while the rest go by their
// flag alone.
void ContentOverlayRouter::updateSheets()
{
    if (m_tearingDown)
        return;
    const ScreenMakers& parts = m_makers;
    syncSheet(
        m_gitHubSheet, m_showGitHub, QString(), m_gitHubKey, [&] { return parts.gitHubPanel(m_app); },
        [this] {
            // This flag has no change signal of its own, so the update is called by hand to empty
            // the slot; otherwise the next request would find it taken.
            m_showGitHub = false;
            m_view.setProperty("showGitHub", false);
            updateSheets();
        },
        true);
    syncSheet(
        m_joinSheet, m_nav.showJoin(), QString(), m_joinKey, [&] { return parts.joinBoardSheet(m_app); },
        [this] { m_nav.setShowJoin(false); });
    const std::optional<ShareBoardRequest>& share = m_nav.shareBoard();
    const QString shareID = share ? share->id : QString();
    syncSheet(
        m_shareSheet, share.has_value(), shareID, m_shareKey,
        [&] { return parts.shareBoardSheet(m_app, shareID); }, [this] { m_nav.setShareBoard(std::nullopt); });
    syncSheet(
        m_tourSheet, m_nav.showTour(), QString(), m_tourKey,
        [] {
            auto* tour = new GuidedTour;
            // Finishing only dismisses the overlay; the request is then cleared by the same
            // callback that serves every other way of closing the tour.
            QObject::connect(tour, &GuidedTour::finished, tour, [tour] { OverlayHost::dismiss(tour); });
            return tour;
        },
        [this] {
            m_nav.setShowTour(false);
            // The tour is over: the keyboard goes to the board it showed
            // round, not back to whatever had it before (the bell).
            if (host() && host()->count() == 0)
                focusBoardStart(&m_view);
        },
        false,
        [this] {
            // Escape skips the tour, which stores the seen flag.
            if (auto* tour = qobject_cast<GuidedTour*>(m_tourSheet.data()))
                tour->skip();
        });
    syncSheet(
        m_newBoardSheet, m_nav.showNewBoardSheet(), QString(), m_newBoardKey,
        [&] {
            // Remembered just before the sheet opens, to be compared when it closes: the same
            // selection means no board was made and the focus is left alone.
            m_boardBeforeNewBoard = m_app.selectedBoardID();
            return parts.newBoardSheet(m_app);
        },
        [this] {
            m_nav.setShowNewBoardSheet(false);
            // The board made here is selected: the keyboard goes to its row
            // once the sidebar has listed it.
            if (m_app.selectedBoardID() != m_boardBeforeNewBoard)
                QTimer::singleShot(0, &m_view, [view = QPointer<QWidget>(&m_view), app = &m_app] {
                    // Looked up when the timer fires, as the list may have been rebuilt since.
                    // With no visible row for the board, the focus stays where it is.
                    auto* list = view ? view->findChild<OrganizedBoardList*>() : nullptr;
                    BoardSidebarRow* row =
                        list && app->selectedBoardID() ? list->row(*app->selectedBoardID()) : nullptr;
                    if (row && row->isVisible())
                        row->setFocus(Qt::OtherFocusReason);
                });
        });
}

} // namespace zelvane
