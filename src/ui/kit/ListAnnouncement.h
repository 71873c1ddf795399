#pragma once

#include <functional>

class QString;

class QAccessibleEvent;
class QWidget;

namespace zelvane {

// Tells screen readers that the keyboard moved to item `child` of a painted
// list: `list` is the widget whose accessible interface holds the items as
// children. The item is heard as focused and, where the keyboard's item is
// the list's choice too (`selects`), as selected. Every painted list
// announces its items through here, once per move.
void announceListItem(QWidget* list, int child, bool selects = true);

// Tells screen readers that the keyboard is on `widget` again where Qt tells
// them nothing: a menu closed with no choice hands the focus back without a
// focus change, and a reader would stay on the closed menu's entry.
void announceFocusBack(QWidget* widget);

// Tells screen readers that the items of a painted list were replaced, so
// that they ask for its children again. Only while one listens: building the
// list's interface for nobody would cost a little at every change.
void announceListChanged(QWidget* list);

// Tells screen readers something that changed without moving the focus
// ("12 of 648 tasks", "Comment posted"): heard once, as a notification of
// the window `context` is in. Qt 6.4 has no announcement event; Orca speaks
// a notification object as it comes on show, so the window keeps one such
// object, invisible, and shows it again with each text.
void announce(QWidget* context, const QString& text);

// The same for what follows typing (a filter's count): told once the keys
// pause, the latest text only.
void announceAfterTyping(QWidget* context, const QString& text);

// Qt hands accessibility events on only while a platform bridge is active,
// which it never is on the offscreen platform (an update handler installed
// with QAccessible is not called either): a listener set here hears every
// announcement made above as well. Empty: none.
void setListAnnouncementListener(std::function<void(QAccessibleEvent*)> listener);

} // namespace zelvane
