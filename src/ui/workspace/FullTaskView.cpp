#include "ui/workspace/FullTaskView.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Divider.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/LockedPanel.h"
#include "ui/kit/MessageBoxes.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/PanelEscape.h"
#include "ui/kit/QuietUnseen.h"
#include "ui/kit/TabOrder.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/pullrequests/MergeVerificationSheet.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/task/ChecklistEditorView.h"
#include "ui/workspace/ChangedFilesCard.h"
#include "ui/workspace/DiscussionCard.h"
#include "ui/workspace/FullTaskToolbar.h"
#include "ui/workspace/FullTaskWidgets.h"
#include "ui/workspace/PullRequestCard.h"
#include "ui/workspace/TaskDetailsCard.h"
#include "ui/workspace/TaskHeaderCard.h"
#include "ui/workspace/TaskSummarySidebar.h"

#include "core/text/TrimBlanks.h"
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvane {

using namespace FullTaskWidgets;

namespace {

QScrollArea* scrollArea()
{
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    return area;
}

} // namespace

FullTaskView::FullTaskView(AppState& app, const ScreenMakers& makers, const FullTaskRequest& request,
                           std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_makers(makers)
{
    // Built whole before it shows: a reader hears it as it opens, not each
    // of its widgets as it is made.
    const QuietUnseen quiet;
    setObjectName(QStringLiteral("fullTaskView"));
    m_controller = new FullTaskController(app, request.store, request.task, request.boardName,
                                          request.onDeleted, std::move(onClose), this);
    // It covers the window while open: a screen reader hears a dialog named
    // after the task.
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(m_controller->liveTask().title);
    connect(m_controller, &FullTaskController::liveTaskChanged, this,
            [this] { setAccessibleName(m_controller->liveTask().title); });

    // "Close" and Escape close the view from its own bar, yet a comment
    // draft is not part of the task: closing would throw it away unseen, so
    // both ask first, as any other way out does.
    const auto closeAsking = [this] {
        QPointer<FullTaskController> controller(m_controller);
        leaveAsking([controller] {
            if (controller)
                controller->close();
        });
    };
    // The view holds the focus when it opens, so Escape reaches "Close".
    setFocusPolicy(Qt::ClickFocus);
    panelEscape(this, closeAsking);

    auto* toolbar = new FullTaskToolbar(*m_controller, this);
    connect(toolbar, &FullTaskToolbar::closeRequested, this, closeAsking);
    auto* toolbarDivider = new Divider(Qt::Horizontal, this);
    buildColumns();
    layout::Column{
        layout::noMargins,
        layout::noSpacing,
        toolbar,
        toolbarDivider,
        layout::Cell{
            layout::Row{layout::noMargins, layout::noSpacing, layout::Cell{m_main, 1}, m_sideDivider, m_side},
            1},
    }
        .attachTo(this);

    m_main->setWidget(m_cards);
    m_side->setWidget(m_sidebarHolder);
    // The controls inside take the keyboard; the columns scroll to them.
    m_main->setFocusPolicy(Qt::NoFocus);
    m_side->setFocusPolicy(Qt::NoFocus);
    applyMetrics();
    // Cards grow wider as their content arrives.
    m_cards->installEventFilter(this);

    connect(m_controller, &FullTaskController::canvasSizeChanged, this, &FullTaskView::applyMetrics);
    connect(m_controller, &FullTaskController::errorTextChanged, this,
            [this] { m_error->setError(m_controller->errorText()); });
    connect(m_controller, &FullTaskController::showEditChanged, this, &FullTaskView::showEditPanel);
    connect(m_controller, &FullTaskController::showLinkChanged, this, &FullTaskView::showLinkSheet);
    connect(m_controller, &FullTaskController::showMergeVerifyChanged, this,
            &FullTaskView::showMergeVerifySheet);
    connect(m_controller, &FullTaskController::confirmDeleteChanged, this, &FullTaskView::askDelete);
}

// The cards and the summary, each in a column of its own that scrolls, or
// (kept aside until the view is narrow) one under the other.
void FullTaskView::buildColumns()
{
    m_cards = new QWidget;
    m_cards->setObjectName(QStringLiteral("cardColumn"));
    // The cards and the summary stand side by side: as named groups a reader
    // takes them one after the other, not line by line across both.
    setAccessibleRole(m_cards, QAccessible::Grouping);
    m_cards->setAccessibleName(Tr::tr("Task"));
    auto* header = new TaskHeaderCard(*m_controller);
    auto* details = new TaskDetailsCard(*m_controller);
    auto* pullRequest = new PullRequestCard(*m_controller);
    connect(pullRequest, &PullRequestCard::leaveRequested, this, &FullTaskView::leaveAsking);
    auto* changedFiles = new ChangedFilesCard(*m_controller);
    auto* discussion = new DiscussionCard(*m_controller);
    m_error = new ErrorLine(nullptr);
    // Its margins and spacing follow the canvas size.
    m_cardsLayout =
        layout::Column{header, details, pullRequest, changedFiles, discussion, m_error, layout::Stretch{}}
            .attachTo(m_cards);

    m_sidebarHolder = new QWidget;
    layout::Column{new TaskSummarySidebar(*m_controller)}.attachTo(m_sidebarHolder);

    // Kept (hidden) by the view while the two columns stand side by side.
    m_stack = new QWidget(this);
    m_stack->hide();
    m_stackDivider = new Divider(Qt::Horizontal);
    layout::Column{layout::noMargins, layout::noSpacing, m_stackDivider}.attachTo(m_stack);

    m_main = scrollArea();
    m_main->setObjectName(QStringLiteral("cardScroll"));
    m_side = scrollArea();
    m_side->setObjectName(QStringLiteral("summaryScroll"));
    m_sideDivider = new Divider(Qt::Vertical);
}

FullTaskView::~FullTaskView()
{
    m_controller->disappear();
    // Sheets of this view hold on to its controller.
    for (const QPointer<QWidget>& sheet : {m_editPanel, m_linkSheet, m_verifySheet})
        if (sheet)
            OverlayHost::dismiss(sheet);
}

void FullTaskView::placeDraft(HeldDraft& draft) const
{
    draft.place = HeldDraft::Place::comment;
    draft.title = m_controller->boardName() + QStringLiteral(": ") + m_controller->task().title;
    draft.boardId = m_controller->store().boardId();
    draft.taskId = m_controller->task().id;
}

bool FullTaskView::holdsInput() const
{
    // A checklist item typed and not yet added would go with the view too.
    return !trimBlanks(m_controller->draft(), LineBreaks::trim).isEmpty() ||
           ChecklistEditorView::typingIn(this);
}

void FullTaskView::leaveAsking(std::function<void()> leave)
{
    HeldInput::confirmDiscard(this, {this}, [this, leave = std::move(leave)] {
        m_controller->setDraft(QString());
        leave();
    });
}

void FullTaskView::install(ScreenMakers& makers)
{
    makers.fullTaskView = [&makers](AppState& app, const FullTaskRequest& request,
                                    ScreenMakers::Close onClose) -> QWidget* {
        return new FullTaskView(app, makers, request, std::move(onClose));
    };
}

void FullTaskView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_controller->appear();
    // No text field keeps the keyboard focus when the view opens.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void FullTaskView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!m_shown || event->spontaneous())
        return;
    m_shown = false;
    m_controller->disappear();
}

void FullTaskView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_controller->setCanvasSize(QSizeF(size()));
    arrange();
}

bool FullTaskView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cards && event->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, this, [this] {
            arrange();
            // Cards built again add their controls at the end of the focus
            // chain: Tab follows the layout instead.
            orderTabStopsInReadingOrder(this);
        });
    return QWidget::eventFilter(watched, event);
}

void FullTaskView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::background(palette()));
}

// Side by side from 700 pixels on, else one column with the summary last;
// also one column while the cards would not fit beside the summary.
void FullTaskView::arrange()
{
    const int besideSummary =
        width() - m_side->minimumWidth() - 1 - m_main->verticalScrollBar()->sizeHint().width();
    const bool stacked =
        width() < FullTaskMetrics::splitMinWidth || besideSummary < m_cards->minimumSizeHint().width();
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    m_main->takeWidget();
    m_side->takeWidget();
    auto* stack = static_cast<QVBoxLayout*>(m_stack->layout());
    if (stacked) {
        stack->insertWidget(0, m_cards);
        stack->addWidget(m_sidebarHolder);
        m_main->setWidget(m_stack);
    } else {
        stack->removeWidget(m_cards);
        stack->removeWidget(m_sidebarHolder);
        m_stack->setParent(this);
        m_stack->hide();
        m_main->setWidget(m_cards);
        m_side->setWidget(m_sidebarHolder);
    }
    m_side->setVisible(!stacked);
    m_sideDivider->setVisible(!stacked);
}

void FullTaskView::applyMetrics()
{
    const FullTaskMetrics m = m_controller->metrics();
    const int content = qRound(m.contentPadding());
    m_cardsLayout->setContentsMargins(content, content, content, content);
    m_cardsLayout->setSpacing(qRound(m.stackSpacing()));
    const int side = qRound(m.sidebarPadding());
    m_sidebarHolder->layout()->setContentsMargins(side, side, side, side);
    m_side->setFixedWidth(qRound(m.sidebarWidth()));
}

void FullTaskView::showEditPanel()
{
    if (!m_controller->showEdit() || m_editPanel)
        return;
    OverlayHost* host = OverlayHost::of(this);
    const auto& make = m_makers.taskDetail;
    if (!host || !make) {
        m_controller->setShowEdit(false);
        return;
    }
    QPointer<FullTaskController> controller(m_controller);
    const auto close = [controller] {
        if (controller)
            controller->setShowEdit(false);
    };
    m_editPanel =
        make(m_controller->app(), EditTaskRequest{&m_controller->store(), m_controller->liveTask()}, [this] {
            if (m_editPanel)
                OverlayHost::dismiss(m_editPanel);
        });
    OverlayHost::Options options;
    options.onClosed = close;
    host->presentPanel(m_editPanel, 860, 720, options);
}

void FullTaskView::showLinkSheet()
{
    if (!m_controller->showLink() || m_linkSheet)
        return;
    OverlayHost* host = OverlayHost::of(this);
    const auto& make = m_makers.linkPullRequestSheet;
    const std::optional<Board> board = m_controller->liveBoard();
    if (!host || !make || !board) {
        m_controller->setShowLink(false);
        return;
    }
    QPointer<FullTaskController> controller(m_controller);
    m_linkSheet = make(m_controller->app(), m_controller->store(), *board, m_controller->liveTask());
    OverlayHost::Options options;
    options.onClosed = [controller] {
        if (controller)
            controller->setShowLink(false);
    };
    host->presentSheet(m_linkSheet, options);
}

void FullTaskView::showMergeVerifySheet()
{
    if (!m_controller->showMergeVerify() || m_verifySheet)
        return;
    QPointer<FullTaskController> controller(m_controller);
    m_verifySheet = MergeVerificationSheet::present(
        this, m_controller->liveTask(),
        [controller] {
            if (controller)
                controller->sendComment(controller->liveTask());
        },
        m_controller->app().api(),
        [controller] {
            if (controller)
                controller->setShowMergeVerify(false);
        });
    // Without the verification there is no merge: the choice stays for the
    // user to change.
    if (!m_verifySheet)
        m_controller->setShowMergeVerify(false);
}

void FullTaskView::askDelete()
{
    if (!m_controller->confirmDelete())
        return;
    QPointer<FullTaskController> controller(m_controller);
    confirm(
        this,
        Confirmation{.name = QStringLiteral("deleteConfirmation"),
                     .question = Tr::tr("Delete this task permanently?"),
                     .action = Tr::tr("Delete Task")},
        [controller] {
            if (controller)
                controller->deleteTask();
        },
        [controller] {
            if (controller)
                controller->setConfirmDelete(false);
        });
}

} // namespace zelvane
