#include "ui/task/NewTaskView.h"

#include "core/async/Detached.h"
#include "core/board/BoardStore.h"
#include "core/board/TaskAttachmentUploadError.h"
#include "core/session/AppState.h"
#include "core/task/TaskDates.h"
#include "core/task/TaskText.h"
#include "ui/kit/FileImportDialog.h"
#include "ui/kit/Icons.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/kit/ZVButton.h"
#include "ui/kit/ZVCard.h"
#include "ui/kit/ZVCloseButton.h"
#include "ui/kit/ZVSpinner.h"
#include "ui/markdown/MarkdownEditor.h"
#include "ui/pullrequests/PullRequestPicker.h"
#include "ui/task/ChecklistEditorView.h"
#include "ui/task/FlexibleChipRow.h"
#include "ui/task/OptionalDateField.h"
#include "ui/task/TaskChip.h"
#include "ui/task/TaskPanelWidgets.h"
#include "ui/task/TaskSectionCard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoroTask>
#include <QLineEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvane {

namespace {

struct Outcome {
    std::optional<QString> failure;   // for the panel's error line
    std::optional<QString> boardNote; // for the board's error line
};

QCoro::Task<void> runCreate(QPointer<BoardStore> store, BoardStore::NewTask task,
                            std::function<void(Outcome)> done)
{
    Outcome outcome;
    try {
        co_await store->createTask(std::move(task));
    } catch (const TaskAttachmentUploadError& error) {
        // The task exists and the board shows it: creating is done.
        outcome.boardNote = QStringLiteral("Task created, but ") + error.failedUpload().name +
                            QStringLiteral(" could not be attached: ") + error.description();
    } catch (const APIError& error) {
        outcome.failure = error.description();
    } catch (const std::exception& error) {
        outcome.failure = QString::fromUtf8(error.what());
    }
    done(std::move(outcome));
}

QLabel* blockCaption(const QString& text, QWidget* parent)
{
    return TaskPanelWidgets::text(text, Theme::TextStyle::caption2, &Theme::muted, parent, true);
}

} // namespace

NewTaskView::NewTaskView(AppState& app, BoardStore& store, QString initialColumnId,
                         std::optional<QString> githubRepo, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_app(app), m_store(&store), m_initialColumnId(std::move(initialColumnId)),
      m_githubRepo(std::move(githubRepo)), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("newTaskView"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* surface = new TaskPanelSurface(this);
    root->addWidget(surface);
    auto* stack = new QVBoxLayout(surface);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(buildHeader());
    stack->addWidget(TaskPanelWidgets::divider(surface));
    auto* scroll = new QScrollArea(surface);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(buildForm());
    stack->addWidget(scroll, 1);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &NewTaskView::close);
    escape->setContext(Qt::WidgetWithChildrenShortcut);

    connect(&store, &BoardStore::columnsChanged, this, &NewTaskView::rebuildColumns);
    connect(&store, &BoardStore::membersChanged, this, &NewTaskView::rebuildChips);
    connect(&store, &BoardStore::labelsChanged, this, &NewTaskView::rebuildChips);
    rebuildColumns();
    rebuildChips();
    refresh();
}

void NewTaskView::toggle(const QString& id, QSet<QString>& set)
{
    if (!set.remove(id))
        set.insert(id);
}

QString NewTaskView::columnName() const
{
    if (m_store) {
        for (const Column& column : m_store->columns())
            if (column.id == m_columnId)
                return column.name;
    }
    return QStringLiteral("column");
}

bool NewTaskView::canCreate() const
{
    return !m_saving && !m_descriptionField->isUploading() && !m_title.trimmed().isEmpty() &&
           !m_columnId.isEmpty() && !dateRangeProblem(m_startDate, m_endDate) && m_store;
}

bool NewTaskView::holdsInput() const
{
    return !m_title.trimmed().isEmpty() || !m_description.trimmed().isEmpty() ||
           !m_selectedLabels.isEmpty() || !m_assignees.isEmpty() || !m_reviewers.isEmpty() ||
           !m_prUrl.trimmed().isEmpty() || m_isLocked || m_startDate || m_endDate || !m_checklist.isEmpty() ||
           !m_files.isEmpty() || m_saving;
}

void NewTaskView::setInitialColumnId(const QString& columnId)
{
    m_initialColumnId = columnId;
    if (columnId.isEmpty())
        return;
    m_columnId = columnId;
    rebuildColumns();
    refresh();
}

void NewTaskView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_columnId.isEmpty() && m_store) {
        if (!m_initialColumnId.isEmpty()) {
            m_columnId = m_initialColumnId;
        } else {
            for (const Column& column : m_store->columns()) {
                if (!column.isManaged() && !column.isPullRequest()) {
                    m_columnId = column.id;
                    break;
                }
            }
        }
        rebuildColumns();
        refresh();
    }
    m_titleField->setFocus(Qt::OtherFocusReason);
}

void NewTaskView::create()
{
    const QString title = m_title.trimmed();
    if (!canCreate())
        return;
    m_errorText.reset();
    setSaving(true);
    BoardStore::NewTask task;
    task.title = title;
    task.description = m_description.trimmed();
    task.columnId = m_columnId;
    task.labels = QStringList(m_selectedLabels.cbegin(), m_selectedLabels.cend());
    task.assignees = QStringList(m_assignees.cbegin(), m_assignees.cend());
    task.reviewers = QStringList(m_reviewers.cbegin(), m_reviewers.cend());
    task.labels.sort();
    task.assignees.sort();
    task.reviewers.sort();
    task.prUrl = m_prUrl.trimmed();
    task.isLocked = m_isLocked;
    task.startDate = m_startDate;
    task.endDate = m_endDate;
    task.checklist = m_checklist;
    task.files = m_files;
    QPointer<NewTaskView> self(this);
    QPointer<BoardStore> store = m_store;
    auto done = [self, store](Outcome outcome) {
        if (self && !self->m_closed) {
            self->finish(outcome.failure, outcome.boardNote);
            return;
        }
        // The panel is gone or closed: only the board hears of it.
        const std::optional<QString> note = outcome.failure ? outcome.failure : outcome.boardNote;
        if (store && note)
            store->setError(note);
        else if (note)
            qCWarning(lcBoard).noquote() << "Creating a task failed after its board closed:" << *note;
    };
    runDetached(this, runCreate(m_store, std::move(task), std::move(done)), {}, lcBoard());
}

void NewTaskView::finish(std::optional<QString> failure, std::optional<QString> boardNote)
{
    setSaving(false);
    if (failure) {
        m_errorText = failure;
        refresh();
        return;
    }
    if (boardNote && m_store)
        m_store->setError(boardNote);
    close();
}

void NewTaskView::close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_onClose)
        m_onClose();
}

void NewTaskView::setSaving(bool saving)
{
    m_saving = saving;
    // What is typed while the task is created would be lost with the panel.
    m_titleField->setReadOnly(saving);
    m_form->setEnabled(!saving);
    refresh();
}

void NewTaskView::refresh()
{
    m_caption->setText((QStringLiteral("Add Task to ") + columnName()).toUpper());
    m_addButton->setEnabled(canCreate());
    m_addButton->setText(m_saving ? QString() : QStringLiteral("Add Task"));
    m_addButton->findChild<ZVSpinner*>()->setVisible(m_saving);
    TaskPanelWidgets::setErrorText(m_errorLine, m_errorText);
    const auto problem = dateRangeProblem(m_startDate, m_endDate);
    m_dateProblem->setText(problem.value_or(QString()));
    m_dateProblem->setVisible(bool(problem));
    m_reviewerBlock->setVisible(!m_prUrl.trimmed().isEmpty() || !m_reviewers.isEmpty());
    m_fileProblemLabel->setText(m_fileProblems.join(QLatin1Char('\n')));
    m_fileProblemLabel->setVisible(!m_fileProblems.isEmpty());
    const bool holds = holdsInput();
    if (property("hasChanges").toBool() != holds)
        setProperty("hasChanges", holds);
}

// --- Header.

QWidget* NewTaskView::buildHeader()
{
    auto* header = new QWidget(this);
    auto* rows = new QVBoxLayout(header);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(12);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* left = new QVBoxLayout;
    left->setSpacing(8);
    m_caption = blockCaption(QString(), header);
    m_caption->setObjectName(QStringLiteral("columnCaption"));
    m_caption->setFont(Theme::font(Theme::TextStyle::caption));
    QFont captionFont = m_caption->font();
    captionFont.setWeight(QFont::DemiBold);
    m_caption->setFont(captionFont);
    left->addWidget(m_caption);
    m_titleField = new QLineEdit(header);
    m_titleField->setObjectName(QStringLiteral("titleField"));
    m_titleField->setPlaceholderText(QStringLiteral("Task title…"));
    m_titleField->setAccessibleName(QStringLiteral("Task title"));
    m_titleField->setFont(Theme::heading(20));
    m_titleField->setFrame(false);
    m_titleField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    auto* titleBox = new ZVCard(header, Theme::radiusMd, 0, Theme::fill(palette()));
    titleBox->setContentsMargins(10, 8, 10, 8);
    auto* titleLayout = new QVBoxLayout(titleBox);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addWidget(m_titleField);
    left->addWidget(titleBox);
    top->addLayout(left, 1);
    auto* closeButton = new ZVCloseButton(QStringLiteral("Close"), header, 12);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    top->addWidget(closeButton, 0, Qt::AlignTop);
    rows->addLayout(top);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_addButton = new ZVButton(QStringLiteral("Add Task"), ZVControlEmphasis::primary, header);
    m_addButton->setObjectName(QStringLiteral("addTaskButton"));
    m_addButton->setMinimumWidth(m_addButton->sizeHint().width());
    auto* spinnerLayout = new QHBoxLayout(m_addButton);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new ZVSpinner(ZVSpinner::Size::small, m_addButton);
    spinner->hide();
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    auto* cancel = new ZVButton(QStringLiteral("Cancel"), header);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(m_addButton);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    rows->addLayout(buttons);

    connect(m_titleField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_title = text;
        refresh();
    });
    connect(m_titleField, &QLineEdit::returnPressed, this, &NewTaskView::create);
    connect(m_addButton, &QAbstractButton::clicked, this, &NewTaskView::create);
    connect(closeButton, &QToolButton::clicked, this, &NewTaskView::close);
    connect(cancel, &QAbstractButton::clicked, this, &NewTaskView::close);
    return header;
}

// --- Form.

QWidget* NewTaskView::buildForm()
{
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("newTaskForm"));
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(16, 16, 16, 16);
    form->setSpacing(16);
    m_errorLine = TaskPanelWidgets::errorLine(QStringLiteral("createError"), m_form);
    form->addWidget(m_errorLine);
    const auto section = [this, form](const QString& title, const QString& help) {
        auto* card = new TaskSectionCard(title, TaskSectionCard::Look::compact, QString(), help, m_form);
        form->addWidget(card);
        return card;
    };

    auto* overview =
        section(QStringLiteral("Overview"),
                QStringLiteral("A free-text description of this task. Use it to explain the goal, "
                               "context, or any notes teammates should know."));
    MarkdownEditor::Options description;
    description.members = m_store->members();
    m_descriptionField = new MarkdownEditor(description, overview, &m_app.api());
    m_descriptionField->setObjectName(QStringLiteral("descriptionEditor"));
    overview->addWidget(m_descriptionField);
    connect(m_descriptionField, &MarkdownEditor::textChanged, this, [this](const QString& text) {
        m_description = text;
        refresh();
    });
    connect(m_descriptionField, &MarkdownEditor::uploadingChanged, this, &NewTaskView::refresh);

    auto* checklist = section(QStringLiteral("Checklist"),
                              QStringLiteral("Steps to complete. Progress shows on the card."));
    m_checklistEditor = new ChecklistEditorView(checklist);
    checklist->addWidget(m_checklistEditor);
    connect(m_checklistEditor, &ChecklistEditorView::itemsChanged, this, [this] {
        m_checklist = m_checklistEditor->items();
        refresh();
    });

    auto* dates = section(QStringLiteral("Dates"), QStringLiteral("Optional start and end dates."));
    m_start = new OptionalDateField(QStringLiteral("Start date"), dates);
    m_start->setObjectName(QStringLiteral("startDate"));
    m_end = new OptionalDateField(QStringLiteral("End date"), dates);
    m_end->setObjectName(QStringLiteral("endDate"));
    OptionalDateField::alignPickers({m_start, m_end});
    m_dateProblem = TaskPanelWidgets::text(QString(), Theme::TextStyle::caption, &Theme::destructive, dates);
    m_dateProblem->setObjectName(QStringLiteral("dateProblem"));
    dates->addWidget(m_start);
    dates->addWidget(m_end);
    dates->addWidget(m_dateProblem);
    connect(m_start, &OptionalDateField::valueChanged, this, [this] {
        m_startDate = m_start->value();
        refresh();
    });
    connect(m_end, &OptionalDateField::valueChanged, this, [this] {
        m_endDate = m_end->value();
        refresh();
    });

    auto* attachments =
        section(QStringLiteral("Attachments"), QStringLiteral("Files stored with this task."));
    m_fileRows = new QVBoxLayout;
    m_fileRows->setSpacing(4);
    attachments->body()->addLayout(m_fileRows);
    auto* addButton = new ZVButton(QStringLiteral("Add Files…"), attachments);
    addButton->setObjectName(QStringLiteral("addFilesButton"));
    attachments->body()->addWidget(addButton, 0, Qt::AlignLeft);
    m_fileProblemLabel =
        TaskPanelWidgets::text(QString(), Theme::TextStyle::caption, &Theme::destructive, attachments);
    m_fileProblemLabel->setObjectName(QStringLiteral("fileProblems"));
    attachments->addWidget(m_fileProblemLabel);
    connect(addButton, &QAbstractButton::clicked, this, &NewTaskView::chooseFiles);

    auto* controls =
        section(QStringLiteral("Task controls"),
                QStringLiteral("Set the column this task belongs to, lock it so only the creator or "
                               "assignees can edit it, and choose who is responsible for completing it."));
    controls->body()->setSpacing(12);
    auto* columnBlock = new QVBoxLayout;
    columnBlock->setSpacing(6);
    columnBlock->addWidget(blockCaption(QStringLiteral("COLUMN"), controls));
    m_column = new QComboBox(controls);
    m_column->setObjectName(QStringLiteral("columnPicker"));
    m_column->setAccessibleName(QStringLiteral("Column"));
    TaskPanelWidgets::scrollPastOnWheel(m_column);
    columnBlock->addWidget(m_column);
    controls->body()->addLayout(columnBlock);
    connect(m_column, &QComboBox::activated, this, [this](int index) {
        m_columnId = m_column->itemData(index).toString();
        refresh();
    });
    m_lock = new QCheckBox(QStringLiteral("Lock task"), controls);
    m_lock->setObjectName(QStringLiteral("lockToggle"));
    controls->addWidget(m_lock);
    connect(m_lock, &QCheckBox::toggled, this, [this](bool on) {
        m_isLocked = on;
        refresh();
    });

    const auto peopleBlock = [controls](const QString& caption, QLabel*& none, FlexibleChipRow*& chips) {
        auto* block = new QWidget(controls);
        auto* layout = new QVBoxLayout(block);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        layout->addWidget(blockCaption(caption, block));
        none = TaskPanelWidgets::text(QStringLiteral("No members in this board"), Theme::TextStyle::callout,
                                      &Theme::muted, block);
        layout->addWidget(none);
        chips = new FlexibleChipRow(block);
        layout->addWidget(chips);
        controls->addWidget(block);
        return block;
    };
    peopleBlock(QStringLiteral("ASSIGNEES"), m_noAssignees, m_assigneeChips)
        ->setObjectName(QStringLiteral("assigneeBlock"));
    m_reviewerBlock = peopleBlock(QStringLiteral("CODE REVIEWERS"), m_noReviewers, m_reviewerChips);
    m_reviewerBlock->setObjectName(QStringLiteral("reviewerBlock"));

    auto* labels = section(QStringLiteral("Labels"),
                           QStringLiteral("Colour-coded tags to categorise or filter tasks on the board."));
    m_noLabels = TaskPanelWidgets::text(QStringLiteral("No labels available"), Theme::TextStyle::callout,
                                        &Theme::muted, labels);
    m_labelChips = new FlexibleChipRow(labels);
    m_labelChips->setObjectName(QStringLiteral("labelChips"));
    labels->addWidget(m_noLabels);
    labels->addWidget(m_labelChips);

    const QString repo = m_githubRepo.value_or(QString());
    auto* github =
        section(repo.isEmpty() ? QStringLiteral("GitHub") : QStringLiteral("GitHub (") + repo + u')',
                QStringLiteral("Link a GitHub pull request or GitLab merge request to this task."));
    github->setObjectName(QStringLiteral("githubSection"));
    m_prField = new PullRequestPicker(m_app.api(), m_store->boardId(), m_githubRepo, QString(),
                                      PullRequestPicker::defaultPlaceholder, github);
    github->addWidget(m_prField);
    connect(m_prField, &PullRequestPicker::urlChanged, this, [this](const QString& url) {
        m_prUrl = url;
        refresh();
    });
    form->addStretch(1);
    return m_form;
}

void NewTaskView::rebuildColumns()
{
    if (!m_store)
        return;
    m_column->clear();
    for (const Column& column : m_store->columns()) {
        if (!column.isManaged())
            m_column->addItem(column.name, column.id);
    }
    m_column->setCurrentIndex(m_column->findData(m_columnId));
    refresh();
}

void NewTaskView::rebuildChips()
{
    if (!m_store)
        return;
    const QList<BoardMember> members = m_store->members();
    const auto people = [this, &members](FlexibleChipRow* row, QLabel* none, QSet<QString> NewTaskView::*set,
                                         TaskChip::Kind kind) {
        QList<QWidget*> chips;
        for (const BoardMember& member : members) {
            auto* chip = new TaskChip(TaskText::memberName(member), kind);
            chip->setObjectName(QStringLiteral("chip:") + member.id);
            chip->setToolTip(plainToolTip(
                member.email ? *member.email : member.name.value_or(QStringLiteral("Board member"))));
            chip->setChecked((this->*set).contains(member.id));
            const QString id = member.id;
            connect(chip, &QAbstractButton::clicked, this, [this, set, id, chip] {
                toggle(id, this->*set);
                chip->setChecked((this->*set).contains(id));
                refresh();
            });
            chips.append(chip);
        }
        row->setChips(chips);
        none->setVisible(members.isEmpty());
    };
    people(m_assigneeChips, m_noAssignees, &NewTaskView::m_assignees, TaskChip::Kind::assignee);
    people(m_reviewerChips, m_noReviewers, &NewTaskView::m_reviewers, TaskChip::Kind::reviewer);

    QList<QWidget*> labelChips;
    for (const TaskLabel& label : m_store->labels()) {
        auto* chip = new TaskChip(label.name.value_or(QStringLiteral("Label")), TaskChip::Kind::label,
                                  colorFromHex(label.color));
        chip->setObjectName(QStringLiteral("chip:") + label.id);
        chip->setChecked(m_selectedLabels.contains(label.id));
        const QString id = label.id;
        connect(chip, &QAbstractButton::clicked, this, [this, id, chip] {
            toggle(id, m_selectedLabels);
            chip->setChecked(m_selectedLabels.contains(id));
            refresh();
        });
        labelChips.append(chip);
    }
    m_labelChips->setChips(labelChips);
    m_noLabels->setVisible(m_store->labels().isEmpty());
}

void NewTaskView::chooseFiles()
{
    runDetached(this, [](QPointer<NewTaskView> self) -> QCoro::Task<void> {
        FileImport::Result read = co_await FileImportDialog::choose(self);
        if (self)
            self->addFiles(read);
    }(this));
}

void NewTaskView::addFiles(const FileImport::Result& read)
{
    m_files.append(read.files);
    m_fileProblems = read.errors;
    rebuildFiles();
    refresh();
}

void NewTaskView::rebuildFiles()
{
    while (QLayoutItem* item = m_fileRows->takeAt(0)) {
        if (QWidget* row = item->widget())
            row->deleteLater();
        delete item;
    }
    for (const PendingUpload& file : m_files) {
        auto* row = new QWidget(m_form);
        row->setObjectName(QStringLiteral("fileRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* name = TaskPanelWidgets::text(file.name, Theme::TextStyle::callout, &Theme::ink, row);
        name->setWordWrap(false);
        name->setMinimumWidth(1);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(name, 1);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removeFile"));
        remove->setAutoRaise(true);
        remove->setIcon(Icons::icon(QStringLiteral("xmark")));
        remove->setIconSize(QSize(11, 11));
        remove->setAccessibleName(QStringLiteral("Remove ") + file.name);
        remove->setToolTip(plainToolTip(QStringLiteral("Remove ") + file.name));
        layout->addWidget(remove);
        const QUuid id = file.id;
        connect(remove, &QToolButton::clicked, this, [this, id] {
            m_files.removeIf([&id](const PendingUpload& f) { return f.id == id; });
            rebuildFiles();
            refresh();
        });
        m_fileRows->addWidget(row);
    }
}

} // namespace zelvane
