#include "ui/kit/FocusReturn.h"

#include <QVariant>
#include <QWidget>

#include <vector>

namespace zelvane {

namespace {

const char* const keyProperty = "zelvaneFocusKey";

// The controls given a key, so that finding a successor walks these few
// rather than every widget of a window (which may be going away).
std::vector<QPointer<QWidget>>& keyed()
{
    static std::vector<QPointer<QWidget>> controls;
    return controls;
}

bool canTakeFocus(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

} // namespace

void setFocusKey(QWidget* control, const QString& key)
{
    control->setProperty(keyProperty, key);
    std::erase_if(keyed(), [](const QPointer<QWidget>& w) { return w.isNull(); });
    keyed().emplace_back(control);
}

FocusReturn::FocusReturn(QWidget* control)
    : m_control(control), m_window(control ? control->window() : nullptr),
      m_key(control ? control->property(keyProperty).toString() : QString())
{
}

QWidget* FocusReturn::target() const
{
    if (m_control && m_control->window() == m_window && canTakeFocus(m_control))
        return m_control;
    if (m_key.isEmpty() || !m_window)
        return nullptr;
    for (const QPointer<QWidget>& w : keyed())
        if (w && w->window() == m_window && canTakeFocus(w) && w->property(keyProperty).toString() == m_key)
            return w;
    return nullptr;
}

} // namespace zelvane
