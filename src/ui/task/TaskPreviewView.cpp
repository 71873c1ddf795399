#include "ui/task/TaskPreviewView.h"

#include "core/api/FlexibleDate.h"
#include "core/board/BoardStore.h"
#include "core/platform/Browser.h"
#include "core/platform/LocaleDates.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/task/ReviewerRules.h"
#include "core/task/ReviewerSaveQueue.h"
#include "core/task/TaskText.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/Divider.h"
#include "ui/kit/LabelFlow.h"
#include "ui/kit/LongText.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/ScrollFocusIntoView.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/markdown/MarkdownView.h"
#include "ui/task/CardReviewerPicker.h"
#include "ui/task/ReviewerPopover.h"
#include "ui/task/SignalTile.h"
#include "ui/task/TaskPanelWidgets.h"
#include "ui/task/TaskSectionCard.h"

#include "core/text/TrimBlanks.h"
#include <QFontDatabase>
#include <QGridLayout>
#include <QLocale>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace zelvane {

TaskPreviewView::TaskPreviewView(AppState& app, BoardStore& store, Task task, QString boardName,
                                 std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_app(app), m_store(store), m_task(std::move(task)), m_boardName(std::move(boardName)),
      m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("taskPreview"));
    setAccessibleName(Tr::tr("Task preview"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* surface = new TaskPanelSurface(this);
    root->addWidget(surface);
    m_layout = new QVBoxLayout(surface);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    connect(&store, &BoardStore::columnsChanged, this, &TaskPreviewView::rebuild);
    connect(&store, &BoardStore::tasksChanged, this, &TaskPreviewView::refreshReviewerTile);
    connect(&store, &BoardStore::membersChanged, this, &TaskPreviewView::refreshReviewerTile);
    connect(&app, &AppState::boardsChanged, this, &TaskPreviewView::refreshReviewerTile);
    connect(&app, &AppState::userIdChanged, this, &TaskPreviewView::refreshReviewerTile);
    rebuild();
}

void TaskPreviewView::setTask(const Task& task)
{
    if (task == m_task)
        return;
    // A newer copy of the same task (a reload, a teammate's change) keeps
    // the reader where they were.
    const bool sameTask = task.id == m_task.id;
    auto* oldScroll = qobject_cast<QScrollArea*>(m_body);
    const int position = sameTask && oldScroll ? oldScroll->verticalScrollBar()->value() : 0;
    m_task = task;
    rebuild();
    if (position > 0) {
        // Once the new sections are laid out, so that the range allows it.
        QPointer<QScrollArea> scroll = static_cast<QScrollArea*>(m_body);
        QTimer::singleShot(0, scroll,
                           [scroll, position] { scroll->verticalScrollBar()->setValue(position); });
    }
}

int TaskPreviewView::checklistPercent(int completed, int total)
{
    if (total <= 0)
        return 0;
    return int(std::lround(double(completed) / double(total) * 100.0));
}

QString TaskPreviewView::formatted(const std::optional<QString>& timestamp)
{
    const std::optional<QDateTime> at = flexibleDate(timestamp);
    if (!at)
        return QStringLiteral("—");
    return LocaleDates::abbreviatedDateTime(*at);
}

void TaskPreviewView::rebuild()
{
    if (m_header) {
        while (QLayoutItem* item = m_layout->takeAt(0))
            delete item;
        delete m_header;
        delete m_body;
    }
    m_header = new QWidget(this);
    auto* top = new QVBoxLayout(m_header);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(buildHeader());
    top->addWidget(new Divider(Qt::Horizontal, m_header));
    m_layout->addWidget(m_header);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scrollFocusIntoView(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(buildSections());
    m_body = scroll;
    m_layout->addWidget(scroll, 1);
    refreshReviewerTile();
    TaskPanelWidgets::orderTabStops(this);
}

QWidget* TaskPreviewView::buildHeader()
{
    auto* header = new QWidget(this);
    auto* rows = new QVBoxLayout(header);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(10);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    if (m_task.status && !m_task.status->isEmpty()) {
        auto* status =
            new Chip(TaskText::statusTitle(*m_task.status), Theme::status(m_task.status, palette()), header);
        status->setObjectName(QStringLiteral("statusChip"));
        chips->addWidget(status);
    }
    QString columnName;
    if (m_task.columnId) {
        for (const Column& column : m_store->columns())
            if (column.id == *m_task.columnId) {
                columnName = column.name;
                break;
            }
    }
    if (!columnName.isEmpty()) {
        auto* column = new Chip(columnName, Theme::muted(palette()), header);
        column->setObjectName(QStringLiteral("columnChip"));
        chips->addWidget(column);
    }
    chips->addStretch(1);
    auto* close = new CloseButton(Tr::tr("Close preview"), header, 12);
    close->setObjectName(QStringLiteral("closePreview"));
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    chips->addWidget(close);
    rows->addLayout(chips);

    auto* title = Text(LongText::forWrappingLabel(m_task.title), &Theme::ink)
                      .font(Theme::heading(20))
                      .wrap()
                      .selectable()
                      .heading()
                      .make(header);
    title->setObjectName(QStringLiteral("previewTitle"));
    rows->addWidget(title);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(Theme::font(Theme::TextStyle::caption).pixelSize());
    auto* number = Text(QStringLiteral("#") + m_task.id, &Theme::muted).font(mono).selectable().make(header);
    rows->addWidget(number);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* full = new Button(Tr::tr("Open full task"), ControlEmphasis::primary, header);
    full->setObjectName(QStringLiteral("openFullTask"));
    full->setSymbol(QStringLiteral("macwindow"));
    full->setControlSize(ControlSize::small);
    auto* edit = new Button(Tr::tr("Edit"), header);
    edit->setObjectName(QStringLiteral("editTask"));
    edit->setSymbol(QStringLiteral("pencil"));
    edit->setControlSize(ControlSize::small);
    buttons->addWidget(full);
    buttons->addWidget(edit);
    buttons->addStretch(1);
    rows->addLayout(buttons);
    connect(full, &QAbstractButton::clicked, this, [this] {
        m_app.navigator().setFullTask(FullTaskRequest{m_store, m_task, m_boardName, m_onClose});
    });
    connect(edit, &QAbstractButton::clicked, this, [this] {
        m_app.navigator().setEditTask(EditTaskRequest{m_store.get(), m_task});
    });
    return header;
}

QWidget* TaskPreviewView::buildSections()
{
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* sections = new QVBoxLayout(body);
    sections->setContentsMargins(16, 16, 16, 16);
    sections->setSpacing(16);
    const auto section = [body, sections](const QString& title, const QString& name) {
        auto* card = new TaskSectionCard(title, TaskSectionCard::Look::compact, QString(), QString(), body);
        card->setObjectName(name);
        sections->addWidget(card);
        return card;
    };

    if (m_task.description && !m_task.description->isEmpty()) {
        auto* overview = section(Tr::tr("Overview"), QStringLiteral("overviewSection"));
        auto* view = new MarkdownView(*m_task.description, overview, m_app.api());
        view->setFont(Theme::font(Theme::TextStyle::callout));
        overview->addWidget(view);
        // The description's text blocks take focus to be read and copied:
        // each is heard as the overview it belongs to.
        view->setAccessibleName(Tr::tr("Overview"));
        for (QTextBrowser* text : view->findChildren<QTextBrowser*>())
            if (text->accessibleName().isEmpty())
                text->setAccessibleName(Tr::tr("Overview"));
    }

    const QList<ChecklistItem> checklist = m_task.checklist.value_or(QList<ChecklistItem>{});
    int completed = 0;
    for (const ChecklistItem& item : checklist)
        completed += item.completed.value_or(false) ? 1 : 0;
    const QList<TaskLabel> labels = m_task.labelObjects.value_or(QList<TaskLabel>{});
    int assignees = 0;
    if (m_task.assignees && !m_task.assignees->isEmpty())
        assignees = int(m_task.assignees->size());
    else if (m_task.assignee)
        assignees = 1;
    const bool linked = m_task.prUrl && !trimBlanks(*m_task.prUrl, LineBreaks::trim).isEmpty();

    auto* signalsCard = section(Tr::tr("Task signals"), QStringLiteral("signalsSection"));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    grid->setHorizontalSpacing(8);
    const auto tile = [signalsCard](const QString& caption, const QString& value, const QString& name) {
        auto* t = new SignalTile(caption, value, false, signalsCard);
        t->setObjectName(name);
        t->setAccessibleName(caption + QStringLiteral(": ") + value);
        // Read, not pressed: a screen reader hears a text, not a button.
        setAccessibleRole(t, QAccessible::StaticText);
        return t;
    };
    grid->addWidget(tile(Tr::tr("Assignees"), QString::number(assignees), QStringLiteral("assigneesTile")), 0,
                    0);
    m_reviewerTile = new SignalTile(Tr::tr("Reviewers"), QString(), false, signalsCard);
    m_reviewerTile->setObjectName(QStringLiteral("reviewersTile"));
    connect(m_reviewerTile, &QAbstractButton::clicked, this, &TaskPreviewView::toggleReviewers);
    grid->addWidget(m_reviewerTile, 0, 1);
    grid->addWidget(tile(Tr::tr("Labels"), QString::number(labels.size()), QStringLiteral("labelsTile")), 1,
                    0);
    grid->addWidget(tile(Tr::tr("Checklist"),
                         QString::number(completed) + u'/' + QString::number(checklist.size()),
                         QStringLiteral("checklistTile")),
                    1, 1);
    grid->addWidget(
        tile(Tr::tr("PR linked"), linked ? Tr::tr("Yes") : Tr::tr("No"), QStringLiteral("prTile")), 2, 0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    signalsCard->body()->addLayout(grid);
    if (!checklist.isEmpty()) {
        auto* progress = new QWidget(signalsCard);
        progress->setObjectName(QStringLiteral("checklistProgress"));
        auto* layout = new QVBoxLayout(progress);
        layout->setContentsMargins(0, 4, 0, 0);
        layout->setSpacing(6);
        auto* line = new QHBoxLayout;
        line->addWidget(Text(Tr::tr("Checklist progress"), &Theme::muted)
                            .style(Theme::TextStyle::caption)
                            .wrap()
                            .make(progress));
        line->addStretch(1);
        const int percent = checklistPercent(completed, int(checklist.size()));
        auto* value = Text(QString::number(percent) + u'%', &Theme::muted)
                          .style(Theme::TextStyle::caption)
                          .wrap()
                          .make(progress);
        value->setObjectName(QStringLiteral("checklistPercent"));
        line->addWidget(value);
        layout->addLayout(line);
        auto* bar = new QProgressBar(progress);
        bar->setRange(0, 1000);
        bar->setValue(int(std::lround(double(completed) / double(checklist.size()) * 1000.0)));
        bar->setTextVisible(false);
        bar->setObjectName(QStringLiteral("checklistProgressBar"));
        bar->setAccessibleName(Tr::tr("Checklist progress"));
        bar->setFixedHeight(6);
        layout->addWidget(bar);
        signalsCard->addWidget(progress);
    }

    if (m_task.startDate || m_task.endDate) {
        auto* dates = section(Tr::tr("Dates"), QStringLiteral("datesSection"));
        auto* text = Text(m_task.startDate.value_or(Tr::tr("No start")) + Tr::tr(" to ") +
                              m_task.endDate.value_or(Tr::tr("no end")),
                          &Theme::ink)
                         .style(Theme::TextStyle::callout)
                         .wrap()
                         .make(dates);
        text->setObjectName(QStringLiteral("datesText"));
        dates->addWidget(text);
    }

    if (!labels.isEmpty()) {
        auto* labelsCard = section(Tr::tr("Labels"), QStringLiteral("labelsSection"));
        // One row: what fits, then "+N".
        auto* flow = new LabelFlow(LabelFlow::Direction::row, labelsCard);
        flow->setObjectName(QStringLiteral("flowLabels"));
        flow->setLabels(labels);
        labelsCard->addWidget(flow);
    }

    auto* github = section(QStringLiteral("GitHub"), QStringLiteral("githubSection"));
    const QUrl address =
        linked ? QUrl(trimBlanks(*m_task.prUrl, LineBreaks::trim), QUrl::StrictMode) : QUrl();
    if (linked && address.isValid()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new Symbol(QStringLiteral("arrow.triangle.pull"), 16, &Theme::accent, github), 0,
                       Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QFont medium = Theme::font(Theme::TextStyle::callout, QFont::Medium);
        texts->addWidget(Text(Tr::tr("Pull request linked"), &Theme::ink).font(medium).make(github));
        // An address of any length: what two lines can show of it, and no
        // more, is laid out.
        auto* shown = Text(LongText::forWrappingLabel(*m_task.prUrl, 400), &Theme::muted)
                          .style(Theme::TextStyle::caption)
                          .wrap()
                          .make(github);
        shown->setObjectName(QStringLiteral("prAddress"));
        // Two lines from its start; a longer address goes on below, unseen.
        shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        shown->setMaximumHeight(2 * shown->fontMetrics().lineSpacing());
        shown->setToolTip(plainToolTip(*m_task.prUrl));
        texts->addWidget(shown);
        row->addLayout(texts, 1);
        // Only web addresses open: a teammate's file: or app link stays text.
        if (TaskText::isOpenableAddress(*m_task.prUrl)) {
            auto* open = new Button(Tr::tr("Open"), github);
            open->setObjectName(QStringLiteral("openPullRequest"));
            open->setControlSize(ControlSize::small);
            connect(open, &QAbstractButton::clicked, this, [address] { Browser::open(address); });
            row->addWidget(open, 0, Qt::AlignVCenter);
        }
        github->body()->addLayout(row);
    } else {
        github->addWidget(Text(Tr::tr("No pull request linked yet."), &Theme::muted)
                              .style(Theme::TextStyle::callout)
                              .wrap()
                              .make(github));
    }

    auto* activity = section(Tr::tr("Recent activity"), QStringLiteral("activitySection"));
    activity->body()->setSpacing(0);
    const auto activityRow = [activity](const QString& caption, const QString& value, bool divided) {
        if (divided)
            activity->addWidget(new Divider(Qt::Horizontal, activity));
        auto* row = new QWidget(activity);
        row->setObjectName(QStringLiteral("activity:") + caption);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 6, 0, 6);
        layout->addWidget(Text(caption, &Theme::muted).style(Theme::TextStyle::callout).wrap().make(row));
        layout->addStretch(1);
        auto* shown = Text(value, &Theme::ink).style(Theme::TextStyle::callout).wrap().make(row);
        shown->setObjectName(QStringLiteral("activityValue"));
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(shown);
        activity->addWidget(row);
    };
    activityRow(Tr::tr("Created"), formatted(m_task.createdAt), false);
    activityRow(Tr::tr("Updated"), formatted(m_task.updatedAt), true);
    if (m_task.createdBy && m_task.createdBy->name && !m_task.createdBy->name->isEmpty())
        activityRow(Tr::tr("Opened by"), *m_task.createdBy->name, true);
    sections->addStretch(1);
    return body;
}

// --- Reviewers.

void TaskPreviewView::refreshReviewerTile()
{
    if (!m_reviewerTile)
        return;
    const int count = int(ReviewerRules::liveTask(*m_store, m_task).reviewerIds().size());
    const bool owner = ReviewerRules::canAssign(m_app.userId(), m_app.boards(), *m_store);
    m_reviewerTile->setValue(count > 0 ? QString::number(count) : Tr::tr("None"));
    m_reviewerTile->setInteractive(owner);
    m_reviewerTile->setAccessibleName(owner ? Tr::tr("Assign reviewers, %1 selected").arg(count)
                                            : Tr::tr("Reviewers: %1").arg(m_reviewerTile->value()));
    if (!owner && m_popover)
        m_popover->hide();
}

void TaskPreviewView::toggleReviewers()
{
    if (m_popover && m_popover->isVisible()) {
        m_popover->hide();
        return;
    }
    if (!m_popover) {
        m_popover = new ReviewerPopover(*m_store, m_task, ReviewerPopover::Look::preview, this);
        connect(m_popover, &ReviewerPopover::memberSwitched, this, &TaskPreviewView::switchReviewer);
        connect(m_popover, &ReviewerPopover::closed, this, [this] { m_showingReviewers = false; });
    }
    m_popover->setBusy(m_savingReviewers > 0);
    m_showingReviewers = true;
    m_popover->popup(QRect(m_reviewerTile->mapToGlobal(QPoint(0, 0)), m_reviewerTile->size()));
}

void TaskPreviewView::switchReviewer(const QString& memberId, bool on)
{
    ++m_savingReviewers;
    if (m_popover)
        m_popover->setBusy(true);
    // (The queue runs the answer only while the panel lives.)
    ReviewerSaveQueue::of(*m_store).enqueue(m_task, memberId, on, this,
                                            [this](const std::optional<QString>& failure) {
                                                --m_savingReviewers;
                                                if (m_popover)
                                                    m_popover->setBusy(m_savingReviewers > 0);
                                                if (failure) {
                                                    m_reviewerError = failure;
                                                    showReviewerError();
                                                }
                                            });
}

void TaskPreviewView::showReviewerError()
{
    CardReviewerPicker::alertSaveFailure(this, m_reviewerError.value_or(QString()), [self = QPointer(this)] {
        if (self)
            self->m_reviewerError.reset();
    });
}

} // namespace zelvane
