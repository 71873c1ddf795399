#include "ui/kit/MnemonicCues.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace zelvane {

namespace {

MnemonicCues* instance = nullptr;
bool cues = false;

// Entered with a lone Alt or F10: the bar has the focus and a title is
// marked; Escape leaves it with neither marked.
bool menuBarHasKeyboard()
{
    const auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
    return bar && bar->activeAction();
}

} // namespace

MnemonicCues::MnemonicCues(QObject* parent) : QObject(parent) {}

void MnemonicCues::install()
{
    if (instance || !qApp)
        return;
    instance = new MnemonicCues(qApp);
    qApp->installEventFilter(instance);
}

bool MnemonicCues::shown()
{
    return cues;
}

bool MnemonicCues::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (qobject_cast<QMenuBar*>(watched))
            updateSoon(); // Escape or a title's letter leaves the bar
        // Alt pressed reaches the focused widget, and its parents too: the
        // state follows the key, not the number of deliveries.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
            m_altDown = event->type() == QEvent::KeyPress;
            m_keyboardLast = true;
            update();
            // A lone Alt's release hands the keyboard to the menu bar after this.
            updateSoon();
        }
        break;
    case QEvent::MouseButtonPress:
        m_keyboardLast = false;
        break;
    case QEvent::Show:
        // Alt+F may be let go before the menu it opens shows.
        // The menu joins the open popups after its show event.
        if (qobject_cast<QMenu*>(watched)) {
            m_menuCued = cues || m_keyboardLast;
            updateSoon();
        }
        break;
    case QEvent::Hide:
        // Asked once the menu has left the stack of open popups.
        if (qobject_cast<QMenu*>(watched))
            updateSoon();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Asked once the focus has settled: whether the menu bar kept it.
        updateSoon();
        break;
    case QEvent::ApplicationDeactivate:
        // The release of an Alt held while the window was left (Alt+Tab)
        // goes to another window.
        m_altDown = false;
        update();
        break;
    default:
        break;
    }
    return false;
}

void MnemonicCues::updateSoon()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_updatePending = false;
            update();
        },
        Qt::QueuedConnection);
}

void MnemonicCues::update()
{
    const bool menuOpen = qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
    if (!menuOpen)
        m_menuCued = false;
    // With a menu up, the way it was opened decides.
    const bool wanted = m_altDown || (menuOpen ? m_menuCued : menuBarHasKeyboard());
    if (wanted == cues)
        return;
    cues = wanted;
    // A window repaints its children in the region it repaints.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->update();
}

} // namespace zelvane
