#include "ui/workspace/DetailField.h"

#include "ui/kit/AccessibleRole.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/LongText.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/workspace/WorkspaceStyle.h"

#include <QLabel>

namespace zelvane {

DetailField::DetailField(const QString& title, const QString& value, QWidget* parent)
    : QWidget(parent), m_title(title), m_value(Text(LongText::forWrappingName(value), &Theme::ink)
                                                   .style(Theme::TextStyle::callout)
                                                   .wrap()
                                                   .selectable()
                                                   .make())
{
    layout::Column{
        layout::noMargins,
        layout::Spacing{WorkspaceStyle::detailFieldSpacing},
        Text(title.toUpper(), &Theme::muted)
            .font(Theme::font(Theme::TextStyle::caption2, QFont::DemiBold))
            .wrap()
            .make(),
        m_value,
    }
        .attachTo(this);
    readAsLabelAndValue(this, title, value);
}

void DetailField::setValue(const QString& value)
{
    // A screen reader is told of a changed name: only a changed value
    // changes it.
    // A value of any length or shape (a column's name): what a few lines
    // can show.
    const QString shown = LongText::forWrappingName(value);
    if (shown == m_value->text())
        return;
    m_value->setText(shown);
    readAsLabelAndValue(this, m_title, shown);
}

} // namespace zelvane
