#include "ui/kit/FocusHeardFirst.h"

#include <QAccessible>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace zelvane {

namespace {

struct Holding {
    bool on = false;
    QPointer<QObject> field;
    QAccessible::UpdateHandler previous = nullptr;
    std::vector<std::unique_ptr<QAccessibleEvent>> held;
};

Holding& holding()
{
    static Holding h;
    return h;
}

void heldBack(QAccessibleEvent* event);

// Passes an event on to whatever heard them before the hold: another
// handler, or Qt's own bridge to the screen readers.
void passOn(QAccessibleEvent* event)
{
    if (QAccessible::UpdateHandler previous = holding().previous) {
        previous(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(heldBack);
}

void release()
{
    Holding& h = holding();
    if (!h.on)
        return;
    h.on = false;
    QAccessible::installUpdateHandler(h.previous);
    h.previous = nullptr;
    h.field = nullptr;
    const auto events = std::move(h.held);
    h.held.clear();
    for (const auto& event : events)
        if (event->object()) // the field may have gone meanwhile
            QAccessible::updateAccessibility(event.get());
}

// A copy that outlives the call that sent it.
std::unique_ptr<QAccessibleEvent> copyOf(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::TextCaretMoved) {
        const auto* moved = static_cast<QAccessibleTextCursorEvent*>(event);
        return std::make_unique<QAccessibleTextCursorEvent>(event->object(), moved->cursorPosition());
    }
    const auto* selected = static_cast<QAccessibleTextSelectionEvent*>(event);
    auto copy = std::make_unique<QAccessibleTextSelectionEvent>(event->object(), selected->selectionStart(),
                                                                selected->selectionEnd());
    copy->setCursorPosition(selected->cursorPosition());
    return copy;
}

void heldBack(QAccessibleEvent* event)
{
    Holding& h = holding();
    const bool ofField = h.field && event->object() == h.field;
    const QAccessible::Event type = event->type();
    if (ofField && (type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged)) {
        h.held.push_back(copyOf(event));
        return;
    }
    passOn(event);
    if (ofField && type == QAccessible::Focus)
        release();
}

} // namespace

void holdTextEventsUntilFocusTold(QWidget* field)
{
    Holding& h = holding();
    if (!QAccessible::isActive() || h.on)
        return;
    h.on = true;
    h.field = field;
    h.previous = QAccessible::installUpdateHandler(heldBack);
    // Qt tells of the focus right after the field has handled it; a focus
    // Qt does not tell (a window coming back to the front) frees them here.
    QTimer::singleShot(0, [] { release(); });
}

} // namespace zelvane
