/*
 * Edits one task in a panel over the window and saves what changed. Each control writes into
 * m_fields and calls refresh(), which compares with m_base, the values the panel opened with, and
 * sets the buttons, notes and errors to match. Saving sends only the difference, in a coroutine
 * that may outlive the panel and then reports to the board's store instead. Board signals keep the
 * choices current and take out members and labels that have left. Cancel, Escape and a finished
 * save all end in closeEditor(), which runs the close callback once.
 */
#include "ui/task/TaskDetailView.h"

#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/task/TaskDates.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/Card.h"
#include "ui/kit/Divider.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/PanelEscape.h"
#include "ui/kit/ScrollFocusIntoView.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/markdown/MarkdownEditor.h"
#include "ui/pullrequests/PullRequestPicker.h"
#include "ui/task/LeftBoardNote.h"
#include "ui/task/TaskPanelWidgets.h"
#include "ui/task/TaskSectionCard.h"
#include "ui/task/TaskStyle.h"
#include "ui/task/TaskTitleField.h"

#include "core/text/TrimBlanks.h"
#include <QBoxLayout>
#include <QCoroTask>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>

#include <algorithm>

namespace zelvane {

// m_base is read from m_task because the task argument has been moved from by then, and m_fields
// starts as a copy of m_base. Members are initialised in the order of their declaration, so the
// three must stay declared in that order.
TaskDetailView::TaskDetailView(AppState& app, BoardStore& store, Task task, std::function<void()> onClose,
                               QWidget* parent)
    : QWidget(parent), m_app(app), m_store(store), m_task(std::move(task)),
      m_base(TaskEditFields::of(m_task)), m_fields(m_base), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("taskDetailView"));
    // Shown over the window, which it keeps to itself until it closes.
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(Tr::tr("Edit Task"));
    auto* surface = new TaskPanelSurface(this);
    layout::Column{layout::noMargins, layout::noSpacing, surface}.attachTo(this);
    QWidget* header = buildHeader();
    auto* headerDivider = new Divider(Qt::Horizontal, surface);
    m_scroll = buildContent(surface);
    // (Below the fields, where it stays in view however far they scroll.)
    m_leftBoardNote = new LeftBoardNote(surface);
    m_leftBoardNote->setContentsMargins(TaskStyle::editNoteInset);
    m_errorLine = buildSaveError(surface);
    auto* footerDivider = new Divider(Qt::Horizontal, surface);
    layout::Column{
        layout::noMargins, layout::noSpacing, header,        headerDivider, layout::Cell{m_scroll, 1},
        m_leftBoardNote,   m_errorLine,       footerDivider, buildFooter(),
    }
        .attachTo(surface);

    panelEscape(this, [this] { cancel(); });
    // The shortcut fires whatever the state of the save button, so it has to ask canSave() itself.
    auto* saveKey = new QShortcut(QKeySequence::Save, this, this, [this] {
        if (canSave())
            save();
    });
    // Keeps the key to this panel: it works while the focus is on the panel or one of its
    // children.
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);

    // Qt calls slots in the order they were connected. The two drop functions come before the
    // rebuilds on the same signals, so ids that have left are out of m_fields before the choices
    // are built from the new lists.
    connect(&store, &BoardStore::columnsChanged, this, &TaskDetailView::rebuildColumns);
    connect(&store, &BoardStore::membersChanged, this, &TaskDetailView::dropMembersThatLeft);
    connect(&store, &BoardStore::labelsChanged, this, &TaskDetailView::dropLabelsThatLeft);
    connect(&store, &BoardStore::membersChanged, this, &TaskDetailView::rebuildMembers);
    connect(&store, &BoardStore::membersChanged, this,
            [this] { m_description->setMembers(m_store->members()); });
    connect(&store, &BoardStore::labelsChanged, this, &TaskDetailView::rebuildLabels);
    connect(&app, &AppState::boardsChanged, this, &TaskDetailView::updateLinkedRepo);
    connect(&store, &BoardStore::lastSyncedAtChanged, this, &TaskDetailView::boardReloaded);

    // Ids the board had already lost when the panel opened go quietly: the
    // panel never offered them. (Only from lists the board has loaded.)
    if (store.membersLoaded())
        dropMembersThatLeft();
    // An empty label list may just mean that nothing has been loaded, so it counts only after a
    // sync. Without this test, labels that still exist could be taken for lost ones.
    if (store.lastSyncedAt() || !store.labels().isEmpty())
        dropLabelsThatLeft();
    rebuildColumns();
    rebuildMembers();
    rebuildLabels();
    // Comes last because refresh() touches widgets from the editor, the settings and the footer,
    // which must all exist by now.
    refresh();
}

TaskDetailView::~TaskDetailView()
{
    // From here holdsInput() answers no and closeEditor() does nothing, so a late call during
    // destruction cannot run the close callback.
    m_closed = true;
}

// --- State.

bool TaskDetailView::isDirty() const
{
    // Compares values, so typing a change and then undoing it by hand makes the panel clean again.
    return m_fields != m_base;
}

void TaskDetailView::placeDraft(HeldDraft& draft) const
{
    draft.place = HeldDraft::Place::editTask;
    draft.title = Tr::tr("Edit Task: ") + m_task.title;
    draft.boardId = m_store->boardId();
    draft.taskId = m_task.id;
    // Only what the user changed comes back: a field left as the task had it
    // takes the task as it is then, a teammate's change included.
    const QStringList untouched{m_task.title, m_task.description.value_or(QString()),
                                m_task.prUrl.value_or(QString())};
    draft.texts.removeIf([&untouched](const HeldDraft::Text& text) { return untouched.contains(text.text); });
}

bool TaskDetailView::holdsInput() const
{
    // A closed panel holds nothing, even if its fields still differ, so edits the user has already
    // left are not offered again.
    return !m_closed && isDirty();
}

QList<Column> TaskDetailView::columnChoices() const
{
    QList<Column> choices;
    for (const Column& column : m_store->columns()) {
        // Managed columns are left out, except the one the task is in, which must be listed for
        // the present choice to show. It is taken from m_task and not from m_fields, so it stays
        // on offer after another column is picked.
        if (!column.isManaged() || (m_task.columnId && column.id == *m_task.columnId))
            choices.append(column);
    }
    return choices;
}

// The one place that decides whether a save may start; the button's state, its click and the
// shortcut all ask here. A condition added here needs a signal that leads to refresh(), or the
// button will lag behind it.
bool TaskDetailView::canSave() const
{
    // A title of white space alone (line breaks included) cannot be saved.
    return isDirty() && !m_saving && !m_description->isUploading() &&
           !trimBlanks(m_fields.title, LineBreaks::trim).isEmpty() &&
           !dateRangeProblem(m_fields.startDate, m_fields.endDate) && !m_boardDeleted;
}

void TaskDetailView::save()
{
    // The old failure is cleared first, so that the refresh() inside setSaving() already shows the
    // panel without it.
    m_errorText.reset();
    m_failedChanges.reset();
    setSaving(true);
    // The difference is worked out now and passed by value, so the coroutine does not read
    // m_fields later.
    m_requests.start(runSave(m_fields.changes(m_base)));
}

// A save can fail on the way back although the service has stored it. After each reload this
// compares the failed changes with the live task and withdraws the error if all of them are there.
void TaskDetailView::boardReloaded()
{
    if (!m_errorText || !m_failedChanges || m_saving)
        return;
    const QList<Task>& tasks = m_store->tasks();
    const auto live =
        std::find_if(tasks.cbegin(), tasks.cend(), [&](const Task& t) { return t.id == m_task.id; });
    if (live == tasks.cend())
        return;
    // Both sides are differences from the same m_base, so they can be compared key by key. Say the
    // title was A and B was sent: a live title of B gives an equal value, while a live title of A
    // gives no entry, which counts as unequal and leaves the error standing.
    const QJsonObject held = TaskEditFields::of(*live).changes(m_base);
    for (auto it = m_failedChanges->constBegin(); it != m_failedChanges->constEnd(); ++it) {
        if (held.value(it.key()) != it.value())
            return;
    }
    // The save was done after all: its error no longer tells the truth.
    m_errorText.reset();
    m_failedChanges.reset();
    refresh();
}

// The save runs to its end whatever happens to the panel meanwhile (the
// write keeps the board's store for it). Its outcome goes to the panel while
// the panel is there and open, and a failure to the board's error line
// otherwise: so the await is not settled, and the ticket says whether the
// panel may be touched.
QCoro::Task<void> TaskDetailView::runSave(QJsonObject fields)
{
    // Kept because fields is moved into the call below, and a failure needs the values again for
    // boardReloaded().
    const QJsonObject sent = fields;
    // (Not a reference: a store that nobody shows any more has no error
    // line to speak of.)
    const QPointer<BoardStore> store = m_store.get();
    // Taken before the wait, while the panel is known to exist.
    const Requests::Ticket panel = m_requests.ticket();
    // (Lists go merged onto the service's, so a teammate's change since the
    // panel opened stays.)
    const QJsonObject base = m_base.lists();
    // The outcome is gathered in locals, since no member may be touched until the ticket has been
    // checked.
    std::optional<QString> failure;
    QString mergeLine;
    try {
        const TaskListMerge merged = co_await store->updateTaskLists(m_task.id, std::move(fields), base);
        mergeLine = merged.line();
    } catch (const APIError& error) {
        failure = Log::describe(error);
    } catch (const std::exception& error) {
        failure = Log::describe(error);
    }
    // The order of the test matters: m_closed is a member, and is read only once the ticket says
    // the panel is still there. In this branch the store gets the failure or the merge line; if
    // the store has gone too, a failure is logged and a merge line is dropped.
    if (!panel.current() || m_closed) {
        if (failure && store)
            store->setError(failure);
        else if (!failure && !mergeLine.isEmpty() && store)
            store->setError(mergeLine);
        else if (failure)
            qCWarning(lcBoard).noquote() << "Saving a task failed after its board closed:" << *failure;
        co_return;
    }
    // Comes before the outcome is stored, because boardReloaded() passes over a failure while
    // m_saving is set. It also opens the fields again for another try.
    setSaving(false);
    if (failure) {
        m_errorText = failure;
        // Set together with m_errorText: boardReloaded() needs both before it will withdraw an
        // error.
        m_failedChanges = sent;
        refresh();
    } else {
        // The panel closes on the board, whose line says what the merge left
        // out.
        if (!mergeLine.isEmpty() && store)
            store->setError(mergeLine);
        // Has to be the last step, as the close callback may end the panel.
        closeEditor();
    }
}

void TaskDetailView::dropMembersThatLeft()
{
    // The base lists are handed over beside the edited ones. If a member who was already assigned
    // leaves, the id can go from both, and the panel does not turn dirty over something the user
    // never did.
    if (m_leftBoardNote->membersLoaded(m_store->members(), {&m_fields.assignees, &m_fields.reviewers},
                                       {&m_base.assignees, &m_base.reviewers}))
        refresh();
}

void TaskDetailView::dropLabelsThatLeft()
{
    if (m_leftBoardNote->labelsLoaded(m_store->labels(), {&m_fields.labelIds}, {&m_base.labelIds}))
        refresh();
}

QString TaskDetailView::boardGoneText() const
{
    // An empty text stands for the default, so setBoardGoneText() with an empty string brings the
    // default back.
    return m_boardGoneText.isEmpty() ? Tr::tr("This board was deleted.") : m_boardGoneText;
}

void TaskDetailView::setBoardGoneText(const QString& text)
{
    m_boardGoneText = text;
    refresh();
}

void TaskDetailView::setBoardDeleted(bool deleted)
{
    if (deleted == m_boardDeleted)
        return;
    // While this is set canSave() refuses, and refresh() shows the board's text in place of a save
    // error; the fields stay as they are.
    m_boardDeleted = deleted;
    refresh();
}

void TaskDetailView::cancel()
{
    // Closes nothing by itself: closeEditor() is handed over as the step to take once leaving is
    // settled.
    HeldInput::leave(this, [this] { closeEditor(); });
}

void TaskDetailView::closeEditor()
{
    if (m_closed)
        return;
    // Set before the callback, which may destroy the panel or lead back here; the callback
    // therefore runs at most once.
    m_closed = true;
    if (m_onClose)
        m_onClose();
}

void TaskDetailView::setSaving(bool saving)
{
    m_saving = saving;
    // Nothing typed during a save may be dropped by it: the fields wait.
    m_title->setReadOnly(saving);
    m_description->setEnabled(!saving);
    m_prUrl->setEnabled(!saving);
    m_settings->setEnabled(!saving);
    refresh();
}

// Derives what the panel shows from m_fields, m_base and the flags. It can be called at any time
// once the widgets exist, and must be called after a change to any of these.
void TaskDetailView::refresh()
{
    const bool dirty = isDirty();
    m_unsaved->setVisible(dirty && !m_saving);
    m_saveButton->setEnabled(canSave());
    m_saveButton->setText(m_saving ? QString() : Tr::tr("Save Changes"));
    // Finds the spinner as a child of the button, where buildFooter() puts it. The result is not
    // tested for null, so the spinner has to stay inside the button.
    m_saveButton->findChild<Spinner*>()->setVisible(m_saving);
    // A deleted board outranks a failed save. m_errorText is left alone, so the save error shows
    // again if the board's flag is taken back.
    const std::optional<QString> error = m_boardDeleted ? std::optional(boardGoneText()) : m_errorText;
    m_saveError->setError(error);
    // Edits for a board that is gone are kept only to be copied.
    m_keptNote->setVisible(!m_boardDeleted);
    m_errorLine->setVisible(bool(error));

    const auto problem = dateRangeProblem(m_fields.startDate, m_fields.endDate);
    m_dateProblem->setError(problem);
    // Shown once there is a request to review, but also while reviewers are set, so that clearing
    // the address does not hide people who are still chosen. An address of blanks counts as none.
    m_reviewersCard->setVisible(!trimBlanks(m_fields.prUrl, LineBreaks::trim).isEmpty() ||
                                !m_fields.reviewers.isEmpty());
}

// --- Frame.

// The fields: the editor beside the settings, or above them in a narrow panel.
QScrollArea* TaskDetailView::buildContent(QWidget* surface)
{
    auto* scroll = new QScrollArea(surface);
    scroll->setObjectName(QStringLiteral("taskDetailScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scrollFocusIntoView(scroll);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    // Its direction follows the panel's width.
    m_arrangement = new QBoxLayout(QBoxLayout::LeftToRight);
    m_arrangement->setSpacing(TaskStyle::editArrangementSpacing);
    m_editor = buildEditor();
    m_settings = buildSettings();
    // The stretch of 1 against 0 gives spare width to the editor, while the settings keep their
    // own.
    m_arrangement->addWidget(m_editor, 1, Qt::AlignTop);
    m_arrangement->addWidget(m_settings, 0, Qt::AlignTop);
    layout::Column{layout::Margins{TaskStyle::editPadding}, m_arrangement, layout::Stretch{}}.attachTo(
        content);
    scroll->setWidget(content);
    // The viewport is watched and not the panel, because a vertical scroll bar that appears
    // narrows the viewport without any change to the panel's size.
    scroll->viewport()->installEventFilter(this);
    return scroll;
}

// Why the last save failed, and that the edits wait here for the next one.
QWidget* TaskDetailView::buildSaveError(QWidget* surface)
{
    auto* line = new QWidget(surface);
    line->setObjectName(QStringLiteral("saveError"));
    // The text and its row are made together; refresh() fills the text and then shows or hides the
    // whole line around it.
    m_saveError = ErrorLine::marked(QStringLiteral("saveErrorText"), line);
    m_keptNote =
        Text(Tr::tr("Your edits are kept in this window until they save successfully."), &Theme::muted)
            .style(Theme::TextStyle::caption)
            .wrap()
            .make(line);
    layout::Column{
        layout::Margins{TaskStyle::editErrorInset},
        layout::Spacing{TaskStyle::textLineSpacing},
        m_saveError->row(),
        m_keptNote,
    }
        .attachTo(line);
    return line;
}

QWidget* TaskDetailView::buildHeader()
{
    auto* header = new QWidget(this);
    QColor tint = Theme::primary(palette());
    tint.setAlphaF(0.12);
    auto* tile = new Card(header, TaskStyle::editTileRadius, TaskStyle::editTilePadding, tint);
    layout::Column{
        layout::noMargins,
        new Symbol(QStringLiteral("square.and.pencil"), TaskStyle::editSymbol, &Theme::primary, tile),
    }
        .attachTo(tile);
    auto* heading = Text(Tr::tr("Edit Task"), &Theme::ink)
                        .font(Theme::heading(TaskStyle::editTitleSize))
                        .heading()
                        .make(header);
    auto* line = Text(Tr::tr("Update the details and keep work moving."), &Theme::muted)
                     .style(Theme::TextStyle::callout)
                     .wrap()
                     .make(header);
    // The texts take the width left, so a wrapping label has room to stay on one line.
    layout::Row{
        layout::Margins{TaskStyle::editHeaderPadding},
        layout::Spacing{TaskStyle::editHeaderSpacing},
        tile,
        layout::Cell{layout::Column{layout::Spacing{TaskStyle::editHeaderTextSpacing}, heading, line}, 1},
    }
        .attachTo(header);
    return header;
}

QWidget* TaskDetailView::buildEditor()
{
    auto* card = new Card(nullptr, TaskStyle::editorRadius, TaskStyle::editorPadding);
    card->setObjectName(QStringLiteral("editorCard"));
    // Builds a caption over a control and returns it as a layout still to be attached. The widgets
    // already belong to the card; an empty symbol name leaves the mark null.
    const auto group = [card](const QString& heading, const QString& symbol, QWidget* control) {
        QWidget* mark =
            symbol.isEmpty() ? nullptr : new Symbol(symbol, TaskStyle::sectionSymbol, &Theme::ink, card);
        auto* title = Text(heading, &Theme::ink)
                          .style(Theme::TextStyle::callout)
                          .semibold()
                          .wrap()
                          .heading()
                          .make(card);
        return layout::Column{
            layout::Spacing{TaskStyle::editorCaptionSpacing},
            layout::Row{
                layout::Spacing{TaskStyle::sectionTitleSpacing},
                mark,
                layout::Cell{title, 1},
            },
            control,
        };
    };

    m_title = new TaskTitleField(card);
    m_title->setObjectName(QStringLiteral("titleField"));
    m_title->setPlaceholderText(Tr::tr("Give this task a clear title"));
    m_title->setAccessibleName(Tr::tr("Title"));
    QFont titleFont = Theme::font(Theme::TextStyle::body);
    titleFont.setPixelSize(titleFont.pixelSize() + 4);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    // Filled before textChanged is connected. A signal at this point would run refresh() while the
    // footer's widgets do not exist yet; the description and the request field below keep the same
    // order.
    m_title->setText(m_fields.title);
    auto* titleBox =
        new Card(card, TaskStyle::titleBoxRadius, TaskStyle::titleBoxPadding, Theme::fill(palette()));
    layout::Column{layout::noMargins, m_title}.attachTo(titleBox);
    const layout::Column titleGroup = group(Tr::tr("Title"), QString(), titleBox);
    connect(m_title, &QPlainTextEdit::textChanged, this, [this] {
        m_fields.title = m_title->text();
        refresh();
    });

    MarkdownEditor::Options description;
    description.minHeight = TaskStyle::descriptionMinimumHeight;
    description.members = m_store->members();
    description.textName = Tr::tr("Description");
    m_description = new MarkdownEditor(description, card, m_app.api());
    m_description->setObjectName(QStringLiteral("descriptionEditor"));
    m_description->loadText(m_fields.description);
    const layout::Column descriptionGroup = group(Tr::tr("Description"), QString(), m_description);
    connect(m_description, &MarkdownEditor::textChanged, this, [this](const QString& text) {
        m_fields.description = text;
        refresh();
    });
    // canSave() refuses while the description is uploading, so the button has to be looked at
    // again when that starts and ends.
    connect(m_description, &MarkdownEditor::uploadingChanged, this, &TaskDetailView::refresh);

    m_prUrl = new PullRequestPicker(m_app.api(), m_store->boardId(), std::nullopt, m_fields.prUrl,
                                    QStringLiteral("https://github.com/owner/repo/pull/123"), card);
    // Needs m_prUrl, so it can run only after the picker is made; later calls come from
    // boardsChanged.
    updateLinkedRepo();
    const layout::Column requestGroup =
        group(Tr::tr("Pull / merge request"), QStringLiteral("link"), m_prUrl);
    connect(m_prUrl, &PullRequestPicker::urlChanged, this, [this](const QString& url) {
        m_fields.prUrl = url;
        refresh();
    });
    layout::Column{
        layout::noMargins, layout::Spacing{TaskStyle::editorGroupSpacing}, titleGroup, descriptionGroup,
        requestGroup,
    }
        .attachTo(card);
    return card;
}

QWidget* TaskDetailView::buildFooter()
{
    auto* footer = new QWidget(this);
    m_unsaved = new QWidget(footer);
    m_unsaved->setObjectName(QStringLiteral("unsavedChanges"));
    layout::Row{
        layout::noMargins,
        layout::Spacing{TaskStyle::unsavedSpacing},
        new Symbol(QStringLiteral("pencil.circle"), TaskStyle::unsavedSymbol, &Theme::warning, m_unsaved),
        Text(Tr::tr("Unsaved changes"), &Theme::warning)
            .style(Theme::TextStyle::caption)
            .wrap()
            .make(m_unsaved),
    }
        .attachTo(m_unsaved);

    auto* cancelButton = new Button(Tr::tr("Cancel"), footer);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(cancelButton, &QAbstractButton::clicked, this, &TaskDetailView::cancel);

    m_saveButton = new Button(Tr::tr("Save Changes"), ControlEmphasis::primary, footer);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    // Fixed while the button still has its text. During a save the text is emptied for the
    // spinner, and without this minimum the button would shrink and the footer would shift.
    m_saveButton->setMinimumWidth(m_saveButton->sizeHint().width());
    auto* spinner = new Spinner(Spinner::Size::small, m_saveButton);
    layout::Row{layout::noMargins, layout::Cell{spinner, 0, Qt::AlignCenter}}.attachTo(m_saveButton);
    // Starts hidden; refresh() shows it while a save is running.
    spinner->hide();
    connect(m_saveButton, &QAbstractButton::clicked, this, [this] {
        if (canSave())
            save();
    });
    layout::Row{
        layout::Margins{TaskStyle::editFooterPadding},
        m_unsaved,
        layout::Stretch{},
        cancelButton,
        m_saveButton,
    }
        .attachTo(footer);
    return footer;
}

void TaskDetailView::updateLinkedRepo()
{
    // Stays empty when the board is not in the app's list or has no repository. The picker is told
    // in either case, so an old repository does not linger.
    std::optional<QString> repo;
    for (const Board& board : m_app.boards()) {
        if (board.id == m_store->boardId()) {
            repo = board.githubRepo;
            break;
        }
    }
    m_prUrl->setBoard(m_store->boardId(), repo);
}

bool TaskDetailView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        updateArrangement();
    // The event is passed on and not swallowed, since the scroll area needs the resize for its own
    // layout.
    return QWidget::eventFilter(watched, event);
}

// Puts the settings beside the editor when both fit, and below it otherwise. It runs on each
// resize of the viewport, so it returns early unless the direction has to change.
void TaskDetailView::updateArrangement()
{
    const int available =
        m_scroll->viewport()->width() - TaskStyle::editPadding.left() - TaskStyle::editPadding.right();
    // Both cards and the gap must fit inside the padding. If the editor needed 400, the gap 20 and
    // the settings 300, then 720 would put them side by side and 719 would stack them.
    const bool sideBySide = available >= editorMinWidth + TaskStyle::editArrangementSpacing + settingsWidth;
    const auto direction = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The layout starts as left to right, so the direction alone would make a wide first pass look
    // done and the settings would never get their fixed width. The property marks that one pass
    // has been made.
    if (m_arrangement->direction() == direction && m_settings->property("arranged").isValid())
        return;
    m_settings->setProperty("arranged", true);
    m_arrangement->setDirection(direction);
    if (sideBySide) {
        m_settings->setFixedWidth(settingsWidth);
        // Aligned to the top, the shorter card keeps its own height and is not stretched to that
        // of its neighbour.
        m_arrangement->setAlignment(m_editor, Qt::AlignTop);
        m_arrangement->setAlignment(m_settings, Qt::AlignTop);
    } else {
        // A fixed width is a minimum and a maximum at once, so both have to be released before the
        // settings can take the full width.
        m_settings->setMinimumWidth(0);
        m_settings->setMaximumWidth(QWIDGETSIZE_MAX);
        // No alignment lets each card fill its cell when they are stacked.
        m_arrangement->setAlignment(m_editor, Qt::Alignment());
        m_arrangement->setAlignment(m_settings, Qt::Alignment());
    }
}

} // namespace zelvane
