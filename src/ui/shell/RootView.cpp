#include "ui/shell/RootView.h"

#include "ui/kit/BrandMark.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/kit/WorkspaceBackground.h"
#include "ui/kit/ZVSpinner.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/SignInView.h"

#include <QVBoxLayout>

namespace zelvane {

namespace {

// Shown while the stored session is checked at start.
class RestoringScreen : public WorkspaceBackground {
public:
    explicit RestoringScreen(QWidget* parent) : WorkspaceBackground(parent)
    {
        setObjectName(QStringLiteral("restoringScreen"));
        auto* column = new QVBoxLayout(this);
        column->setSpacing(14);
        column->addStretch(1);
        column->addWidget(new BrandMark(48, this), 0, Qt::AlignHCenter);
        column->addWidget(new ZVSpinner(ZVSpinner::Size::regular, this), 0, Qt::AlignHCenter);
        auto* label = new ThemedLabel(
            QStringLiteral("Restoring session…"), [](const QPalette& p) { return Theme::ink(p); }, this);
        label->setObjectName(QStringLiteral("restoringLabel"));
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        column->addStretch(1);
    }
};

} // namespace

RootView::RootView(AppState& app, MainScreenFactory mainScreen, QWidget* parent)
    : QWidget(parent), m_app(app),
      m_mainScreen(mainScreen ? std::move(mainScreen) : MainScreenFactory(makeMainScreen)),
      m_shownState(app.authState())
{
    setObjectName(QStringLiteral("rootView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(&m_app, &AppState::authStateChanged, this, [this] {
        if (m_app.authState() != m_shownState || !m_screen)
            showScreenForState();
    });
    showScreenForState();
}

void RootView::showScreenForState()
{
    m_shownState = m_app.authState();
    if (m_screen) {
        // The old screen may be running the handler that changed the state.
        layout()->removeWidget(m_screen);
        m_screen->hide();
        m_screen->deleteLater();
    }
    QWidget* screen = nullptr;
    switch (m_shownState) {
    case AppState::AuthState::checking:
        screen = new RestoringScreen(this);
        setMinimumSize(restoringMinimumSize);
        break;
    case AppState::AuthState::signedOut:
        screen = new SignInView(m_app, this);
        setMinimumSize(SignInView::minimumWidth, SignInView::minimumHeight);
        break;
    case AppState::AuthState::signedIn:
        screen = m_mainScreen(m_app, this);
        setMinimumSize(signedInMinimumSize);
        break;
    }
    m_screen = screen;
    layout()->addWidget(screen);
    if (isVisible())
        screen->show();
    if (m_shownState == AppState::AuthState::signedIn)
        contentWidthChanged(width());
}

void RootView::contentWidthChanged(qreal width)
{
    if (m_shownState != AppState::AuthState::signedIn)
        return;
    const bool narrow = isNarrow(width);
    if (narrow != m_app.windowIsNarrow())
        m_app.setWindowIsNarrow(narrow);
}

void RootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    // The start task: restore the session once the content is first shown.
    m_started = true;
    m_requests.start(m_app.restoreSession());
}

void RootView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    contentWidthChanged(width());
}

} // namespace zelvane
