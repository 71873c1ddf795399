#include "ui/shell/ContentDetailArea.h"

#include "core/session/AppState.h"
#include "ui/kit/WorkspaceBackground.h"
#include "ui/shell/ScreenMakers.h"
#include "ui/shell/UnavailableContentView.h"

#include <QVBoxLayout>

namespace zelvane {

namespace {

// Stands in for the board screen until a later part of the program installs it.
QWidget* boardPlaceholder(const Board& board)
{
    auto* background = new WorkspaceBackground;
    auto* layout = new QVBoxLayout(background);
    layout->addWidget(new UnavailableContentView(
        board.name, QStringLiteral("rectangle.split.3x1"),
        QStringLiteral("The board screen is not available in this build yet."), background));
    return background;
}

} // namespace

ContentDetailArea::ContentDetailArea(AppState& app, QWidget* parent) : QStackedWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("detail"));
    m_emptyState = new WorkspaceBackground(this);
    auto* empty = new QVBoxLayout(m_emptyState);
    empty->addWidget(new UnavailableContentView(
        QStringLiteral("Select a board"), QStringLiteral("rectangle.split.3x1"),
        QStringLiteral("Your Zelvane boards appear in the sidebar."), m_emptyState));
    addWidget(m_emptyState);
    connect(&m_app, &AppState::boardsChanged, this, &ContentDetailArea::updateScreen);
    connect(&m_app, &AppState::selectedBoardIDChanged, this, &ContentDetailArea::updateScreen);
    updateScreen();
}

void ContentDetailArea::updateScreen()
{
    std::optional<Board> board;
    if (const std::optional<QString>& selected = m_app.selectedBoardID()) {
        for (const Board& candidate : m_app.boards()) {
            if (candidate.id == *selected) {
                board = candidate;
                break;
            }
        }
    }
    const std::optional<QString> id = board ? std::optional(board->id) : std::nullopt;
    if (id == m_boardViewID && (m_boardView || !id))
        return;
    if (m_boardView) {
        // Leaving the screen stops its board store; it is deleted once the
        // current event is done with it.
        removeWidget(m_boardView);
        m_boardView->hide();
        m_boardView->deleteLater();
        m_boardView = nullptr;
    }
    m_boardViewID = id;
    if (!board) {
        setCurrentWidget(m_emptyState);
        emit screenChanged();
        return;
    }
    const auto& make = ScreenMakers::installed().boardView;
    QWidget* view = make ? make(m_app, *board) : boardPlaceholder(*board);
    view->setProperty("boardID", board->id);
    m_boardView = view;
    addWidget(view);
    setCurrentWidget(view);
    emit screenChanged();
}

} // namespace zelvane
