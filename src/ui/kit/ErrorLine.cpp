#include "ui/kit/ErrorLine.h"

#include "ui/kit/KitStyle.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Theme.h"

#include <QEvent>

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
    // New: other words, or words back on a line that was hidden for having
    // none. The same words set again (a screen refreshing, also while a part
    // around the line is hidden) were heard already.
    const bool news = !text.isEmpty() && (text != this->text() || row()->isHidden());
    const bool held = m_heldIn && !text.isEmpty();
    // An error cleared or replaced is no longer the one to tell.
    letGo();
    setText(text);
    row()->setVisible(!text.isEmpty());
    // An error comes after what the user did, away from where the keyboard
    // is: a reader hears it as it appears, also where the screen shows the
    // part around the line only after setting it (an edit panel's save
    // error). One set while the screen is still being built is read with
    // the screen.
    if (!news && !held)
        return;
    if (isVisible())
        announce(this, text);
    else if (window()->isVisible())
        hold();
}

void ErrorLine::hold()
{
    QWidget* shown = row()->parentWidget();
    while (shown && !shown->isVisible())
        shown = shown->parentWidget();
    m_heldIn = shown;
    if (shown)
        shown->installEventFilter(this);
}

void ErrorLine::letGo()
{
    if (m_heldIn)
        m_heldIn->removeEventFilter(this);
    m_heldIn = nullptr;
}

void ErrorLine::showEvent(QShowEvent* event)
{
    ThemedLabel::showEvent(event);
    if (!m_heldIn)
        return;
    letGo();
    if (!text().isEmpty())
        announce(this, text());
}

bool ErrorLine::eventFilter(QObject* watched, QEvent* event)
{
    // A window minimised hides nothing the user closed.
    if (watched == m_heldIn && event->type() == QEvent::Hide && !event->spontaneous())
        letGo();
    return ThemedLabel::eventFilter(watched, event);
}

} // namespace zelvane
