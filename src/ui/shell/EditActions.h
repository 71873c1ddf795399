#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace zelvane {

// The Edit menu's Undo, Redo, Cut, Copy, Paste and Select All: each acts on
// the text the keyboard is in (a line edit, a text or plain-text edit, or the
// line edit of a combo or spin box) and is enabled as that text allows: Undo
// with something to undo, Cut and Copy with a selection (never in a password
// field), Paste with text on the clipboard and an editable text, Select All
// with any text. With the focus elsewhere, all six are disabled.
//
// A focused text takes these keys itself before any window shortcut, so the
// items' shortcuts mostly show the keys in the menu; choosing an item, also
// through the menu's mnemonics, does the same as the key.
class EditActions : public QObject {
    Q_OBJECT

public:
    enum Kind { undo, redo, cut, copy, paste, selectAll };

    // `actions` in the order of Kind; they stay owned by their menu.
    EditActions(QList<QAction*> actions, QObject* parent = nullptr);

    // Reads the focused text's state again (the menu calls this as it opens:
    // read-only changes and the clipboard of other programs send no signal).
    void update();

private:
    void follow(QWidget* focused);
    void perform(Kind kind);

    QList<QAction*> m_actions;
    QPointer<QWidget> m_text;
    QList<QMetaObject::Connection> m_watching;
};

} // namespace zelvane
