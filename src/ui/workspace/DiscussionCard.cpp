/*
 * Runs the discussion part of a task: a notice or a composer on top, the comments below. The
 * constructor makes the lasting widgets once and connects the store, the controller and the app
 * state to four updates: refresh() for the heading and for choosing notice or composer,
 * updateComposer() for the send controls, updateReviewSection() for the review tiles and
 * buildComments() for the list. User input goes the other way, into the controller, whose signals
 * then bring the widgets up to date. Only the review tiles and the comment rows are replaced
 * later, and only when what they show has changed.
 */
#include "ui/workspace/DiscussionCard.h"

#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/Button.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/LazyRowList.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownEditor.h"
#include "ui/workspace/CommentRow.h"
#include "ui/workspace/FullTaskWidgets.h"
#include "ui/workspace/ReviewChoiceButton.h"
#include "ui/workspace/WorkspaceStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace zelvane {

using namespace FullTaskWidgets;

DiscussionCard::DiscussionCard(FullTaskController& controller, QWidget* parent)
    : FullTaskCard(controller, WorkspaceStyle::discussionSpacing, parent)
{
    setObjectName(QStringLiteral("discussionCard"));
    m_heading =
        symbolHeading(QStringLiteral("text.bubble"), QString(), Theme::font(Theme::TextStyle::title3));
    content()->addWidget(m_heading);
    m_notice = new InsetSurface;
    m_notice->setObjectName(QStringLiteral("discussionNotice"));
    m_noticeText = Text(QString(), &Theme::muted).style(Theme::TextStyle::callout).wrap().make();
    m_noticeText->setAlignment(Qt::AlignCenter);
    layout::Column{layout::Margins{WorkspaceStyle::noticePadding}, m_noticeText}.attachTo(m_notice);
    content()->addWidget(m_notice);
    // Also makes the editor, the review section and the send controls that the update methods use
    // without a null check, so it must run before those methods are connected or called.
    m_composer = makeComposer();
    outer()->addWidget(m_composer);
    auto* list = new QWidget;
    // This layout holds only the loading and empty states. buildComments() shows or hides it
    // through its parent widget, the plain one made above.
    m_comments =
        layout::Column{layout::noMargins, layout::Spacing{WorkspaceStyle::commentSpacing}}.attachTo(list);
    outer()->addWidget(list);
    // A task can hold thousands of comments: only those near the view are
    // built.
    m_commentRows = new LazyRowList;
    m_commentRows->setObjectName(QStringLiteral("commentRows"));
    m_commentRows->setSpacing(WorkspaceStyle::commentSpacing);
    m_commentRows->setEstimatedHeight(WorkspaceStyle::commentEstimatedHeight);
    outer()->addWidget(m_commentRows);

    const TaskWorkspaceStore& ws = controller.workspace();
    for (auto signal : {&TaskWorkspaceStore::commentsChanged, &TaskWorkspaceStore::canCommentChanged})
        connect(&ws, signal, this, &FullTaskCard::scheduleRebuild);
    // The same signal also schedules a rebuild above: that one renews the count in the heading,
    // this one the rows.
    connect(&ws, &TaskWorkspaceStore::commentsChanged, this, &DiscussionCard::buildComments);
    connect(&ws, &TaskWorkspaceStore::commentsLoadingChanged, this, &DiscussionCard::buildComments);
    for (auto signal : {&TaskWorkspaceStore::postingChanged, &TaskWorkspaceStore::prResultChanged,
                        &TaskWorkspaceStore::postErrorChanged})
        connect(&ws, signal, this, &DiscussionCard::updateComposer);
    // The constructor's parameter hides the controller() method of the same name, hence the
    // "this->" in these lambdas.
    connect(&ws, &TaskWorkspaceStore::membersChanged, this,
            [this] { m_editor->setMembers(this->controller().workspace().members()); });
    connect(&ws, &TaskWorkspaceStore::prChanged, this, &DiscussionCard::updateReviewSection);
    connect(&controller, &FullTaskController::liveTaskChanged, this, &FullTaskCard::scheduleRebuild);
    connect(&controller, &FullTaskController::reviewActionChanged, this,
            &DiscussionCard::updateReviewSection);
    // A chosen action changes two places: which tile is selected and what the send button says.
    connect(&controller, &FullTaskController::reviewActionChanged, this, &DiscussionCard::updateComposer);
    connect(&controller, &FullTaskController::uploadingCommentChanged, this, &DiscussionCard::updateComposer);
    connect(&controller, &FullTaskController::canvasSizeChanged, this, &DiscussionCard::updateComposer);
    // The draft empties under the keys: that the comment went is told.
    connect(&controller, &FullTaskController::commentPosted, this,
            [this] { announce(this, Tr::tr("Comment posted")); });
    // The way back of the draft: makeComposer() sends typed text to setDraft(), and this puts a
    // changed draft into the editor, then asks again whether it can be sent.
    connect(&controller, &FullTaskController::draftChanged, this, [this] {
        m_editor->setText(this->controller().draft());
        updateComposer();
    });
    connect(&controller.app(), &AppState::githubStatusChanged, this, &DiscussionCard::updateReviewSection);
    connect(&controller.app(), &AppState::gitlabStatusChanged, this, &DiscussionCard::updateReviewSection);
    connect(&controller.app(), &AppState::userNameChanged, this, &DiscussionCard::updateComposer);
    // refresh() covers neither the composer's state nor the comment list, so both are filled in
    // here once.
    updateComposer();
    buildComments();
    // Shown filled in from its first frame.
    refresh();
}

QWidget* DiscussionCard::makeComposer()
{
    auto* box = new InsetSurface;
    box->setObjectName(QStringLiteral("composer"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(WorkspaceStyle::composerPadding);
    layout->setSpacing(WorkspaceStyle::composerSpacing);
    m_commentingAs = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).wrap().make();
    layout->addWidget(m_commentingAs);

    MarkdownEditor::Options options;
    options.placeholder = Tr::tr("Leave a comment");
    options.minHeight = qRound(controller().metrics().commentMinHeight());
    options.members = controller().workspace().members();
    options.textName = Tr::tr("Write a comment");
    m_editor = new MarkdownEditor(options, nullptr, controller().app().api());
    m_editor->setObjectName(QStringLiteral("commentEditor"));
    // Loaded before textChanged is connected, so filling in the stored draft does not write it
    // back through setDraft().
    m_editor->loadText(controller().draft());
    connect(m_editor, &MarkdownEditor::textChanged, this,
            [this](const QString& text) { controller().setDraft(text); });
    // The upload state takes a round through the controller, whose uploadingCommentChanged then
    // leads to updateComposer().
    connect(m_editor, &MarkdownEditor::uploadingChanged, this,
            [this](bool uploading) { controller().setUploadingComment(uploading); });
    layout->addWidget(m_editor);

    layout->addWidget(makeReviewSection());

    m_result = Text(QString(), &Theme::warning).style(Theme::TextStyle::callout).wrap().make();
    m_result->setObjectName(QStringLiteral("prResult"));
    layout->addWidget(m_result);
    m_error = new ErrorLine(nullptr, QStringLiteral("postError"), Theme::TextStyle::caption);
    layout->addWidget(m_error);

    auto* send = new QHBoxLayout;
    send->addStretch(1);
    m_sending = new Spinner(Spinner::Size::small);
    send->addWidget(m_sending);
    m_send = new Button(Tr::tr("Comment"), ControlEmphasis::primary);
    m_send->setObjectName(QStringLiteral("sendComment"));
    m_send->setControlSize(ControlSize::large);
    // The task is read at the click, so what is submitted goes with its state at that moment and
    // not with the one the card was made for.
    connect(m_send, &Button::clicked, this,
            [this] { this->controller().submitComment(this->controller().liveTask()); });
    send->addWidget(m_send);
    layout->addLayout(send);
    return box;
}

void DiscussionCard::refresh()
{
    const Task task = controller().liveTask();
    const TaskWorkspaceStore& ws = controller().workspace();
    setSymbolText(m_heading, Tr::tr("Discussion (%1)").arg(ws.comments().size()));
    // Merged is tested first and wins over the permission: a member who may comment still gets the
    // closed notice on a merged task.
    const bool merged = task.status == QStringLiteral("merged");
    if (merged) {
        m_noticeText->setText(Tr::tr("Discussion closed — PR has been merged."));
        m_notice->setTint(&Theme::merged);
    } else if (!ws.canComment()) {
        // Every reason other than "read_only" gets the general permission text.
        m_noticeText->setText(ws.closedReason() == QStringLiteral("read_only")
                                  ? Tr::tr("This board is public, and only members can comment.")
                                  : Tr::tr("You don't have permission to comment on this task."));
        // The notice is the same widget throughout, so a tint left from the merged state has to be
        // taken off.
        m_notice->setTint(nullptr);
    }
    // The two conditions are exact opposites, so one of notice and composer is shown at a time.
    // Hiding the composer keeps its widgets, and with them the text in the editor.
    m_notice->setVisible(merged || !ws.canComment());
    m_composer->setVisible(!merged && ws.canComment());
    updateReviewSection();
}

void DiscussionCard::updateComposer()
{
    const TaskWorkspaceStore& ws = controller().workspace();
    m_commentingAs->setText(Tr::tr("Commenting as ") + controller().commenterName());
    m_editor->setMinHeight(qRound(controller().metrics().commentMinHeight()));
    // The text is emptied along with hiding the line, so no earlier result stays behind in it.
    m_result->setText(ws.prResult().value_or(QString()));
    m_result->setVisible(ws.prResult().has_value());
    m_error->setError(ws.postError());
    const std::optional<ReviewAction>& action = controller().reviewAction();
    m_send->setText(action ? action->submitLabel() : Tr::tr("Comment"));
    // Read once, so the focus check and the button's state below rest on the same answer.
    const bool canSend = controller().canSend();
    // Sending takes the button away from the keyboard: the focus goes back
    // into the comment box, ready for the next words, not on to whatever
    // control follows the button.
    if (!canSend && m_send->hasFocus())
        m_editor->focusText();
    // Has to follow the focus check: Qt moves the focus away from a widget as it is disabled, and
    // hasFocus() would then be false.
    m_send->setEnabled(canSend);
    m_sending->setVisible(ws.posting());
}

// The review choices under the composer's editor: a hint while the provider
// is not connected, else a tile per action the request allows.
QWidget* DiscussionCard::makeReviewSection()
{
    m_reviewHint =
        Text(Tr::tr("Connect the provider in Git Connect to review and manage this PR."), &Theme::muted)
            .style(Theme::TextStyle::caption)
            .wrap()
            .make();
    m_chooseLabel = Text(Tr::tr("Choose what to send"), &Theme::muted)
                        .font(Theme::font(Theme::TextStyle::caption, QFont::DemiBold))
                        .make();
    m_commentOnly = new Button(Tr::tr("Comment only"));
    m_commentOnly->setObjectName(QStringLiteral("commentOnly"));
    m_commentOnly->setControlSize(ControlSize::small);
    // Clearing the action is what makes it a plain comment; reviewActionChanged then unselects the
    // tiles and hides this button.
    connect(m_commentOnly, &Button::clicked, this, [this] { controller().setReviewAction(std::nullopt); });
    auto* review = new QWidget;
    // Kept because buildReviewChoices() appends the grid of tiles to this column later, below the
    // hint and the row of labels.
    m_review =
        layout::Column{
            layout::noMargins,
            layout::Spacing{WorkspaceStyle::reviewSectionSpacing},
            m_reviewHint,
            layout::Row{m_chooseLabel, layout::Stretch{}, m_commentOnly},
        }
            .attachTo(review);
    return review;
}

void DiscussionCard::updateReviewSection()
{
    // An empty address links no request: nothing to review.
    m_review->parentWidget()->setVisible(controller().hasLinkedRequest());
    // Tiles already built stay as they are, hidden with their parent. The comparison further down
    // brings them up to date once a request is linked again.
    if (!controller().hasLinkedRequest())
        return;
    const bool connected = controller().providerConnected();
    m_reviewHint->setVisible(!connected);
    m_chooseLabel->setVisible(connected);
    m_commentOnly->setVisible(connected && controller().reviewAction().has_value());
    // Without a connection nothing is offered, so tiles shown before are removed and the hint
    // stands alone.
    const QList<ReviewAction> offered =
        connected ? controller().offeredReviewActions() : QList<ReviewAction>();
    // The tiles themselves are the record of what is shown. The lists compare in order, so the
    // same actions in another order also lead to new tiles.
    QList<ReviewAction> shown;
    for (const ReviewChoiceButton* choice : std::as_const(m_choices))
        shown.append(choice->action());
    if (offered != shown)
        buildReviewChoices(offered);
    // The selection is set on every pass, for kept and new tiles alike. With no action chosen, the
    // empty optional equals no tile's action and all of them end up unselected.
    for (ReviewChoiceButton* choice : std::as_const(m_choices))
        choice->setSelected(controller().reviewAction() == choice->action());
}

// The tiles anew, when the request allows other actions than those shown:
// the focus stays on the tile of the same action.
void DiscussionCard::buildReviewChoices(const QList<ReviewAction>& offered)
{
    // Noted before the old tiles go. The object name is what links an old tile to its successor,
    // as the pointers do not survive the rebuild.
    QString focusedTile;
    for (ReviewChoiceButton* choice : std::as_const(m_choices))
        if (choice->hasFocus())
            focusedTile = choice->objectName();
    if (m_choiceGrid) {
        // removeItem() takes the grid out of the column without freeing it, hence the delete
        // below.
        m_review->removeItem(m_choiceGrid);
        clear(m_choiceGrid);
        delete m_choiceGrid;
        m_choiceGrid = nullptr;
    }
    // Emptied before the early return, so that with nothing offered updateReviewSection() finds no
    // pointers to the old tiles.
    m_choices.clear();
    if (offered.isEmpty())
        return;
    std::vector<layout::Item> tiles;
    for (const ReviewAction& action : offered) {
        // Made unselected, as updateReviewSection() sets the selection right after this method
        // returns. The action is captured by value because the click comes long after the loop's
        // reference is gone.
        auto* choice = new ReviewChoiceButton(action, false,
                                              [this, action] { controller().toggleReviewAction(action); });
        m_choices.append(choice);
        tiles.emplace_back(choice);
    }
    m_choiceGrid =
        layout::Grid{
            2,
            layout::GridSpacing{WorkspaceStyle::reviewChoiceSpacing, WorkspaceStyle::reviewChoiceSpacing},
            layout::EqualColumns{},
            {std::move(tiles)},
        }
            .layout();
    m_review->addLayout(m_choiceGrid);
    reveal(m_choiceGrid);
    // When the action that had the focus is no longer offered, no new tile bears its name and the
    // focus is not set here.
    for (ReviewChoiceButton* choice : std::as_const(m_choices))
        if (choice->objectName() == focusedTile)
            choice->setFocus(Qt::TabFocusReason);
}

void DiscussionCard::buildComments()
{
    const TaskWorkspaceStore& ws = controller().workspace();
    // Loading counts only while there is nothing to show: a reload with comments already present
    // keeps the rows instead of replacing them with a spinner.
    const bool loading = ws.comments().isEmpty() && ws.commentsLoading();
    // m_shownComments starts without a value, which differs even from an empty list, so the first
    // call gets past this check and builds the empty state too.
    if (m_shownComments == ws.comments() && m_shownLoading == loading)
        return;
    m_shownComments = ws.comments();
    m_shownLoading = loading;
    // Removes the earlier loading or empty state, so that the two never pile up in this layout.
    clear(m_comments);
    m_comments->parentWidget()->setVisible(loading || ws.comments().isEmpty());
    m_commentRows->setVisible(!loading && !ws.comments().isEmpty());
    // Rows of an earlier list are dropped here, not just hidden.
    if (loading || ws.comments().isEmpty())
        m_commentRows->setRows({}, {});
    if (loading) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(new Spinner(Spinner::Size::small));
        row->addWidget(
            Text(Tr::tr("Loading comments…"), &Theme::muted).style(Theme::TextStyle::callout).make());
        row->addStretch(1);
        m_comments->addLayout(row);
        reveal(m_comments);
        return;
    }
    if (ws.comments().isEmpty()) {
        m_comments->addSpacing(24);
        for (QLabel* label : {Text(Tr::tr("No comments yet"), &Theme::ink)
                                  .font(Theme::font(Theme::TextStyle::callout, QFont::Medium))
                                  .wrap()
                                  .make(),
                              Text(Tr::tr("Be the first to add a comment."), &Theme::muted)
                                  .style(Theme::TextStyle::caption)
                                  .wrap()
                                  .make()}) {
            label->setAlignment(Qt::AlignCenter);
            m_comments->addWidget(label);
        }
        m_comments->addSpacing(24);
        reveal(m_comments);
        return;
    }
    // A row stays while its comment is unchanged; an edited comment is
    // built again.
    QStringList keys;
    keys.reserve(ws.comments().size());
    // The key joins id and content hash: a comment "c7" with hash 123 gets "c7/123". An edit
    // changes the hash and so the key, which makes the list treat it as a new row, while untouched
    // comments keep theirs.
    for (const TaskComment& comment : ws.comments())
        keys.append(comment.id + QLatin1Char('/') + QString::number(qHash(comment)));
    // The list calls this later, as rows come near the view. It therefore holds its own copy of
    // the comments, so that index i still fits the keys after the store has changed; QList shares
    // its data, which keeps the copy cheap. The API client is held by reference and must outlive
    // the list's use of this function.
    m_commentRows->setRows(keys, [comments = ws.comments(), &api = controller().app().api()](qsizetype i) {
        return new CommentRow(comments.at(i), api);
    });
}

} // namespace zelvane
