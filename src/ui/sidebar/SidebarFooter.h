#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

namespace zelvane {

class AppState;
class Navigator;
class SidebarTextButton;

// The bar at the bottom of the sidebar: the GitHub connection (which leads to
// the connection sheet, or with a board open to the Git Connect page), the
// signed-in user and the account menu. It keeps no state of its own and
// redraws whenever the state it shows changes.
class SidebarFooter : public QWidget {
    Q_OBJECT

public:
    SidebarFooter(AppState& app, Navigator& nav, QWidget* parent = nullptr);

    // The title of the website item: "Open " and the host it opens.
    static QString websiteItemTitle(const AppState& app);

signals:
    // The GitHub row was pressed with no board selected.
    void gitHubSheetRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateGitHub();
    void updateUser();

    AppState& m_app;
    Navigator& m_nav;
    SidebarTextButton* m_github;
    QLabel* m_name;
    QLabel* m_email;
    QToolButton* m_account;
    QMenu* m_menu;
};

} // namespace zelvane
