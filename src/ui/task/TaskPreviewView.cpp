/*
 * Shows one task read-only in a side panel and lets a board owner switch its reviewers in place.
 * rebuild() throws away the header and the scrolling body and makes both again from m_task, while
 * the note below them and the reviewers popover live on. The reviewers tile is built blank and
 * filled by refreshReviewerTile(), which also runs by itself when tasks, members, boards or the
 * user change. A reviewer switch goes from the popover through the save queue, and its answer
 * comes back to the note, the popover's busy state and, on failure, an alert.
 */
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
#include "core/text/LinkAddress.h"
#include "core/text/ShownText.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/Divider.h"
#include "ui/kit/LabelFlow.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/LongText.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/ScrollFocusIntoView.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/markdown/MarkdownView.h"
#include "ui/task/CardReviewerPicker.h"
#include "ui/task/LeftBoardNote.h"
#include "ui/task/ReviewerPopover.h"
#include "ui/task/SignalTile.h"
#include "ui/task/TaskPanelWidgets.h"
#include "ui/task/TaskSectionCard.h"
#include "ui/task/TaskStyle.h"

#include "core/text/TrimBlanks.h"
#include <QBoxLayout>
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
#include <cmath>

namespace zelvane {

TaskPreviewView::TaskPreviewView(AppState& app, BoardStore& store, Task task, QString boardName,
                                 std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_app(app), m_store(store), m_task(std::move(task)), m_boardName(std::move(boardName)),
      m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("taskPreview"));
    setAccessibleName(Tr::tr("Task preview"));
    auto* surface = new TaskPanelSurface(this);
    layout::Column{layout::noMargins, surface}.attachTo(this);
    m_layout = layout::Column{layout::noMargins, layout::noSpacing}.attachTo(surface);
    // The note belongs to the surface, not to the header or body, so deleting those two in
    // rebuild() leaves it and its text alone.
    m_note = new LeftBoardNote(surface);
    m_note->setContentsMargins(TaskStyle::editNoteInset);
    // A change of columns can rename the column chip in the header, so it rebuilds the whole
    // panel. The four signals below touch just the reviewer count or the right to assign, and
    // refreshing the tile keeps focus, text selection and scroll position.
    connect(&store, &BoardStore::columnsChanged, this, &TaskPreviewView::rebuild);
    connect(&store, &BoardStore::tasksChanged, this, &TaskPreviewView::refreshReviewerTile);
    connect(&store, &BoardStore::membersChanged, this, &TaskPreviewView::refreshReviewerTile);
    connect(&app, &AppState::boardsChanged, this, &TaskPreviewView::refreshReviewerTile);
    connect(&app, &AppState::userIdChanged, this, &TaskPreviewView::refreshReviewerTile);
    // Runs last, since it needs m_layout and m_note. m_header is still null here, which tells
    // rebuild() that there is nothing to clear away.
    rebuild();
}

void TaskPreviewView::setTask(const Task& task)
{
    // An equal copy changes nothing on screen, and skipping it spares the reader's focus and text
    // selection, which a rebuild destroys.
    if (task == m_task)
        return;
    // A newer copy of the same task (a reload, a teammate's change) keeps
    // the reader where they were.
    const bool sameTask = task.id == m_task.id;
    auto* oldScroll = qobject_cast<QScrollArea*>(m_body);
    // Read before rebuild(), which deletes this scroll area. Another task gets 0 and so starts at
    // its top.
    const int position = sameTask && oldScroll ? oldScroll->verticalScrollBar()->value() : 0;
    m_task = task;
    rebuild();
    if (position > 0) {
        // Once the new sections are laid out, so that the range allows it.
        QPointer<QScrollArea> scroll = static_cast<QScrollArea*>(m_body);
        // The new scroll area is the timer's context, so if a further rebuild deletes it first,
        // the call is dropped. setValue() clamps to the range: a reader at 500 in a body that now
        // scrolls to 300 lands at 300.
        QTimer::singleShot(0, scroll,
                           [scroll, position] { scroll->verticalScrollBar()->setValue(position); });
    }
}

int TaskPreviewView::checklistPercent(int completed, int total)
{
    // Guards the division: a task without checklist items counts as 0 %.
    if (total <= 0)
        return 0;
    // The division is done in double, as integers would give 0 for any unfinished list. 2 of 3 is
    // 66.67 and comes out as 67.
    return int(std::lround(double(completed) / double(total) * 100.0));
}

QString TaskPreviewView::formatted(const std::optional<QString>& timestamp)
{
    const std::optional<QDateTime> at = flexibleDate(timestamp);
    if (!at)
        return QStringLiteral("—");
    return LocaleDates::abbreviatedDateTime(*at);
}

// Makes the header and body from the current m_task and m_store. The old widgets are deleted at
// once, not later, so this must not be called directly from a signal of a widget inside them.
void TaskPreviewView::rebuild()
{
    if (m_header) {
        // Deleting a layout item does not delete its widget. That empties the layout yet keeps
        // m_note, which is added again below the new body; the header and body are deleted by hand
        // after the loop.
        while (QLayoutItem* item = m_layout->takeAt(0))
            delete item;
        delete m_header;
        // This takes the reviewers tile with it, and m_reviewerTile, a QPointer, turns null until
        // buildSignals() sets it again.
        delete m_body;
    }
    // Set before buildHeader() is called in the list below, because that method parents its widget
    // to m_header.
    m_header = new QWidget(this);
    layout::Column{
        layout::noMargins,
        layout::noSpacing,
        buildHeader(),
        new Divider(Qt::Horizontal, m_header),
    }
        .attachTo(m_header);
    m_layout->addWidget(m_header);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, and with the horizontal bar off, long text has to
    // wrap instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scrollFocusIntoView(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    // The body is made without a parent; setWidget() hands it to the scroll area, which deletes it
    // along with itself.
    scroll->setWidget(buildSections());
    m_body = scroll;
    // The stretch of 1 gives spare height to the body, while the header and the note stay at their
    // own heights.
    m_layout->addWidget(scroll, 1);
    m_layout->addWidget(m_note);
    // The new tile has no value or accessible name until this call.
    refreshReviewerTile();
    // Comes after both halves exist, so that the tab order covers the new widgets.
    TaskPanelWidgets::orderTabStops(this);
}

// The task's status and column, its title and number, and the ways to open it.
QWidget* TaskPreviewView::buildHeader()
{
    auto* header = new QWidget(m_header);
    // Stays null for a missing or empty status and goes into the row below as null; the column
    // chip works the same way.
    Chip* status = nullptr;
    if (m_task.status && !m_task.status->isEmpty()) {
        status =
            new Chip(TaskText::statusTitle(*m_task.status), Theme::status(m_task.status, palette()), header);
        status->setObjectName(QStringLiteral("statusChip"));
    }
    QString columnName;
    // The task holds just the column's id, so the name is looked up in the store. An id that
    // matches no column leaves the name empty and the chip out; a later columnsChanged rebuilds
    // the header and looks again.
    if (m_task.columnId) {
        for (const Column& column : m_store->columns())
            if (column.id == *m_task.columnId) {
                columnName = column.name;
                break;
            }
    }
    Chip* column = nullptr;
    if (!columnName.isEmpty()) {
        column = new Chip(columnName, Theme::muted(palette()), header);
        column->setObjectName(QStringLiteral("columnChip"));
    }
    auto* close = new CloseButton(Tr::tr("Close preview"), header, TaskStyle::previewCloseSize);
    close->setObjectName(QStringLiteral("closePreview"));
    connect(close, &QToolButton::clicked, this, [this] {
        // The callback is optional, and calling an empty std::function throws.
        if (m_onClose)
            m_onClose();
    });

    auto* title = Text(LongText::forWrappingLabel(m_task.title), &Theme::ink)
                      .font(Theme::heading(TaskStyle::previewTitleSize))
                      .wrap()
                      .selectable()
                      .heading()
                      .make(header);
    title->setObjectName(QStringLiteral("previewTitle"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed-width font comes with a size of its own; this brings the number to the
    // caption's size.
    mono.setPixelSize(Theme::font(Theme::TextStyle::caption).pixelSize());
    auto* number = Text(QStringLiteral("#") + m_task.id, &Theme::muted).font(mono).selectable().make(header);

    auto* full = new Button(Tr::tr("Open full task"), ControlEmphasis::primary, header);
    full->setObjectName(QStringLiteral("openFullTask"));
    full->setSymbol(QStringLiteral("macwindow"));
    full->setControlSize(ControlSize::small);
    auto* edit = new Button(Tr::tr("Edit"), header);
    edit->setObjectName(QStringLiteral("editTask"));
    edit->setSymbol(QStringLiteral("pencil"));
    edit->setControlSize(ControlSize::small);
    // The request is put together at the click, from the members as they are then. It carries
    // m_onClose along, so the full view can run the same close callback as this panel.
    connect(full, &QAbstractButton::clicked, this, [this] {
        m_app.navigator().setFullTask(FullTaskRequest{m_store, m_task, m_boardName, m_onClose});
    });
    connect(edit, &QAbstractButton::clicked, this, [this] {
        m_app.navigator().setEditTask(EditTaskRequest{m_store.get(), m_task});
    });

    layout::Column{
        layout::Margins{TaskStyle::panelPadding},
        layout::Spacing{TaskStyle::previewHeaderSpacing},
        layout::Row{layout::Spacing{TaskStyle::chipSpacing}, status, column, layout::Stretch{}, close},
        title,
        number,
        layout::Row{layout::Spacing{TaskStyle::buttonSpacing}, full, edit, layout::Stretch{}},
    }
        .attachTo(header);
    return header;
}

namespace {

// Gives the preview's sections one look: compact, with no symbol and no help text. The name
// becomes the object name, by which the card can be found whatever the language of its title.
TaskSectionCard* previewSection(QWidget* body, const QString& title, const QString& name)
{
    auto* card = new TaskSectionCard(title, TaskSectionCard::Look::compact, QString(), QString(), body);
    card->setObjectName(name);
    return card;
}

} // namespace

// Builds the cards in reading order. Overview, dates and labels may be null when the task has
// nothing for them; signals, GitHub and activity are present for any task.
QWidget* TaskPreviewView::buildSections()
{
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    // Worked out once and passed to both the PR tile and the GitHub card. An address of nothing
    // but blanks counts as no link.
    const bool linked = m_task.prUrl && !trimBlanks(*m_task.prUrl, LineBreaks::trim).isEmpty();
    const QList<TaskLabel> labels = m_task.labelObjects.value_or(QList<TaskLabel>{});
    QWidget* overview = buildOverview(body);
    // The tile gets the full number of labels, though the row of labels further down may show
    // fewer and sum up the rest.
    QWidget* signalsCard = buildSignals(body, int(labels.size()), linked);
    QWidget* dates = buildDates(body);
    QWidget* labelsCard = nullptr;
    if (!labels.isEmpty()) {
        auto* card = previewSection(body, Tr::tr("Labels"), QStringLiteral("labelsSection"));
        // One row: what fits, then "+N".
        auto* flow = new LabelFlow(LabelFlow::Direction::row, card);
        flow->setObjectName(QStringLiteral("flowLabels"));
        flow->setLabels(labels);
        card->addWidget(flow);
        labelsCard = card;
    }
    QWidget* github = buildPullRequest(body, linked);
    QWidget* activity = buildActivity(body);
    layout::Column{
        layout::Margins{TaskStyle::panelPadding},
        layout::Spacing{TaskStyle::sectionSpacing},
        overview,
        signalsCard,
        dates,
        labelsCard,
        github,
        activity,
        layout::Stretch{},
    }
        .attachTo(body);
    return body;
}

// The description, when the task has one.
QWidget* TaskPreviewView::buildOverview(QWidget* body)
{
    if (!m_task.description || m_task.description->isEmpty())
        return nullptr;
    auto* overview = previewSection(body, Tr::tr("Overview"), QStringLiteral("overviewSection"));
    auto* view = new MarkdownView(*m_task.description, overview, m_app.api());
    view->setFont(Theme::font(Theme::TextStyle::callout));
    overview->addWidget(view);
    // The description's text blocks take focus to be read and copied:
    // each is heard as the overview it belongs to.
    view->setAccessibleName(Tr::tr("Overview"));
    for (QTextBrowser* text : view->findChildren<QTextBrowser*>())
        if (text->accessibleName().isEmpty())
            text->setAccessibleName(Tr::tr("Overview"));
    return overview;
}

// The counts at a glance (the reviewers' tile opens their picker), and the
// checklist's progress.
QWidget* TaskPreviewView::buildSignals(QWidget* body, int labelCount, bool linked)
{
    const QList<ChecklistItem> checklist = m_task.checklist.value_or(QList<ChecklistItem>{});
    int completed = 0;
    // An item that doesn't say whether it is completed counts as open.
    for (const ChecklistItem& item : checklist)
        completed += item.completed.value_or(false) ? 1 : 0;
    int assignees = 0;
    // A list with people in it wins over the single assignee: three in the list plus an assignee
    // gives 3, not 4. The single one counts as 1 when the list is missing or empty.
    if (m_task.assignees && !m_task.assignees->isEmpty())
        assignees = int(m_task.assignees->size());
    else if (m_task.assignee)
        assignees = 1;

    auto* signalsCard = previewSection(body, Tr::tr("Task signals"), QStringLiteral("signalsSection"));
    // Makes a tile that just shows a value. Its accessible name joins both texts, as in "Labels:
    // 3", so that the number is not heard without its meaning.
    const auto tile = [signalsCard](const QString& caption, const QString& value, const QString& name) {
        auto* t = new SignalTile(caption, value, false, signalsCard);
        t->setObjectName(name);
        t->setAccessibleName(caption + QStringLiteral(": ") + value);
        // Read, not pressed: a screen reader hears a text, not a button.
        setAccessibleRole(t, QAccessible::StaticText);
        return t;
    };
    auto* assigneesTile =
        tile(Tr::tr("Assignees"), QString::number(assignees), QStringLiteral("assigneesTile"));
    // Not made by the helper above, because this tile can be pressed and its value and accessible
    // name change during the panel's life. Both are set in refreshReviewerTile().
    auto* reviewersTile = new SignalTile(Tr::tr("Reviewers"), QString(), false, signalsCard);
    reviewersTile->setObjectName(QStringLiteral("reviewersTile"));
    connect(reviewersTile, &QAbstractButton::clicked, this, &TaskPreviewView::toggleReviewers);
    m_reviewerTile = reviewersTile;
    auto* labelsTile = tile(Tr::tr("Labels"), QString::number(labelCount), QStringLiteral("labelsTile"));
    auto* checklistTile =
        tile(Tr::tr("Checklist"), QString::number(completed) + u'/' + QString::number(checklist.size()),
             QStringLiteral("checklistTile"));
    auto* prTile = tile(Tr::tr("PR linked"), linked ? Tr::tr("Yes") : Tr::tr("No"), QStringLiteral("prTile"));
    // Five tiles in two columns of equal width take three rows.
    signalsCard->body()->addLayout(layout::Grid{
        2,
        layout::GridSpacing{TaskStyle::tileSpacing, TaskStyle::tileRowSpacing},
        layout::EqualColumns{},
        {assigneesTile, reviewersTile, labelsTile, checklistTile, prTile},
    }
                                       .layout());
    // Without items the tile reads 0/0 and there is no progress to show. The return also keeps the
    // division for the bar below from dividing by zero.
    if (checklist.isEmpty())
        return signalsCard;

    auto* progress = new QWidget(signalsCard);
    progress->setObjectName(QStringLiteral("checklistProgress"));
    auto* caption = Text(Tr::tr("Checklist progress"), &Theme::muted)
                        .style(Theme::TextStyle::caption)
                        .wrap()
                        .make(progress);
    const int percent = checklistPercent(completed, int(checklist.size()));
    auto* value = Text(QString::number(percent) + u'%', &Theme::muted)
                      .style(Theme::TextStyle::caption)
                      .wrap()
                      .make(progress);
    value->setObjectName(QStringLiteral("checklistPercent"));
    auto* bar = new QProgressBar(progress);
    // Counted in thousandths, so the bar moves more finely than the whole percent beside it: 1 of
    // 3 sets it to 333 while the text says 33%.
    bar->setRange(0, 1000);
    bar->setValue(int(std::lround(double(completed) / double(checklist.size()) * 1000.0)));
    bar->setTextVisible(false);
    bar->setObjectName(QStringLiteral("checklistProgressBar"));
    bar->setAccessibleName(Tr::tr("Checklist progress"));
    bar->setFixedHeight(TaskStyle::progressBarHeight);
    layout::Column{
        layout::Margins{TaskStyle::progressInset},
        layout::Spacing{TaskStyle::progressSpacing},
        layout::Row{caption, layout::Stretch{}, value},
        bar,
    }
        .attachTo(progress);
    signalsCard->addWidget(progress);
    return signalsCard;
}

// The task's dates, when it has one.
QWidget* TaskPreviewView::buildDates(QWidget* body)
{
    // One date is enough for the card; the missing side is filled with words, so a task with just
    // an end reads "No start to" and then that date.
    if (!m_task.startDate && !m_task.endDate)
        return nullptr;
    auto* dates = previewSection(body, Tr::tr("Dates"), QStringLiteral("datesSection"));
    // The dates are shown as the task holds them, without the parsing that formatted() does for
    // timestamps.
    auto* text = Text(m_task.startDate.value_or(Tr::tr("No start")) + Tr::tr(" to ") +
                          m_task.endDate.value_or(Tr::tr("no end")),
                      &Theme::ink)
                     .style(Theme::TextStyle::callout)
                     .wrap()
                     .make(dates);
    text->setObjectName(QStringLiteral("datesText"));
    dates->addWidget(text);
    return dates;
}

// The linked pull request, with a way to open it, or a line saying there is none.
QWidget* TaskPreviewView::buildPullRequest(QWidget* body, bool linked)
{
    auto* github = previewSection(body, QStringLiteral("GitHub"), QStringLiteral("githubSection"));
    // The test of linked comes first because prUrl may be empty, and dereferencing it then is
    // undefined. Strict mode makes a malformed address invalid instead of having QUrl repair it.
    const QUrl address =
        linked ? QUrl(trimBlanks(*m_task.prUrl, LineBreaks::trim), QUrl::StrictMode) : QUrl();
    if (!linked || !address.isValid()) {
        github->addWidget(Text(Tr::tr("No pull request linked yet."), &Theme::muted)
                              .style(Theme::TextStyle::callout)
                              .wrap()
                              .make(github));
        return github;
    }
    auto* symbol = new Symbol(QStringLiteral("arrow.triangle.pull"), TaskStyle::pullRequestSymbol,
                              &Theme::accent, github);
    QFont medium = Theme::font(Theme::TextStyle::callout, QFont::Medium);
    auto* linkedText = Text(Tr::tr("Pull request linked"), &Theme::ink).font(medium).make(github);
    // An address of any length: what two lines can show of it, and no
    // more, is laid out.
    // A web address reads as it will open (a look-alike host in its ASCII
    // form); a teammate's file: or app link stays text and opens nothing.
    const std::optional<QUrl> web = LinkAddress::web(m_task.prUrl);
    // Past the return above, linked is true, so prUrl is known to hold a value.
    const QString addressText = LinkAddress::shownText(*m_task.prUrl);
    auto* shown = Text(LongText::forWrappingName(ShownText::address(addressText, 400)), &Theme::muted)
                      .style(Theme::TextStyle::caption)
                      .wrap()
                      .make(github);
    shown->setObjectName(QStringLiteral("prAddress"));
    // Two lines from its start; a longer address goes on below, unseen.
    shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Caps the height at two lines of this label's own font: with a line spacing of 15 pixels,
    // that is 30.
    shown->setMaximumHeight(2 * shown->fontMetrics().lineSpacing());
    // Made from the uncut text, so what the two lines hide can still be read here.
    shown->setToolTip(plainToolTip(addressText));
    Button* open = nullptr;
    // Without a web address the button stays null, and the row is laid out without a way to open
    // the link.
    if (web) {
        open = new Button(Tr::tr("Open"), github);
        open->setObjectName(QStringLiteral("openPullRequest"));
        open->setControlSize(ControlSize::small);
        // The lambda keeps its own copy of the address, as the local one is gone by the time of a
        // click.
        connect(open, &QAbstractButton::clicked, this, [address = *web] { Browser::open(address); });
    }
    github->body()->addLayout(layout::Row{
        // The text takes the spare width; the symbol stays level with its first line and the
        // button is centred beside it.
        layout::Spacing{TaskStyle::pullRequestSpacing},
        layout::Cell{symbol, 0, Qt::AlignTop},
        layout::Cell{layout::Column{layout::Spacing{TaskStyle::textLineSpacing}, linkedText, shown}, 1},
        layout::Cell{open, 0, Qt::AlignVCenter},
    }
                                  .layout());
    return github;
}

// When the task was made and changed, and by whom, a divider between rows.
QWidget* TaskPreviewView::buildActivity(QWidget* body)
{
    auto* activity = previewSection(body, Tr::tr("Recent activity"), QStringLiteral("activitySection"));
    // The rows bring 6 pixels above and below their text, so a divider sits 6 from either
    // neighbour. The card's usual spacing of 8 would add to that; the gap under the title belongs
    // to an outer layout and stays.
    activity->body()->setSpacing(0);
    const auto activityRow = [activity](const QString& caption, const QString& value, bool divided) {
        if (divided)
            activity->addWidget(new Divider(Qt::Horizontal, activity));
        auto* row = new QWidget(activity);
        row->setObjectName(QStringLiteral("activity:") + caption);
        auto* captionText = Text(caption, &Theme::muted).style(Theme::TextStyle::callout).wrap().make(row);
        // A teammate's name of any length: what a few lines show of it.
        auto* shown = Text(LongText::forWrappingName(value), &Theme::ink)
                          .style(Theme::TextStyle::callout)
                          .wrap()
                          .make(row);
        shown->setObjectName(QStringLiteral("activityValue"));
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout::Row{layout::Margins{TaskStyle::activityRowInset}, captionText, layout::Stretch{}, shown}
            .attachTo(row);
        activity->addWidget(row);
    };
    // The first row has no divider above it. Created and Updated are shown even without a
    // timestamp, with a dash as the value.
    activityRow(Tr::tr("Created"), formatted(m_task.createdAt), false);
    activityRow(Tr::tr("Updated"), formatted(m_task.updatedAt), true);
    // The creator, the name or its text may be missing, and in those cases the row is left out.
    if (m_task.createdBy && m_task.createdBy->name && !m_task.createdBy->name->isEmpty())
        activityRow(Tr::tr("Opened by"), *m_task.createdBy->name, true);
    return activity;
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
    // Read after setValue(), since the second form repeats the tile's value. With no reviewers an
    // owner hears "Assign reviewers, 0 selected" and others "Reviewers: None".
    m_reviewerTile->setAccessibleName(owner ? Tr::tr("Assign reviewers, %1 selected").arg(count)
                                            : Tr::tr("Reviewers: %1").arg(m_reviewerTile->value()));
    // Someone who stops being an owner while the popover is open must not go on switching
    // reviewers in it.
    if (!owner && m_popover)
        m_popover->hide();
}

// A click shows the popover or, if it is showing, hides it. It is made at the first click and then
// reused; as a child of the panel rather than of the tile, it outlives rebuilds.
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
    // A save started earlier may still be running when the popover is opened again.
    m_popover->setBusy(m_savingReviewers > 0);
    m_showingReviewers = true;
    // The popover is placed by the tile's rectangle in screen coordinates, taken anew here because
    // the tile moves with scrolling and rebuilds.
    m_popover->popup(QRect(m_reviewerTile->mapToGlobal(QPoint(0, 0)), m_reviewerTile->size()));
}

void TaskPreviewView::switchReviewer(const QString& memberId, bool on)
{
    // A count, not a flag, because switches can overlap: after two quick ones the first answer
    // brings it from 2 to 1 and the popover stays busy until the second.
    ++m_savingReviewers;
    if (m_popover)
        m_popover->setBusy(true);
    // (The queue runs the answer only while the panel lives.)
    ReviewerSaveQueue::of(*m_store).enqueue(
        m_task, memberId, on, this, [this](const std::optional<QString>& failure, const QString& note) {
            --m_savingReviewers;
            m_note->setMergeLine(note);
            // Checked again, as the popover is held by a QPointer and the answer comes later than
            // the switch.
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
    // The closure may run after the panel is gone, so it holds a QPointer instead of a bare this
    // and clears the error just when the panel still exists.
    CardReviewerPicker::alertSaveFailure(this, m_reviewerError.value_or(QString()), [self = QPointer(this)] {
        if (self)
            self->m_reviewerError.reset();
    });
}

} // namespace zelvane
