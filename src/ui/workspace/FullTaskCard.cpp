#include "ui/workspace/FullTaskCard.h"

#include "core/workspace/FullTaskModel.h"
#include "ui/workspace/FullTaskWidgets.h"

#include <QEvent>
#include <QVBoxLayout>

namespace zelvane {

FullTaskCard::FullTaskCard(FullTaskModel& model, int spacing, QWidget* parent)
    : Card(parent, 14, qRound(model.metrics().cardPadding())), m_model(model)
{
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(spacing);
    auto* body = new QWidget(this);
    m_content = new QVBoxLayout(body);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(spacing);
    m_outer->addWidget(body);
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, &FullTaskCard::rebuild);
    connect(&model, &FullTaskModel::canvasSizeChanged, this,
            [this] { setPadding(qRound(m_model.metrics().cardPadding())); });
    scheduleRebuild();
}

void FullTaskCard::scheduleRebuild()
{
    m_rebuild.start();
}

void FullTaskCard::rebuild()
{
    setUpdatesEnabled(false);
    FullTaskWidgets::clear(m_content);
    build();
    FullTaskWidgets::reveal(m_content);
    setUpdatesEnabled(true);
}

void FullTaskCard::changeEvent(QEvent* event)
{
    Card::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        scheduleRebuild();
}

} // namespace zelvane
