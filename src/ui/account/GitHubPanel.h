#pragma once

#include "core/async/Requests.h"

#include <QWidget>

class QLabel;

namespace zelvane {

class AppState;
class RepositoryListView;
class TextField;

// A sheet about the GitHub connection alone: the login and the repositories
// the service reaches, filterable, each linking to its page; or, when not
// connected, the way to connect on the website and a refresh for when the
// user comes back. It refreshes the GitHub status each time it appears and
// redraws from the app state.
class GitHubPanel : public QWidget {
    Q_OBJECT

public:
    explicit GitHubPanel(AppState& app, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildConnected();
    QWidget* buildNotConnected();
    void refresh();

    AppState& m_app;
    Requests m_requests{this, lcSession()};
    QWidget* m_connected;
    QWidget* m_notConnected;
    QLabel* m_connectedAs;
    TextField* m_search;
    RepositoryListView* m_list;
};

} // namespace zelvane
