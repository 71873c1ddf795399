#include "shell/MainScreen.h"

#include "service/AppState.h"
#include "shell/BrandMark.h"
#include "shell/OverlayHost.h"
#include "shell/Theme.h"
#include "shell/ThemedLabel.h"
#include "shell/Tour.h"
#include "shell/WorkspaceBackground.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// Stands in for the main window's content until the board sidebar and the
// board area are wired in: shows who is signed in and presents the guided
// tour while it is requested.
class MainScreenPlaceholder : public WorkspaceBackground {
public:
    explicit MainScreenPlaceholder(AppState& app, QWidget* parent) : WorkspaceBackground(parent), m_app(app)
    {
        setObjectName(QStringLiteral("mainScreen"));
        auto* column = new QVBoxLayout(this);
        column->setSpacing(14);
        column->addStretch(1);
        column->addWidget(new BrandMark(48, this), 0, Qt::AlignHCenter);
        m_user = new ThemedLabel(
            QString(), [](const QPalette& p) { return Theme::muted(p); }, this);
        m_user->setAlignment(Qt::AlignCenter);
        column->addWidget(m_user);
        column->addStretch(1);
        connect(&app, &AppState::userEmailChanged, this, [this] { showUser(); });
        connect(&app, &AppState::showTourChanged, this, [this] { updateTour(); });
        showUser();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        WorkspaceBackground::showEvent(event);
        updateTour();
    }

private:
    void showUser() { m_user->setText(m_app.userEmail().value_or(QString())); }

    void updateTour()
    {
        OverlayHost* host = OverlayHost::of(this);
        if (!host || !isVisible())
            return;
        const bool shown = m_tour && host->isPresenting(m_tour);
        if (m_app.showTour() && !shown) {
            // Every presentation starts a new tour at its first step.
            m_tour = new GuidedTour;
            OverlayOptions options;
            options.onClosed = [app = QPointer<AppState>(&m_app)] {
                if (app)
                    app->setShowTour(false);
            };
            host->presentSheet(m_tour, options);
        } else if (!m_app.showTour() && shown) {
            host->close(m_tour);
        }
    }

    AppState& m_app;
    ThemedLabel* m_user;
    QPointer<GuidedTour> m_tour;
};

} // namespace

QWidget* makeMainScreen(AppState& app, QWidget* parent)
{
    return new MainScreenPlaceholder(app, parent);
}
