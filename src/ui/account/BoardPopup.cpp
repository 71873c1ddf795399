/*
 * Keeps one child widget, the tool or the placeholder, in step with the app state. Three of its
 * signals lead to updateContent, which compares a key for the usable board with the last one built
 * and swaps the child on a difference. The constructor builds no content, because the makers are
 * pure virtual at that point.
 */
#include "ui/account/BoardPopup.h"

#include "core/session/AppState.h"
#include "ui/kit/HeldInput.h"
#include "ui/kit/LayoutBuilder.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace zelvane {

BoardPopup::BoardPopup(AppState& app, Close close, QWidget* parent)
    : QWidget(parent), m_app(app), m_close(std::move(close))
{
    // No focus of its own: the tool inside takes the keyboard, and Escape
    // reaches the popup from any of its controls.
    m_body = layout::Column{layout::noMargins, layout::noSpacing}.attachTo(this);
    connect(&m_app, &AppState::selectedBoardIDChanged, this, &BoardPopup::updateContent);
    connect(&m_app, &AppState::activeStoreChanged, this, &BoardPopup::updateContent);
    connect(&m_app, &AppState::boardsChanged, this, &BoardPopup::updateContent);
}

void BoardPopup::updateContent()
{
    const QString board = usableBoard();
    const QString key = board.isEmpty() ? QStringLiteral("-") : QStringLiteral("board:") + board;
    // The prefix keeps a board with the id "-" ("board:-") apart from the placeholder's "-".
    // Content destroyed elsewhere leaves a null pointer and is built again.
    if (m_built && key == m_key && m_content)
        return;
    m_built = true;
    m_key = key;
    if (m_content) {
        // Deletion waits for the event loop, so the old content is hidden now and does not share
        // the layout with the new.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = board.isEmpty() ? makePlaceholder() : makeTool();
    m_body->addWidget(m_content, 1);
    m_content->show();
}

void BoardPopup::leave()
{
    HeldInput::leave(this, [this] {
        if (m_close)
            m_close();
    });
}

void BoardPopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zelvane
