#include "ui/workspace/TaskDetailsCard.h"

#include "core/workspace/FullTaskModel.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ZVTextField.h"
#include "ui/markdown/MarkdownView.h"
#include "ui/workspace/FullTaskParts.h"
#include "ui/workspace/TaskHeaderCard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvane {

using namespace FullTaskParts;

TaskDetailsCard::TaskDetailsCard(FullTaskModel& model, QWidget* parent) : FullTaskCard(model, 16, parent)
{
    setObjectName(QStringLiteral("detailsCard"));
    const QPalette& pal = palette();
    QBoxLayout* checklist = nullptr;
    QWidget* checklistBlock = insetBlock(QStringLiteral("Checklist"), pal, &checklist);
    checklistBlock->setObjectName(QStringLiteral("checklistBlock"));
    auto* rows = new QWidget;
    m_checklistRows = new QVBoxLayout(rows);
    m_checklistRows->setContentsMargins(0, 0, 0, 0);
    m_checklistRows->setSpacing(6);
    checklist->addWidget(rows);
    m_addItem = new ZVTextField(QStringLiteral("Add an item"));
    m_addItem->setObjectName(QStringLiteral("addChecklistItem"));
    connect(m_addItem, &QLineEdit::returnPressed, this, [this] {
        const QString label = m_addItem->text();
        if (label.trimmed().isEmpty())
            return;
        m_addItem->clear();
        QList<ChecklistItem> items = this->model().checklistDraft();
        ChecklistItem item;
        item.content = label;
        item.completed = false;
        items.append(item);
        changeChecklist(items);
    });
    checklist->addWidget(m_addItem);
    m_checklist = checklist;
    outer()->addWidget(checklistBlock);

    QBoxLayout* attachments = nullptr;
    QWidget* attachmentsBlock = insetBlock(QStringLiteral("Attachments"), pal, &attachments);
    auto* list = new QWidget;
    m_attachments = new QVBoxLayout(list);
    m_attachments->setContentsMargins(0, 0, 0, 0);
    m_attachments->setSpacing(4);
    attachments->addWidget(list);
    outer()->addWidget(attachmentsBlock);

    connect(&model, &FullTaskModel::liveTaskChanged, this, &FullTaskCard::scheduleRebuild);
    connect(&model, &FullTaskModel::liveBoardChanged, this, &FullTaskCard::scheduleRebuild);
    connect(&model.workspace(), &TaskWorkspaceStore::membersChanged, this, &FullTaskCard::scheduleRebuild);
    connect(&model, &FullTaskModel::checklistDraftChanged, this, &TaskDetailsCard::buildChecklist);
    connect(&model, &FullTaskModel::checklistErrorChanged, this, &TaskDetailsCard::buildChecklist);
}

void TaskDetailsCard::changeChecklist(QList<ChecklistItem> items)
{
    model().setChecklistDraft(std::move(items));
    model().saveChecklist();
}

void TaskDetailsCard::build()
{
    const QPalette& pal = palette();
    const Task task = model().liveTask();
    content()->addWidget(text(QStringLiteral("Task Details"), Theme::heading(18), Theme::ink(pal)));

    QStringList labelNames;
    for (const TaskLabel& label : task.labelObjects.value_or(QList<TaskLabel>()))
        if (label.name)
            labelNames << *label.name;
    QString labels = labelNames.join(QStringLiteral(", "));
    if (labels.isEmpty())
        labels = QStringLiteral("No labels");

    QStringList people;
    for (const BoardMember& m : model().assignees())
        people << m.name.value_or(m.email.value_or(QStringLiteral("Member")));
    const qsizetype ids = task.assignees.value_or(QStringList()).size();
    const QString assignees = !people.isEmpty() ? people.join(QStringLiteral(", "))
                              : ids > 0         ? QString::number(ids)
                                                : QStringLiteral("None");

    const QList<std::pair<QString, QString>> fields{
        {QStringLiteral("Status"),
         task.status ? QString(*task.status).replace(QLatin1Char('_'), QLatin1Char(' ')) : QStringLiteral("pending")},
        {QStringLiteral("Column"), model().columnName()},
        {QStringLiteral("Labels"), labels},
        {QStringLiteral("Assignees"), assignees},
        {QStringLiteral("Created by"), TaskHeaderCard::creatorName(task.createdBy).value_or(QStringLiteral("—"))},
        {QStringLiteral("Created"), formattedDate(task.createdAt).value_or(QStringLiteral("—"))},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(16);
    for (qsizetype i = 0; i < fields.size(); ++i)
        grid->addWidget(detailField(fields[i].first, fields[i].second, pal), int(i / 2), int(i % 2),
                        Qt::AlignLeft | Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    content()->addLayout(grid);

    if (task.startDate || task.endDate)
        content()->addWidget(detailField(QStringLiteral("Dates"),
                                         task.startDate.value_or(QStringLiteral("No start")) + QStringLiteral(" to ") +
                                             task.endDate.value_or(QStringLiteral("no end")),
                                         pal));
    if (task.description && !task.description->isEmpty()) {
        QBoxLayout* block = nullptr;
        content()->addWidget(insetBlock(QStringLiteral("Description"), pal, &block));
        auto* markdown = new MarkdownView(*task.description);
        markdown->setFont(callout());
        block->addWidget(markdown);
    }
    buildChecklist();
    buildAttachments();
}

// The checklist as the user edits it: progress, one row per item, the last
// save's error. (A plain stand-in for the task-editing checklist editor.)
void TaskDetailsCard::buildChecklist()
{
    const QPalette& pal = palette();
    clear(m_checklistRows);
    const QList<ChecklistItem>& items = model().checklistDraft();
    const bool editable = model().canEdit();
    if (!items.isEmpty()) {
        qint64 done = 0;
        for (const ChecklistItem& i : items)
            done += i.completed.value_or(false) ? 1 : 0;
        QLabel* progress = text(QStringLiteral("%1 of %2 done").arg(done).arg(items.size()), caption(),
                                Theme::muted(pal), false);
        progress->setObjectName(QStringLiteral("checklistProgress"));
        m_checklistRows->addWidget(progress);
        m_checklistRows->addWidget(progressBar(done, items.size(), pal));
    }
    for (qsizetype index = 0; index < items.size(); ++index) {
        // "&" in the user's text is a character, not a shortcut mark.
        auto* box = new QCheckBox(QString(items[index].label()).replace(QLatin1Char('&'), QStringLiteral("&&")));
        box->setObjectName(QStringLiteral("checklistItem"));
        box->setChecked(items[index].completed.value_or(false));
        box->setEnabled(editable);
        connect(box, &QCheckBox::toggled, this, [this, index](bool on) {
            QList<ChecklistItem> next = model().checklistDraft();
            if (index >= next.size())
                return;
            next[index].completed = on;
            // After this handler: the change rebuilds these rows.
            QTimer::singleShot(0, this, [this, next] { changeChecklist(next); });
        });
        m_checklistRows->addWidget(box);
    }
    m_addItem->setEnabled(editable);
    if (const std::optional<QString>& error = model().checklistError()) {
        QLabel* line = text(*error, caption(), Theme::destructive(pal));
        line->setObjectName(QStringLiteral("checklistError"));
        m_checklistRows->addWidget(line);
    }
    reveal(m_checklistRows);
}

// The task's files by name. (A plain stand-in for the task-editing
// attachments list.)
void TaskDetailsCard::buildAttachments()
{
    const QPalette& pal = palette();
    clear(m_attachments);
    const QList<TaskAttachment> files = model().liveTask().attachments.value_or(QList<TaskAttachment>());
    if (files.isEmpty())
        m_attachments->addWidget(text(QStringLiteral("No attachments."), callout(), Theme::muted(pal)));
    for (const TaskAttachment& file : files)
        m_attachments->addWidget(symbolText(QStringLiteral("paperclip"), file.originalFilename,
                                            callout(), Theme::ink(pal)));
    reveal(m_attachments);
}

} // namespace zelvane
