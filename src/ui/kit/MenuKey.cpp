/*
 * Answers the keyboard's menu keys with one event filter on the application. A key press on the
 * focused widget becomes a keyboard context menu request, sent back through the same filter; there
 * `openButtonMenu` tries the widget as a menu button, and what it declines goes on to the widget
 * as an ordinary request. Where the platform has sent a request of its own first, a flag carries
 * that over to the key press, which is then swallowed.
 */
#include "ui/kit/MenuKey.h"

#include "ui/kit/Menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

namespace zelvane {

namespace {

bool isMenuKey(const QKeyEvent* key)
{
    // The keypad flag is dropped before the exact match; any other extra modifier still fails it,
    // so Ctrl+Shift+F10 is no menu key.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
           (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

class MenuKeyOpensMenus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // The key opens the focused widget's menu before any shortcut.
            if (isMenuKey(static_cast<QKeyEvent*>(event)) && watched == QApplication::focusWidget())
                event->accept();
            return false;
        case QEvent::ContextMenu: {
            auto* request = static_cast<QContextMenuEvent*>(event);
            if (request->reason() != QContextMenuEvent::Keyboard)
                return false;
            // The platform sent the Menu key's request before the key itself.
            if (event->spontaneous() && qobject_cast<QWindow*>(watched))
                m_platformRequested = true;
            auto* widget = qobject_cast<QWidget*>(watched);
            return widget && openButtonMenu(widget);
        }
        case QEvent::KeyPress:
            return keyPressed(watched, static_cast<QKeyEvent*>(event));
        default:
            return false;
        }
    }

private:
    bool keyPressed(QObject* watched, const QKeyEvent* key)
    {
        if (!isMenuKey(key))
            return false;
        // Once: the key goes on to the parents of the focused widget.
        auto* focused = QApplication::focusWidget();
        if (watched != focused || QApplication::activePopupWidget())
            return false;
        // Reading the flag clears it, so one platform request silences one Menu press. Shift+F10
        // stops at the first test and leaves the flag as it was.
        if (key->key() == Qt::Key_Menu && std::exchange(m_platformRequested, false))
            return true;
        if (key->isAutoRepeat())
            return true;
        const QPoint centre = focused->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, focused->mapToGlobal(centre),
                                  key->modifiers());
        // The event is not spontaneous, so its trip through this filter does not set the platform
        // flag.
        QApplication::sendEvent(focused, &request);
        return true;
    }

    bool m_platformRequested = false;
};

} // namespace

bool openButtonMenu(QWidget* widget)
{
    if (!widget->isEnabled())
        return false;
    if (auto* menu = qobject_cast<Menu*>(widget)) {
        menu->showMenu();
        return true;
    }
    if (auto* tool = qobject_cast<QToolButton*>(widget); tool && tool->menu()) {
        tool->showMenu();
        return true;
    }
    if (auto* push = qobject_cast<QPushButton*>(widget); push && push->menu()) {
        push->showMenu();
        return true;
    }
    return false;
}

void installMenuKeyOpensMenus(QApplication* app)
{
    static const QString name = QStringLiteral("zelvaneMenuKeyOpensMenus");
    // The filter is a direct child of the application, so this lookup finds an earlier one.
    if (app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new MenuKeyOpensMenus(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

} // namespace zelvane
