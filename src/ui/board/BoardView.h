#pragma once

#include "core/async/Requests.h"
#include "core/board/BoardFilters.h"
#include "core/board/BoardStore.h"
#include "core/board/TaskGrouping.h"
#include "core/model/Board.h"
#include "core/model/Column.h"
#include "core/model/Task.h"
#include "ui/board/BoardExportFormat.h"
#include "ui/kit/FocusReturn.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

class QLabel;
class QShortcut;
class QStackedWidget;

namespace zelvane {

class AppState;
class Navigator;
class BoardColumnsView;
class BoardControlBar;
class BoardErrorBanner;
class BoardHeader;
class BoardPanController;
class BoardSidePanel;
struct ScreenMakers;
class BoardStore;
class BoardZoomControl;
class FilterBar;
class GridBoardView;

// The screen of one open board: title and sync subtitle, toolbar and search,
// the control bar, the filter bar, the columns (or the grid) with the side
// panel, the zoom control and the error banner. It owns the board's store:
// registers it as the app's active store and starts it when shown, stops it
// when hidden. It performs the menus' board commands, opens a task a link
// asked for once it is loaded, and reloads when the app comes back to the
// front or the computer wakes.
//
// Other parts plug into it: the side panel (showSidePanel/closeSidePanel)
// and the toolbar (the notification bell, through ScreenMakers).
//
// Its code lies in three files: BoardView.cpp (the screen, its life and the
// menus' commands), BoardViewBoardArea.cpp (filters, the columns or the grid,
// zoom, column widths) and BoardViewSidePanel.cpp (tasks and the side panel).
class BoardView : public QWidget {
    Q_OBJECT

public:
    // `makers` builds the panels and sheets the screen opens; it outlives the screen.
    BoardView(AppState& app, const ScreenMakers& makers, const Board& board, QWidget* parent = nullptr);
    ~BoardView() override;

    BoardStore& store() const { return *m_store; }
    // The board as the app's board list holds it now, else as it was given.
    Board liveBoard() const;
    QString syncSubtitle() const;

    // --- Side panel host.
    // Shows `content` in the side panel (the panel takes it), replacing what
    // was there; closing it (its own close action, an outside or background
    // click) runs `onClose`.
    void showSidePanel(QWidget* content, std::function<void()> onClose = {});
    void closeSidePanel();

    // --- Actions.
    void addTask();
    void openNewTask(const QString& columnId);
    void selectTask(const Task& task);
    void openFullTask(const Task& task);
    void refresh();
    void refreshAfterReturn();
    // Deletes the task; a failure shows in the board's error.
    void deleteTask(const QString& taskId);
    void exportBoard(BoardExportFormat format);

    // The side panel's width: the preferred width, leaving at least 200 points
    // of the workspace to the board, never under 300.
    static double fittedPreviewWidth(double previewWidth, double workspaceWidth);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildControlBar();
    // The board area and the side panel beside it, with the zoom floating
    // over the area.
    void buildWorkspace();
    void buildBoardArea();
    void buildSidePanel();
    // What keeps the screen up to date with its store and with the session.
    void followStore();
    void followSession();
    void addShortcuts();
    void updateHeader();
    void updateBanner();
    void updateBoardArea();
    // The board's grid or its columns, made the first time the board shows
    // in that view.
    void buildGrid();
    void buildColumns();
    void orderZoomStops();
    // Whether the cards' reviewer capsules offer the picker (board owners).
    void updateReviewerAccess();
    void updateFilterBar();
    void updateSidePanel();
    void placeFloating();
    void setFilters(const BoardFilters& filters);
    // Tells screen readers how many tasks the filters leave ("12 of 648 tasks").
    void announceFilterCount();
    void setZoomPercent(int percent);
    void performCommand();
    void openPendingTask();
    void configureAutoCreate();
    void onBoardsChanged();
    void closePanelByUser();
    void openFullTaskByDoubleClick(const Task& task);
    // Gives the keyboard to a task's card; false when the board does not
    // show it.
    bool focusCard(const QString& taskId);
    // The same, unless an overlay lies over the board (true then: nothing
    // is left to do).
    bool focusCardUncovered(const QString& taskId);
    double columnWidth(const Column& column) const;
    void saveColumnWidth(const QString& columnId);
    QCoro::Task<void> reload(bool syncPullRequests, bool withProviders);
    QCoro::Task<void> sendColumnWidth(QString columnId, double width);
    void presentSheet(QWidget* sheet);

    AppState& m_app;
    Navigator& m_nav;
    const ScreenMakers& m_makers;
    BoardStoreRef m_store;
    Requests m_requests{this, lcBoard()};
    Board m_board;
    BoardPanController* m_panning;

    // Screen state.
    BoardFilters m_filters;
    bool m_showFilters = false;
    TaskGrouping m_grouping;
    std::optional<Task> m_selectedTask;
    // The selection, and how far the columns were scrolled sideways, when
    // the latest click on a card began.
    std::optional<Task> m_selectionBeforeClick;
    std::optional<int> m_boardScrollBeforeClick;
    bool m_showNewTask = false;
    QString m_newTaskColumnId;
    QHash<QString, double> m_columnWidths;
    double m_previewWidth;
    std::optional<double> m_previewResizeOrigin;
    double m_workspaceWidth;
    int m_zoomPercent;
    bool m_shown = false;
    // What the auto-sync was last configured from.
    std::optional<std::pair<bool, QString>> m_autoCreateFrom;

    // Widgets.
    BoardHeader* m_header;
    BoardControlBar* m_controlBar;
    QWidget* m_workspace;
    QWidget* m_boardArea;
    FilterBar* m_filterBar;
    // Where the keyboard was when the filter bar opened: closed with the
    // keyboard in it, the bar gives it back there.
    FocusReturn m_filtersCameFrom;
    QStackedWidget* m_boardStack;
    QWidget* m_loading;
    QLabel* m_loadingLabel;
    BoardColumnsView* m_columns = nullptr;
    GridBoardView* m_grid = nullptr;
    BoardZoomControl* m_zoomControl;
    BoardSidePanel* m_sidePanel;
    BoardErrorBanner* m_banner;
    // Which panel the side panel holds: the new-task panel or a preview.
    enum class PanelKind { none, newTask, preview, other };
    PanelKind m_panelKind = PanelKind::none;
    QString m_previewTaskId;
    // Escape over the board and the preview, on while a preview shows.
    QShortcut* m_previewEscape;
    std::function<void()> m_otherPanelClose;
};

// Installs the board screen as the main window's board maker; the screens it
// makes take their own panels and sheets from `makers`.
void installBoardScreen(ScreenMakers& makers);

} // namespace zelvane
