/*
 * Builds the new-task form's widgets and keeps the draft behind them up to date. Each section
 * builder creates its widgets once and connects them, so that a user's change is copied into a
 * member such as m_description or m_columnId and refresh() runs after it. Columns, people and
 * labels are filled in from the board store by rebuildColumns() and rebuildChips(), which use
 * widgets made by buildForm() and so must run after it. Files take a longer path: a coroutine
 * waits for the dialog and then for the loader, with m_picking and m_reading marking the two
 * waits, before the result reaches m_files.
 */
#include "ui/task/NewTaskView.h"

#include "core/text/ShownText.h"

#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/task/TaskText.h"
#include "ui/kit/AccessibleComboBox.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/FileImportDialog.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Text.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/markdown/MarkdownEditor.h"
#include "ui/pullrequests/PullRequestPicker.h"
#include "ui/task/ChecklistEditorView.h"
#include "ui/task/FlexibleChipRow.h"
#include "ui/task/LeftBoardNote.h"
#include "ui/task/OptionalDateField.h"
#include "ui/task/TaskChip.h"
#include "ui/task/TaskPanelWidgets.h"
#include "ui/task/TaskSectionCard.h"
#include "ui/task/TaskStyle.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoroTask>
#include <QLabel>
#include <QToolButton>

// The form below the new-task panel's header: its sections, the column,
// member and label choices that follow the board, and the chosen files.

namespace zelvane {

QLabel* NewTaskView::blockCaption(const QString& text, QWidget* parent)
{
    return Text(text, &Theme::muted).style(Theme::TextStyle::caption2).semibold().wrap().make(parent);
}

namespace {

// The card becomes a child of the form, so Qt deletes it together with the form.
TaskSectionCard* formSection(QWidget* form, const QString& title, const QString& help)
{
    return new TaskSectionCard(title, TaskSectionCard::Look::compact, QString(), help, form);
}

} // namespace

QWidget* NewTaskView::buildForm()
{
    // Created without a parent, so the caller has to place the returned widget somewhere that owns
    // it. It is stored before anything else because the section builders below use m_form as the
    // parent of their cards.
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("newTaskForm"));
    m_errorLine = ErrorLine::marked(QStringLiteral("createError"), m_form);
    m_leftBoardNote = new LeftBoardNote(m_form);
    QWidget* overview = buildOverviewSection();
    QWidget* checklist = buildChecklistSection();
    QWidget* dates = buildDatesSection();
    QWidget* attachments = buildAttachmentsSection();
    QWidget* controls = buildControlsSection();
    QWidget* labels = buildLabelsSection();
    QWidget* github = buildGitHubSection();
    // The stretch at the end takes any spare height, so the sections stay together at the top of a
    // tall panel.
    layout::Column{
        layout::Margins{TaskStyle::panelPadding},
        layout::Spacing{TaskStyle::sectionSpacing},
        m_errorLine->row(),
        m_leftBoardNote,
        overview,
        checklist,
        dates,
        attachments,
        controls,
        labels,
        github,
        layout::Stretch{},
    }
        .attachTo(m_form);
    return m_form;
}

QWidget* NewTaskView::buildOverviewSection()
{
    auto* overview = formSection(m_form, Tr::tr("Overview"),
                                 Tr::tr("A free-text description of this task. Use it to explain the goal, "
                                        "context, or any notes teammates should know."));
    MarkdownEditor::Options description;
    // The members are read once, when the editor is built. rebuildChips() refreshes only the chip
    // rows and does not hand later members to this editor.
    description.members = m_store->members();
    description.textName = Tr::tr("Overview");
    m_descriptionField = new MarkdownEditor(description, overview, m_app.api());
    m_descriptionField->setObjectName(QStringLiteral("descriptionEditor"));
    overview->addWidget(m_descriptionField);
    connect(m_descriptionField, &MarkdownEditor::textChanged, this, [this](const QString& text) {
        m_description = text;
        refresh();
    });
    // There is no text to copy here; refresh() only has to run again when the editor's uploading
    // state changes.
    connect(m_descriptionField, &MarkdownEditor::uploadingChanged, this, &NewTaskView::refresh);
    return overview;
}

QWidget* NewTaskView::buildChecklistSection()
{
    auto* checklist =
        formSection(m_form, Tr::tr("Checklist"), Tr::tr("Steps to complete. Progress shows on the card."));
    m_checklistEditor = new ChecklistEditorView(checklist);
    checklist->addWidget(m_checklistEditor);
    connect(m_checklistEditor, &ChecklistEditorView::itemsChanged, this, [this] {
        // The whole list is read back from the editor on each change, so m_checklist is a full
        // copy and no single edit has to be replayed on it.
        m_checklist = m_checklistEditor->items();
        refresh();
    });
    return checklist;
}

QWidget* NewTaskView::buildDatesSection()
{
    auto* dates = formSection(m_form, Tr::tr("Dates"), Tr::tr("Optional start and end dates."));
    m_start = new OptionalDateField(Tr::tr("Start date"), dates);
    m_start->setObjectName(QStringLiteral("startDate"));
    m_end = new OptionalDateField(Tr::tr("End date"), dates);
    m_end->setObjectName(QStringLiteral("endDate"));
    // Both fields must exist by now: the wider of the two switches sets the width for both, so the
    // pickers start at the same x.
    OptionalDateField::alignPickers({m_start, m_end});
    m_dateProblem = new ErrorLine(dates, QStringLiteral("dateProblem"), Theme::TextStyle::caption);
    dates->addWidget(m_start);
    dates->addWidget(m_end);
    dates->addWidget(m_dateProblem);
    connect(m_start, &OptionalDateField::valueChanged, this, [this] {
        // Switching the date off also emits valueChanged, with an empty value, so this line clears
        // the draft's date as well as setting it.
        m_startDate = m_start->value();
        refresh();
    });
    connect(m_end, &OptionalDateField::valueChanged, this, [this] {
        m_endDate = m_end->value();
        refresh();
    });
    return dates;
}

// The files chosen so far, each with its remove button, and the way to add more.
QWidget* NewTaskView::buildAttachmentsSection()
{
    auto* attachments = formSection(m_form, Tr::tr("Attachments"), Tr::tr("Files stored with this task."));
    // The rows get a layout of their own, empty for now, so that rebuildFiles() can take out
    // everything in it without touching the label and the button below.
    m_fileRows = layout::Column{layout::Spacing{TaskStyle::fileRowSpacing}}.layout();
    attachments->body()->addLayout(m_fileRows);
    m_readingLabel = Text(Tr::tr("Reading files…"), &Theme::muted)
                         .style(Theme::TextStyle::caption)
                         .wrap()
                         .make(attachments);
    m_readingLabel->setObjectName(QStringLiteral("readingFiles"));
    m_readingLabel->hide();
    attachments->addWidget(m_readingLabel);
    auto* addButton = new Button(Tr::tr("Add Files…"), attachments);
    addButton->setObjectName(QStringLiteral("addFilesButton"));
    attachments->body()->addWidget(addButton, 0, Qt::AlignLeft);
    m_fileProblemLabel =
        new ErrorLine(attachments, QStringLiteral("fileProblems"), Theme::TextStyle::caption);
    attachments->addWidget(m_fileProblemLabel);
    connect(addButton, &QAbstractButton::clicked, this, &NewTaskView::chooseFiles);
    return attachments;
}

// The column, the lock, and who works on the task and who reviews it.
QWidget* NewTaskView::buildControlsSection()
{
    auto* controls =
        formSection(m_form, Tr::tr("Task controls"),
                    Tr::tr("Set the column this task belongs to, lock it so only the creator or "
                           "assignees can edit it, and choose who is responsible for completing it."));
    controls->body()->setSpacing(TaskStyle::controlsSpacing);
    auto* columnCaption = blockCaption(QStringLiteral("COLUMN"), controls);
    m_column = new QComboBox(controls);
    m_column->setObjectName(QStringLiteral("columnPicker"));
    nameComboBox(m_column, Tr::tr("Column"));
    TaskPanelWidgets::scrollPastOnWheel(m_column);
    controls->body()->addLayout(
        layout::Column{layout::Spacing{TaskStyle::captionSpacing}, columnCaption, m_column}.layout());
    // QComboBox::activated fires only when the user picks an entry, not on clear() or
    // setCurrentIndex(). Refilling the list in rebuildColumns() therefore cannot overwrite
    // m_columnId; with currentIndexChanged it would.
    connect(m_column, &QComboBox::activated, this, [this](int index) {
        m_columnId = m_column->itemData(index).toString();
        refresh();
    });
    m_lock = new QCheckBox(Tr::tr("Lock task"), controls);
    m_lock->setObjectName(QStringLiteral("lockToggle"));
    controls->addWidget(m_lock);
    // Unlike activated above, toggled also fires when code calls setChecked(), so m_isLocked
    // follows both the user and the program.
    connect(m_lock, &QCheckBox::toggled, this, [this](bool on) {
        m_isLocked = on;
        refresh();
    });

    // Builds one captioned block of people and serves both assignees and reviewers. The references
    // none and chips write the new widgets into the members that rebuildChips() later fills, and
    // the pointer to member tells which set a click changes.
    const auto peopleBlock = [this, controls](const QString& caption, const QString& groupName, QLabel*& none,
                                              FlexibleChipRow*& chips, TaskChip::Kind kind,
                                              QSet<QString> NewTaskView::*set) {
        auto* block = new QWidget(controls);
        auto* title = blockCaption(caption, block);
        none = Text(Tr::tr("No members in this board"), &Theme::muted)
                   .style(Theme::TextStyle::callout)
                   .wrap()
                   .make(block);
        chips = new FlexibleChipRow(kind, block);
        // The chips are heard as one group, named as the caption reads.
        chips->setAccessibleName(groupName);
        // This connection outlives the function, so it copies the pointer to member and captures
        // neither none nor chips, which are references. The chip's new state is ignored, because
        // choose() works from the set itself.
        connect(chips, &FlexibleChipRow::toggled, this,
                [this, set](const QString& id, bool) { choose(id, set); });
        layout::Column{layout::noMargins, layout::Spacing{TaskStyle::peopleSpacing}, title, none, chips}
            .attachTo(block);
        controls->addWidget(block);
        return block;
    };
    peopleBlock(QStringLiteral("ASSIGNEES"), Tr::tr("Assignees"), m_noAssignees, m_assigneeChips,
                TaskChip::Kind::assignee, &NewTaskView::m_assignees)
        ->setObjectName(QStringLiteral("assigneeBlock"));
    // Unlike the assignee block, this one is kept in a member, which makes its caption, note and
    // chips reachable as one widget.
    m_reviewerBlock = peopleBlock(Tr::tr("CODE REVIEWERS"), Tr::tr("Code reviewers"), m_noReviewers,
                                  m_reviewerChips, TaskChip::Kind::reviewer, &NewTaskView::m_reviewers);
    m_reviewerBlock->setObjectName(QStringLiteral("reviewerBlock"));
    return controls;
}

QWidget* NewTaskView::buildLabelsSection()
{
    auto* labels = formSection(m_form, Tr::tr("Labels"),
                               Tr::tr("Colour-coded tags to categorise or filter tasks on the board."));
    m_noLabels = Text(Tr::tr("No labels available"), &Theme::muted)
                     .style(Theme::TextStyle::callout)
                     .wrap()
                     .make(labels);
    m_labelChips = new FlexibleChipRow(TaskChip::Kind::label, labels);
    m_labelChips->setObjectName(QStringLiteral("labelChips"));
    m_labelChips->setAccessibleName(Tr::tr("Labels"));
    connect(m_labelChips, &FlexibleChipRow::toggled, this,
            [this](const QString& id, bool) { choose(id, &NewTaskView::m_selectedLabels); });
    labels->addWidget(m_noLabels);
    labels->addWidget(m_labelChips);
    return labels;
}

// The pull or merge request the new task links to.
QWidget* NewTaskView::buildGitHubSection()
{
    // A missing repository and an empty one give the same title, "GitHub"; "team/app" gives
    // "GitHub (team/app)". The picker below still gets the optional itself. Both are read while
    // the form is built, so m_githubRepo has to be set before buildForm().
    const QString repo = m_githubRepo.value_or(QString());
    auto* github =
        formSection(m_form, repo.isEmpty() ? QStringLiteral("GitHub") : Tr::tr("GitHub (") + repo + u')',
                    Tr::tr("Link a GitHub pull request or GitLab merge request to this task."));
    github->setObjectName(QStringLiteral("githubSection"));
    m_prField = new PullRequestPicker(m_app.api(), m_store->boardId(), m_githubRepo, QString(),
                                      PullRequestPicker::defaultPlaceholder, github);
    github->addWidget(m_prField);
    connect(m_prField, &PullRequestPicker::urlChanged, this, [this](const QString& url) {
        m_prUrl = url;
        refresh();
    });
    return github;
}

// Fills the column picker again from the store and selects the draft's column in it. Managed
// columns are not offered. The id goes along as item data, which is what the activated handler
// reads, so two columns with the same name are still told apart.
void NewTaskView::rebuildColumns()
{
    m_column->clear();
    for (const Column& column : m_store->columns()) {
        if (!column.isManaged())
            m_column->addItem(ShownText::entry(column.name), column.id);
    }
    // findData() returns -1 when the draft's column is not among the entries, for example because
    // it was removed, and index -1 leaves the picker with nothing selected. m_columnId itself is
    // not changed here.
    m_column->setCurrentIndex(m_column->findData(m_columnId));
    refresh();
}

// A member or label chosen here that the board no longer has leaves the
// form, and a line says so.
void NewTaskView::dropChoicesThatLeft()
{
    // Members are checked first and the result is kept, so that both checks run. Joined directly
    // as members || labels, a change in the members would short-circuit the label check, and
    // labels that left would stay chosen.
    const bool members = m_leftBoardNote->membersLoaded(m_store->members(), {&m_assignees, &m_reviewers});
    if (m_leftBoardNote->labelsLoaded(m_store->labels(), {&m_selectedLabels}) || members)
        refresh();
}

// Changes the one set that the pointer to member names, then gives all three rows their sets
// again. That spares a branch on which row belongs to the set; the two rows whose sets did not
// change get the same marks as before.
void NewTaskView::choose(const QString& id, QSet<QString> NewTaskView::*set)
{
    toggle(id, this->*set);
    m_assigneeChips->setChosen(m_assignees);
    m_reviewerChips->setChosen(m_reviewers);
    m_labelChips->setChosen(m_selectedLabels);
    refresh();
}

void NewTaskView::rebuildChips()
{
    // This goes first because it can take ids out of the three sets. The setChosen() calls below
    // then pass only choices the board still has.
    dropChoicesThatLeft();
    const QList<BoardMember> members = m_store->members();
    QList<FlexibleChipRow::Chip> people;
    people.reserve(members.size());
    const QString unnamedMember = Tr::tr("Board member");
    // One list serves both the assignee and the reviewer row. The third value of a chip is the
    // email if there is one, else the stored name, else "Board member": a member without an email
    // who is stored as "Sam" gets "Sam". The colour stays empty here, while labels bring their
    // own.
    for (const BoardMember& member : members)
        people.append({member.id,
                       TaskText::memberName(member),
                       member.email ? *member.email : member.name.value_or(unnamedMember),
                       {}});
    m_assigneeChips->setChips(people);
    m_assigneeChips->setChosen(m_assignees);
    m_reviewerChips->setChips(people);
    m_reviewerChips->setChosen(m_reviewers);
    m_noAssignees->setVisible(members.isEmpty());
    m_noReviewers->setVisible(members.isEmpty());

    const QList<TaskLabel> labels = m_store->labels();
    QList<FlexibleChipRow::Chip> labelChips;
    labelChips.reserve(labels.size());
    const QString unnamedLabel = Tr::tr("Label");
    for (const TaskLabel& label : labels)
        labelChips.append(
            {label.id, label.name.value_or(unnamedLabel), QString(), colorFromHex(label.color)});
    m_labelChips->setChips(labelChips);
    m_labelChips->setChosen(m_selectedLabels);
    m_noLabels->setVisible(labels.isEmpty());
    TaskPanelWidgets::orderTabStops(this);
}

void NewTaskView::chooseFiles()
{
    // The pick holds Add Task back from now on: the dialog's answer resumes
    // the pick only an event later, and a press in between would create the
    // task without the chosen files.
    m_picking = true;
    refresh();
    // Gets whatever escapes pickFiles(), such as a failure of the dialog. Without the reset here
    // m_picking would stay set after such a failure. Loader errors derived from std::exception do
    // not arrive here, since pickFiles() turns them into file problems itself.
    m_requests.start(pickFiles(), [this](const std::exception_ptr& failure) {
        m_picking = false;
        m_fileProblems = {Log::describe(failure)};
        refresh();
    });
}

// Waits twice: for the dialog, while m_picking is set, and for the loader, while m_reading is
// raised. Both ways out go through addFiles(), which ends with refresh().
QCoro::Task<void> NewTaskView::pickFiles()
{
    const QList<QUrl> chosen = co_await m_requests.settle(FileImportDialog::pick(this));
    // Nothing is awaited and refresh() is not called between this line and setReading(+1), so the
    // form goes from picking straight to reading and never shows a state in which neither holds.
    m_picking = false;
    if (chosen.isEmpty()) {
        // An empty pick adds no file, but the call is still needed: it clears the problems of the
        // previous pick and refreshes the form now that m_picking is off.
        addFiles({});
        co_return;
    }
    setReading(+1);
    FileImport::Result read;
    // The exception is caught here so that the lines below run on success and on failure alike and
    // the +1 is always matched by a -1. If the loader throws, read was never assigned, so the
    // result is no files and one error.
    try {
        read = co_await m_requests.settle(FileImport::loadAll(chosen));
    } catch (const std::exception& error) {
        read.errors.append(Log::describe(error));
    }
    setReading(-1);
    addFiles(read);
}

// m_reading is a count and not a flag: with two reads under way it is 2, and the first to finish
// leaves 1, so reading still counts as going on.
void NewTaskView::setReading(int change)
{
    m_reading += change;
    refresh();
}

// Files add up over several picks, but problems are replaced. A first pick with two files and one
// error, followed by a second with one file and none, leaves three files and no error.
void NewTaskView::addFiles(const FileImport::Result& read)
{
    m_files.append(read.files);
    m_fileProblems = read.errors;
    rebuildFiles();
    refresh();
}

void NewTaskView::rebuildFiles()
{
    // takeAt() returns null once the layout is empty, which ends the loop. The row must go through
    // deleteLater(), because this can run from the click of a remove button inside that very row,
    // and deleting it at once would destroy the sender during its own signal. Deleting the item
    // frees only the layout's entry, not the widget.
    while (QLayoutItem* item = m_fileRows->takeAt(0)) {
        if (QWidget* row = item->widget())
            row->deleteLater();
        delete item;
    }
    for (const PendingUpload& file : m_files) {
        auto* row = new QWidget(m_form);
        row->setObjectName(QStringLiteral("fileRow"));
        auto* name = Text(file.name, &Theme::ink).style(Theme::TextStyle::callout).wrap().make(row);
        // The name stays on one line, and the width of 1 with the Ignored policy lets it shrink
        // below its text, so a long file name cannot widen the panel.
        name->setWordWrap(false);
        name->setMinimumWidth(1);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removeFile"));
        remove->setAutoRaise(true);
        remove->setIcon(Icons::icon(QStringLiteral("xmark")));
        remove->setIconSize(QSize(TaskStyle::removeFileSymbol, TaskStyle::removeFileSymbol));
        remove->setAccessibleName(Tr::tr("Remove ") + file.name);
        remove->setToolTip(plainToolTip(Tr::tr("Remove ") + file.name));
        layout::Row{layout::noMargins, layout::Cell{name, 1}, remove}.attachTo(row);
        // The id is copied because the handler outlives the loop and the reference into m_files,
        // whose elements move when files are added or removed. An index would be wrong as soon as
        // an earlier file was taken out.
        const QUuid id = file.id;
        connect(remove, &QToolButton::clicked, this, [this, id] {
            m_files.removeIf([&id](const PendingUpload& f) { return f.id == id; });
            rebuildFiles();
            refresh();
        });
        m_fileRows->addWidget(row);
    }
    // Qt puts newly created widgets at the end of the focus chain, so the Tab order has to be set
    // again after each rebuild.
    TaskPanelWidgets::orderTabStops(this);
}

} // namespace zelvane
