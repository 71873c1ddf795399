/*
 * Deletes one column, first asking for a destination if it still holds tasks. updateState rebuilds
 * the whole sheet from the store at each change of columns or tasks, so the notice, the choices
 * and the button follow what others do while it is open. confirm starts send, which awaits
 * deleteOrReload: true closes the sheet, false returns to the form, and an exception reaches the
 * failure callback given in confirm.
 */
#include "ui/admin/DeleteColumnSheet.h"

#include "core/text/ShownText.h"

#include "core/admin/ColumnRules.h"
#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "ui/admin/AdminStyle.h"
#include "ui/admin/BusyButton.h"
#include "ui/admin/SheetWidgets.h"
#include "ui/kit/AccessibleComboBox.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zelvane {

DeleteColumnSheet::DeleteColumnSheet(BoardStore& store, Column column, QWidget* parent)
    : QWidget(parent), m_store(store), m_column(std::move(column))
{
    setObjectName(QStringLiteral("deleteColumnSheet"));
    setFixedWidth(AdminStyle::columnSheetWidth);
    QVBoxLayout* layout = sheetLayout(this, AdminStyle::sheetSpacing);
    auto* title = Text(Tr::tr("Delete ") + m_column.name + QStringLiteral("?"), &Theme::ink)
                      .font(Theme::heading(AdminStyle::sheetTitleSize))
                      .wrap()
                      .heading()
                      .make(this);
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(title->text());
    layout->addWidget(title);
    m_notice = Text(QString(), &Theme::ink).style(Theme::TextStyle::callout).wrap().make(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    layout->addWidget(m_notice);

    m_pickerRow = new QWidget(this);
    m_picker = new QComboBox(m_pickerRow);
    m_picker->setObjectName(QStringLiteral("moveTasksTo"));
    nameComboBox(m_picker, Tr::tr("Move tasks to"));
    layout::Row{layout::noMargins, labelledControl(Tr::tr("Move tasks to"), m_picker, m_pickerRow)}.attachTo(
        m_pickerRow);
    layout->addWidget(m_pickerRow);

    m_errorLabel = new ErrorLine(this);
    layout->addWidget(m_errorLabel);

    m_delete = new BusyButton(QString(), ControlEmphasis::destructive, this);
    m_delete->setObjectName(QStringLiteral("delete"));
    m_delete->setDestructiveRole(true);
    layout->addLayout(sheetButtons(this, m_delete));

    connect(m_delete, &QAbstractButton::clicked, this, &DeleteColumnSheet::confirm);
    // The placeholder entry carries an empty string, so picking "Choose a column" clears the
    // destination again and disables the button while tasks remain.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        m_target = m_picker->itemData(index).toString();
        updateState();
    });
    connect(&store, &BoardStore::columnsChanged, this, &DeleteColumnSheet::updateState);
    connect(&store, &BoardStore::tasksChanged, this, &DeleteColumnSheet::updateState);
    updateState();
}

QSize DeleteColumnSheet::sizeHint() const
{
    return {AdminStyle::columnSheetWidth, QWidget::sizeHint().height()};
}

int DeleteColumnSheet::count() const
{
    // Read from the store at each call and not kept, so the notice and the check in confirm both
    // go by the tasks listed at that moment.
    return int(m_store->tasks(m_column.id).size());
}

void DeleteColumnSheet::updateState()
{
    const int n = count();
    const QList<Column> targets = ColumnRules::deletionTargets(m_store->columns(), m_column.id);
    // A destination that left the choices (deleted elsewhere, or now managed
    // or a pull-request column) is no destination.
    const bool targetListed =
        std::any_of(targets.cbegin(), targets.cend(), [this](const Column& c) { return c.id == m_target; });
    if (!targetListed)
        m_target.clear();

    {
        // Clearing and refilling moves the current index through passing values; blocked signals
        // keep those from being announced as choices.
        const QSignalBlocker blocker(m_picker);
        m_picker->clear();
        m_picker->addItem(Tr::tr("Choose a column"), QString());
        for (const Column& target : targets)
            m_picker->addItem(ShownText::entry(target.name), target.id);
        // The placeholder sits at index 0, so the second target is found at index 2, while a
        // target that is not found gives -1, which std::max turns into the placeholder.
        m_picker->setCurrentIndex(std::max(0, m_picker->findData(m_target)));
    }

    if (n > 0) {
        m_notice->setText(Tr::tr("This column holds ") + QString::number(n) + Tr::tr(" task") +
                          (n == 1 ? QString() : QStringLiteral("s")) +
                          Tr::tr(". A column can only be deleted once it's empty, so choose where they "
                                 "go. Nothing is deleted except the column."));
    } else {
        m_notice->setText(Tr::tr(
            "The column is empty. Any arrows and automation pointing at it are removed for everyone."));
    }
    m_pickerRow->setVisible(n > 0);
    m_delete->setText(n > 0 ? Tr::tr("Move Tasks and Delete") : Tr::tr("Delete Column"));
    m_delete->setBusy(m_working);
    // An empty column needs no destination. With 3 tasks and no destination the button is
    // disabled; once one is picked, or the last task leaves, it is enabled.
    m_delete->setEnabled(!m_working && !(n > 0 && m_target.isEmpty()));
    m_errorLabel->setError(m_error);
}

void DeleteColumnSheet::confirm()
{
    const int n = count();
    // Same rule as for the button, checked on a fresh count.
    if (m_working || (n > 0 && m_target.isEmpty()))
        return;
    m_working = true;
    updateState();
    // A destination picked earlier is left out if the column has since become empty. The request
    // gets its own copies, so updateState may clear m_target while it runs.
    m_requests.start(send(m_column.id, n > 0 ? std::optional(m_target) : std::nullopt),
                     [this](const std::exception_ptr& failure) {
                         m_error = Log::describe(failure);
                         m_working = false;
                         updateState();
                     });
}

// The parameters are taken by value because a coroutine keeps them in its frame across suspension,
// where references to the caller's temporaries would dangle.
QCoro::Task<void> DeleteColumnSheet::send(QString columnId, std::optional<QString> destination)
{
    const bool deleted = co_await m_requests.settle(deleteOrReload(m_store, columnId, destination));
    m_working = false;
    if (deleted) {
        // Returns right after dismissing, without touching the sheet's members again.
        OverlayHost::dismiss(this);
        co_return;
    }
    // Tasks the sheet had not shown were found in the column: nothing was
    // deleted, and the store now lists them, so the sheet asks where they go.
    updateState();
}

// The deletion, and after a failure the reload that shows what the service
// now holds (tasks moved before the failure stay moved), run to their end
// whether or not the sheet is still open; a failure nobody is left to see is
// logged by the sheet's requests.
QCoro::Task<bool> DeleteColumnSheet::deleteOrReload(BoardStoreRef store, QString columnId,
                                                    std::optional<QString> destination)
{
    // C++ does not allow co_await inside a catch handler, so the exception is kept here and the
    // reload is awaited after the block.
    std::exception_ptr failure;
    bool deleted = false;
    try {
        deleted = co_await store->deleteColumn(columnId, destination);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // False without an exception is an answer, not a failure: send then shows the form again with
    // no new error.
    if (!failure)
        co_return deleted;
    co_await store->refresh();
    // Thrown again after the reload so that the sheet shows why the deletion failed, next to
    // choices that already reflect the reloaded board.
    std::rethrow_exception(failure);
}

} // namespace zelvane
