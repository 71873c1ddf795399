#pragma once

#include "core/async/Requests.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;

namespace zelvane {

class AppState;
class DisclosureButton;
class RepositoryListView;
class ErrorLine;
class Button;
class TextField;

// The user's connection to one git provider ("gitlab" names GitLab, every
// other word GitHub). It keeps no copy of the connection: it redraws from
// the app state's status and repositories whenever they change. Connected,
// it names the login, offers "Disconnect" behind a confirmation and an
// expandable, filterable repository list; not connected, it opens the
// service's connect page for the provider in the browser.
class ProviderConnectionCard : public QWidget {
    Q_OBJECT

public:
    ProviderConnectionCard(AppState& app, const QString& provider, QWidget* parent = nullptr);

private:
    QWidget* buildConnected(QWidget* box);
    QWidget* buildNotConnected(QWidget* box);
    bool connected() const;
    void refresh();
    void confirmDisconnect();
    void disconnectProvider();

    AppState& m_app;
    Requests m_requests{this, lcSession()};
    QString m_provider;
    QString m_title;
    bool m_showRepos = false;

    QWidget* m_connectedBox;
    QWidget* m_notConnectedBox;
    QLabel* m_connectedAs;
    DisclosureButton* m_disclosure;
    QWidget* m_reposBox;
    TextField* m_search;
    RepositoryListView* m_list;
    ErrorLine* m_error;
    QPointer<QWidget> m_confirm;
};

} // namespace zelvane
