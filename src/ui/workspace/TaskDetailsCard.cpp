/*
 * Shows a task's fields, dates, description, checklist and attachments in widgets built once and
 * refilled by refresh(). Task, board and member changes come in through the base's
 * scheduleRebuild, while draft and error changes redo just the checklist. Checklist edits make a
 * round trip: the editor hands its items to the controller as a draft, the controller announces
 * the draft, and buildChecklist() shows it. The fields are matched to their values by position, so
 * the lists in buildFields() and refresh() must keep one order.
 */
#include "ui/workspace/TaskDetailsCard.h"
#include "core/text/ShownText.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/Text.h"

#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/text/JoinedUpTo.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/LongText.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownView.h"
#include "ui/task/ChecklistEditorView.h"
#include "ui/task/LeftBoardNote.h"
#include "ui/task/TaskAttachmentsView.h"
#include "ui/workspace/DetailField.h"
#include "ui/workspace/FullTaskWidgets.h"
#include "ui/workspace/TaskHeaderCard.h"
#include "ui/workspace/WorkspaceStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zelvane {

using namespace FullTaskWidgets;

namespace {

// About four lines of a field's column: the rest of a list is a count.
constexpr qsizetype longestNameList = 300;

} // namespace

// Builds everything before the refresh() at the end, which writes to the fields, the checklist and
// the attachments without asking whether they exist yet.
TaskDetailsCard::TaskDetailsCard(FullTaskController& controller, QWidget* parent)
    : FullTaskCard(controller, WorkspaceStyle::detailsCardSpacing, parent)
{
    setObjectName(QStringLiteral("detailsCard"));
    buildFields();
    // insetBlock() gives back the titled block and, through the pointer, the layout that its
    // contents go into.
    QBoxLayout* checklist = nullptr;
    QWidget* checklistBlock = insetBlock(Tr::tr("Checklist"), &checklist);
    checklistBlock->setObjectName(QStringLiteral("checklistBlock"));
    // Made once and set in place, so that a screen reader's place on them
    // survives each tick of the checklist.
    m_progressText = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).make();
    m_progressText->setObjectName(QStringLiteral("checklistProgress"));
    m_progressBar = new ProgressBar(0, 0);
    m_progress = new QWidget;
    layout::Column{
        layout::noMargins,
        layout::Spacing{WorkspaceStyle::progressSpacing},
        m_progressText,
        m_progressBar,
    }
        .attachTo(m_progress);
    checklist->addWidget(m_progress);
    m_checklistEditor = new ChecklistEditorView;
    m_checklistEditor->setObjectName(QStringLiteral("checklistEditor"));
    checklist->addWidget(m_checklistEditor);
    m_checklistError = new ErrorLine(nullptr, QStringLiteral("checklistError"), Theme::TextStyle::caption);
    checklist->addWidget(m_checklistError);
    m_checklistNote = new LeftBoardNote;
    checklist->addWidget(m_checklistNote);
    outer()->addWidget(checklistBlock);

    // A change being typed holds board refreshes off the checklist until it
    // is committed; each committed change is saved.
    connect(m_checklistEditor, &ChecklistEditorView::itemsChanged, this, [this] {
        this->controller().setChecklistEditing(true);
        this->controller().setChecklistDraft(m_checklistEditor->items());
    });
    // The reverse of the order above: the save is asked for first and the hold lifted after it, so
    // that a board refresh is not let in before the committed draft has been handed over.
    connect(m_checklistEditor, &ChecklistEditorView::committed, this, [this] {
        this->controller().saveChecklist();
        this->controller().setChecklistEditing(false);
    });

    QBoxLayout* attachments = nullptr;
    QWidget* attachmentsBlock = insetBlock(Tr::tr("Attachments"), &attachments);
    m_attachments = new TaskAttachmentsView(controller.liveTask(), controller.store(), controller.canEdit(),
                                            controller.app().attachmentUploads());
    m_attachments->setObjectName(QStringLiteral("taskAttachments"));
    attachments->addWidget(m_attachments);
    outer()->addWidget(attachmentsBlock);

    connect(&controller, &FullTaskController::liveTaskChanged, this, &FullTaskCard::scheduleRebuild);
    connect(&controller, &FullTaskController::liveBoardChanged, this, &FullTaskCard::scheduleRebuild);
    connect(&controller.workspace(), &TaskWorkspaceStore::membersChanged, this,
            &FullTaskCard::scheduleRebuild);
    // These two skip scheduleRebuild, so the count, the bar and the error follow the draft
    // directly and the other fields are left alone.
    connect(&controller, &FullTaskController::checklistDraftChanged, this, &TaskDetailsCard::buildChecklist);
    connect(&controller, &FullTaskController::checklistErrorChanged, this, &TaskDetailsCard::buildChecklist);
    // What the user added and the service refused stays typed, beside the
    // error line, as a refused comment keeps its draft.
    connect(&controller, &FullTaskController::checklistAddsRefused, m_checklistEditor,
            &ChecklistEditorView::retype);
    connect(&controller, &FullTaskController::checklistNoteChanged, this,
            [this] { m_checklistNote->setMergeLine(this->controller().checklistNote()); });
    // Shown filled in from its first frame.
    refresh();
}

// The fields, made once with no values: refresh() fills them in, and shows
// the dates and the description only when the task has them.
void TaskDetailsCard::buildFields()
{
    content()->addWidget(Text(Tr::tr("Task Details"), &Theme::ink)
                             .font(Theme::heading(WorkspaceStyle::detailsTitleSize))
                             .wrap()
                             .heading()
                             .make());
    // Refresh() fills the fields by index, so a title added or moved here needs the same change in
    // its values, and the size of m_fields must match.
    const QString titles[] = {Tr::tr("Status"),    Tr::tr("Column"),     Tr::tr("Labels"),
                              Tr::tr("Assignees"), Tr::tr("Created by"), Tr::tr("Created")};
    // Each field takes its column's whole width, so a long value wraps
    // within it and the row grows to the wrapped height.
    std::vector<layout::Item> cells;
    for (int i = 0; i < int(std::size(titles)); ++i) {
        m_fields[i] = new DetailField(titles[i], QString());
        cells.emplace_back(layout::Cell{m_fields[i], 0, Qt::AlignTop});
    }
    content()->addLayout(layout::Grid{
        2,
        layout::GridSpacing{WorkspaceStyle::detailsGridSpacingX, WorkspaceStyle::detailsGridSpacingY},
        layout::EqualColumns{},
        {std::move(cells)},
    }
                             .layout());

    // Hidden until refresh() finds a start or an end.
    m_dates = new DetailField(Tr::tr("Dates"), QString());
    m_dates->hide();
    content()->addWidget(m_dates);

    QBoxLayout* block = nullptr;
    m_descriptionBlock = insetBlock(Tr::tr("Description"), &block);
    m_descriptionBlock->hide();
    m_description = new MarkdownView(QString(), nullptr, controller().app().api());
    m_description->setFont(Theme::font(Theme::TextStyle::callout));
    block->addWidget(m_description);
    content()->addWidget(m_descriptionBlock);
}

void TaskDetailsCard::refresh()
{
    // One copy of the task serves the fields, dates and description, so they agree with one
    // another.
    const Task task = controller().liveTask();
    // Names by the thousand make a few lines and a count of the rest.
    QStringList labelNames;
    // A label without a name is left out rather than shown as a gap.
    for (const TaskLabel& label : task.labelObjects.value_or(QList<TaskLabel>()))
        if (label.name)
            labelNames << ShownText::label(*label.name);
    QString labels = LongText::forWrappingLabel(joinedUpTo(labelNames, longestNameList));
    // Reached with no labels and also when none of them has a name.
    if (labels.isEmpty())
        labels = Tr::tr("No labels");

    QStringList people;
    // The name, else the e-mail address, else a general word, so that each assignee counts as one
    // entry.
    for (const BoardMember& m : controller().assignees())
        people << ShownText::label(m.name.value_or(m.email.value_or(Tr::tr("Member"))));
    // The task may list assignee ids for which the controller has no members. Then their number
    // stands in for the names: three such ids show "3", and no ids show "None".
    const qsizetype ids = task.assignees.value_or(QStringList()).size();
    const QString assignees = !people.isEmpty()
                                  ? LongText::forWrappingLabel(joinedUpTo(people, longestNameList))
                              : ids > 0 ? QString::number(ids)
                                        : Tr::tr("None");

    // In the order of the titles in buildFields(). Underscores become spaces, so "in_progress"
    // reads "in progress"; a task with no status reads "pending".
    const QString values[] = {
        task.status ? QString(*task.status).replace(QLatin1Char('_'), QLatin1Char(' '))
                    : QStringLiteral("pending"),
        controller().columnName(),
        labels,
        assignees,
        TaskHeaderCard::creatorName(task.createdBy).value_or(QStringLiteral("—")),
        formattedDate(task.createdAt).value_or(QStringLiteral("—")),
    };
    for (int i = 0; i < int(std::size(values)); ++i)
        m_fields[i]->setValue(values[i]);

    // Either date alone is enough: a start without an end gives the start followed by " to no
    // end". With neither, the old text stays in the field, but the field is hidden.
    if (task.startDate || task.endDate)
        m_dates->setValue(task.startDate.value_or(Tr::tr("No start")) + Tr::tr(" to ") +
                          task.endDate.value_or(Tr::tr("no end")));
    m_dates->setVisible(task.startDate || task.endDate);

    const QString description = task.description.value_or(QString());
    // The same text is not set again, which spares rendering it anew and keeps the reader's
    // selection. An emptied description leaves the old source in the hidden block.
    if (!description.isEmpty() && m_description->source() != description)
        m_description->setSource(description);
    m_descriptionBlock->setVisible(!description.isEmpty());
    buildChecklist();
    buildAttachments();
}

// The checklist as the user edits it: progress, the editor, the last save's
// error.
void TaskDetailsCard::buildChecklist()
{
    const QList<ChecklistItem>& items = controller().checklistDraft();
    qint64 done = 0;
    // An item whose completed flag is missing counts as open: of three items marked true, false
    // and nothing, the text says "1 of 3 done".
    for (const ChecklistItem& i : items)
        done += i.completed.value_or(false) ? 1 : 0;
    const QString progress = Tr::tr("%1 of %2 done").arg(done).arg(items.size());
    if (m_progressText->text() != progress)
        m_progressText->setText(progress);
    m_progressBar->setProgress(done, items.size());
    // An empty checklist would read "0 of 0 done", so the text and the bar are hidden together.
    m_progress->setVisible(!items.isEmpty());
    // While the user types, these are the items the editor itself has just handed over.
    m_checklistEditor->setItems(items);
    m_checklistEditor->setEnabled(controller().canEdit());
    const std::optional<QString>& error = controller().checklistError();
    m_checklistError->setError(error);
}

void TaskDetailsCard::buildAttachments()
{
    if (!m_attachments)
        return;
    // The constructor gave the view the task and the edit right as they stood then, so both are
    // passed on again at each refresh.
    m_attachments->setTask(controller().liveTask());
    m_attachments->setCanEdit(controller().canEdit());
}

} // namespace zelvane
