/*
 * Edits a draft of one column and writes it to the board's store. The draft is the name field plus
 * m_color and m_type; user input changes it and then calls updateState, which brings swatches,
 * help text, button and error line into line with it. A change of the store's columns rebuilds the
 * type list without touching the draft. save turns the draft into a Write, send runs it, and both
 * success and failure end in finish, which either closes the sheet or shows the error.
 */
#include "ui/admin/ColumnEditorSheet.h"

#include "core/admin/ColumnRules.h"
#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/model/ColumnType.h"
#include "core/platform/Tr.h"
#include "core/text/TrimBlanks.h"
#include "ui/admin/AdminStyle.h"
#include "ui/admin/BusyButton.h"
#include "ui/admin/ColorSwatch.h"
#include "ui/admin/SheetWidgets.h"
#include "ui/kit/AccessibleComboBox.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextField.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace zelvane {

ColumnEditorSheet::ColumnEditorSheet(BoardStore& store, std::optional<Column> column, QWidget* parent)
    : QWidget(parent), m_store(store), m_column(std::move(column))
{
    setObjectName(QStringLiteral("columnEditorSheet"));
    setFixedWidth(AdminStyle::columnSheetWidth);
    const bool adding = !m_column;
    // The entries start from the column (or a blank normal column).
    m_color = m_column && m_column->color ? *m_column->color : QStringLiteral("slate");
    // A column without a type and a new column both start as the empty string, which save turns
    // back into null when it updates a column.
    m_type = m_column ? m_column->columnType.value_or(QString()) : QString();

    QVBoxLayout* layout = sheetLayout(this, AdminStyle::sheetSpacing);
    auto* title = Text(adding ? Tr::tr("Add Column") : Tr::tr("Edit Column"), &Theme::ink)
                      .font(Theme::heading(AdminStyle::sheetTitleSize))
                      .heading()
                      .make(this);
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(title->text());
    layout->addWidget(title);
    m_name = new TextField(Tr::tr("Column name"), this);
    m_name->setObjectName(QStringLiteral("columnName"));
    m_name->setAccessibleName(m_name->placeholderText());
    m_name->setText(m_column ? m_column->name : QString());
    layout->addWidget(m_name);

    QWidget* colorGroup = ColorSwatch::makeGroup(this);
    std::vector<layout::Item> swatches;
    for (const QString& name : ColumnType::colors()) {
        auto* swatch = new ColorSwatch(Theme::column(name), AdminStyle::columnSwatch, ColorSwatch::Ring::none,
                                       colorGroup);
        swatch->setObjectName(QStringLiteral("swatch-") + name);
        swatch->setAccessibleName(name + Tr::tr(" colour"));
        swatch->setToolTip(name);
        connect(swatch, &QAbstractButton::clicked, this, [this, name] { chooseColor(name); });
        swatches.emplace_back(swatch);
        m_swatches.append(swatch);
    }
    layout::Row{layout::noMargins, layout::Spacing{AdminStyle::swatchSpacing}, std::move(swatches),
                layout::Stretch{}}
        .attachTo(colorGroup);
    layout->addWidget(colorGroup);

    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("columnType"));
    nameComboBox(m_types, Tr::tr("Column type"));
    layout->addLayout(layout::Row{labelledControl(Tr::tr("Column type"), m_types, this)}.layout());
    m_help = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).wrap().make(this);
    m_help->setObjectName(QStringLiteral("columnTypeHelp"));
    layout->addWidget(m_help);

    m_errorLabel = new ErrorLine(this);
    layout->addWidget(m_errorLabel);

    m_save = new BusyButton(adding ? Tr::tr("Add Column") : Tr::tr("Update"), ControlEmphasis::primary, this);
    m_save->setObjectName(QStringLiteral("save"));
    layout->addLayout(sheetButtons(this, m_save));

    // Connected only after all widgets exist: updateState touches the swatches, help text, button
    // and error line, so an earlier textChanged from filling in the name would have reached unset
    // pointers.
    connect(m_save, &QAbstractButton::clicked, this, &ColumnEditorSheet::save);
    connect(m_name, &QLineEdit::textChanged, this, &ColumnEditorSheet::updateState);
    connect(m_name, &QLineEdit::returnPressed, this, &ColumnEditorSheet::save);
    // activated fires for the user's own picks and not for setCurrentIndex or clear, so refilling
    // the list in rebuildTypes cannot overwrite m_type.
    connect(m_types, &QComboBox::activated, this, [this](int index) {
        m_type = m_types->itemData(index).toString();
        updateState();
    });
    connect(&store, &BoardStore::columnsChanged, this, &ColumnEditorSheet::rebuildTypes);
    rebuildTypes();
}

QSize ColumnEditorSheet::sizeHint() const
{
    return {AdminStyle::columnSheetWidth, QWidget::sizeHint().height()};
}

void ColumnEditorSheet::keyPressEvent(QKeyEvent* event)
{
    // A line edit emits returnPressed and can still pass the key on to its parent, so one Enter in
    // the name field may call save twice; the m_saving check makes the second call return at once.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        save();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ColumnEditorSheet::chooseColor(const QString& color)
{
    m_color = color;
    updateState();
}

void ColumnEditorSheet::rebuildTypes()
{
    // Passing the edited column's own id keeps it from counting as the other pull-request column
    // that the locked types depend on.
    const std::optional<QString> editedId = m_column ? std::optional(m_column->id) : std::nullopt;
    const bool hasPR = ColumnRules::hasPRColumn(m_store->columns(), editedId);
    // The lock is judged against the type the column was opened with, not against the pick in
    // m_type, so trying another entry does not change which entries are locked.
    const std::optional<QString> current = m_column ? m_column->columnType : std::nullopt;

    m_types->clear();
    auto* model = qobject_cast<QStandardItemModel*>(m_types->model());
    int chosen = -1;
    for (const ColumnType::Entry& entry : ColumnType::all()) {
        const bool locked = ColumnRules::isLocked(entry.value, hasPR, current);
        m_types->addItem(ColumnRules::optionTitle(entry.title, locked), entry.value);
        // Disabling the item stops the user from picking it, while setCurrentIndex below can still
        // show it if it is the current type.
        if (locked && model)
            model->item(m_types->count() - 1)->setEnabled(false);
        if (entry.value == m_type)
            chosen = m_types->count() - 1;
    }
    // A stored type the list does not know shows no choice and is kept.
    m_types->setCurrentIndex(chosen);
    updateState();
}

void ColumnEditorSheet::updateState()
{
    // The colour is matched by object name, so "slate" chooses "swatch-slate". A stored colour
    // with no swatch leaves all of them unchosen, yet stays in m_color and is sent back unchanged.
    for (ColorSwatch* swatch : m_swatches)
        swatch->setChosen(swatch->objectName() == QStringLiteral("swatch-") + m_color);
    m_help->setText(ColumnRules::help(m_type));
    m_save->setBusy(m_saving);
    m_save->setEnabled(!m_saving && !trimBlanks(m_name->text()).isEmpty());
    m_errorLabel->setError(m_error);
}

void ColumnEditorSheet::save()
{
    // Enter reaches save without going through the button, so the conditions that disable the
    // button are checked again here. A name of blanks only counts as empty.
    if (m_saving || trimBlanks(m_name->text()).isEmpty())
        return;
    m_saving = true;
    m_error.reset();
    updateState();
    // The write takes copies, so typing or picking a colour while the request runs does not alter
    // what is sent.
    const QString name = trimBlanks(m_name->text());
    const QString color = m_color;
    const QString type = m_type;
    Write write;
    if (!m_column) {
        write = [name, color, type](BoardStore& store) { return store.createColumn(name, color, type); };
    } else {
        QJsonObject fields;
        fields.insert(QStringLiteral("name"), name);
        fields.insert(QStringLiteral("color"), color);
        // Null clears the type: the empty string stands for a normal column only inside this
        // sheet.
        fields.insert(QStringLiteral("columnType"),
                      type.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(type));
        write = [id = m_column->id, fields](BoardStore& store) { return store.updateColumn(id, fields); };
    }
    // The failure callback covers a write that throws; send reports only success, because an
    // exception leaves it before its call to finish.
    m_requests.start(send(std::move(write)),
                     [this](const std::exception_ptr& failure) { finish(Log::describe(failure)); });
}

QCoro::Task<void> ColumnEditorSheet::send(Write write)
{
    co_await m_requests.settle(write(*m_store));
    finish(std::nullopt);
}

void ColumnEditorSheet::finish(std::optional<QString> failure)
{
    // Cleared before updateState so that the button stops spinning and a failed save can be tried
    // again with the same entries.
    m_saving = false;
    m_error = std::move(failure);
    updateState();
    // Dismissing comes last, since no member should be needed once the sheet is on its way out.
    if (!m_error)
        OverlayHost::dismiss(this);
}

bool ColumnEditorSheet::holdsInput() const
{
    // Compares the text as typed, without trimming: for a column named "Done", "Done " already
    // counts as held input. For a new column any text at all does.
    return m_name->text() != (m_column ? m_column->name : QString());
}

} // namespace zelvane
