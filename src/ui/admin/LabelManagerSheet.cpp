/*
 * Edits a board's labels through one editor row above a list. What is being edited lives in three
 * places, the id in m_editingId, the name in the text field and the colour in m_color, and
 * editor() and setEditor() read and write them together. A save takes a snapshot of the editor,
 * sends it to the store and compares it with the editor again on success. The list is not touched
 * by a save or deletion directly: it is rebuilt when the store announces changed labels.
 * updateState() derives the buttons, swatch marks and error line from the fields, so it has to
 * follow a change to them.
 */
#include "ui/admin/LabelManagerSheet.h"

#include "core/admin/LabelPalette.h"
#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "core/text/TrimBlanks.h"
#include "ui/admin/AdminStyle.h"
#include "ui/admin/ColorSwatch.h"
#include "ui/admin/LabelChip.h"
#include "ui/admin/SheetWidgets.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/Divider.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/FirstFocus.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextField.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zelvane {

// The palette must have at least one entry, since its first colour is the editor's default here,
// in reset() and in edit().
LabelManagerSheet::LabelManagerSheet(BoardStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_color(LABEL_PALETTE.first())
{
    setObjectName(QStringLiteral("labelManager"));
    setMaximumWidth(AdminStyle::labelManagerWidth);
    QVBoxLayout* layout = sheetLayout(this, 12);
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(Tr::tr("Labels"));
    layout->addWidget(
        pageHeader(Tr::tr("Labels"), Tr::tr("Colour-coded tags for tasks on this board."), nullptr, this));

    auto* editorRow = new QHBoxLayout;
    m_name = new TextField(Tr::tr("Label name"), this);
    m_name->setObjectName(QStringLiteral("labelName"));
    m_name->setAccessibleName(m_name->placeholderText());
    // Opening Labels is for naming one: the keyboard starts in the name.
    setFirstFocus(m_name);
    m_commit = new Button(Tr::tr("Create"), ControlEmphasis::primary, this);
    m_commit->setObjectName(QStringLiteral("commit"));
    m_cancel = new Button(Tr::tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelEdit"));
    editorRow->addWidget(m_name, 1);
    editorRow->addWidget(m_commit);
    editorRow->addWidget(m_cancel);
    layout->addLayout(editorRow);

    QWidget* colorGroup = ColorSwatch::makeGroup(this);
    std::vector<layout::Item> cells;
    for (int i = 0; i < LABEL_PALETTE.size(); ++i) {
        // Copied so that the click handler below owns its colour text.
        const QString entry = LABEL_PALETTE[i];
        auto* swatch = new ColorSwatch(colorFromHex(entry).value_or(Theme::systemGray()),
                                       AdminStyle::labelSwatch, ColorSwatch::Ring::border, colorGroup);
        swatch->setObjectName(QStringLiteral("swatch-") + entry);
        swatch->setAccessibleName(Tr::tr("Colour ") + entry);
        swatch->setToolTip(entry);
        // A click only changes the editor; the colour reaches the store with the next save.
        connect(swatch, &QAbstractButton::clicked, this, [this, entry] {
            m_color = entry;
            updateState();
        });
        cells.emplace_back(layout::Cell{swatch, 0, Qt::AlignCenter});
        // Kept in palette order: updateState() pairs swatch i with palette entry i.
        m_swatches.append(swatch);
    }
    QGridLayout* grid =
        layout::Grid{
            AdminStyle::labelSwatchColumns,
            layout::GridSpacing{AdminStyle::labelSwatchSpacing, AdminStyle::labelSwatchSpacing},
            {layout::noMargins, std::move(cells)},
        }
            .attachTo(colorGroup);
    // Stops at the number of swatches, so a palette shorter than one row does not reserve width
    // for empty columns and push the swatches off centre.
    for (int column = 0; column < qMin(int(LABEL_PALETTE.size()), AdminStyle::labelSwatchColumns); ++column)
        grid->setColumnMinimumWidth(column, AdminStyle::labelSwatchCell);
    auto* gridRow = new QHBoxLayout;
    gridRow->addStretch(1);
    gridRow->addWidget(colorGroup);
    gridRow->addStretch(1);
    layout->addLayout(gridRow);

    m_errorLabel = new ErrorLine(this);
    layout->addWidget(m_errorLabel);
    layout->addWidget(new Divider(Qt::Horizontal, this));

    auto* scroll = new QScrollArea(this);
    scroll->setFocusPolicy(Qt::NoFocus); // its rows' buttons take the keyboard
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(AdminStyle::labelListMinHeight);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget(scroll);
    m_list->setObjectName(QStringLiteral("labelList"));
    m_list->setAutoFillBackground(false);
    m_listLayout =
        layout::Column{layout::noMargins, layout::Spacing{AdminStyle::labelRowSpacing}}.attachTo(m_list);
    scroll->setWidget(m_list);
    layout->addWidget(scroll, 1);

    connect(m_name, &QLineEdit::textChanged, this, &LabelManagerSheet::updateState);
    // Return reaches save() even while the commit button is disabled, so save() repeats the
    // button's conditions.
    connect(m_name, &QLineEdit::returnPressed, this, &LabelManagerSheet::save);
    connect(m_commit, &QAbstractButton::clicked, this, &LabelManagerSheet::save);
    // The reset is passed to HeldInput::leave and not run at once, because the name field may hold
    // text that is not saved.
    connect(m_cancel, &QAbstractButton::clicked, this,
            [this] { HeldInput::leave(this, [this] { reset(); }); });
    connect(&store, &BoardStore::labelsChanged, this, &LabelManagerSheet::rebuildList);
    // The signal only tells of later changes, so the labels the store already has are listed here.
    rebuildList();
    updateState();
}

LabelManagerSheet::Editor LabelManagerSheet::editor() const
{
    return {m_editingId, m_name->text(), m_color};
}

void LabelManagerSheet::setEditor(const Editor& editor)
{
    // Set the id and colour before the text: a changed text emits textChanged, which runs
    // updateState() on these fields.
    m_editingId = editor.editingId;
    m_color = editor.color;
    m_name->setText(editor.name);
    // Needed even after setText, which emits nothing when the name stays the same, as when two
    // labels share a name but differ in colour.
    updateState();
}

void LabelManagerSheet::reset()
{
    // Without an id the next save creates a label instead of updating one.
    setEditor({std::nullopt, QString(), LABEL_PALETTE.first()});
}

void LabelManagerSheet::edit(const TaskLabel& label)
{
    // No colour (or an empty one) reads as the first; a colour outside the
    // palette is kept as it is (no swatch marked).
    const QString color = label.color && !label.color->isEmpty() ? *label.color : LABEL_PALETTE.first();
    setEditor({label.id, label.name.value_or(QString()), color});
    m_name->setFocus();
}

void LabelManagerSheet::updateState()
{
    const bool editing = m_editingId.has_value();
    m_commit->setText(editing ? Tr::tr("Save") : Tr::tr("Create"));
    // A name of blanks alone counts as empty, and a running save blocks a second one. The cancel
    // button stays usable meanwhile.
    m_commit->setEnabled(!m_saving && !trimBlanks(m_name->text()).isEmpty());
    m_cancel->setVisible(editing);
    // Colours are stored as typed ("#EF4444" is the first entry); the
    // editor keeps the stored text and only marks its swatch.
    for (int i = 0; i < m_swatches.size(); ++i)
        m_swatches[i]->setChosen(LABEL_PALETTE.value(i).compare(m_color, Qt::CaseInsensitive) == 0);
    m_errorLabel->setError(m_error);
}

void LabelManagerSheet::rebuildList()
{
    // takeAt() hands the item over, so it is deleted here, but not the widget it holds. The widget
    // goes through deleteLater() so that a rebuild set off during a row's own click does not
    // destroy the button while it is still emitting. The closing stretch is an item without a
    // widget.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const QList<TaskLabel>& labels = m_store->labels();
    if (labels.isEmpty()) {
        auto* empty = Text(Tr::tr("No labels yet"), &Theme::muted).make(m_list);
        empty->setObjectName(QStringLiteral("noLabels"));
        empty->setAlignment(Qt::AlignCenter);
        m_listLayout->addWidget(empty);
    }
    for (const TaskLabel& label : labels) {
        auto* row = new QWidget(m_list);
        row->setObjectName(QStringLiteral("labelRow-") + label.id);
        QBoxLayout* rowLayout = layout::Row{layout::noMargins}.attachTo(row);
        rowLayout->addWidget(new LabelChip(label, row));
        rowLayout->addStretch(1);
        auto* editButton = new Button(Tr::tr("Edit"), row);
        editButton->setObjectName(QStringLiteral("edit"));
        editButton->setControlSize(ControlSize::small);
        editButton->setAccessibleName(Tr::tr("Edit ") + label.name.value_or(QString()));
        auto* deleteButton = new Button(Tr::tr("Delete"), row);
        deleteButton->setObjectName(QStringLiteral("delete"));
        deleteButton->setControlSize(ControlSize::small);
        deleteButton->setDestructiveRole(true);
        deleteButton->setAccessibleName(Tr::tr("Delete ") + label.name.value_or(QString()));
        rowLayout->addWidget(editButton);
        rowLayout->addWidget(deleteButton);
        // The label is captured by value: the store's list may have been replaced by the time the
        // button is clicked.
        connect(editButton, &QAbstractButton::clicked, this, [this, label] { edit(label); });
        connect(deleteButton, &QAbstractButton::clicked, this, [this, label] { remove(label); });
        m_listLayout->addWidget(row);
    }
    // Takes up the spare height, so a short list stays at the top.
    m_listLayout->addStretch(1);
}

void LabelManagerSheet::save()
{
    if (m_saving)
        return;
    if (trimBlanks(m_name->text()).isEmpty())
        return;
    // Set before the request starts, so a second click or Return finds it. It is cleared in two
    // places: by sendSave() on success and by the callback below on failure.
    m_saving = true;
    m_error.reset();
    updateState();
    // The editor as it is now: a late success empties it only if unchanged.
    m_requests.start(sendSave(editor()), [this](const std::exception_ptr& failure) {
        m_saving = false;
        showFailure(failure);
    });
}

// Takes the snapshot by value, because the coroutine still needs it after the wait, when the
// caller's temporary is gone.
QCoro::Task<void> LabelManagerSheet::sendSave(Editor saved)
{
    const QString name = trimBlanks(saved.name);
    // (Started apart: GCC 12 mis-compiles a conditional inside a co_await.)
    QCoro::Task<void> request = saved.editingId ? m_store->updateLabel(*saved.editingId, name, saved.color)
                                                : m_store->createLabel(name, saved.color);
    // A failure leaves the coroutine here as an exception and ends up in the callback given by
    // save(), so the lines below run on success only.
    co_await m_requests.settle(std::move(request));
    m_saving = false;
    m_error.reset();
    // Edits made while the save ran are the user's newer work: keep them.
    if (editor() == saved)
        reset();
    else
        updateState();
}

// Leaves m_saving alone, since a failed deletion also comes here and must not unlock the commit
// button while a save is running.
void LabelManagerSheet::showFailure(const std::exception_ptr& failure)
{
    m_error = Log::describe(failure);
    updateState();
}

void LabelManagerSheet::remove(const TaskLabel& label)
{
    // Deletions run on their own; a failure shows like a failed save.
    m_requests.start(m_store->deleteLabel(label.id),
                     [this](const std::exception_ptr& failure) { showFailure(failure); });
}

// Judged by the name field alone; blanks do not count as input.
bool LabelManagerSheet::holdsInput() const
{
    return !trimBlanks(m_name->text()).isEmpty();
}

} // namespace zelvane
