#include "ui/task/ChecklistEditorView.h"

#include "core/platform/Tr.h"
#include "core/text/TrimBlanks.h"

#include "ui/kit/Button.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/LazyRowList.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/SeeThroughField.h"
#include "ui/kit/TextField.h"
#include "ui/task/TaskPanelWidgets.h"
#include "ui/task/TaskStyle.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace zelvane {

namespace {

QToolButton* rowButton(const QString& symbol, const QString& name, const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(Icons::icon(symbol));
    button->setIconSize(QSize(TaskStyle::rowSymbol, TaskStyle::rowSymbol));
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setObjectName(objectName);
    return button;
}

// An item's text field is named by its place in the list; its text is its
// value, so typing does not rename it with every key.
QString checklistFieldName(int index, qsizetype count)
{
    return Tr::tr("Checklist item %1 of %2").arg(index + 1).arg(count);
}

// A field whose Return is its own (it adds or commits an item): the key
// stops here instead of going on to a form's default action.
template <typename Field> class SubmitField : public Field {
public:
    using Field::Field;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        Field::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }
};

} // namespace

ChecklistEditorView::ChecklistEditorView(QWidget* parent) : QWidget(parent)
{
    // A checklist can hold thousands of items: only the rows near the view
    // are built.
    m_rows = new LazyRowList(this);
    m_rows->setObjectName(QStringLiteral("checklistRows"));
    m_rows->setSpacing(TaskStyle::listSpacing);
    m_rows->setEstimatedHeight(TaskStyle::checklistRowEstimate);
    m_rows->hide();
    m_newItem = new SubmitField<TextField>(Tr::tr("Add an item"), this);
    m_newItem->setObjectName(QStringLiteral("newChecklistItem"));
    m_newItem->setAccessibleName(Tr::tr("Add an item"));
    m_add = new Button(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("addChecklistItem"));
    layout::Column{
        layout::noMargins,
        layout::Spacing{TaskStyle::listSpacing},
        m_rows,
        layout::Row{layout::Cell{m_newItem, 1}, m_add},
    }
        .attachTo(this);

    connect(m_newItem, &QLineEdit::textChanged, this, &ChecklistEditorView::updateAddButton);
    connect(m_newItem, &QLineEdit::returnPressed, this, &ChecklistEditorView::add);
    connect(m_add, &QAbstractButton::clicked, this, &ChecklistEditorView::add);
    updateAddButton();
}

void ChecklistEditorView::setItems(const QList<ChecklistItem>& items)
{
    if (items == m_items)
        return;
    const bool sameRows = items.size() == m_items.size();
    m_items = items;
    if (!sameRows) {
        rebuildRows();
        return;
    }
    // Rows not built yet are made from the items as they are then.
    for (QWidget* row : m_rows->builtRows()) {
        const qsizetype i = m_rows->indexOf(row);
        auto* check = row->findChild<QCheckBox*>(QStringLiteral("checklistDone"));
        auto* text = row->findChild<QLineEdit*>(QStringLiteral("checklistText"));
        const QSignalBlocker blockCheck(check);
        const QSignalBlocker blockText(text);
        check->setChecked(m_items[i].completed.value_or(false));
        check->setAccessibleName(Tr::tr("Complete ") + m_items[i].label());
        // What the user is typing wins over a copy that arrives meanwhile.
        if (!text->hasFocus() && text->text() != m_items[i].label())
            text->setText(m_items[i].label());
    }
}

void ChecklistEditorView::rebuildRows()
{
    // Rows are told apart by their place: after any change of places every
    // row is made again.
    ++m_generation;
    QStringList keys;
    keys.reserve(m_items.size());
    const QString prefix = QString::number(m_generation) + QLatin1Char('/');
    for (qsizetype i = 0; i < m_items.size(); ++i)
        keys.append(prefix + QString::number(i));
    m_uncommittedRow = -1;
    m_rows->setRows(keys, [this](qsizetype i) { return makeRow(int(i)); });
    // An empty checklist shows the add row alone, with no gap above it.
    m_rows->setVisible(!m_items.isEmpty());
    // New rows come before the field that adds one, as they stand.
    TaskPanelWidgets::orderTabStops(this);
}

QWidget* ChecklistEditorView::makeRow(int i)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("checklistRow"));
    auto* check = new QCheckBox(row);
    check->setObjectName(QStringLiteral("checklistDone"));
    check->setChecked(m_items[i].completed.value_or(false));
    check->setAccessibleName(Tr::tr("Complete ") + m_items[i].label());
    auto* text = new SubmitField<QLineEdit>(m_items[i].label(), row);
    text->setObjectName(QStringLiteral("checklistText"));
    text->setFrame(false);
    text->setPlaceholderText(Tr::tr("Item"));
    text->setAccessibleName(checklistFieldName(i, m_items.size()));
    seeThrough(text);
    auto* up = rowButton(QStringLiteral("chevron.up"), Tr::tr("Move up"), QStringLiteral("moveUp"), row);
    up->setEnabled(i > 0);
    auto* down =
        rowButton(QStringLiteral("chevron.down"), Tr::tr("Move down"), QStringLiteral("moveDown"), row);
    down->setEnabled(i < m_items.size() - 1);
    auto* trash =
        rowButton(QStringLiteral("trash"), Tr::tr("Delete item"), QStringLiteral("deleteItem"), row);
    layout::Row{layout::noMargins,
                layout::Spacing{TaskStyle::checklistRowSpacing},
                check,
                layout::Cell{text, 1},
                up,
                down,
                trash}
        .attachTo(row);

    connect(check, &QCheckBox::toggled, this, [this, i](bool on) {
        if (i >= m_items.size())
            return;
        m_items[i].completed = on;
        changed(true);
    });
    connect(text, &QLineEdit::textEdited, this, [this, i, check](const QString& value) {
        if (i >= m_items.size())
            return;
        m_items[i].content = value;
        check->setAccessibleName(Tr::tr("Complete ") + value);
        m_uncommittedRow = i;
        changed(false);
    });
    connect(text, &QLineEdit::returnPressed, this, [this] {
        m_uncommittedRow = -1;
        emit committed();
    });
    // Leaving a changed row commits it too, so clicking elsewhere keeps it.
    connect(text, &QLineEdit::editingFinished, this, [this, i] {
        if (m_uncommittedRow != i)
            return;
        m_uncommittedRow = -1;
        emit committed();
    });
    connect(up, &QToolButton::clicked, this, [this, i] { move(i, -1); });
    connect(down, &QToolButton::clicked, this, [this, i] { move(i, +1); });
    connect(trash, &QToolButton::clicked, this, [this, i] {
        if (i >= m_items.size())
            return;
        m_items.removeAt(i);
        rebuildRows();
        changed(true);
    });
    return row;
}

void ChecklistEditorView::move(int index, int offset)
{
    const int other = index + offset;
    if (index < 0 || other < 0 || index >= m_items.size() || other >= m_items.size())
        return;
    m_items.swapItemsAt(index, other);
    rebuildRows();
    changed(true);
}

void ChecklistEditorView::add()
{
    const QString text = trimBlanks(m_newItem->text());
    if (text.isEmpty())
        return;
    ChecklistItem item;
    item.content = text;
    item.completed = false;
    m_items.append(item);
    m_newItem->clear();
    rebuildRows();
    changed(true);
    // The keys stay in the emptied field: the row that came is told.
    announce(this, Tr::tr("Added %1").arg(text));
}

void ChecklistEditorView::retype(const QStringList& texts)
{
    const QString typed = trimBlanks(m_newItem->text());
    QStringList parts;
    for (const QString& text : texts)
        if (text != typed && !parts.contains(text))
            parts << text;
    if (parts.isEmpty())
        return;
    if (!typed.isEmpty())
        parts << typed;
    // One line holds them all: several lost entries come back as one text
    // the user can split, rather than all but one being dropped.
    m_newItem->setText(parts.join(QStringLiteral("; ")));
    updateAddButton();
}

void ChecklistEditorView::updateAddButton()
{
    m_add->setEnabled(!trimBlanks(m_newItem->text()).isEmpty());
}

void ChecklistEditorView::changed(bool commit)
{
    emit itemsChanged();
    if (commit)
        emit committed();
}

bool ChecklistEditorView::holdsTyping() const
{
    return !trimBlanks(m_newItem->text()).isEmpty() || m_uncommittedRow >= 0;
}

bool ChecklistEditorView::typingIn(const QWidget* screen)
{
    const QList<ChecklistEditorView*> editors = screen->findChildren<ChecklistEditorView*>();
    return std::any_of(editors.cbegin(), editors.cend(),
                       [](const ChecklistEditorView* editor) { return editor->holdsTyping(); });
}

} // namespace zelvane
