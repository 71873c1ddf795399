/*
 * Shows a header and two provider cards in one column, and asks the app state to refresh the
 * providers when the program shows the page. The cards are built once, in the constructor, and the
 * page hands no refresh result on to them.
 */
#include "ui/admin/GitConnectPage.h"

#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/account/ProviderConnectionCard.h"
#include "ui/admin/AdminStyle.h"
#include "ui/admin/SheetWidgets.h"
#include "ui/kit/PageHeader.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace zelvane {

GitConnectPage::GitConnectPage(AppState& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("gitConnectPage"));
    QVBoxLayout* column = pageColumn(this, AdminStyle::settingsPageWidth);
    column->addWidget(pageHeader(
        Tr::tr("Git Connect"),
        Tr::tr("Connect GitHub or GitLab to sync pull requests, reviews and comments."), nullptr, this));
    column->addWidget(new ProviderConnectionCard(app, QStringLiteral("github"), this));
    column->addWidget(new ProviderConnectionCard(app, QStringLiteral("gitlab"), this));
    column->addStretch(1);
}

void GitConnectPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and start no refresh.
    if (!event->spontaneous())
        m_requests.start(m_app.refreshProviders());
}

} // namespace zelvane
