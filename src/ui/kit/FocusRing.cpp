/*
 * Keeps one flag that focus-in events set or clear by their reason, and combines it with the
 * control's actual focus when asked.
 */
#include "ui/kit/FocusRing.h"

#include <QFocusEvent>
#include <QWidget>

namespace zelvane {

void FocusRing::focusIn(const QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        m_shown = reason != Qt::MouseFocusReason;
}

bool FocusRing::shows(const QWidget* control) const
{
    return m_shown && control->hasFocus();
}

} // namespace zelvane
