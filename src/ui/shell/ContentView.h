#pragma once

#include "core/model/BoardPane.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QSplitter;
class QStackedWidget;
class QToolButton;

namespace zelvane {

class AppState;
class GlobalBanner;
class OrganizedBoardList;
class OverlayHost;
class SettingsSelection;
class SidebarFooter;
class UnavailableContentView;
class ZVSpinner;
class ZVTextField;

// The main window's content while the user is signed in: the sidebar (filter
// field, organized board list, footer, "New Board") beside the open board or
// "Select a board"; the panels (settings, open pull request, labels, edit task,
// full task), of which only the first requested one shows; the sheets asked
// for through the app state; and the banner along the top, above everything.
//
// It carries out pane requests: any pane but the workspace opens its panel
// and the request is reset to the workspace at once, so asking again opens it
// again. Below 750 wide the sidebar and its toggle disappear; widening brings
// back the sidebar as the user last left it.
class ContentView : public QWidget {
    Q_OBJECT

public:
    static constexpr int defaultSidebarWidth = 296;
    static constexpr int maximumSidebarWidth = 300;
    static constexpr int sidebarWidthLimit = 750;

    // The sidebar's colour: the window colour with a faint tint of its text.
    static QColor sidebarColor(const QPalette& palette);

    enum class Panel { none, settings, openPR, labels, editTask, fullTask };
    Q_ENUM(Panel)

    explicit ContentView(AppState& app, QWidget* parent = nullptr);
    ~ContentView() override;

    // What the split view shows: the sidebar only while the window is wide
    // and the user has not hidden it.
    bool sidebarShown() const;
    // The user's choice (the toggle); ignored while the window is narrow.
    void setSidebarVisible(bool visible);
    bool sidebarVisibleChoice() const { return m_sidebarVisible; }

    std::optional<BoardPane> settingsPane() const;
    bool showOpenPR() const { return m_showOpenPR; }
    bool showLabels() const { return m_showLabels; }
    bool showGitHub() const { return m_showGitHub; }
    void setShowGitHub(bool show);

    // The panel on show and its content.
    Panel shownPanel() const { return m_panel; }
    // The detail column's current screen: the board screen or the empty state.
    std::optional<QString> detailBoardID() const { return m_boardViewID; }

    // The sheet content on show for each request; null when not shown.

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OverlayHost* host();
    void routePane();
    void updateColumns();
    void updatePlaceholder();
    void updateDetail();
    void updatePanels();
    void closePanel(Panel panel);
    void updateSheets();
    void updateBanner();
    void placeBanner();

    // One sheet slot: presents or closes `slot` as `wanted` says.
    void syncSheet(QPointer<QWidget>& slot, bool wanted, const QString& key, QString& shownKey,
                   const std::function<QWidget*()>& make, const std::function<void()>& clear,
                   bool dismissOnOutsideClick = false, std::function<void()> onEscape = {});

    AppState& m_app;

    // View state.
    SettingsSelection* m_settingsSelection;
    bool m_showOpenPR = false;
    bool m_showLabels = false;
    bool m_showGitHub = false;
    bool m_sidebarVisible = true;

    QSplitter* m_splitter;
    QWidget* m_sidebar;
    ZVTextField* m_filter;
    OrganizedBoardList* m_list;
    ZVSpinner* m_spinner;
    UnavailableContentView* m_loadError;
    SidebarFooter* m_footer;
    QToolButton* m_sidebarToggle;
    QToolButton* m_detailToggle;
    QToolButton* m_newBoard;
    QStackedWidget* m_detail;
    QWidget* m_emptyState;
    QPointer<QWidget> m_boardView;
    std::optional<QString> m_boardViewID;
    GlobalBanner* m_banner;
    QPointer<OverlayHost> m_host;

    Panel m_panel = Panel::none;
    QString m_panelKey;
    QPointer<QWidget> m_panelContent;
    bool m_closingPanel = false;

    QPointer<QWidget> m_gitHubSheet, m_joinSheet, m_shareSheet, m_tourSheet, m_newBoardSheet;
    QString m_gitHubKey, m_joinKey, m_shareKey, m_tourKey, m_newBoardKey;
    bool m_closingSheet = false;
    bool m_tearingDown = false;
};

} // namespace zelvane
