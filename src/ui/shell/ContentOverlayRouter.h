#pragma once

#include "core/async/Requests.h"
#include "core/model/BoardPane.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace zelvane {

class AppState;
class Navigator;
struct ScreenMakers;
class OverlayHost;
class SettingsSelection;

// Carries out the app state's requests for panels and sheets on the window's
// overlay host, for the signed-in content view.
//
// Panels (settings, open pull request, labels, edit task, full task): only the
// first requested one shows, the others wait their turn. Pane requests are
// carried out at once: any pane but the workspace opens its panel and the
// request is reset to the workspace, so asking again opens it again. A pane
// that would take a panel holding typed input off the screen (or change the
// settings panel's page under it) asks "Discard your changes?" first, and
// "Keep Editing" drops the request. Sheets
// (GitHub, join, share, tour, new board) show while their request stands and
// clear it when the user closes them.
//
// When a board leaves the board list, the panels of it that hold input stay
// open to be copied from, told by their "boardDeleted" property: the edit
// panel of a task of that board, and the panels the board screen hands over
// as it goes (keepPanels), each in an overlay of its own that it closes
// itself. An edit panel that holds nothing closes with its board. The service
// is asked why the board went, and a kept panel says so ("boardGoneText"):
// deleted, or the user no longer has access.
//
// The view carries the state in two dynamic properties: "shownPanel" (the
// Panel on show) and "showGitHub" (whether the GitHub sheet is asked for). The
// settings pane is the "settingsSelection" child's.
class ContentOverlayRouter : public QObject {
    Q_OBJECT

public:
    enum class Panel { none, settings, openPR, labels, editTask, fullTask };
    Q_ENUM(Panel)

    // `findHost` finds the overlay host of the view's window (null while the
    // view is in none); `makers` builds the panels and sheets and outlives
    // the router.
    ContentOverlayRouter(AppState& app, Navigator& nav, const ScreenMakers& makers, QWidget& view,
                         std::function<OverlayHost*()> findHost);

    void setShowGitHub(bool show);

    // Presents what was asked for before the view was in its window.
    void sync();
    // Closes every overlay it presented without acting on it: the view goes.
    void tearDown();
    // Shows `panels`, taken from the screen of a board that has left the
    // board list, over whatever replaces that screen.
    void keepPanels(const QList<QWidget*>& panels);

    // The overlays on show whose input another board would take away: the
    // board pages of the settings panel, the board's popups, the edit-task
    // panel and whatever other screens lie over the window. The full task
    // view keeps its task and draft across a board switch and is left out,
    // as are panels kept from a board that has gone (they belong to none).
    QList<QWidget*> boardBoundContent() const;

signals:
    // A panel or sheet was presented (what lies above the overlays rises).
    void presented();

private:
    OverlayHost* host();
    void routePane();
    void openPane(BoardPane pane);
    // Whether opening `pane` takes the shown panel (or the settings panel's
    // page) off the screen.
    bool replacesShownPanel(BoardPane pane) const;
    void updatePanels();
    void closePanel(Panel panel);
    // Closes or keeps the edit panel of a board that has left the list.
    void followBoardList();
    // Marks `panel` as kept from a board that has gone, and tells it why.
    void markBoardGone(QWidget* panel);
    QCoro::Task<void> tellWhyBoardWent(QPointer<QWidget> panel, QString boardId);
    void updateSheets();
    void setPanel(Panel panel);

    // One sheet slot: presents or closes `slot` as `wanted` says.
    void syncSheet(QPointer<QWidget>& slot, bool wanted, const QString& key, QString& shownKey,
                   const std::function<QWidget*()>& make, const std::function<void()>& clear,
                   bool dismissOnOutsideClick = false, std::function<void()> onEscape = {});

    AppState& m_app;
    Navigator& m_nav;
    const ScreenMakers& m_makers;
    QWidget& m_view;
    std::function<OverlayHost*()> m_findHost;
    QPointer<OverlayHost> m_host;

    SettingsSelection* m_settingsSelection;
    bool m_showOpenPR = false;
    bool m_showLabels = false;
    bool m_showGitHub = false;

    Panel m_panel = Panel::none;
    QString m_panelKey;
    QPointer<QWidget> m_panelContent;
    bool m_closingPanel = false;
    QList<QPointer<QWidget>> m_keptPanels;

    QPointer<QWidget> m_gitHubSheet, m_joinSheet, m_shareSheet, m_tourSheet, m_newBoardSheet;
    QString m_gitHubKey, m_joinKey, m_shareKey, m_tourKey, m_newBoardKey;
    // The board selected when the new-board sheet opened.
    std::optional<QString> m_boardBeforeNewBoard;
    bool m_closingSheet = false;
    bool m_tearingDown = false;
    Requests m_requests{this, lcUi()};
};

} // namespace zelvane
