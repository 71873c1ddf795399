#pragma once

#include "core/async/Requests.h"
#include "ui/shell/ContentOverlayRouter.h"

#include <QPointer>
#include <QWidget>

class QShortcut;
class QSplitter;
class QToolButton;

namespace zelvane {

class AppState;
struct ScreenMakers;
class BoardLoadWait;
class ContentDetailArea;
class GlobalBanner;
class OrganizedBoardList;
class OverlayHost;
class SidebarFooter;
class UnavailableContentView;
class Spinner;
class TextField;

// The main window's content while the user is signed in: the sidebar (filter
// field, organized board list, footer, "New Board") beside the open board or
// "Select a board"; the panels (settings, open pull request, labels, edit task,
// full task), of which only the first requested one shows; the sheets asked
// for through the app state; and the banner along the top, above everything.
//
// The panels and sheets follow the app state's requests (ContentOverlayRouter);
// the detail column follows the selected board (ContentDetailArea). Before
// another board takes the place of the open one, input held on its screens
// is asked about (the app state's board switch check). Below 750
// wide the sidebar and its toggle leave the split view; widening brings back
// the sidebar as the user last left it. In a narrow window the View menu's
// "Show Sidebar" (the navigator's showSidebar) lays the sidebar over the
// board, so boards can still be switched; choosing a board, Escape, "Hide
// Sidebar" or a click outside it takes it away again.
class ContentView : public QWidget {
    Q_OBJECT

public:
    static constexpr int defaultSidebarWidth = 296;
    static constexpr int maximumSidebarWidth = 300;
    static constexpr int sidebarWidthLimit = 750;

    // The sidebar's colour: the window colour with a faint tint of its text.
    static QColor sidebarColor(const QPalette& palette);

    using Panel = ContentOverlayRouter::Panel;

    // `makers` builds the screens, panels and sheets it shows; it outlives
    // the view.
    ContentView(AppState& app, const ScreenMakers& makers, QWidget* parent = nullptr);
    ~ContentView() override;

    // Whether the sidebar shows: while the window is wide, as the user last
    // chose; while it is narrow, only when asked for, over the board.
    bool sidebarShown() const;
    // The user's choice (the toggles, the View menu's item).
    void setSidebarVisible(bool visible);
    // Shows the GitHub connection sheet (the sidebar footer's GitHub row).
    void setShowGitHub(bool show);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSidebar();
    QWidget* buildBoardList();
    void buildDetail(const ScreenMakers& makers);
    OverlayHost* host();
    void updateColumns();
    void placeSidebarOver();
    void updatePlaceholder();
    void updateBanner();
    void placeBanner();
    void focusChosenBoard();

    AppState& m_app;
    ContentOverlayRouter* m_overlays;
    bool m_sidebarVisible = true;
    bool m_sidebarOverBoard = false; // asked for while the window is narrow
    QPointer<QWidget> m_focusBeforeSidebar;
    BoardLoadWait* m_chosenBoardLoad;
    QPointer<QWidget> m_focusWhenChosen; // where Qt put the keyboard as the sidebar went

    QSplitter* m_splitter;
    QWidget* m_sidebar;
    TextField* m_filter;
    OrganizedBoardList* m_list;
    Spinner* m_spinner;
    UnavailableContentView* m_loadError;
    SidebarFooter* m_footer;
    QToolButton* m_sidebarToggle;
    QShortcut* m_sidebarEscape;
    QToolButton* m_detailToggle;
    QToolButton* m_newBoard;
    ContentDetailArea* m_detail;
    GlobalBanner* m_banner;
    QPointer<OverlayHost> m_host;
    // The board list's reload that Retry starts.
    Requests m_requests{this, lcSession()};
};

} // namespace zelvane
