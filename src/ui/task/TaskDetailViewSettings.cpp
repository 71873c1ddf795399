// The edit panel's settings column: column, status, lock, dates, people and
// labels, each bound to the panel's fields.
#include "ui/task/TaskDetailView.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "core/task/TaskDates.h"
#include "core/task/TaskText.h"
#include "ui/kit/AccessibleComboBox.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/ControlText.h"
#include "ui/kit/ScrollFocusIntoView.h"
#include "ui/kit/Text.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/task/OptionalDateField.h"
#include "ui/task/TaskPanelWidgets.h"
#include "ui/task/TaskSectionCard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zelvane {

namespace {

QLabel* settingCaption(const QString& text, QWidget* parent)
{
    return Text(text, &Theme::muted).style(Theme::TextStyle::caption).wrap().make(parent);
}

// A scroll area of at most `maxHeight` whose rows are laid out in the
// returned layout; screen readers hear the rows as a group named `name`.
QVBoxLayout* boundedList(QVBoxLayout* into, int maxHeight, const QString& objectName, const QString& name,
                         QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMaximumHeight(maxHeight);
    // The rows are the Tab stops; the list itself is none (an empty one
    // would be a stop that says nothing).
    scroll->setFocusPolicy(Qt::NoFocus);
    scrollFocusIntoView(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    setAccessibleRole(inner, QAccessible::Grouping);
    inner->setAccessibleName(name);
    auto* rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    rows->addStretch(1);
    scroll->setWidget(inner);
    // (setWidget fills the content with the window colour: the rows sit on
    // the card.)
    inner->setAutoFillBackground(false);
    into->addWidget(scroll);
    return rows;
}

// A row added before the list's closing stretch. It is shown at once: a
// widget added to a list on show stays hidden until the event loop shows it,
// so the list, fitted to its rows right after, took no height for it (every
// row vanished at a reload that changed the board's members or labels).
void addRow(QVBoxLayout* rows, QWidget* row)
{
    rows->insertWidget(rows->count() - 1, row);
    row->show();
}

void clearRows(QVBoxLayout* rows)
{
    while (rows->count() > 1) {
        QLayoutItem* item = rows->takeAt(0);
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

QIcon dot(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(4, 4, 8, 8));
    return QIcon(pixmap);
}

// Fits the list's height to its rows, up to its maximum.
void fitList(QVBoxLayout* rows)
{
    QWidget* inner = rows->parentWidget();
    auto* scroll = qobject_cast<QScrollArea*>(inner->parentWidget()->parentWidget());
    const int wanted = rows->count() > 1 ? inner->sizeHint().height() : 0;
    scroll->setFixedHeight(
        qMin(wanted, scroll->maximumHeight() == QWIDGETSIZE_MAX ? wanted : scroll->maximumHeight()));
}

} // namespace

QWidget* TaskDetailView::buildSettings()
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("taskSettings"));
    column->setFont(Theme::font(Theme::TextStyle::callout));
    auto* cards = new QVBoxLayout(column);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);

    // Organization.
    auto* organization = new TaskSectionCard(Tr::tr("Organization"), TaskSectionCard::Look::settings,
                                             QStringLiteral("square.grid.2x2"), QString(), column);
    auto* pickers = new QVBoxLayout;
    pickers->setSpacing(6);
    pickers->addWidget(settingCaption(Tr::tr("Column"), organization));
    m_column = new QComboBox(organization);
    m_column->setObjectName(QStringLiteral("columnPicker"));
    nameComboBox(m_column, Tr::tr("Column"));
    TaskPanelWidgets::scrollPastOnWheel(m_column);
    pickers->addWidget(m_column);
    pickers->addWidget(settingCaption(Tr::tr("Status"), organization));
    m_status = new QComboBox(organization);
    m_status->setObjectName(QStringLiteral("statusPicker"));
    nameComboBox(m_status, Tr::tr("Status"));
    TaskPanelWidgets::scrollPastOnWheel(m_status);
    for (const QString& word : TASK_STATUSES)
        m_status->addItem(TaskText::statusTitle(word), word);
    m_status->setCurrentIndex(int(TASK_STATUSES.indexOf(m_fields.status)));
    pickers->addWidget(m_status);
    organization->body()->addLayout(pickers);
    m_lock = new QCheckBox(Tr::tr("Lock task"), organization);
    m_lock->setObjectName(QStringLiteral("lockToggle"));
    m_lock->setChecked(m_fields.isLocked);
    organization->addWidget(m_lock);
    cards->addWidget(organization);
    connect(m_column, &QComboBox::activated, this, [this](int index) {
        m_fields.columnId = m_column->itemData(index).toString();
        refresh();
    });
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        m_fields.status = m_status->itemData(index).toString();
        refresh();
    });
    connect(m_lock, &QCheckBox::toggled, this, [this](bool on) {
        m_fields.isLocked = on;
        refresh();
    });

    // Schedule.
    auto* schedule = new TaskSectionCard(Tr::tr("Schedule"), TaskSectionCard::Look::settings,
                                         QStringLiteral("calendar"), QString(), column);
    m_start = new OptionalDateField(Tr::tr("Start date"), schedule);
    m_start->setObjectName(QStringLiteral("startDate"));
    m_start->setValue(m_fields.startDate);
    m_end = new OptionalDateField(Tr::tr("End date"), schedule);
    m_end->setObjectName(QStringLiteral("endDate"));
    m_end->setValue(m_fields.endDate);
    OptionalDateField::alignPickers({m_start, m_end});
    m_dateProblem =
        Text(QString(), &Theme::destructive).style(Theme::TextStyle::caption).wrap().make(schedule);
    m_dateProblem->setObjectName(QStringLiteral("dateProblem"));
    schedule->addWidget(m_start);
    schedule->addWidget(m_end);
    schedule->addWidget(m_dateProblem);
    cards->addWidget(schedule);
    connect(m_start, &OptionalDateField::valueChanged, this, [this] {
        m_fields.startDate = m_start->value();
        refresh();
    });
    connect(m_end, &OptionalDateField::valueChanged, this, [this] {
        m_fields.endDate = m_end->value();
        refresh();
    });

    // People.
    auto* assignees = new TaskSectionCard(Tr::tr("Assignees"), TaskSectionCard::Look::settings,
                                          QStringLiteral("person.2"), QString(), column);
    assignees->setObjectName(QStringLiteral("assigneesCard"));
    m_noAssignees = Text(Tr::tr("No members available"), &Theme::muted)
                        .style(Theme::TextStyle::callout)
                        .wrap()
                        .make(assignees);
    assignees->addWidget(m_noAssignees);
    m_assigneeRows =
        boundedList(assignees->body(), 110, QStringLiteral("assigneeList"), Tr::tr("Assignees"), assignees);
    cards->addWidget(assignees);

    m_reviewersCard = new TaskSectionCard(Tr::tr("Code reviewers"), TaskSectionCard::Look::settings,
                                          QStringLiteral("eye"), QString(), column);
    m_reviewersCard->setObjectName(QStringLiteral("reviewersCard"));
    m_noReviewers = Text(Tr::tr("No members available"), &Theme::muted)
                        .style(Theme::TextStyle::callout)
                        .wrap()
                        .make(m_reviewersCard);
    m_reviewersCard->addWidget(m_noReviewers);
    m_reviewerRows = boundedList(m_reviewersCard->body(), 110, QStringLiteral("reviewerList"),
                                 Tr::tr("Code reviewers"), m_reviewersCard);
    m_reviewersCard->addWidget(
        Text(Tr::tr("Reviewers are emailed when the task changes, the same as assignees."), &Theme::muted)
            .style(Theme::TextStyle::caption)
            .wrap()
            .make(m_reviewersCard));
    cards->addWidget(m_reviewersCard);

    // Labels.
    auto* labels = new TaskSectionCard(Tr::tr("Labels"), TaskSectionCard::Look::settings,
                                       QStringLiteral("tag"), QString(), column);
    labels->setObjectName(QStringLiteral("labelsCard"));
    m_noLabels = Text(Tr::tr("No labels available"), &Theme::muted)
                     .style(Theme::TextStyle::callout)
                     .wrap()
                     .make(labels);
    labels->addWidget(m_noLabels);
    m_labelRows = boundedList(labels->body(), 90, QStringLiteral("labelList"), Tr::tr("Labels"), labels);
    cards->addWidget(labels);
    return column;
}

void TaskDetailView::rebuildColumns()
{
    m_column->clear();
    for (const Column& column : columnChoices())
        m_column->addItem(column.name, column.id);
    // A value outside the list stays as it is; the picker then shows none.
    m_column->setCurrentIndex(m_column->findData(m_fields.columnId));
}

void TaskDetailView::rebuildMembers()
{
    const QList<BoardMember> members = m_store->members();
    const auto fill = [this, &members](QVBoxLayout* rows, QLabel* none, QSet<QString> TaskEditFields::*set) {
        clearRows(rows);
        none->setVisible(members.isEmpty());
        for (const BoardMember& member : members) {
            const QString name = TaskText::memberStoredName(member);
            auto* box = new QCheckBox(controlText(name), rows->parentWidget());
            box->setObjectName(QStringLiteral("member:") + member.id);
            box->setAccessibleName(name);
            box->setChecked((m_fields.*set).contains(member.id));
            const QString id = member.id;
            connect(box, &QCheckBox::toggled, this, [this, set, id](bool on) {
                if (on)
                    (m_fields.*set).insert(id);
                else
                    (m_fields.*set).remove(id);
                refresh();
            });
            addRow(rows, box);
        }
        fitList(rows);
    };
    fill(m_assigneeRows, m_noAssignees, &TaskEditFields::assignees);
    fill(m_reviewerRows, m_noReviewers, &TaskEditFields::reviewers);
    TaskPanelWidgets::orderTabStops(this);
}

void TaskDetailView::rebuildLabels()
{
    const QList<TaskLabel> labels = m_store->labels();
    clearRows(m_labelRows);
    m_noLabels->setVisible(labels.isEmpty());
    for (const TaskLabel& label : labels) {
        const QString name = label.name.value_or(Tr::tr("Label"));
        auto* box = new QCheckBox(controlText(name), m_labelRows->parentWidget());
        box->setObjectName(QStringLiteral("label:") + label.id);
        box->setAccessibleName(name);
        box->setIcon(dot(colorFromHex(label.color).value_or(Theme::primary(palette()))));
        box->setChecked(m_fields.labelIds.contains(label.id));
        const QString id = label.id;
        connect(box, &QCheckBox::toggled, this, [this, id](bool on) {
            if (on)
                m_fields.labelIds.insert(id);
            else
                m_fields.labelIds.remove(id);
            refresh();
        });
        addRow(m_labelRows, box);
    }
    fitList(m_labelRows);
    TaskPanelWidgets::orderTabStops(this);
}

} // namespace zelvane
