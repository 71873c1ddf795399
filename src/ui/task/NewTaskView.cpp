#include "ui/task/NewTaskView.h"

#include "core/board/BoardStore.h"
#include "core/board/TaskAttachmentUploadError.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/task/TaskDates.h"
#include "core/task/TaskText.h"
#include "ui/kit/Button.h"
#include "ui/kit/Card.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/DefaultAction.h"
#include "ui/kit/Divider.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/PanelEscape.h"
#include "ui/kit/ScrollFocusIntoView.h"
#include "ui/kit/SeeThroughField.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/TabOrder.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/markdown/MarkdownEditor.h"
#include "ui/task/ChecklistEditorView.h"
#include "ui/task/TaskPanelWidgets.h"
#include "ui/task/TaskStyle.h"

#include "core/text/TrimBlanks.h"
#include <QCoroTask>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvane {

NewTaskView::NewTaskView(AppState& app, BoardStore& store, QString initialColumnId,
                         std::optional<QString> githubRepo, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_app(app), m_store(store), m_initialColumnId(std::move(initialColumnId)),
      m_githubRepo(std::move(githubRepo)), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("newTaskView"));
    setAccessibleName(Tr::tr("New task"));
    QBoxLayout* root = layout::Column{layout::noMargins}.attachTo(this);
    auto* surface = new TaskPanelSurface(this);
    root->addWidget(surface);
    QBoxLayout* stack = layout::Column{layout::noMargins, layout::noSpacing}.attachTo(surface);
    stack->addWidget(buildHeader());
    stack->addWidget(new Divider(Qt::Horizontal, surface));
    m_scroll = new QScrollArea(surface);
    m_scroll->setObjectName(QStringLiteral("newTaskScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from field to field (each brought into view), not to the area.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    scrollFocusIntoView(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(buildForm());
    stack->addWidget(m_scroll, 1);

    panelEscape(this, [this] { leave(); });
    // Return adds the task from the title, the address, a chip or a toggle
    // alike; the overview keeps it for line breaks.
    setDefaultAction(this, m_addButton);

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
    for (const Column& column : m_store->columns())
        if (column.id == m_columnId)
            return column.name;
    return QStringLiteral("column");
}

bool NewTaskView::canCreate() const
{
    return !m_saving && !m_descriptionField->isUploading() && !m_picking && m_reading == 0 &&
           !trimBlanks(m_title, LineBreaks::trim).isEmpty() && !m_columnId.isEmpty() &&
           !dateRangeProblem(m_startDate, m_endDate) && !m_boardDeleted;
}

bool NewTaskView::holdsInput() const
{
    return !trimBlanks(m_title, LineBreaks::trim).isEmpty() ||
           !trimBlanks(m_description, LineBreaks::trim).isEmpty() || !m_selectedLabels.isEmpty() ||
           !m_assignees.isEmpty() || !m_reviewers.isEmpty() ||
           !trimBlanks(m_prUrl, LineBreaks::trim).isEmpty() || m_isLocked || m_startDate || m_endDate ||
           !m_checklist.isEmpty() || !m_files.isEmpty() || m_reading > 0 || m_saving ||
           ChecklistEditorView::typingIn(this);
}

void NewTaskView::placeDraft(HeldDraft& draft) const
{
    draft.place = HeldDraft::Place::newTask;
    draft.boardId = m_store->boardId();
    if (!m_columnId.isEmpty())
        draft.columnId = m_columnId;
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
    if (m_columnId.isEmpty()) {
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
    const QString title = trimBlanks(m_title, LineBreaks::trim);
    if (!canCreate())
        return;
    m_errorText.reset();
    setSaving(true);
    BoardStore::NewTask task;
    task.title = title;
    task.description = trimBlanks(m_description, LineBreaks::trim);
    task.columnId = m_columnId;
    task.labels = QStringList(m_selectedLabels.cbegin(), m_selectedLabels.cend());
    task.assignees = QStringList(m_assignees.cbegin(), m_assignees.cend());
    task.reviewers = QStringList(m_reviewers.cbegin(), m_reviewers.cend());
    task.labels.sort();
    task.assignees.sort();
    task.reviewers.sort();
    task.prUrl = trimBlanks(m_prUrl, LineBreaks::trim);
    task.isLocked = m_isLocked;
    task.startDate = m_startDate;
    task.endDate = m_endDate;
    task.checklist = m_checklist;
    task.files = m_files;
    m_requests.start(runCreate(std::move(task)));
}

// The creation runs to its end whatever happens to the panel meanwhile (the
// write keeps the board's store for it). Its outcome goes to the panel while
// the panel is there and open, and to the board's error line otherwise: so
// the await is not settled, and the ticket says whether the panel may be
// touched.
QCoro::Task<void> NewTaskView::runCreate(BoardStore::NewTask task)
{
    // (Not a reference: a store that nobody shows any more has no error
    // line to speak of.)
    const QPointer<BoardStore> store = m_store.get();
    const Requests::Ticket panel = m_requests.ticket();
    std::optional<QString> failure;   // for the panel's error line
    std::optional<QString> boardNote; // for the board's error line
    QString createdId;
    try {
        const QString id = co_await store->createTask(std::move(task));
        createdId = id;
    } catch (const TaskAttachmentUploadError& error) {
        // The task exists and the board shows it: creating is done.
        createdId = error.taskId();
        boardNote = Tr::tr("Task created, but ") + error.failedUpload().name +
                    Tr::tr(" could not be attached: ") + Log::describe(error);
    } catch (const APIError& error) {
        failure = Log::describe(error);
    } catch (const std::exception& error) {
        failure = Log::describe(error);
    }
    if (panel.current() && !m_closed) {
        // The board screen puts the keyboard on the new task's card as the
        // panel closes.
        if (!failure)
            setProperty("createdTaskId", createdId);
        finish(failure, boardNote);
        co_return;
    }
    const std::optional<QString> note = failure ? failure : boardNote;
    if (note && store)
        store->setError(note);
    else if (note)
        qCWarning(lcBoard).noquote() << "Creating a task failed after its board closed:" << *note;
}

void NewTaskView::finish(std::optional<QString> failure, std::optional<QString> boardNote)
{
    setSaving(false);
    if (failure) {
        m_errorText = failure;
        refresh();
        // The line stands at the top of the form: a user who scrolled down
        // to the last fields would not see why nothing happened.
        QTimer::singleShot(0, this, [this] {
            if (m_errorLine->row()->isVisible())
                m_scroll->ensureWidgetVisible(m_errorLine->row(), 0, 16);
        });
        return;
    }
    if (boardNote)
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
    // Kept open after its board screen went, the panel lies in an overlay.
    if (m_boardDeleted)
        OverlayHost::dismiss(this);
}

void NewTaskView::leave()
{
    HeldInput::leave(this, [this] { close(); });
}

QString NewTaskView::boardGoneText() const
{
    return m_boardGoneText.isEmpty() ? Tr::tr("This board was deleted.") : m_boardGoneText;
}

void NewTaskView::setBoardGoneText(const QString& text)
{
    m_boardGoneText = text;
    refresh();
}

void NewTaskView::setBoardDeleted(bool deleted)
{
    if (deleted == m_boardDeleted)
        return;
    m_boardDeleted = deleted;
    // The board screen that would hide the panel has gone with its board.
    if (deleted)
        m_onClose = {};
    refresh();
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
    m_caption->setText((Tr::tr("Add Task to ") + columnName()).toUpper());
    m_addButton->setEnabled(canCreate());
    m_addButton->setText(m_saving ? QString() : Tr::tr("Add Task"));
    m_addButton->findChild<Spinner*>()->setVisible(m_saving);
    m_errorLine->setError(m_boardDeleted ? std::optional(boardGoneText()) : m_errorText);
    const auto problem = dateRangeProblem(m_startDate, m_endDate);
    m_dateProblem->setError(problem);
    m_reviewerBlock->setVisible(!trimBlanks(m_prUrl, LineBreaks::trim).isEmpty() || !m_reviewers.isEmpty());
    m_fileProblemLabel->setError(m_fileProblems.join(QLatin1Char('\n')));
    m_readingLabel->setVisible(m_reading > 0);
}

// --- Header.

QWidget* NewTaskView::buildHeader()
{
    auto* header = new QWidget(this);
    m_caption = blockCaption(QString(), header);
    m_caption->setObjectName(QStringLiteral("columnCaption"));
    m_caption->setFont(Theme::font(Theme::TextStyle::caption));
    QFont captionFont = m_caption->font();
    captionFont.setWeight(QFont::DemiBold);
    m_caption->setFont(captionFont);
    m_titleField = new QLineEdit(header);
    m_titleField->setObjectName(QStringLiteral("titleField"));
    m_titleField->setPlaceholderText(Tr::tr("Task title…"));
    m_titleField->setAccessibleName(Tr::tr("Task title"));
    m_titleField->setFont(Theme::heading(TaskStyle::newTitleSize));
    m_titleField->setFrame(false);
    seeThrough(m_titleField);
    auto* titleBox = new Card(header, Theme::radiusMd, 0, Theme::fill(palette()));
    titleBox->setContentsMargins(TaskStyle::newTitleInset);
    layout::Column{layout::noMargins, m_titleField}.attachTo(titleBox);
    auto* closeButton = new CloseButton(Tr::tr("Close"), header, TaskStyle::newCloseSymbol);
    closeButton->setObjectName(QStringLiteral("closeButton"));

    m_addButton = new Button(Tr::tr("Add Task"), ControlEmphasis::primary, header);
    m_addButton->setObjectName(QStringLiteral("addTaskButton"));
    m_addButton->setMinimumWidth(m_addButton->sizeHint().width());
    auto* spinner = new Spinner(Spinner::Size::small, m_addButton);
    spinner->hide();
    layout::Row{layout::noMargins, layout::Cell{spinner, 0, Qt::AlignCenter}}.attachTo(m_addButton);
    auto* cancel = new Button(Tr::tr("Cancel"), header);
    cancel->setObjectName(QStringLiteral("cancelButton"));

    layout::Column{
        layout::Margins{TaskStyle::panelPadding},
        layout::Spacing{TaskStyle::newHeaderSpacing},
        layout::Row{
            layout::Spacing{TaskStyle::newCloseSpacing},
            layout::Cell{layout::Column{layout::Spacing{TaskStyle::newCaptionSpacing}, m_caption, titleBox},
                         1},
            layout::Cell{closeButton, 0, Qt::AlignTop},
        },
        layout::Row{layout::Spacing{TaskStyle::buttonSpacing}, m_addButton, cancel, layout::Stretch{}},
    }
        .attachTo(header);

    // The title leads into the form: the buttons beside and below it come
    // after the fields, the commit first and Close last.
    setTabAfterContent(m_addButton);
    setTabAfterContent(cancel);
    setTabAfterContent(closeButton, 2);

    connect(m_titleField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_title = text;
        refresh();
    });
    connect(m_addButton, &QAbstractButton::clicked, this, &NewTaskView::create);
    connect(closeButton, &QToolButton::clicked, this, &NewTaskView::leave);
    connect(cancel, &QAbstractButton::clicked, this, &NewTaskView::leave);
    return header;
}

} // namespace zelvane
