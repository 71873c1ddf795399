/*
 * Places a row of tool buttons by hand and offers those that do not fit in the menu of a last
 * button. Adding a tool, changing whether it is wanted and a resize each run arrange, which shows,
 * hides and places the buttons. The menu keeps nothing between openings: fillMenu rebuilds it from
 * the hidden states arrange left behind. A button can be hidden because it is unwanted or for lack
 * of room, and the wanted flag tells the two apart.
 */
#include "ui/markdown/MarkdownToolStrip.h"

#include "core/platform/Tr.h"
#include "ui/kit/Icons.h"
#include "ui/kit/MenuCurrentItem.h"
#include "ui/markdown/MarkdownStyle.h"

#include <QMenu>
#include <QToolButton>

namespace zelvane {

using MarkdownStyle::toolSpacing;

MarkdownToolStrip::MarkdownToolStrip(QWidget* parent)
    : QWidget(parent), m_more(new QToolButton(this)), m_menu(new QMenu(m_more))
{
    const QString label = Tr::tr("More formatting tools");
    m_more->setObjectName(QStringLiteral("moreTools"));
    m_more->setAutoRaise(true);
    m_more->setIcon(Icons::icon(QStringLiteral("ellipsis")));
    m_more->setIconSize(QSize(MarkdownStyle::toolIconSize, MarkdownStyle::toolIconSize));
    m_more->setToolTip(label);
    m_more->setAccessibleName(label);
    m_more->setFocusPolicy(Qt::NoFocus);
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_more->setMenu(m_menu);
    openOnCurrentItem(m_menu);
    m_more->hide();
    connect(m_menu, &QMenu::aboutToShow, this, &MarkdownToolStrip::fillMenu);
}

void MarkdownToolStrip::addTool(QToolButton* tool)
{
    // Changing its parent hides a widget, so arrange has to show the button again.
    tool->setParent(this);
    m_tools.append({tool, true});
    arrange();
}

void MarkdownToolStrip::setToolWanted(QToolButton* tool, bool wanted)
{
    for (Tool& t : m_tools)
        if (t.button == tool && t.wanted != wanted) {
            t.wanted = wanted;
            // The size hint leaves out unwanted tools, so the parent's layout must ask for it
            // again. The row is arranged at once as well, since the width may stay the same and
            // bring no resize.
            updateGeometry();
            arrange();
        }
}

QList<QToolButton*> MarkdownToolStrip::buttons() const
{
    QList<QToolButton*> all;
    for (const Tool& t : m_tools)
        all.append(t.button);
    all.append(m_more);
    return all;
}

QSize MarkdownToolStrip::sizeHint() const
{
    // Three wanted tools of 24 pixels with gaps of 2 give 76. Wanted tools count even while
    // hidden, so the hint does not shrink with the row and the strip keeps asking for its full
    // width.
    int width = 0, height = m_more->sizeHint().height();
    for (const Tool& t : m_tools) {
        if (!t.wanted)
            continue;
        width += (width ? toolSpacing : 0) + t.button->sizeHint().width();
        height = qMax(height, t.button->sizeHint().height());
    }
    return {width, height};
}

QSize MarkdownToolStrip::minimumSizeHint() const
{
    // Down to the "more" tool alone.
    return {m_more->sizeHint().width(), sizeHint().height()};
}

void MarkdownToolStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void MarkdownToolStrip::arrange()
{
    const bool allFit = sizeHint().width() <= width();
    const int moreWidth = m_more->sizeHint().width();
    // The "more" button takes room only when something does not fit. In a strip of 70, three tools
    // of 24 need 76; with a "more" button of 20 the room is 48, the first tool ends at 24, the
    // second would end at 50, and so two tools go to the menu.
    const int room = allFit ? width() : width() - moreWidth - toolSpacing;
    bool changed = m_more->isHidden() != allFit;
    int x = 0;
    bool full = false;
    for (const Tool& t : m_tools) {
        const QSize hint = t.button->sizeHint();
        // Once one tool does not fit, the ones after it go to the menu too,
        // so the menu lists them in the row's order.
        full = full || (t.wanted && x + hint.width() > room);
        const bool shown = t.wanted && !full;
        // Hidden equal to shown means the state is about to flip, so this must be read before
        // setVisible.
        changed = changed || t.button->isHidden() == shown;
        t.button->setVisible(shown);
        if (shown) {
            t.button->setGeometry(x, (height() - hint.height()) / 2, hint.width(), hint.height());
            x += hint.width() + toolSpacing;
        }
    }
    const QSize moreHint = m_more->sizeHint();
    m_more->setGeometry(x, (height() - moreHint.height()) / 2, moreHint.width(), moreHint.height());
    m_more->setVisible(!allFit);
    // Sent after the whole row is placed, so a slot sees the finished arrangement; a resize that
    // flips no button sends nothing.
    if (changed)
        emit arrangementChanged();
}

// The tools the row has no room for, in its order; each does what its
// button does (the mention tool opens its list of members).
void MarkdownToolStrip::fillMenu()
{
    m_menu->clear();
    for (const Tool& t : std::as_const(m_tools)) {
        if (!t.wanted || !t.button->isHidden())
            continue;
        // The lambda runs after the loop has ended, so it captures the button's pointer and not
        // `t`.
        QToolButton* button = t.button;
        QAction* action = m_menu->addAction(button->icon(), button->accessibleName());
        action->setObjectName(button->objectName());
        action->setEnabled(button->isEnabled());
        connect(
            action, &QAction::triggered, button,
            [this, button] {
                // The button itself is hidden, so its menu opens under the "more" button instead.
                if (QMenu* own = button->menu())
                    own->popup(m_more->mapToGlobal(m_more->rect().bottomLeft()));
                else
                    button->click();
            },
            // After this menu has closed: the mention list opens in its place.
            Qt::QueuedConnection);
    }
}

} // namespace zelvane
