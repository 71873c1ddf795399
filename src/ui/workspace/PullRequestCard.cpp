/*
 * Keeps one block on the card to match the linked request: none, loading, failed or loaded.
 * Signals from the workspace store and the controller schedule a rebuild, and refresh() then picks
 * the block. A make… method builds a block when a different one was showing and leaves its widgets
 * in member pointers; the matching refresh… method writes the current values into them, so it may
 * run only after its make…. Those pointers are good only while their block is the one shown,
 * because showBlock() deletes the block it replaces.
 */
#include "ui/workspace/PullRequestCard.h"

#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/text/LinkAddress.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/Button.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/LongText.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownView.h"
#include "ui/pullrequests/PRChecksView.h"
#include "ui/workspace/FullTaskWidgets.h"
#include "ui/workspace/StatusChip.h"
#include "ui/workspace/WorkspaceStyle.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>

namespace zelvane {

using namespace FullTaskWidgets;

namespace {

QString count(const std::optional<qint64>& value)
{
    // An absent count reads as 0, so a request without stats shows 0, 0, +0 and -0 in its tiles.
    return QString::number(value.value_or(0));
}

// The request's page as the view has it now. A button reads it when it is
// clicked, not when it is made: a refresh keeps a button that looks the
// same, and "Open" looks the same for any request the task links.
std::optional<QUrl> requestPage(const FullTaskController& controller)
{
    // The loaded details' own address comes first, and the task's link serves until there is one.
    // An html_url that is present but gives no web address yields nothing; the task's link is not
    // tried after it.
    const std::optional<PullRequestDetails>& pr = controller.workspace().pr();
    return LinkAddress::web(pr && pr->html_url ? pr->html_url : controller.liveTask().prUrl);
}

} // namespace

// refresh() is virtual, but called from this constructor it runs this class's version, even for an
// object of a derived class.
PullRequestCard::PullRequestCard(FullTaskController& controller, QWidget* parent)
    : FullTaskCard(controller, WorkspaceStyle::pullRequestSpacing, parent)
{
    setObjectName(QStringLiteral("pullRequestCard"));
    const TaskWorkspaceStore& ws = controller.workspace();
    // The signals in one braced list must share one type, so a signal with other parameters needs
    // its own connect.
    for (auto signal : {&TaskWorkspaceStore::prChanged, &TaskWorkspaceStore::prErrorChanged,
                        &TaskWorkspaceStore::prLoadingChanged})
        connect(&ws, signal, this, &FullTaskCard::scheduleRebuild);
    // The tiles' padding follows the canvas size.
    for (auto signal : {&FullTaskController::liveTaskChanged, &FullTaskController::liveBoardChanged,
                        &FullTaskController::canvasSizeChanged})
        connect(&controller, signal, this, &FullTaskCard::scheduleRebuild);
    // Shown filled in from its first frame.
    refresh();
}

QString PullRequestCard::reviewLabel(const PullRequestDetails& pr)
{
    // Upper-cased so that the tests below ignore case; a review without a state adds nothing to
    // the list.
    QStringList states;
    if (pr.reviews && pr.reviews->all)
        for (const PRReview& review : *pr.reviews->all)
            if (review.state)
                states << review.state->toUpper();
    // Tested first and over all the reviews, so an approval outranks a request for changes:
    // "COMMENTED", "CHANGES_REQUESTED" and "APPROVED" together give "approved".
    if (states.contains(QStringLiteral("APPROVED")))
        return QStringLiteral("approved");
    if (states.contains(QStringLiteral("CHANGES_REQUESTED")))
        return QStringLiteral("changes_requested");
    // No review decided it. An open request is "pending" and a closed one gives "closed"; an
    // absent state does not equal "open", so it passes this test and ends as the fallback below.
    if (pr.state == QStringLiteral("open"))
        return QStringLiteral("pending");
    return pr.state.value_or(QStringLiteral("open"));
}

void PullRequestCard::refresh()
{
    const TaskWorkspaceStore& ws = controller().workspace();
    // An empty address links nothing, as an absent one.
    if (!controller().hasLinkedRequest()) {
        // The block is made only on a change of state. Making it on each refresh would throw away
        // the widgets that hold the focus.
        if (m_shown != Shown::noRequest)
            showBlock(Shown::noRequest, makeNoRequest());
        // Also needed straight after the block is made, since makeNoRequest() leaves the buttons'
        // enabled state and visibility unset.
        refreshNoRequest();
    } else if (ws.prLoading() && !ws.pr()) {
        // Reached only while there are no details: a reload with details at hand goes on to the
        // loaded block and keeps it on screen. Nothing in this block changes, so it has no refresh
        // step.
        if (m_shown != Shown::loading) {
            auto* block = new QWidget;
            layout::Column{
                layout::noMargins,
                layout::Spacing{WorkspaceStyle::pullRequestSpacing},
                layout::Row{
                    layout::Stretch{},
                    new Spinner(Spinner::Size::small),
                    Text(Tr::tr("Loading pull request…"), &Theme::muted)
                        .style(Theme::TextStyle::callout)
                        .make(),
                    layout::Stretch{},
                },
            }
                .attachTo(block);
            showBlock(Shown::loading, block);
        }
    } else if (!ws.pr()) {
        // Neither loading nor loaded counts as a failure, whether or not the store gives an error;
        // refreshFailure() has a text for both cases.
        if (m_shown != Shown::failure)
            showBlock(Shown::failure, makeFailure());
        refreshFailure();
    } else {
        if (m_shown != Shown::loaded)
            showBlock(Shown::loaded, makeLoaded());
        // The branches above have ruled out an empty pr(), so it can be dereferenced here.
        refreshLoaded(*ws.pr());
    }
}

void PullRequestCard::showBlock(Shown shown, QWidget* block)
{
    // Hidden at once because deleteLater() only deletes when control is back in the event loop;
    // until then the old block would show beside the new one.
    if (m_block) {
        m_block->hide();
        m_block->deleteLater();
    }
    m_shown = shown;
    m_block = block;
    content()->addWidget(block);
    // A widget added to a parent that already shows stays hidden until it is shown or the layout
    // does so in a later turn of the event loop.
    block->show();
}

QWidget* PullRequestCard::makeNoRequest()
{
    m_link = new Button(Tr::tr("Link a PR…"));
    m_link->setObjectName(QStringLiteral("linkPullRequest"));
    connect(m_link, &Button::clicked, this, [this] { controller().setShowLink(true); });
    m_openPR = new Button(Tr::tr("Open a PR…"));
    m_openPR->setObjectName(QStringLiteral("openPullRequest"));
    connect(m_openPR, &Button::clicked, this, [this] {
        // The listener may call this long after the click, so it holds the controller weakly and
        // does nothing once that is gone. The task is copied at the click, so the page opens for
        // the task the user saw even if the live one has changed since.
        QPointer<FullTaskController> controller(&this->controller());
        const auto open = [controller, task = controller->liveTask()] {
            if (controller)
                controller->openPullRequestPage(task);
        };
        // Emitting a signal nobody is connected to does nothing, and the page would then not open;
        // so the callback is run here in that case.
        if (isSignalConnected(QMetaMethod::fromSignal(&PullRequestCard::leaveRequested)))
            emit leaveRequested(open);
        else
            open();
    });
    auto* block = new QWidget;
    layout::Column{
        layout::noMargins,
        layout::Spacing{WorkspaceStyle::pullRequestSpacing},
        layout::Space{WorkspaceStyle::noRequestSpace},
        layout::Cell{new Symbol(QStringLiteral("arrow.triangle.branch"), WorkspaceStyle::noRequestSymbol,
                                Theme::muted),
                     0, Qt::AlignHCenter},
        layout::Cell{Text(Tr::tr("No GitHub PR linked"), &Theme::ink)
                         .font(Theme::font(Theme::TextStyle::callout, QFont::Medium))
                         .make(),
                     0, Qt::AlignHCenter},
        layout::Row{layout::Stretch{}, m_link, m_openPR, layout::Stretch{}},
        layout::Space{WorkspaceStyle::noRequestSpace},
    }
        .attachTo(block);
    return block;
}

void PullRequestCard::refreshNoRequest()
{
    const bool editable = controller().canEdit();
    m_link->setEnabled(editable);
    // Without the board's record the link sheet would have no repository.
    m_link->setVisible(controller().liveBoard().has_value());
    // Unlike the link button, this one stays visible without a board record and is only disabled
    // when the task can't be edited.
    m_openPR->setEnabled(editable);
}

QWidget* PullRequestCard::makeFailure()
{
    // Made empty; refreshFailure() sets the text each time, so a new error replaces the old one in
    // the same label.
    m_reason = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).wrap().make();
    m_reason->setObjectName(QStringLiteral("prError"));
    m_openInBrowser = new Button(Tr::tr("Open in Browser"));
    m_openInBrowser->setObjectName(QStringLiteral("openRequestInBrowser"));
    connect(m_openInBrowser, &Button::clicked, this, [this] {
        // There are no loaded details in this state, so the task's link is the only address. It is
        // checked again here because it may have changed since the button was last shown or
        // hidden.
        if (const std::optional<QUrl> url = LinkAddress::web(controller().liveTask().prUrl))
            FullTaskWidgets::open(*url);
    });
    auto* block = new QWidget;
    layout::Column{
        layout::noMargins,
        layout::Spacing{WorkspaceStyle::pullRequestFailureSpacing},
        symbolHeading(QStringLiteral("exclamationmark.triangle"), Tr::tr("GitHub Pull Request"),
                      Theme::font(Theme::TextStyle::title3)),
        Text(Tr::tr("Unable to load PR information"), &Theme::ink)
            .font(Theme::font(Theme::TextStyle::callout, QFont::Medium))
            .wrap()
            .make(),
        m_reason,
        layout::Cell{m_openInBrowser, 0, Qt::AlignLeft},
    }
        .attachTo(block);
    return block;
}

void PullRequestCard::refreshFailure()
{
    m_reason->setText(controller().workspace().prError().value_or(
        Tr::tr("The PR may be private or the URL may be invalid.")));
    // Without a web address a click would open nothing, so the button is hidden.
    m_openInBrowser->setVisible(LinkAddress::web(controller().liveTask().prUrl).has_value());
}

// Builds the widgets with empty or placeholder content and fixes their order; refreshLoaded()
// fills them in and decides which of them show. A widget added here that depends on the request
// needs its line there too.
QWidget* PullRequestCard::makeLoaded()
{
    m_number = Text(QString(), &Theme::muted).font(monospaced(Theme::font(Theme::TextStyle::callout))).make();
    m_title =
        Text(QString(), &Theme::ink).font(Theme::heading(WorkspaceStyle::pullRequestTitleSize)).wrap().make();
    m_title->setObjectName(QStringLiteral("prTitle"));
    m_state = new StatusChip;
    m_review = new StatusChip;
    m_author = Text(QString(), &Theme::muted).style(Theme::TextStyle::callout).wrap().make();
    m_body = new MarkdownView(QString(), nullptr, controller().app().api());
    m_body->setFont(Theme::font(Theme::TextStyle::callout));
    m_reviewsTitle = Text(Tr::tr("Reviews"), &Theme::ink)
                         .font(Theme::font(Theme::TextStyle::callout, QFont::DemiBold))
                         .wrap()
                         .heading()
                         .make();
    // The title is the first item of this nested layout, and refreshReviews() adds the rows
    // beneath it.
    m_reviews = layout::Column{layout::Spacing{WorkspaceStyle::reviewListSpacing}, m_reviewsTitle}.layout();
    // Rows left from an earlier loaded block point at widgets that went with that block. Were they
    // kept, refreshReviews() would write into deleted widgets instead of making new ones.
    m_reviewRows.clear();
    // A placeholder with empty checks, which also marks the place where refreshLoaded() inserts
    // the real ones.
    m_checks = new PRChecksView(PRChecks{});
    m_conflicts =
        symbolText(QStringLiteral("exclamationmark.triangle"), Tr::tr("This pull request has conflicts."),
                   Theme::font(Theme::TextStyle::callout), &Theme::warning, true);
    // The order must match `values` in refreshLoaded(), which pairs them with the tiles by index,
    // and there must be as many entries as m_tiles has places.
    const std::tuple<QString, Theme::Role> tiles[] = {
        {Tr::tr("Commits"), &Theme::ink},
        {Tr::tr("Files"), &Theme::ink},
        {Tr::tr("Added"), &Theme::success},
        {Tr::tr("Deleted"), &Theme::destructive},
    };
    std::vector<layout::Item> cells;
    for (int i = 0; i < int(m_tiles.size()); ++i) {
        const auto& [title, tint] = tiles[i];
        m_tiles[i] = new StatTile(title, tint, controller().metrics().tilePadding());
        cells.emplace_back(m_tiles[i]);
    }

    auto* block = new QWidget;
    // Kept so that refreshLoaded() can find the place of the checks and put new ones there.
    m_loaded =
        layout::Column{
            layout::noMargins,
            layout::Spacing{WorkspaceStyle::pullRequestSpacing},
            requestHeader(),
            layout::Row{
                layout::Spacing{WorkspaceStyle::pullRequestTitleSpacing},
                layout::Cell{m_number, 0, Qt::AlignBaseline},
                layout::Cell{m_title, 1},
            },
            layout::Row{layout::Spacing{WorkspaceStyle::pullRequestChipSpacing}, m_state, m_review,
                        layout::Stretch{}},
            branchLine(),
            m_author,
            m_body,
            m_reviews,
            m_checks,
            m_conflicts,
            layout::Grid{
                int(std::size(tiles)),
                layout::GridSpacing{WorkspaceStyle::statTileSpacing, WorkspaceStyle::statTileSpacing},
                layout::EqualColumns{},
                {std::move(cells)},
            },
        }
            .attachTo(block);
    return block;
}

void PullRequestCard::refreshLoaded(const PullRequestDetails& pr)
{
    setSymbolText(m_heading, controller().isGitLabRequest() ? Tr::tr("GitLab Merge Request")
                                                            : Tr::tr("GitHub Pull Request"));
    m_unlink->setEnabled(controller().canEdit());
    m_open->setVisible(requestPage(controller()).has_value());

    // Number 42 shows as "#42". Without a number the label keeps its old text and is hidden.
    if (pr.number)
        m_number->setText(QStringLiteral("#") + QString::number(*pr.number));
    m_number->setVisible(pr.number.has_value());
    m_title->setText(pr.title.value_or(Tr::tr("Pull request")));

    // Merged outranks draft, and draft outranks the plain state: a merged request whose state is
    // "closed" shows "merged", and an open draft shows "draft".
    const bool merged = pr.merged.value_or(false);
    m_state->setStatus(merged                     ? QStringLiteral("merged")
                       : pr.draft.value_or(false) ? QStringLiteral("draft")
                                                  : pr.state.value_or(QStringLiteral("open")));
    // The review chip is hidden for a merged request, so its status may stay out of date until it
    // shows again.
    if (!merged)
        m_review->setStatus(reviewLabel(pr));
    m_review->setVisible(!merged);

    refreshBranches(pr);
    const bool authored = pr.author && pr.author->login;
    if (authored)
        m_author->setText(Tr::tr("Opened by ") + LongText::forWrappingName(*pr.author->login));
    m_author->setVisible(authored);

    const QString body = pr.body.value_or(QString());
    // The source is set only when it differs, so a refresh for some other reason does not lay out
    // the same description again. An empty body hides the view and leaves the old source in it.
    if (!body.isEmpty() && m_body->source() != body)
        m_body->setSource(body);
    m_body->setVisible(!body.isEmpty());

    refreshReviews(pr);

    // The checks are drawn from the value they were made with: new checks
    // make them anew, in the same place.
    const PRChecks ci = pr.ci.value_or(PRChecks{});
    // Absent checks compare as a default PRChecks, the same value makeLoaded() starts with, so a
    // request without checks does not cause a new view.
    if (m_checks->ci() != ci) {
        auto* checks = new PRChecksView(ci);
        // Goes in at the old view's index, before the old one is hidden and deleted, so the parts
        // around it keep their order. The setVisible() call below shows it.
        m_loaded->insertWidget(m_loaded->indexOf(m_checks), checks);
        m_checks->hide();
        m_checks->deleteLater();
        m_checks = checks;
    }
    m_checks->setVisible(pr.ci.has_value());
    // Compared with false rather than negated: an optional that holds nothing does not equal
    // false, so an answer not yet known brings no warning.
    m_conflicts->setVisible(pr.mergeable == false);

    const std::optional<PRStats>& s = pr.stats;
    // In the order of the tiles in makeLoaded(): commits, files, added, deleted. With 12 additions
    // and 3 deletions the last two read "+12" and "-3".
    const QString values[] = {
        count(s ? s->commits : std::nullopt),
        count(s ? s->changed_files : std::nullopt),
        QStringLiteral("+") + count(s ? s->additions : std::nullopt),
        QStringLiteral("-") + count(s ? s->deletions : std::nullopt),
    };
    for (int i = 0; i < int(m_tiles.size()); ++i) {
        m_tiles[i]->setValue(values[i]);
        // Set again on each refresh because the padding depends on the canvas size, whose change
        // also leads here.
        m_tiles[i]->setVerticalPadding(controller().metrics().tilePadding());
    }
}

QLayout* PullRequestCard::requestHeader()
{
    // Made without text, since refreshLoaded() names it for GitHub or GitLab.
    m_heading = symbolHeading(QStringLiteral("arrow.triangle.branch"), QString(),
                              Theme::heading(WorkspaceStyle::pullRequestHeadingSize));
    m_unlink = new Button(Tr::tr("Unlink"));
    m_unlink->setObjectName(QStringLiteral("unlinkPullRequest"));
    // Reads the live task at the click, so a button kept through many refreshes still unlinks the
    // current one.
    connect(m_unlink, &Button::clicked, this, [this] { controller().unlink(controller().liveTask()); });
    m_open = new Button(Tr::tr("Open"));
    m_open->setObjectName(QStringLiteral("openRequestPage"));
    m_open->setSymbol(QStringLiteral("arrow.up.right.square"));
    connect(m_open, &Button::clicked, this, [this] {
        if (const std::optional<QUrl> url = requestPage(controller()))
            FullTaskWidgets::open(*url);
    });
    // The heading has the only stretch, so it takes the spare width and the buttons sit at the end
    // of the row.
    return layout::Row{layout::Cell{m_heading, 1}, m_unlink, m_open}.layout();
}

QWidget* PullRequestCard::branchLine()
{
    // Branch names give way (ending in "…") before the copy button does.
    m_head = Text(QString(), &Theme::ink).font(monospaced(Theme::font(Theme::TextStyle::caption))).elided();
    m_head->setObjectName(QStringLiteral("headBranch"));
    m_base = Text(QString(), &Theme::ink).font(monospaced(Theme::font(Theme::TextStyle::caption))).elided();
    m_cli = new Button(QStringLiteral("CLI"));
    m_cli->setObjectName(QStringLiteral("copyCheckout"));
    m_cli->setSymbol(QStringLiteral("console"));
    m_cli->setControlSize(ControlSize::small);
    // The command as it is when clicked, as the other buttons read theirs.
    connect(m_cli, &Button::clicked, this, [this] {
        // The command may have gone since the button was last shown, in which case nothing is
        // copied.
        if (const std::optional<QString> now = controller().checkoutCommand())
            FullTaskController::copy(*now);
    });
    m_branches = new InsetSurface;
    layout::Row{
        layout::Margins{WorkspaceStyle::branchLinePadding},
        layout::Spacing{WorkspaceStyle::branchLineSpacing},
        new Symbol(QStringLiteral("arrow.triangle.branch"), WorkspaceStyle::branchSymbol, Theme::muted),
        m_head,
        Text(QStringLiteral("→"), &Theme::muted).style(Theme::TextStyle::caption).make(),
        m_base,
        layout::Stretch{},
        m_cli,
    }
        .attachTo(m_branches);
    return m_branches;
}

void PullRequestCard::refreshBranches(const PullRequestDetails& pr)
{
    // Both names are needed. With either one missing the whole line is hidden, and the return
    // below keeps the dereferences from an empty optional.
    const bool shown = pr.branch && pr.branch->head && pr.branch->base;
    m_branches->setVisible(shown);
    if (!shown)
        return;
    // The texts go in first, because the base label's minimum width is then taken from its size
    // hint. With a limit of 100, a base that asks for 60 gets 60 and one that asks for 240 gets
    // 100.
    m_head->setFullText(*pr.branch->head);
    m_base->setFullText(*pr.branch->base);
    // The base is short as a rule ("main"): the head gives way first.
    m_base->setMinimumWidth(qMin(m_base->sizeHint().width(), WorkspaceStyle::baseBranchWidth));
    const std::optional<QString> command = controller().checkoutCommand();
    const QString tip = command ? plainToolTip(*command) : QString();
    // Setting a tooltip sends a change event even for the same text, so an unchanged command is
    // left alone.
    if (m_cli->toolTip() != tip)
        m_cli->setToolTip(tip);
    m_cli->setVisible(command.has_value());
}

// The latest review of each reviewer: a row kept shows its reviewer and state
// in place; only rows added or taken away are made or go.
void PullRequestCard::refreshReviews(const PullRequestDetails& pr)
{
    const QList<PRReview> reviews = pr.latestReviews();
    m_reviewsTitle->setVisible(!reviews.isEmpty());
    // Rows belong to positions, not to reviewers: going from three reviews to one drops the last
    // two rows, and the loop at the end rewrites the row that stays.
    while (m_reviewRows.size() > reviews.size()) {
        QBoxLayout* row = m_reviewRows.takeLast().row;
        // removeItem() only detaches the row and deletes nothing, so its widgets and then the
        // layout itself are deleted here.
        m_reviews->removeItem(row);
        clear(row);
        delete row;
    }
    while (m_reviewRows.size() < reviews.size()) {
        ReviewRow added;
        added.login = Text(QString(), &Theme::ink).style(Theme::TextStyle::callout).elided();
        added.state = new StatusChip;
        added.row = layout::Row{added.login, added.state, layout::Stretch{}}.layout();
        m_reviews->addLayout(added.row);
        // The block may already be on screen, where widgets just added would otherwise appear only
        // in a later turn of the event loop.
        added.login->show();
        added.state->show();
        m_reviewRows.append(added);
    }
    for (qsizetype i = 0; i < reviews.size(); ++i) {
        const PRReview& review = reviews.at(i);
        // A review without a login keeps its row, with an empty name, so rows and reviews stay
        // matched by index.
        m_reviewRows[i].login->setFullText(review.user && review.user->login ? *review.user->login
                                                                             : QString());
        // Lower-cased to the form reviewLabel() gives its chip: "APPROVED" becomes "approved".
        m_reviewRows[i].state->setStatus(review.state.value_or(QString()).toLower());
    }
}

} // namespace zelvane
