// The edit panel's settings column: column, status, lock, dates, people and
// labels, each bound to the panel's fields.
#include "ui/task/TaskDetailView.h"

#include "core/text/ShownText.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "core/task/TaskDates.h"
#include "core/task/TaskText.h"
#include "ui/kit/AccessibleComboBox.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/ChoiceList.h"
#include "ui/kit/ControlText.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/ScrollFocusIntoView.h"
#include "ui/kit/Text.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/task/OptionalDateField.h"
#include "ui/task/TaskPanelWidgets.h"
#include "ui/task/TaskSectionCard.h"
#include "ui/task/TaskStyle.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>

namespace zelvane {

namespace {

// Makes a muted, wrapping caption owned by `parent`. It is not put in any layout here; the caller
// places it above its control.
QLabel* settingCaption(const QString& text, QWidget* parent)
{
    return Text(text, &Theme::muted).style(Theme::TextStyle::caption).wrap().make(parent);
}

// The rows of a card: one check box per member or label, at most
// `maxHeight` tall (beyond it they scroll), heard as a list named `name`.
ChoiceList* choiceRows(QBoxLayout* into, int maxHeight, const QString& objectName, const QString& name,
                       QWidget* parent)
{
    auto* rows = new ChoiceList(ChoiceList::Mark::checkBox, parent);
    rows->setObjectName(objectName);
    rows->setAccessibleName(name);
    rows->setMaximumListHeight(maxHeight);
    into->addWidget(rows);
    return rows;
}

} // namespace

// Builds the five cards first, since they create the lists that are wired up afterwards, then
// stacks them in one layout. The column picker and the three lists come out of here empty:
// rebuildColumns(), rebuildMembers() and rebuildLabels() fill them, and may only run once this has
// set the widget members.
QWidget* TaskDetailView::buildSettings()
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("taskSettings"));
    // Children that set no font of their own inherit this one.
    column->setFont(Theme::font(Theme::TextStyle::callout));
    QWidget* organization = buildOrganizationCard(column);
    QWidget* schedule = buildScheduleCard(column);
    QWidget* assignees = buildAssigneesCard(column);
    m_reviewersCard = buildReviewersCard(column);
    QWidget* labels = buildLabelsCard(column);
    // One handler serves all three lists: `set` is a pointer to member that says which id set of
    // m_fields the list edits. Ticking member "u1" in the assignee list inserts "u1" into
    // m_fields.assignees, and unticking removes it.
    const auto follow = [this](ChoiceList* rows, QSet<QString> TaskEditFields::*set) {
        connect(rows, &ChoiceList::toggled, this, [this, rows, set](const QString& id, bool on) {
            if (on)
                (m_fields.*set).insert(id);
            else
                (m_fields.*set).remove(id);
            // Hands the whole updated set back to the list, so the marks follow m_fields, which
            // stays the one source of what is chosen.
            rows->setChosen(m_fields.*set);
            refresh();
        });
    };
    // Must follow the card builders above: until they have run, the three list pointers are null
    // and there is nothing to connect to.
    follow(m_assigneeRows, &TaskEditFields::assignees);
    follow(m_reviewerRows, &TaskEditFields::reviewers);
    follow(m_labelRows, &TaskEditFields::labelIds);
    layout::Column{
        layout::noMargins,
        layout::Spacing{TaskStyle::settingsCardSpacing},
        organization,
        schedule,
        assignees,
        m_reviewersCard,
        labels,
    }
        .attachTo(column);
    return column;
}

// The column and status pickers and the lock.
QWidget* TaskDetailView::buildOrganizationCard(QWidget* column)
{
    // The status picker is filled here because its words are a fixed list, while the column picker
    // waits for rebuildColumns() because columns can change while the panel is open.
    auto* organization = new TaskSectionCard(Tr::tr("Organization"), TaskSectionCard::Look::settings,
                                             QStringLiteral("square.grid.2x2"), QString(), column);
    auto* columnCaption = settingCaption(Tr::tr("Column"), organization);
    m_column = new QComboBox(organization);
    m_column->setObjectName(QStringLiteral("columnPicker"));
    nameComboBox(m_column, Tr::tr("Column"));
    TaskPanelWidgets::scrollPastOnWheel(m_column);
    auto* statusCaption = settingCaption(Tr::tr("Status"), organization);
    m_status = new QComboBox(organization);
    m_status->setObjectName(QStringLiteral("statusPicker"));
    nameComboBox(m_status, Tr::tr("Status"));
    TaskPanelWidgets::scrollPastOnWheel(m_status);
    // The title is only for display; the stored word goes along as item data, and that is what the
    // handler below writes to m_fields.
    for (const QString& word : TASK_STATUSES)
        m_status->addItem(TaskText::statusTitle(word), word);
    // Items were added in the order of TASK_STATUSES, so a word's position there is its row. An
    // unknown status gives -1: the picker shows nothing selected, and m_fields keeps the word
    // until the user picks another.
    m_status->setCurrentIndex(int(TASK_STATUSES.indexOf(m_fields.status)));
    organization->body()->addLayout(layout::Column{
        layout::Spacing{TaskStyle::captionSpacing},
        columnCaption,
        m_column,
        statusCaption,
        m_status,
    }
                                        .layout());
    m_lock = new QCheckBox(Tr::tr("Lock task"), organization);
    m_lock->setObjectName(QStringLiteral("lockToggle"));
    // Set before the toggled connection below, so showing the initial value does not run the
    // handler while the panel is still being built.
    m_lock->setChecked(m_fields.isLocked);
    organization->addWidget(m_lock);
    // `activated` fires only for a choice the user makes. With currentIndexChanged, the clear() in
    // rebuildColumns() would overwrite m_fields.columnId with an empty id.
    connect(m_column, &QComboBox::activated, this, [this](int index) {
        m_fields.columnId = m_column->itemData(index).toString();
        refresh();
    });
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        m_fields.status = m_status->itemData(index).toString();
        refresh();
    });
    // Unlike `activated`, `toggled` also fires when code changes the box, so a setChecked() that
    // changes it after this point counts as an edit.
    connect(m_lock, &QCheckBox::toggled, this, [this](bool on) {
        m_fields.isLocked = on;
        refresh();
    });
    return organization;
}

// The optional start and end dates, and what is wrong with them.
QWidget* TaskDetailView::buildScheduleCard(QWidget* column)
{
    auto* schedule = new TaskSectionCard(Tr::tr("Schedule"), TaskSectionCard::Look::settings,
                                         QStringLiteral("calendar"), QString(), column);
    m_start = new OptionalDateField(Tr::tr("Start date"), schedule);
    m_start->setObjectName(QStringLiteral("startDate"));
    // Both dates are set before valueChanged is connected, so the initial values do not come back
    // as edits.
    m_start->setValue(m_fields.startDate);
    m_end = new OptionalDateField(Tr::tr("End date"), schedule);
    m_end->setObjectName(QStringLiteral("endDate"));
    m_end->setValue(m_fields.endDate);
    OptionalDateField::alignPickers({m_start, m_end});
    m_dateProblem = new ErrorLine(schedule, QStringLiteral("dateProblem"), Theme::TextStyle::caption);
    schedule->addWidget(m_start);
    schedule->addWidget(m_end);
    schedule->addWidget(m_dateProblem);
    // Each handler stores only its own date and leaves the other alone, so m_fields can hold a
    // reversed pair for a while. With an end of 5 May, moving the start from 3 to 10 May stores 10
    // and 5 until the user changes one of them.
    connect(m_start, &OptionalDateField::valueChanged, this, [this] {
        m_fields.startDate = m_start->value();
        refresh();
    });
    connect(m_end, &OptionalDateField::valueChanged, this, [this] {
        m_fields.endDate = m_end->value();
        refresh();
    });
    return schedule;
}

// Creates both the empty-board hint and the list; rebuildMembers() later fills the list and
// decides whether the hint shows.
QWidget* TaskDetailView::buildAssigneesCard(QWidget* column)
{
    auto* assignees = new TaskSectionCard(Tr::tr("Assignees"), TaskSectionCard::Look::settings,
                                          QStringLiteral("person.2"), QString(), column);
    assignees->setObjectName(QStringLiteral("assigneesCard"));
    m_noAssignees = Text(Tr::tr("No members available"), &Theme::muted)
                        .style(Theme::TextStyle::callout)
                        .wrap()
                        .make(assignees);
    assignees->addWidget(m_noAssignees);
    m_assigneeRows = choiceRows(assignees->body(), TaskStyle::memberListHeight,
                                QStringLiteral("assigneeList"), Tr::tr("Assignees"), assignees);
    return assignees;
}

// Returns the card's own type, not QWidget, because buildSettings() keeps it in m_reviewersCard
// for later updates. The rows come from the same members as the assignee list but edit a separate
// set, so one person can be chosen in both.
TaskSectionCard* TaskDetailView::buildReviewersCard(QWidget* column)
{
    auto* reviewers = new TaskSectionCard(Tr::tr("Code reviewers"), TaskSectionCard::Look::settings,
                                          QStringLiteral("eye"), QString(), column);
    reviewers->setObjectName(QStringLiteral("reviewersCard"));
    m_noReviewers = Text(Tr::tr("No members available"), &Theme::muted)
                        .style(Theme::TextStyle::callout)
                        .wrap()
                        .make(reviewers);
    reviewers->addWidget(m_noReviewers);
    m_reviewerRows = choiceRows(reviewers->body(), TaskStyle::memberListHeight,
                                QStringLiteral("reviewerList"), Tr::tr("Code reviewers"), reviewers);
    reviewers->addWidget(
        Text(Tr::tr("Reviewers are emailed when the task changes, the same as assignees."), &Theme::muted)
            .style(Theme::TextStyle::caption)
            .wrap()
            .make(reviewers));
    return reviewers;
}

// Follows the same pattern as the people cards, with its own height limit; rebuildLabels()
// supplies the rows and switches the hint.
QWidget* TaskDetailView::buildLabelsCard(QWidget* column)
{
    auto* labels = new TaskSectionCard(Tr::tr("Labels"), TaskSectionCard::Look::settings,
                                       QStringLiteral("tag"), QString(), column);
    labels->setObjectName(QStringLiteral("labelsCard"));
    m_noLabels = Text(Tr::tr("No labels available"), &Theme::muted)
                     .style(Theme::TextStyle::callout)
                     .wrap()
                     .make(labels);
    labels->addWidget(m_noLabels);
    m_labelRows = choiceRows(labels->body(), TaskStyle::labelListHeight, QStringLiteral("labelList"),
                             Tr::tr("Labels"), labels);
    return labels;
}

// Refills the picker and finds the selection again by column id, so renamed or moved columns keep
// it. With columns a, b, c and field b the index is 1; once a is gone it becomes 0. m_fields is
// only read.
void TaskDetailView::rebuildColumns()
{
    // Qt selects the first item added to an empty combo box, so the index has to be set again
    // after the loop, even when it is -1; otherwise the first column would look chosen.
    m_column->clear();
    for (const Column& column : columnChoices())
        m_column->addItem(ShownText::entry(column.name), column.id);
    // A value outside the list stays as it is; the picker then shows none.
    m_column->setCurrentIndex(m_column->findData(m_fields.columnId));
}

// Builds the choices once and gives them to both lists, then marks each from its own set. Nothing
// is pruned here: an id in m_fields without a matching member stays in the set although no row
// shows it.
void TaskDetailView::rebuildMembers()
{
    const QList<BoardMember> members = m_store->members();
    QList<ChoiceList::Choice> choices;
    choices.reserve(members.size());
    for (const BoardMember& member : members)
        choices.append({.id = member.id, .text = TaskText::memberStoredName(member)});
    m_assigneeRows->setChoices(choices);
    // Marks come after the rows, so that they apply to the new choices and edits not yet saved
    // survive a rebuild.
    m_assigneeRows->setChosen(m_fields.assignees);
    m_reviewerRows->setChoices(choices);
    m_reviewerRows->setChosen(m_fields.reviewers);
    m_noAssignees->setVisible(members.isEmpty());
    m_noReviewers->setVisible(members.isEmpty());
}

// Like rebuildMembers(), but each row also carries a dot in the label's colour. Rows are told
// apart by id, so two labels with the same text still toggle separately.
void TaskDetailView::rebuildLabels()
{
    const QList<TaskLabel> labels = m_store->labels();
    QList<ChoiceList::Choice> choices;
    choices.reserve(labels.size());
    // Stands in only for a label whose name is unset; a name that is set but empty is shown as it
    // is.
    const QString unnamed = Tr::tr("Label");
    for (const TaskLabel& label : labels)
        choices.append(
            {.id = label.id, .text = label.name.value_or(unnamed), .dotted = true, .dotColor = label.color});
    m_labelRows->setChoices(choices);
    m_labelRows->setChosen(m_fields.labelIds);
    m_noLabels->setVisible(labels.isEmpty());
}

} // namespace zelvane
