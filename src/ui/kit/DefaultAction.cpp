#include "ui/kit/DefaultAction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace zelvane {

namespace {

// Watches the key presses that reach the scope: a key event goes to the
// focused control first and comes up to its parents only when the control
// left it unused, so whatever arrives here had no other taker.
class DefaultActionFilter : public QObject {
public:
    DefaultActionFilter(QWidget* scope, QAbstractButton* button) : QObject(scope), m_button(button) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // A focused push button is the user's choice over the default, also
        // where no app-wide filter presses it; a toggle is no choice of that
        // kind.
        if (auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            focused && !focused->isCheckable())
            return false;
        if (m_button && m_button->isEnabled() && m_button->isVisibleTo(m_button->window()) &&
            !key->isAutoRepeat())
            m_button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_button;
};

} // namespace

void setDefaultAction(QWidget* scope, QAbstractButton* button)
{
    scope->installEventFilter(new DefaultActionFilter(scope, button));
}

} // namespace zelvane
