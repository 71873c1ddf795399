#include "ui/kit/ErrorLine.h"

#include "ui/kit/KitStyle.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Theme.h"

#include <utility>

namespace zelvane {

ErrorLine::ErrorLine(QWidget* parent, const QString& name, Theme::TextStyle style, Role role)
    : ThemedLabel(QString(), role, Theme::font(style), parent)
{
    setObjectName(name);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    hide();
}

ErrorLine* ErrorLine::marked(const QString& rowName, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(rowName);
    auto* mark = new Symbol(QStringLiteral("exclamationmark.triangle.fill"), KitStyle::errorMarkSymbol,
                            &Theme::destructive, row);
    auto* line = new ErrorLine(row);
    // The row does the hiding: the line inside it stays shown.
    line->show();
    line->m_row = row;
    layout::Row{layout::noMargins, layout::Spacing{KitStyle::errorMarkSpacing},
                layout::Cell{mark, 0, Qt::AlignTop}, layout::Cell{line, 1}}
        .attachTo(row);
    row->hide();
    return line;
}

QWidget* ErrorLine::row()
{
    return m_row ? m_row : this;
}

void ErrorLine::setError(const std::optional<QString>& error)
{
    const QString text = error.value_or(QString());
    const bool news = !text.isEmpty() && (text != this->text() || !row()->isVisible());
    const bool unheard = std::exchange(m_unheard, false) && !text.isEmpty();
    setText(text);
    row()->setVisible(!text.isEmpty());
    // An error comes after what the user did, away from where the keyboard
    // is: a reader hears it as it appears, also where the screen shows the
    // part around the line only after setting it (an edit panel's save
    // error). One set while the screen is still being built is read with
    // the screen.
    if (!news && !unheard)
        return;
    if (isVisible())
        announce(this, text);
    else
        m_unheard = window()->isVisible();
}

void ErrorLine::showEvent(QShowEvent* event)
{
    ThemedLabel::showEvent(event);
    if (std::exchange(m_unheard, false) && !text().isEmpty())
        announce(this, text());
}

} // namespace zelvane
