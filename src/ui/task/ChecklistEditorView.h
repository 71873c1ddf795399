#pragma once

#include "core/model/ChecklistItem.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QLineEdit;

namespace zelvane {

class Button;
class LazyRowList;

// Edits a checklist in place: a row per item (done box, text, move up, move
// down, delete; built as they come near the view) and a field that adds an
// item. The owner holds the list: it sets it with setItems() and reads it
// back after itemsChanged(). committed() follows each finished change
// (toggle, move, delete, add, Return in an item's text, or leaving an item's
// text after changing it), never a keystroke. setEnabled(false) locks every
// control while the rows still show.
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
    // Entries added here that a save then lost: their texts go back into
    // the add field (ahead of anything typed there since), so that trying
    // again needs no retyping.
    void retype(const QStringList& texts);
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
    QWidget* makeRow(int index);
    void updateAddButton();
    void changed(bool commit);

    QList<ChecklistItem> m_items;
    LazyRowList* m_rows;
    // Counts the rebuilds: a rebuilt row is a new row.
    quint64 m_generation = 0;
    QLineEdit* m_newItem;
    Button* m_add;
    // Row whose text changed since its last commit; -1 for none.
    int m_uncommittedRow = -1;
};

} // namespace zelvane
