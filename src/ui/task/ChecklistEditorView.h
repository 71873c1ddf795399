#pragma once

#include "core/model/ChecklistItem.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace zelvane {

class Button;

// Edits a checklist in place: a row per item (done box, text, move up, move
// down, delete) and a field that adds an item. The owner holds the list: it
// sets it with setItems() and reads it back after itemsChanged(). committed()
// follows each finished change (toggle, move, delete, add, Return in an
// item's text, or leaving an item's text after changing it), never a
// keystroke. setEnabled(false) locks every control while the rows still show.
class ChecklistEditorView : public QWidget {
    Q_OBJECT

public:
    explicit ChecklistEditorView(QWidget* parent = nullptr);

    const QList<ChecklistItem>& items() const { return m_items; }
    // From the owner; emits nothing. A text being typed in keeps its field.
    void setItems(const QList<ChecklistItem>& items);

    // Moves item `index` by `offset` (−1 up, +1 down) when both ends exist.
    void move(int index, int offset);
    // Adds the add field's text, trimmed of spaces and tabs, as a new item.
    void add();
    // Whether text is typed that is no item yet (the add field) or whose
    // change has not been committed yet.
    bool holdsTyping() const;
    // Whether any checklist editor inside `screen` holds typing.
    static bool typingIn(const QWidget* screen);

signals:
    void itemsChanged();
    void committed();

private:
    void rebuildRows();
    void updateAddButton();
    void changed(bool commit);

    QList<ChecklistItem> m_items;
    QVBoxLayout* m_rows;
    QLineEdit* m_newItem;
    Button* m_add;
    // Row whose text changed since its last commit; -1 for none.
    int m_uncommittedRow = -1;
};

} // namespace zelvane
