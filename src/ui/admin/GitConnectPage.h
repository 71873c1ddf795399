#pragma once

#include "core/async/Requests.h"

#include <QWidget>

namespace zelvane {

class AppState;

// The Git Connect page of the settings panel: a header and one connection
// card for GitHub above one for GitLab. Each time it is shown it refreshes
// GitHub and then GitLab; the cards follow the app state.
class GitConnectPage : public QWidget {
    Q_OBJECT

public:
    explicit GitConnectPage(AppState& app, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppState& m_app;
    Requests m_requests{this, lcSession()};
};

} // namespace zelvane
