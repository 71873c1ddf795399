#include "ui/workspace/FullTaskCard.h"

#include "core/workspace/FullTaskController.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/QuietUnseen.h"
#include "ui/workspace/LayoutRefresh.h"
#include "ui/workspace/WorkspaceStyle.h"

namespace zelvane {

FullTaskCard::FullTaskCard(FullTaskController& controller, int spacing, QWidget* parent)
    : Card(parent, WorkspaceStyle::cardRadius, qRound(controller.metrics().cardPadding())),
      m_controller(controller), m_spacing(spacing)
{
    m_outer = layout::Column{layout::noMargins, layout::Spacing{spacing}}.attachTo(this);
    auto* body = new QWidget(this);
    m_content = contentLayout(body);
    m_outer->addWidget(body);
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, &FullTaskCard::refresh);
    connect(&controller, &FullTaskController::canvasSizeChanged, this,
            [this] { setPadding(qRound(m_controller.metrics().cardPadding())); });
    scheduleRebuild();
}

void FullTaskCard::scheduleRebuild()
{
    m_rebuild.start();
}

void FullTaskCard::showEvent(QShowEvent* event)
{
    // The content waits for the next turn of the event loop, and the first
    // paint would come before it: an empty frame shown for as long as that
    // turn takes.
    if (m_rebuild.isActive() && m_content->count() == 0) {
        m_rebuild.stop();
        refresh();
    }
    Card::showEvent(event);
}

QBoxLayout* FullTaskCard::contentLayout(QWidget* holder) const
{
    return layout::Column{layout::noMargins, layout::Spacing{m_spacing}}.attachTo(holder);
}

void FullTaskCard::refresh()
{
    // Built aside, then only what changed replaces what shows: each load
    // step and reload asks again, and most leave the card as it was.
    const QuietUnseen quiet;
    QWidget aside;
    QBoxLayout* shown = std::exchange(m_content, contentLayout(&aside));
    build();
    setUpdatesEnabled(false);
    refreshLayout(shown, m_content);
    m_content = shown;
    setUpdatesEnabled(true);
}

} // namespace zelvane
