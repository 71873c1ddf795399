#include "ui/workspace/PullRequestCard.h"

#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/Button.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownView.h"
#include "ui/pullrequests/PRChecksView.h"
#include "ui/workspace/FullTaskWidgets.h"

#include <QGridLayout>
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

} // namespace

PullRequestCard::PullRequestCard(FullTaskController& controller, QWidget* parent)
    : FullTaskCard(controller, 16, parent)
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
        buildNoRequest(task);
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
        buildLoaded(task, *ws.pr());
}

void PullRequestCard::buildNoRequest(const Task& task)
{
    content()->addSpacing(12);
    auto* icon = new Symbol(QStringLiteral("arrow.triangle.branch"), 26, Theme::muted);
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
    connect(openPR, &Button::clicked, this, [this, task] {
        QPointer<FullTaskController> controller(&this->controller());
        const auto open = [controller, task] {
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
    content()->addSpacing(12);
}

void PullRequestCard::buildFailure(const Task& task)
{
    content()->setSpacing(8);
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
    if (const std::optional<QUrl> url = openableURL(task.prUrl)) {
        auto* open = new Button(Tr::tr("Open in Browser"));
        connect(open, &Button::clicked, this, [url] { FullTaskWidgets::open(*url); });
        content()->addWidget(open, 0, Qt::AlignLeft);
    }
}

void PullRequestCard::buildLoaded(const Task& task, const PullRequestDetails& pr)
{
    content()->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->addWidget(symbolHeading(QStringLiteral("arrow.triangle.branch"),
                                    controller().isGitLabRequest() ? Tr::tr("GitLab Merge Request")
                                                                   : Tr::tr("GitHub Pull Request"),
                                    Theme::heading(18)),
                      1);
    auto* unlink = new Button(Tr::tr("Unlink"));
    unlink->setObjectName(QStringLiteral("unlinkPullRequest"));
    unlink->setEnabled(controller().canEdit());
    connect(unlink, &Button::clicked, this, [this, task] { controller().unlink(task); });
    header->addWidget(unlink);
    if (const std::optional<QUrl> url = openableURL(pr.html_url ? pr.html_url : task.prUrl)) {
        auto* open = new Button(Tr::tr("Open"));
        open->setObjectName(QStringLiteral("openRequestPage"));
        open->setSymbol(QStringLiteral("arrow.up.right.square"));
        connect(open, &Button::clicked, this, [url] { FullTaskWidgets::open(*url); });
        header->addWidget(open);
    }
    content()->addLayout(header);

    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    if (pr.number)
        title->addWidget(Text(QStringLiteral("#") + QString::number(*pr.number), &Theme::muted)
                             .font(monospaced(Theme::font(Theme::TextStyle::callout)))
                             .make(),
                         0, Qt::AlignBaseline);
    QLabel* name =
        Text(pr.title.value_or(Tr::tr("Pull request")), &Theme::ink).font(Theme::heading(22)).wrap().make();
    name->setObjectName(QStringLiteral("prTitle"));
    title->addWidget(name, 1);
    content()->addLayout(title);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    const bool merged = pr.merged.value_or(false);
    const QString state = merged                     ? QStringLiteral("merged")
                          : pr.draft.value_or(false) ? QStringLiteral("draft")
                                                     : pr.state.value_or(QStringLiteral("open"));
    chips->addWidget(statusChip(state));
    if (!merged)
        chips->addWidget(statusChip(reviewLabel(pr)));
    chips->addStretch(1);
    content()->addLayout(chips);

    if (pr.branch && pr.branch->head && pr.branch->base) {
        auto* inset = new InsetSurface;
        auto* row = new QHBoxLayout(inset);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(6);
        row->addWidget(new Symbol(QStringLiteral("arrow.triangle.branch"), 14, Theme::muted));
        // Branch names give way (ending in "…") before the copy button does.
        auto* head = Text(*pr.branch->head, &Theme::ink)
                         .font(monospaced(Theme::font(Theme::TextStyle::caption)))
                         .elided();
        head->setObjectName(QStringLiteral("headBranch"));
        row->addWidget(head);
        row->addWidget(Text(QStringLiteral("→"), &Theme::muted).style(Theme::TextStyle::caption).make());
        // The base is short as a rule ("main"): the head gives way first.
        auto* base = Text(*pr.branch->base, &Theme::ink)
                         .font(monospaced(Theme::font(Theme::TextStyle::caption)))
                         .elided();
        base->setMinimumWidth(qMin(base->sizeHint().width(), 120));
        row->addWidget(base);
        row->addStretch(1);
        if (const std::optional<QString> command = controller().checkoutCommand()) {
            auto* cli = new Button(QStringLiteral("CLI"));
            cli->setObjectName(QStringLiteral("copyCheckout"));
            cli->setSymbol(QStringLiteral("console"));
            cli->setControlSize(ControlSize::small);
            cli->setToolTip(plainToolTip(*command));
            connect(cli, &Button::clicked, this, [command] { FullTaskController::copy(*command); });
            row->addWidget(cli);
        }
        content()->addWidget(inset);
    }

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
    if (!reviews.isEmpty()) {
        auto* list = new QVBoxLayout;
        list->setSpacing(4);
        list->addWidget(Text(Tr::tr("Reviews"), &Theme::ink)
                            .font(Theme::font(Theme::TextStyle::callout, QFont::DemiBold))
                            .wrap()
                            .heading()
                            .make());
        for (const PRReview& review : reviews) {
            auto* row = new QHBoxLayout;
            row->addWidget(
                Text(review.user && review.user->login ? *review.user->login : QString(), &Theme::ink)
                    .style(Theme::TextStyle::callout)
                    .elided());
            row->addWidget(statusChip(review.state.value_or(QString()).toLower()));
            row->addStretch(1);
            list->addLayout(row);
        }
        content()->addLayout(list);
    }

    if (pr.ci)
        content()->addWidget(new PRChecksView(*pr.ci));

    if (pr.mergeable == false)
        content()->addWidget(symbolText(QStringLiteral("exclamationmark.triangle"),
                                        Tr::tr("This pull request has conflicts."),
                                        Theme::font(Theme::TextStyle::callout), &Theme::warning, true));

    auto* stats = new QGridLayout;
    stats->setSpacing(10);
    const qreal tile = controller().metrics().tilePadding();
    m_tilePadding = tile;
    const std::optional<PRStats> s = pr.stats;
    const QList<std::tuple<QString, QString, Theme::Role>> tiles{
        {Tr::tr("Commits"), count(s ? s->commits : std::nullopt), &Theme::ink},
        {Tr::tr("Files"), count(s ? s->changed_files : std::nullopt), &Theme::ink},
        {Tr::tr("Added"), QStringLiteral("+") + count(s ? s->additions : std::nullopt), &Theme::success},
        {Tr::tr("Deleted"), QStringLiteral("-") + count(s ? s->deletions : std::nullopt),
         &Theme::destructive},
    };
    for (int i = 0; i < tiles.size(); ++i) {
        const auto& [title, value, tint] = tiles[i];
        stats->addWidget(statTile(title, value, tint, tile), 0, i);
        stats->setColumnStretch(i, 1);
    }
    content()->addLayout(stats);
}

} // namespace zelvane
