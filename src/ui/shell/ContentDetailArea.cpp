/*
 * Keeps the detail column in step with the selected board. Changes of the board list and of the
 * selection both end in updateScreen(), which finds the selected id in the list and then keeps the
 * present screen, builds a new one or falls back to the empty state. An outgoing screen is first
 * searched for panels with unsaved input, which are handed out by signal before the screen is
 * scheduled for deletion.
 */
#include "ui/shell/ContentDetailArea.h"

#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/kit/HeldInput.h"
#include "ui/kit/UnavailableContentView.h"
#include "ui/kit/WorkspaceBackground.h"
#include "ui/screens/ScreenMakers.h"

#include <QVBoxLayout>

namespace zelvane {

namespace {

// The widgets in `screen` that hold input, leaving out any that lies inside
// another of them.
QList<QWidget*> panelsHoldingInput(QWidget* screen)
{
    QList<QWidget*> held;
    for (QWidget* widget : screen->findChildren<QWidget*>()) {
        const auto* input = dynamic_cast<const HeldInput*>(widget);
        if (!input || !input->holdsInput())
            continue;
        const bool inside = std::any_of(held.cbegin(), held.cend(), [widget](const QWidget* outer) {
            return outer->isAncestorOf(widget);
        });
        if (inside)
            continue;
        // A panel found earlier may turn out to lie inside this one; it is dropped, since it moves
        // along with the outer panel.
        held.removeIf([widget](const QWidget* inner) { return widget->isAncestorOf(inner); });
        held.append(widget);
    }
    return held;
}

} // namespace

ContentDetailArea::ContentDetailArea(AppState& app, const ScreenMakers& makers, QWidget* parent)
    : QuietStack(parent), m_app(app), m_makers(makers)
{
    setObjectName(QStringLiteral("detail"));
    m_emptyState = new WorkspaceBackground(this);
    auto* empty = new QVBoxLayout(m_emptyState);
    empty->addWidget(
        new UnavailableContentView(Tr::tr("Select a board"), QStringLiteral("rectangle.split.3x1"),
                                   Tr::tr("Your Zelvane boards appear in the sidebar."), m_emptyState));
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
    // A selected id that is not in the list counts as no board, so the empty state shows until the
    // list has it.
    const std::optional<QString> id = board ? std::optional(board->id) : std::nullopt;
    // The id alone is not enough: if the screen was deleted elsewhere, the pointer is null while
    // the id still matches, and the screen is built again. With no board before or after, nothing
    // changes and no signal goes out.
    if (id == m_boardViewID && (m_boardView || !id))
        return;
    if (m_boardView) {
        // A board taken off the list under the user keeps the input typed
        // on its screen (a sign-out clears the user before the list).
        const bool boardLeft = m_boardViewID && !listed(*m_boardViewID) &&
                               m_app.authState() == AppState::AuthState::signedIn && m_app.userId();
        if (boardLeft) {
            const QList<QWidget*> held = panelsHoldingInput(m_boardView);
            // Receivers must take the panels during this call, as the screen is set to be deleted
            // just below.
            if (!held.isEmpty())
                emit heldPanelsLeft(held);
        }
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
    QWidget* view = m_makers.boardView(m_app, *board);
    view->setProperty("boardID", board->id);
    // A new screen starts with the inset last set, as setLeadingInset() reaches just the screen
    // that exists when it is called.
    view->setProperty("leadingInset", m_leadingInset);
    m_boardView = view;
    addWidget(view);
    setCurrentWidget(view);
    emit screenChanged();
}

void ContentDetailArea::setLeadingInset(int inset)
{
    m_leadingInset = inset;
    if (m_boardView)
        m_boardView->setProperty("leadingInset", inset);
}

bool ContentDetailArea::listed(const QString& id) const
{
    const QList<Board>& boards = m_app.boards();
    return std::any_of(boards.cbegin(), boards.cend(), [&id](const Board& board) { return board.id == id; });
}

} // namespace zelvane
