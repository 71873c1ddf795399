#include "ui/task/TaskSectionCard.h"

#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zelvane {

TaskSectionCard::TaskSectionCard(const QString& title, Look look, const QString& symbol, const QString& help,
                                 QWidget* parent)
    : Card(parent, look == Look::compact ? Theme::radiusSm : Theme::radiusMd, look == Look::compact ? 12 : 14)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(look == Look::compact ? 8 : 12);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    if (!symbol.isEmpty())
        header->addWidget(new Symbol(symbol, 14, &Theme::ink, this));
    QFont font = Theme::font(Theme::TextStyle::callout, QFont::DemiBold);
    auto* titleLabel = Text(title, &Theme::ink).font(font).heading().make(this);
    titleLabel->setObjectName(QStringLiteral("sectionTitle"));
    titleLabel->setToolTip(help);
    header->addWidget(titleLabel);
    header->addStretch(1);
    layout->addLayout(header);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(look == Look::compact ? 8 : 12);
    layout->addLayout(m_body);
}

void TaskSectionCard::addWidget(QWidget* widget)
{
    m_body->addWidget(widget);
}

} // namespace zelvane
