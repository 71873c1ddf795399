#include "ui/workspace/PullRequestCard.h"

#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/Button.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownView.h"
#include "ui/pullrequests/PRChecksView.h"
#include "ui/workspace/FullTaskWidgets.h"
#include "ui/workspace/WorkspaceStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>

namespace zelvane {

using namespace FullTaskWidgets;

namespace {

QString count(const std::optional<qint64>& value)
{
    return QString::number(value.value_or(0));
}

// The request's page as the view has it now. A button reads it when it is
// clicked, not when it is made: a refresh keeps a button that looks the
// same, and "Open" looks the same for any request the task links.
std::optional<QUrl> requestPage(const FullTaskController& controller)
{
    const std::optional<PullRequestDetails>& pr = controller.workspace().pr();
    return openableURL(pr && pr->html_url ? pr->html_url : controller.liveTask().prUrl);
}

} // namespace

PullRequestCard::PullRequestCard(FullTaskController& controller, QWidget* parent)
    : FullTaskCard(controller, WorkspaceStyle::pullRequestSpacing, parent)
{
    setObjectName(QStringLiteral("pullRequestCard"));
    const TaskWorkspaceStore& ws = controller.workspace();
    for (auto signal : {&TaskWorkspaceStore::prChanged, &TaskWorkspaceStore::prErrorChanged,
                        &TaskWorkspaceStore::prLoadingChanged})
        connect(&ws, signal, this, &FullTaskCard::scheduleRebuild);
    for (auto signal : {&FullTaskController::liveTaskChanged, &FullTaskController::liveBoardChanged})
        connect(&controller, signal, this, &FullTaskCard::scheduleRebuild);
    // A resize only lays the card out again; the tiles are built anew only
    // when their padding steps between the narrow and wide measures.
    connect(&controller, &FullTaskController::canvasSizeChanged, this, [this] {
        if (this->controller().metrics().tilePadding() != m_tilePadding)
            scheduleRebuild();
    });
}

QString PullRequestCard::reviewLabel(const PullRequestDetails& pr)
{
    QStringList states;
    if (pr.reviews && pr.reviews->all)
        for (const PRReview& review : *pr.reviews->all)
            if (review.state)
                states << review.state->toUpper();
    if (states.contains(QStringLiteral("APPROVED")))
        return QStringLiteral("approved");
    if (states.contains(QStringLiteral("CHANGES_REQUESTED")))
        return QStringLiteral("changes_requested");
    if (pr.state == QStringLiteral("open"))
        return QStringLiteral("pending");
    return pr.state.value_or(QStringLiteral("open"));
}

void PullRequestCard::build()
{
    const Task task = controller().liveTask();
    const TaskWorkspaceStore& ws = controller().workspace();
    // An empty address links nothing, as an absent one.
    if (!controller().hasLinkedRequest())
        buildNoRequest();
    else if (ws.prLoading() && !ws.pr()) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(new Spinner(Spinner::Size::small));
        row->addWidget(
            Text(Tr::tr("Loading pull request…"), &Theme::muted).style(Theme::TextStyle::callout).make());
        row->addStretch(1);
        content()->addLayout(row);
    } else if (!ws.pr())
        buildFailure(task);
    else
        buildLoaded(*ws.pr());
}

void PullRequestCard::buildNoRequest()
{
    content()->addSpacing(WorkspaceStyle::noRequestSpace);
    auto* icon =
        new Symbol(QStringLiteral("arrow.triangle.branch"), WorkspaceStyle::noRequestSymbol, Theme::muted);
    content()->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel* none = Text(Tr::tr("No GitHub PR linked"), &Theme::ink)
                       .font(Theme::font(Theme::TextStyle::callout, QFont::Medium))
                       .make();
    content()->addWidget(none, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const bool editable = controller().canEdit();
    // Without the board's record the link sheet would have no repository.
    if (controller().liveBoard()) {
        auto* link = new Button(Tr::tr("Link a PR…"));
        link->setObjectName(QStringLiteral("linkPullRequest"));
        link->setEnabled(editable);
        connect(link, &Button::clicked, this, [this] { controller().setShowLink(true); });
        buttons->addWidget(link);
    }
    auto* openPR = new Button(Tr::tr("Open a PR…"));
    openPR->setObjectName(QStringLiteral("openPullRequest"));
    openPR->setEnabled(editable);
    connect(openPR, &Button::clicked, this, [this] {
        QPointer<FullTaskController> controller(&this->controller());
        const auto open = [controller, task = controller->liveTask()] {
            if (controller)
                controller->openPullRequestPage(task);
        };
        if (isSignalConnected(QMetaMethod::fromSignal(&PullRequestCard::leaveRequested)))
            emit leaveRequested(open);
        else
            open();
    });
    buttons->addWidget(openPR);
    buttons->addStretch(1);
    content()->addLayout(buttons);
    content()->addSpacing(WorkspaceStyle::noRequestSpace);
}

void PullRequestCard::buildFailure(const Task& task)
{
    content()->setSpacing(WorkspaceStyle::pullRequestFailureSpacing);
    content()->addWidget(symbolHeading(QStringLiteral("exclamationmark.triangle"),
                                       Tr::tr("GitHub Pull Request"), Theme::font(Theme::TextStyle::title3)));
    content()->addWidget(Text(Tr::tr("Unable to load PR information"), &Theme::ink)
                             .font(Theme::font(Theme::TextStyle::callout, QFont::Medium))
                             .wrap()
                             .make());
    QLabel* reason = Text(controller().workspace().prError().value_or(
                              Tr::tr("The PR may be private or the URL may be invalid.")),
                          &Theme::muted)
                         .style(Theme::TextStyle::caption)
                         .wrap()
                         .make();
    reason->setObjectName(QStringLiteral("prError"));
    content()->addWidget(reason);
    if (openableURL(task.prUrl)) {
        auto* open = new Button(Tr::tr("Open in Browser"));
        open->setObjectName(QStringLiteral("openRequestInBrowser"));
        connect(open, &Button::clicked, this, [this] {
            if (const std::optional<QUrl> url = openableURL(controller().liveTask().prUrl))
                FullTaskWidgets::open(*url);
        });
        content()->addWidget(open, 0, Qt::AlignLeft);
    }
}

void PullRequestCard::buildLoaded(const PullRequestDetails& pr)
{
    content()->addLayout(requestHeader());

    QLabel* number = pr.number ? Text(QStringLiteral("#") + QString::number(*pr.number), &Theme::muted)
                                     .font(monospaced(Theme::font(Theme::TextStyle::callout)))
                                     .make()
                               : nullptr;
    QLabel* name = Text(pr.title.value_or(Tr::tr("Pull request")), &Theme::ink)
                       .font(Theme::heading(WorkspaceStyle::pullRequestTitleSize))
                       .wrap()
                       .make();
    name->setObjectName(QStringLiteral("prTitle"));
    content()->addLayout(layout::Row{
        layout::Spacing{WorkspaceStyle::pullRequestTitleSpacing},
        layout::Cell{number, 0, Qt::AlignBaseline},
        layout::Cell{name, 1},
    }
                             .layout());

    const bool merged = pr.merged.value_or(false);
    const QString state = merged                     ? QStringLiteral("merged")
                          : pr.draft.value_or(false) ? QStringLiteral("draft")
                                                     : pr.state.value_or(QStringLiteral("open"));
    content()->addLayout(layout::Row{
        layout::Spacing{WorkspaceStyle::pullRequestChipSpacing},
        statusChip(state),
        merged ? nullptr : statusChip(reviewLabel(pr)),
        layout::Stretch{},
    }
                             .layout());

    if (pr.branch && pr.branch->head && pr.branch->base)
        content()->addWidget(branchLine(*pr.branch->head, *pr.branch->base));

    if (pr.author && pr.author->login)
        content()->addWidget(Text(Tr::tr("Opened by ") + *pr.author->login, &Theme::muted)
                                 .style(Theme::TextStyle::callout)
                                 .wrap()
                                 .make());

    if (pr.body && !pr.body->isEmpty()) {
        auto* body = new MarkdownView(*pr.body, nullptr, controller().app().api());
        body->setFont(Theme::font(Theme::TextStyle::callout));
        content()->addWidget(body);
    }

    const QList<PRReview> reviews = pr.latestReviews();
    if (!reviews.isEmpty())
        content()->addLayout(reviewList(reviews));

    if (pr.ci)
        content()->addWidget(new PRChecksView(*pr.ci));

    if (pr.mergeable == false)
        content()->addWidget(symbolText(QStringLiteral("exclamationmark.triangle"),
                                        Tr::tr("This pull request has conflicts."),
                                        Theme::font(Theme::TextStyle::callout), &Theme::warning, true));

    content()->addLayout(statTiles(pr.stats));
}

QLayout* PullRequestCard::requestHeader()
{
    QWidget* heading = symbolHeading(QStringLiteral("arrow.triangle.branch"),
                                     controller().isGitLabRequest() ? Tr::tr("GitLab Merge Request")
                                                                    : Tr::tr("GitHub Pull Request"),
                                     Theme::heading(WorkspaceStyle::pullRequestHeadingSize));
    auto* unlink = new Button(Tr::tr("Unlink"));
    unlink->setObjectName(QStringLiteral("unlinkPullRequest"));
    unlink->setEnabled(controller().canEdit());
    connect(unlink, &Button::clicked, this, [this] { controller().unlink(controller().liveTask()); });
    Button* open = nullptr;
    if (requestPage(controller())) {
        open = new Button(Tr::tr("Open"));
        open->setObjectName(QStringLiteral("openRequestPage"));
        open->setSymbol(QStringLiteral("arrow.up.right.square"));
        connect(open, &Button::clicked, this, [this] {
            if (const std::optional<QUrl> url = requestPage(controller()))
                FullTaskWidgets::open(*url);
        });
    }
    return layout::Row{layout::Cell{heading, 1}, unlink, open}.layout();
}

QWidget* PullRequestCard::branchLine(const QString& headName, const QString& baseName)
{
    // Branch names give way (ending in "…") before the copy button does.
    auto* head =
        Text(headName, &Theme::ink).font(monospaced(Theme::font(Theme::TextStyle::caption))).elided();
    head->setObjectName(QStringLiteral("headBranch"));
    // The base is short as a rule ("main"): the head gives way first.
    auto* base =
        Text(baseName, &Theme::ink).font(monospaced(Theme::font(Theme::TextStyle::caption))).elided();
    base->setMinimumWidth(qMin(base->sizeHint().width(), WorkspaceStyle::baseBranchWidth));
    Button* cli = nullptr;
    if (const std::optional<QString> command = controller().checkoutCommand()) {
        cli = new Button(QStringLiteral("CLI"));
        cli->setObjectName(QStringLiteral("copyCheckout"));
        cli->setSymbol(QStringLiteral("console"));
        cli->setControlSize(ControlSize::small);
        cli->setToolTip(plainToolTip(*command));
        // Its tool tip shows the command, so a changed one builds it anew;
        // read as clicked all the same, as the other buttons are.
        connect(cli, &Button::clicked, this, [this] {
            if (const std::optional<QString> now = controller().checkoutCommand())
                FullTaskController::copy(*now);
        });
    }
    auto* inset = new InsetSurface;
    layout::Row{
        layout::Margins{WorkspaceStyle::branchLinePadding},
        layout::Spacing{WorkspaceStyle::branchLineSpacing},
        new Symbol(QStringLiteral("arrow.triangle.branch"), WorkspaceStyle::branchSymbol, Theme::muted),
        head,
        Text(QStringLiteral("→"), &Theme::muted).style(Theme::TextStyle::caption).make(),
        base,
        layout::Stretch{},
        cli,
    }
        .attachTo(inset);
    return inset;
}

QLayout* PullRequestCard::reviewList(const QList<PRReview>& reviews)
{
    std::vector<layout::Item> rows;
    for (const PRReview& review : reviews)
        rows.emplace_back(layout::Row{
            Text(review.user && review.user->login ? *review.user->login : QString(), &Theme::ink)
                .style(Theme::TextStyle::callout)
                .elided(),
            statusChip(review.state.value_or(QString()).toLower()),
            layout::Stretch{},
        });
    return layout::Column{
        layout::Spacing{WorkspaceStyle::reviewListSpacing},
        Text(Tr::tr("Reviews"), &Theme::ink)
            .font(Theme::font(Theme::TextStyle::callout, QFont::DemiBold))
            .wrap()
            .heading()
            .make(),
        std::move(rows),
    }
        .layout();
}

QLayout* PullRequestCard::statTiles(const std::optional<PRStats>& s)
{
    const qreal tile = controller().metrics().tilePadding();
    m_tilePadding = tile;
    const std::tuple<QString, QString, Theme::Role> tiles[] = {
        {Tr::tr("Commits"), count(s ? s->commits : std::nullopt), &Theme::ink},
        {Tr::tr("Files"), count(s ? s->changed_files : std::nullopt), &Theme::ink},
        {Tr::tr("Added"), QStringLiteral("+") + count(s ? s->additions : std::nullopt), &Theme::success},
        {Tr::tr("Deleted"), QStringLiteral("-") + count(s ? s->deletions : std::nullopt),
         &Theme::destructive},
    };
    std::vector<layout::Item> cells;
    for (const auto& [title, value, tint] : tiles) {
        auto* shown = new StatTile(title, tint, tile);
        shown->setValue(value);
        cells.emplace_back(shown);
    }
    return layout::Grid{
        int(std::size(tiles)),
        layout::GridSpacing{WorkspaceStyle::statTileSpacing, WorkspaceStyle::statTileSpacing},
        layout::EqualColumns{},
        {std::move(cells)},
    }
        .layout();
}

} // namespace zelvane
