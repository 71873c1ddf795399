/*
 * Keeps six menu actions in step with the text widget that has the keyboard focus. Each focus
 * change goes through follow(), which resolves the widget to a text, moves the signal connections
 * over to it and ends in update(). update() works out one flag per action and enables the actions
 * accordingly; the text's own signals and the clipboard lead there too. A triggered action goes
 * the other way, through perform() to the same remembered text. The position of an action in the
 * list is its Kind, and everything here indexes by that.
 */
#include "ui/shell/EditActions.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace zelvane {

namespace {

// The text widget behind `focused`: itself, or the line edit a combo or spin
// box edits through; none for anything else.
QWidget* focusedTextWidget(QWidget* focused)
{
    if (!focused)
        return nullptr;
    if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QTextEdit*>(focused) ||
        qobject_cast<QPlainTextEdit*>(focused))
        return focused;
    // A combo box that is not editable has no line edit, so this gives null and the focus counts
    // as being outside any text.
    if (auto* combo = qobject_cast<QComboBox*>(focused))
        return combo->lineEdit();
    // QAbstractSpinBox keeps its lineEdit() accessor protected, so the edit is looked up as a
    // direct child instead.
    if (qobject_cast<QAbstractSpinBox*>(focused))
        return focused->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

bool clipboardHoldsText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// What a text edit allows, for QTextEdit and QPlainTextEdit alike.
template <typename Edit> QList<bool> editsAllowedBy(const Edit* edit)
{
    const bool editable = !edit->isReadOnly();
    const QTextDocument* document = edit->document();
    const bool undoable = editable && document->isUndoRedoEnabled();
    const bool selection = edit->textCursor().hasSelection();
    // The order must be that of Kind, as update() reads the list by index. In an editable document
    // where "abc" was just typed, with nothing selected and text on the clipboard, it is {true,
    // false, false, false, true, true}. canPaste() leaves it to the edit which clipboard formats
    // it accepts.
    return {undoable && document->isUndoAvailable(),
            undoable && document->isRedoAvailable(),
            editable && selection,
            selection,
            editable && edit->canPaste(),
            !document->isEmpty()};
}

// A template because the three widget classes share these slot names but no base class that
// declares them.
template <typename Edit> void performEdit(Edit* edit, EditActions::Kind kind)
{
    switch (kind) {
    case EditActions::undo:
        edit->undo();
        break;
    case EditActions::redo:
        edit->redo();
        break;
    case EditActions::cut:
        edit->cut();
        break;
    case EditActions::copy:
        edit->copy();
        break;
    case EditActions::paste:
        edit->paste();
        break;
    case EditActions::selectAll:
        edit->selectAll();
        break;
    }
}

} // namespace

EditActions::EditActions(QList<QAction*> actions, QObject* parent)
    : QObject(parent), m_actions(std::move(actions))
{
    // The last Kind is 5, so six actions are expected; the loops here and in update() index the
    // list without checking further.
    Q_ASSERT(m_actions.size() == selectAll + 1);
    // The lambda captures `kind` by value, so each action keeps its own number after the loop has
    // moved on.
    for (int kind = undo; kind <= selectAll; ++kind)
        connect(m_actions[kind], &QAction::triggered, this, [this, kind] { perform(Kind(kind)); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A menu opened from the keyboard takes the focus into the menu bar
        // and gives it back as it closes; an open menu takes the keyboard.
        // Meanwhile the items act on the text that had the focus before.
        if (now && (qobject_cast<QMenuBar*>(now) || now->window()->windowType() == Qt::Popup))
            return;
        // A null `now`, as when the application loses the focus, is not held back above: it
        // reaches follow() and disables all six.
        follow(now);
    });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &EditActions::update);
    // focusChanged reports only later changes, so the widget focused at this moment is picked up
    // by hand.
    follow(QApplication::focusWidget());
}

void EditActions::follow(QWidget* focused)
{
    QWidget* text = focusedTextWidget(focused);
    // Moving between a spin box and its own line edit resolves to the same text, so the
    // connections stay. For a different text the old ones are cut first; otherwise every text once
    // visited would go on triggering update().
    if (text != m_text) {
        for (const QMetaObject::Connection& c : std::as_const(m_watching))
            disconnect(c);
        m_watching.clear();
        m_text = text;
        if (auto* line = qobject_cast<QLineEdit*>(text)) {
            // Undo and redo follow every edit; a new text clears them.
            m_watching << connect(line, &QLineEdit::textChanged, this, &EditActions::update)
                       << connect(line, &QLineEdit::selectionChanged, this, &EditActions::update);
        } else if (auto* edit = qobject_cast<QTextEdit*>(text)) {
            // copyAvailable fires when a selection appears or goes, not each time it grows. That
            // is enough here, as only the presence of a selection counts.
            m_watching << connect(edit, &QTextEdit::undoAvailable, this, &EditActions::update)
                       << connect(edit, &QTextEdit::redoAvailable, this, &EditActions::update)
                       << connect(edit, &QTextEdit::copyAvailable, this, &EditActions::update)
                       << connect(edit, &QTextEdit::textChanged, this, &EditActions::update);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(text)) {
            m_watching << connect(plain, &QPlainTextEdit::undoAvailable, this, &EditActions::update)
                       << connect(plain, &QPlainTextEdit::redoAvailable, this, &EditActions::update)
                       << connect(plain, &QPlainTextEdit::copyAvailable, this, &EditActions::update)
                       << connect(plain, &QPlainTextEdit::textChanged, this, &EditActions::update);
        }
    }
    // Runs even when the text is unchanged, since its state may have moved on without a signal.
    update();
}

void EditActions::update()
{
    // Starts with everything off. m_text becomes null by itself when its widget is destroyed, and
    // then no branch below applies and all six actions end up disabled.
    QList<bool> allowed(m_actions.size(), false);
    if (auto* line = qobject_cast<QLineEdit*>(m_text.data())) {
        const bool editable = !line->isReadOnly();
        // A password never leaves its field.
        const bool selection = line->hasSelectedText() && line->echoMode() == QLineEdit::Normal;
        // Same order as Kind. Cut needs both a selection and an editable field, while Copy also
        // works in a read-only one.
        allowed = {
            line->isUndoAvailable(),          line->isRedoAvailable(), editable && selection, selection,
            editable && clipboardHoldsText(), !line->text().isEmpty()};
    } else if (auto* edit = qobject_cast<QTextEdit*>(m_text.data())) {
        allowed = editsAllowedBy(edit);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_text.data())) {
        allowed = editsAllowedBy(plain);
    }
    for (int kind = undo; kind <= selectAll; ++kind)
        m_actions[kind]->setEnabled(allowed[kind]);
}

// Does not test again whether the action is allowed: a disabled QAction does not trigger, so the
// flags set by update() are the gate. If the text has been destroyed since, no cast succeeds and
// nothing happens.
void EditActions::perform(Kind kind)
{
    if (auto* line = qobject_cast<QLineEdit*>(m_text.data()))
        performEdit(line, kind);
    else if (auto* edit = qobject_cast<QTextEdit*>(m_text.data()))
        performEdit(edit, kind);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_text.data()))
        performEdit(plain, kind);
}

} // namespace zelvane
