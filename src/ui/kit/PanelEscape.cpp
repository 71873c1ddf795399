#include "ui/kit/PanelEscape.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

namespace zelvane {

namespace {

// Whether a popup was open as the Escape being handled came in. A
// drop-down's list closes itself on that key while Qt is still looking for
// a shortcut, so by the time the panel's shortcut runs the list is gone.
class EscapeWatch : public QObject {
public:
    bool popupWasOpen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt may ask twice for one key, the second time once the list has
        // gone: the press counts as the list's until the key comes up.
        const bool escape =
            (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyRelease) &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (escape && event->type() == QEvent::KeyRelease)
            popupWasOpen = false;
        else if (escape && QApplication::activePopupWidget())
            popupWasOpen = true;
        return false;
    }
};

EscapeWatch& escapeWatch()
{
    static auto* watch = [] {
        auto* w = new EscapeWatch;
        w->setParent(qApp);
        qApp->installEventFilter(w);
        return w;
    }();
    return *watch;
}

} // namespace

QShortcut* panelEscape(QWidget* panel, std::function<void()> close)
{
    EscapeWatch& watch = escapeWatch();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, panel, [&watch, close = std::move(close)] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        if (watch.popupWasOpen) {
            watch.popupWasOpen = false;
            return;
        }
        close();
    });
    return escape;
}

} // namespace zelvane
