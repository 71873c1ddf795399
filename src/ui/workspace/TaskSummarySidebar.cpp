#include "ui/workspace/TaskSummarySidebar.h"

#include "core/platform/Tr.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/LabelFlow.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/LongText.h"
#include "ui/kit/PixelSnap.h"
#include "ui/kit/QuietUnseen.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/workspace/DetailField.h"
#include "ui/workspace/FullTaskWidgets.h"
#include "ui/workspace/LayoutRefresh.h"
#include "ui/workspace/TaskHeaderCard.h"
#include "ui/workspace/WorkspaceStyle.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace zelvane {

using namespace FullTaskWidgets;

namespace {

class Section : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const PixelSnap::Outline edge = PixelSnap::inside(p, QRectF(rect()));
        p.setPen(QPen(Theme::border(palette()), edge.width));
        p.setBrush(Theme::card(palette()));
        p.drawRoundedRect(edge.path, Theme::radiusMd, Theme::radiusMd);
    }
};

// The most people and labels listed one under another; the rest are counted.
constexpr qsizetype longestPeopleList = 12;

QLabel* summarySubheading(const QString& title)
{
    return Text(title, &Theme::muted)
        .font(Theme::font(Theme::TextStyle::caption2, QFont::DemiBold))
        .wrap()
        .heading()
        .make();
}

// The summary's sections, one under another, in `holder`.
QBoxLayout* sectionColumn(QWidget* holder)
{
    return layout::Column{layout::noMargins, layout::Spacing{WorkspaceStyle::summarySpacing}}.attachTo(
        holder);
}

} // namespace

TaskSummarySidebar::TaskSummarySidebar(FullTaskController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("summarySidebar"));
    setAccessibleRole(this, QAccessible::Grouping);
    setAccessibleName(Tr::tr("Task Summary"));
    m_layout = sectionColumn(this);
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, &TaskSummarySidebar::rebuild);
    const auto schedule = [this] { m_rebuild.start(); };
    const TaskWorkspaceStore& ws = controller.workspace();
    for (auto signal : {&TaskWorkspaceStore::membersChanged, &TaskWorkspaceStore::commentsChanged,
                        &TaskWorkspaceStore::prChanged, &TaskWorkspaceStore::contributorChanged})
        connect(&ws, signal, this, schedule);
    connect(&controller, &FullTaskController::liveTaskChanged, this, schedule);
    connect(&controller, &FullTaskController::canvasSizeChanged, this, schedule);
    rebuild();
}

QBoxLayout* TaskSummarySidebar::section(const QString& title)
{
    auto* box = new Section;
    QFont subheadline = Theme::font(Theme::TextStyle::callout, QFont::DemiBold);
    QBoxLayout* layout =
        layout::Column{
            layout::Margins{WorkspaceStyle::summarySectionPadding},
            layout::Spacing{WorkspaceStyle::summarySectionSpacing},
            Text(title, &Theme::ink).font(subheadline).wrap().heading().make(),
        }
            .attachTo(box);
    m_layout->addWidget(box);
    return layout;
}

void TaskSummarySidebar::rebuild()
{
    // Built aside, then only what changed replaces what shows: each load
    // step and resize asks again, and most leave the summary as it was.
    const QuietUnseen quiet;
    QWidget aside;
    QBoxLayout* shown = std::exchange(m_layout, sectionColumn(&aside));
    const Task task = m_controller.liveTask();
    m_layout->addLayout(layout::Column{
        layout::Spacing{WorkspaceStyle::summaryHeaderSpacing},
        Text(Tr::tr("Task Summary"), &Theme::ink)
            .font(Theme::heading(WorkspaceStyle::summaryTitleSize))
            .wrap()
            .heading()
            .make(),
        Text(m_controller.boardName().isEmpty() ? Tr::tr("Brevant board") : m_controller.boardName(),
             &Theme::muted)
            .style(Theme::TextStyle::caption)
            .wrap()
            .make(),
    }
                            .layout());
    addStatus(task);
    addPeople(task);
    addContributorSignals();
    addLabels(task);
    addProgress(task);
    m_layout->addStretch(1);
    setUpdatesEnabled(false);
    refreshLayout(shown, m_layout);
    m_layout = shown;
    setUpdatesEnabled(true);
}

void TaskSummarySidebar::addStatus(const Task& task)
{
    QBoxLayout* status = section(Tr::tr("Status"));
    status->addWidget(new DetailField(
        Tr::tr("Status"), task.status ? QString(*task.status).replace(QLatin1Char('_'), QLatin1Char(' '))
                                      : QStringLiteral("pending")));
    status->addWidget(new DetailField(Tr::tr("Column"), m_controller.columnName()));
}

// Who made the task, who works on it, and who has done most on its request.
void TaskSummarySidebar::addPeople(const Task& task)
{
    QBoxLayout* people = section(Tr::tr("People"));
    if (const std::optional<QString> creator = TaskHeaderCard::creatorName(task.createdBy)) {
        people->addWidget(new DetailField(Tr::tr("Created by"), *creator));
        const auto tertiary = [](const QPalette& palette) {
            QColor color = Theme::muted(palette);
            color.setAlphaF(0.7f);
            return color;
        };
        people->addWidget(
            Text(Tr::tr("Task owner"), tertiary).style(Theme::TextStyle::caption2).wrap().make());
    }
    people->addWidget(summarySubheading(Tr::tr("ANYONE ASSIGNED TO TASK")));
    const QList<BoardMember> assignees = m_controller.assignees();
    if (assignees.isEmpty())
        people->addWidget(
            Text(Tr::tr("No assignees yet."), &Theme::muted).style(Theme::TextStyle::callout).wrap().make());
    // A task can have members by the thousand: the first lines, then how
    // many more.
    for (qsizetype i = 0; i < qMin<qsizetype>(assignees.size(), longestPeopleList); ++i) {
        const BoardMember& m = assignees.at(i);
        people->addWidget(
            Text(LongText::forWrappingLabel(m.name.value_or(m.email.value_or(Tr::tr("Member")))), &Theme::ink)
                .style(Theme::TextStyle::callout)
                .wrap()
                .make());
    }
    if (assignees.size() > longestPeopleList) {
        QLabel* more =
            Text(QStringLiteral("+") + QString::number(assignees.size() - longestPeopleList), &Theme::muted)
                .style(Theme::TextStyle::callout)
                .make();
        more->setObjectName(QStringLiteral("moreAssignees"));
        people->addWidget(more);
    }
    people->addSpacing(WorkspaceStyle::summaryListGap);
    people->addWidget(summarySubheading(Tr::tr("TOP PR CONTRIBUTORS")));
    const QList<FullTaskController::Contributor> top = m_controller.topContributors();
    if (top.isEmpty())
        people->addWidget(Text(Tr::tr("No interactions yet."), &Theme::muted)
                              .style(Theme::TextStyle::callout)
                              .wrap()
                              .make());
    for (const FullTaskController::Contributor& person : top)
        people->addWidget(Text(person.name, &Theme::ink).style(Theme::TextStyle::callout).wrap().make());
}

// The service's rating of the request's contributor, and the counts behind it.
void TaskSummarySidebar::addContributorSignals()
{
    QBoxLayout* signals_ = section(Tr::tr("Contributor Signals"));
    const std::optional<ContributorStats>& stats = m_controller.workspace().contributor();
    if (!stats)
        return;
    const std::optional<ContributorStats::Rating>& rating = stats->rating;
    if (rating && rating->value) {
        const QString score = QString::number(*rating->value) + QStringLiteral(" / ") +
                              QString::number(rating->max.value_or(5));
        QLabel* shown = Text(score, &Theme::primary)
                            .font([] {
                                QFont f = title2();
                                f.setWeight(QFont::DemiBold);
                                return f;
                            }())
                            .wrap()
                            .make();
        // Alone, "2 / 5" says nothing of what it rates.
        shown->setAccessibleName(Tr::tr("Rating: %1").arg(score));
        signals_->addWidget(shown);
    }
    if (stats->contributor && stats->contributor->name) {
        signals_->addWidget(Text(*stats->contributor->name, &Theme::ink)
                                .font(Theme::font(Theme::TextStyle::callout, QFont::Medium))
                                .wrap()
                                .make());
        signals_->addWidget(Text(rating && rating->confidence == QStringLiteral("github")
                                     ? Tr::tr("GitHub-backed calculation")
                                     : Tr::tr("Local board calculation"),
                                 &Theme::muted)
                                .style(Theme::TextStyle::caption)
                                .wrap()
                                .make());
    }
    if (const std::optional<ContributorStats::Numbers>& n = stats->stats) {
        const auto count = [](const std::optional<qint64>& v) { return QString::number(v.value_or(0)); };
        const int padding = m_controller.metrics().tilePadding();
        signals_->addLayout(layout::Grid{
            2,
            layout::GridSpacing{WorkspaceStyle::summaryTileSpacing, WorkspaceStyle::summaryTileSpacing},
            {
                statTile(Tr::tr("PRs Approved"), count(n->pullRequestsApproved), &Theme::ink, padding),
                statTile(Tr::tr("PRs Merged"), count(n->pullRequestsMerged), &Theme::ink, padding),
                statTile(Tr::tr("PRs Closed"), count(n->pullRequestsClosed), &Theme::ink, padding),
                statTile(Tr::tr("Address Issues"), count(n->pullRequestsInAddressIssues), &Theme::ink,
                         padding),
            },
        }
                                .layout());
        signals_->addWidget(
            new DetailField(Tr::tr("Sole contributor tasks"), count(n->soleContributorTasks)));
        signals_->addWidget(new DetailField(Tr::tr("PRs analysed"), count(n->totalPullRequestsAnalyzed)));
    }
    if (rating && rating->explanation)
        signals_->addWidget(
            Text(*rating->explanation, &Theme::muted).style(Theme::TextStyle::caption).wrap().make());
}

void TaskSummarySidebar::addLabels(const Task& task)
{
    QBoxLayout* labels = section(Tr::tr("Labels"));
    const QList<TaskLabel> labelList = task.labelObjects.value_or(QList<TaskLabel>());
    if (labelList.isEmpty()) {
        labels->addWidget(
            Text(Tr::tr("No labels yet."), &Theme::muted).style(Theme::TextStyle::callout).wrap().make());
        return;
    }
    // One under another, the first of them, then "+N".
    auto* flow = new LabelFlow(LabelFlow::Direction::column);
    flow->setObjectName(QStringLiteral("summaryLabels"));
    flow->setMaximumLines(longestPeopleList);
    flow->setLabels(labelList);
    labels->addWidget(flow);
}

// The checklist done so far, and the linked request.
void TaskSummarySidebar::addProgress(const Task& task)
{
    QBoxLayout* progress = section(Tr::tr("Progress"));
    const QList<ChecklistItem> items = task.checklist.value_or(QList<ChecklistItem>());
    qint64 done = 0;
    for (const ChecklistItem& i : items)
        done += i.completed.value_or(false) ? 1 : 0;
    progress->addWidget(Text(Tr::tr("Checklist %1/%2").arg(done).arg(items.size()), &Theme::ink)
                            .style(Theme::TextStyle::callout)
                            .wrap()
                            .make());
    progress->addWidget(progressBar(done, items.size()));
    if (const std::optional<PullRequestDetails>& pr = m_controller.workspace().pr())
        progress->addWidget(new DetailField(Tr::tr("PR linked"),
                                            QStringLiteral("#") + QString::number(pr->number.value_or(0)) +
                                                QLatin1Char(' ') + pr->title.value_or(QString())));
}

} // namespace zelvane
