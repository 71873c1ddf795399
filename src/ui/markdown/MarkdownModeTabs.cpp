/*
 * Makes two checkable buttons act as one switch. Clicks, keys and calls from outside go through
 * setPreview, which sets the checked marks, moves the Tab stop and, if needed, the focus, and then
 * emits previewChanged if the mode differs. The tabs' key presses arrive through an event filter.
 */
#include "ui/markdown/MarkdownModeTabs.h"

#include "core/platform/Tr.h"
#include "ui/kit/AccessiblePageTab.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/LayoutBuilder.h"

#include <QKeyEvent>

namespace zelvane {

MarkdownModeTab::MarkdownModeTab(const QString& text, QWidget* parent) : QToolButton(parent)
{
    setText(text);
    setCheckable(true);
    makePageTab(this);
    setAutoRaise(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

MarkdownModeTabs::MarkdownModeTabs(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("modePicker"));
    setAccessibleName(Tr::tr("Editor mode"));
    setAccessibleRole(this, QAccessible::PageTabList);
    m_write = new MarkdownModeTab(Tr::tr("Write"), this);
    m_write->setObjectName(QStringLiteral("Write"));
    m_previewTab = new MarkdownModeTab(Tr::tr("Preview"), this);
    m_previewTab->setObjectName(QStringLiteral("Preview"));
    layout::Row{layout::noMargins, layout::noSpacing, m_write, m_previewTab}.attachTo(this);
    for (MarkdownModeTab* tab : {m_write, m_previewTab}) {
        tab->installEventFilter(this);
        // A click on the tab that is already shown keeps it shown.
        connect(tab, &QToolButton::clicked, this, [this, tab] { setPreview(tab == m_previewTab); });
    }
    // These lines match m_preview's initial false without sending a signal.
    m_write->setChecked(true);
    m_write->setFocusPolicy(Qt::TabFocus);
    m_previewTab->setFocusPolicy(Qt::NoFocus);
}

void MarkdownModeTabs::setPreview(bool preview)
{
    MarkdownModeTab* shown = preview ? m_previewTab : m_write;
    MarkdownModeTab* other = preview ? m_write : m_previewTab;
    // Set even when the mode stays the same: a click on the shown tab has just toggled it off,
    // because the button is checkable.
    shown->setChecked(true);
    other->setChecked(false);
    // The pair is one Tab stop: the shown tab.
    const bool hadFocus = other->hasFocus();
    shown->setFocusPolicy(Qt::TabFocus);
    other->setFocusPolicy(Qt::NoFocus);
    // Focus moves only from one tab to the other, so a change made from code takes it from no
    // other widget.
    if (hadFocus)
        shown->setFocus(Qt::OtherFocusReason);
    if (preview == m_preview)
        return;
    // Stored before the signal, so a slot that reads isPreview() gets the new mode.
    m_preview = preview;
    emit previewChanged(preview);
}

bool MarkdownModeTabs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys can carry the keypad modifier, so it is let through. With any other modifier
        // the switch gets 0, matches no case and leaves the key to the tab.
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        switch (plain ? key->key() : 0) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Home:
            setPreview(false);
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_End:
            setPreview(true);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zelvane
