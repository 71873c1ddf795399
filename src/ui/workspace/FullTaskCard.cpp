/*
 * A zero-interval single-shot timer merges requests: scheduleRebuild() starts it, and its timeout
 * runs the derived card's refresh(), unless showEvent() gets there first.
 */
#include "ui/workspace/FullTaskCard.h"

#include "core/workspace/FullTaskController.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/workspace/WorkspaceStyle.h"

namespace zelvane {

FullTaskCard::FullTaskCard(FullTaskController& controller, int spacing, QWidget* parent)
    : Card(parent, WorkspaceStyle::cardRadius, qRound(controller.metrics().cardPadding())),
      m_controller(controller)
{
    m_outer = layout::Column{layout::noMargins, layout::Spacing{spacing}}.attachTo(this);
    auto* body = new QWidget(this);
    m_content = layout::Column{layout::noMargins, layout::Spacing{spacing}}.attachTo(body);
    m_outer->addWidget(body);
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, &FullTaskCard::refresh);
    connect(&controller, &FullTaskController::canvasSizeChanged, this,
            [this] { setPadding(qRound(m_controller.metrics().cardPadding())); });
    // Not a direct refresh(): it is pure virtual here, and the derived card's constructor has yet
    // to run.
    scheduleRebuild();
}

void FullTaskCard::scheduleRebuild()
{
    m_rebuild.start();
}

void FullTaskCard::showEvent(QShowEvent* event)
{
    // The change waits for the next turn of the event loop, and the first
    // paint would come before it.
    if (m_rebuild.isActive()) {
        // With the timer left running, the same change would be refreshed again on the next turn.
        m_rebuild.stop();
        refresh();
    }
    Card::showEvent(event);
}

} // namespace zelvane
