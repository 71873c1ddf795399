/*
 * Picks a starting control in two passes over a root's descendants: first the marked ones, then
 * the window's focus chain. The marks are dynamic properties on the widgets, so no list has to be
 * kept as widgets come and go.
 */
#include "ui/kit/FirstFocus.h"

#include "ui/kit/Button.h"

#include <QWidget>

namespace zelvane {

namespace {

const char* const firstProperty = "zelvaneFirstFocus";
const char* const neverFirstProperty = "zelvaneNeverFirstFocus";

bool takesTab(const QWidget* w, const QWidget* root)
{
    // Visibility is asked relative to root, so this also works before root itself is shown.
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(root);
}

bool mayStart(const QWidget* w)
{
    if (w->property(neverFirstProperty).toBool())
        return false;
    const auto* button = qobject_cast<const Button*>(w);
    return !button || (button->emphasis() != ControlEmphasis::destructive && !button->hasDestructiveRole());
}

} // namespace

void setFirstFocus(QWidget* control)
{
    control->setProperty(firstProperty, true);
}

void setNeverFirstFocus(QWidget* control)
{
    control->setProperty(neverFirstProperty, true);
}

QWidget* firstFocus(QWidget* root)
{
    const QList<QWidget*> inside = root->findChildren<QWidget*>();
    for (QWidget* w : inside)
        if (w->property(firstProperty).toBool() && takesTab(w, root))
            return w;
    // The chain is a ring through the whole window, so it can leave root: widgets outside are
    // skipped, and coming back to root ends the walk.
    for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain())
        if (root->isAncestorOf(w) && takesTab(w, root) && mayStart(w))
            return w;
    return nullptr;
}

} // namespace zelvane
