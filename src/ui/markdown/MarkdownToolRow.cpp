/*
 * Gives a list of buttons one moving Tab stop. An event filter on the buttons turns a key into a
 * target index; moveTo stores it in m_current, has refresh reassign the focus policies and then
 * sets the focus. The list is fixed at construction, and refresh corrects m_current when its tool
 * cannot be used.
 */
#include "ui/markdown/MarkdownToolRow.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace zelvane {

MarkdownToolRow::MarkdownToolRow(QList<QAbstractButton*> tools, QObject* parent)
    : QObject(parent), m_tools(std::move(tools))
{
    for (QAbstractButton* tool : std::as_const(m_tools))
        tool->installEventFilter(this);
    refresh();
}

bool MarkdownToolRow::usable(int index) const
{
    // value() gives null for an index out of range, so -1 counts as unusable.
    const QAbstractButton* tool = m_tools.value(index);
    // isHidden() rather than isVisible(), so tools count while their window is not on screen yet.
    return tool && !tool->isHidden() && tool->isEnabled();
}

void MarkdownToolRow::refresh()
{
    if (!usable(m_current)) {
        m_current = 0;
        // With five tools and the first two hidden this stops at 2. With none usable it stops at
        // 4, the last one, which then keeps the Tab stop.
        while (m_current < m_tools.size() - 1 && !usable(m_current))
            ++m_current;
    }
    for (int i = 0; i < m_tools.size(); ++i)
        m_tools[i]->setFocusPolicy(i == m_current ? Qt::TabFocus : Qt::NoFocus);
}

bool MarkdownToolRow::holds(const QWidget* widget) const
{
    return std::any_of(m_tools.cbegin(), m_tools.cend(),
                       [widget](const QAbstractButton* tool) { return tool == widget; });
}

void MarkdownToolRow::moveTo(int index)
{
    // An index of -1, from a search that found nothing, ends here: the keyboard stays put and does
    // not wrap round.
    if (index == m_current || !usable(index))
        return;
    m_current = index;
    refresh();
    QAbstractButton* tool = m_tools.at(index);
    tool->setFocus(Qt::OtherFocusReason);
}

bool MarkdownToolRow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const int index = int(m_tools.indexOf(static_cast<QAbstractButton*>(watched)));
    if (index < 0)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~(Qt::KeypadModifier))
        return false;
    // The nearest usable tool from `from` on, in steps of `step`.
    const auto nearest = [this](int from, int step) {
        for (int i = from; i >= 0 && i < m_tools.size(); i += step)
            if (usable(i))
                return i;
        return -1;
    };
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // From index 3 with tool 2 hidden, the search starts at 2, passes it and stops at 1.
        moveTo(nearest(index - 1, -1));
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        moveTo(nearest(index + 1, 1));
        return true;
    case Qt::Key_Home:
        moveTo(nearest(0, 1));
        return true;
    case Qt::Key_End:
        moveTo(nearest(int(m_tools.size()) - 1, -1));
        return true;
    // Space is not listed: it falls through to the button, which handles it itself.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_tools.at(index)->click();
        return true;
    default:
        return false;
    }
}

} // namespace zelvane
