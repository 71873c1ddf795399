/*
 * Watches the whole application's key events and turns a plain Return or Enter on a focused push
 * button into a click. The shortcut override claims the key first, then the key press that follows
 * does the click.
 */
#include "ui/kit/ReturnPressesButtons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace zelvane {

namespace {

class ReturnPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Enter on the number pad carries KeypadModifier, so that bit is masked out; with Shift,
        // Ctrl or Alt held the key goes on untouched.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->hasFocus() || button->isCheckable() || !button->isEnabled())
            return false;
        if (type == QEvent::ShortcutOverride) {
            // The key goes to the button, not to a shortcut of its window.
            event->accept();
            return false;
        }
        // At once, so presses in quick succession each count.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void installReturnPressesButtons(QApplication* app)
{
    // The name marks the filter among the application's direct children, so a second call installs
    // no second one.
    static const QString name = QStringLiteral("zelvaneReturnPressesButtons");
    if (app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new ReturnPressesButtons(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

} // namespace zelvane
