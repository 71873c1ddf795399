/*
 * Stacks a title label over a wrapping subtitle label, sets the caller's widget beside them in one
 * row, and returns the new widget that holds it all.
 */
#include "ui/kit/PageHeader.h"

#include "ui/kit/AccessibleRole.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QLabel>
#include <QLayout>

namespace zelvane {

QWidget* pageHeader(const QString& title, const QString& subtitle, QWidget* trailing, QWidget* parent)
{
    // With a null parent nothing owns the header yet, so the caller must give it a parent or
    // delete it.
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("pageHeader"));
    auto* titleLabel =
        Text(title, &Theme::ink).font(Theme::heading(KitStyle::pageTitleSize)).heading().make(header);
    titleLabel->setObjectName(QStringLiteral("pageHeaderTitle"));
    auto* subtitleLabel = Text(subtitle, &Theme::muted).style(Theme::TextStyle::callout).wrap().make(header);
    subtitleLabel->setObjectName(QStringLiteral("pageHeaderSubtitle"));
    // Stretch 1 against 0 gives spare width to the texts; top alignment keeps the trailing widget
    // up by the title when the subtitle wraps.
    layout::Row{
        layout::noMargins,
        layout::Spacing{KitStyle::pageHeaderSpacing},
        layout::Cell{
            layout::Column{layout::Spacing{KitStyle::pageHeaderTextSpacing}, titleLabel, subtitleLabel}, 1},
        layout::Space{KitStyle::pageHeaderTrailingGap},
        layout::Cell{trailing, 0, Qt::AlignTop},
    }
        .attachTo(header);
    return header;
}

} // namespace zelvane
