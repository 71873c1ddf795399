/*
 * Lays out a card as a title row above an empty column that callers fill through addWidget() or
 * body(). The look is settled in the constructor, where it picks radius, padding and spacing.
 */
#include "ui/task/TaskSectionCard.h"

#include "ui/kit/AccessibleRole.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/task/TaskStyle.h"

#include <QBoxLayout>

namespace zelvane {

TaskSectionCard::TaskSectionCard(const QString& title, Look look, const QString& symbol, const QString& help,
                                 QWidget* parent)
    : Card(parent, look == Look::compact ? Theme::radiusSm : Theme::radiusMd,
           look == Look::compact ? TaskStyle::compactSectionPadding : TaskStyle::settingsSectionPadding)
{
    const int spacing =
        look == Look::compact ? TaskStyle::compactSectionSpacing : TaskStyle::settingsSectionSpacing;
    // Without a symbol this is null and the title starts the row.
    auto* mark = symbol.isEmpty() ? nullptr : new Symbol(symbol, TaskStyle::sectionSymbol, &Theme::ink, this);
    QFont font = Theme::font(Theme::TextStyle::callout, QFont::DemiBold);
    auto* titleLabel = Text(title, &Theme::ink).font(font).heading().make(this);
    titleLabel->setObjectName(QStringLiteral("sectionTitle"));
    titleLabel->setToolTip(help);
    // The content has a layout of its own, so a caller can change its spacing through body()
    // without moving the title. The same spacing serves between title and content and between the
    // content's widgets.
    m_body = layout::Column{layout::noMargins, layout::Spacing{spacing}}.layout();
    layout::Column{
        layout::noMargins,
        layout::Spacing{spacing},
        layout::Row{layout::Spacing{TaskStyle::sectionTitleSpacing}, mark, titleLabel, layout::Stretch{}},
        m_body,
    }
        .attachTo(this);
}

void TaskSectionCard::addWidget(QWidget* widget)
{
    m_body->addWidget(widget);
}

} // namespace zelvane
