/*
 * Shows a compact summary of the task in a column of cards: status, people, contributor ratings,
 * labels and progress. The make functions build each card once, in the order they appear on
 * screen, and the refresh functions only set texts and visibility. Signals from the controller and
 * its workspace store do not refresh directly but start a zero-length timer, so several changes in
 * a row cost one refresh. Nothing is edited here; the data flows one way, from the controller to
 * the widgets.
 */
#include "ui/workspace/TaskSummarySidebar.h"

#include "core/platform/Tr.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/LabelFlow.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/LongText.h"
#include "ui/kit/PixelSnap.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/workspace/DetailField.h"
#include "ui/workspace/FullTaskWidgets.h"
#include "ui/workspace/TaskHeaderCard.h"
#include "ui/workspace/WorkspaceStyle.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace zelvane {

using namespace FullTaskWidgets;

namespace {

// A widget that paints the rounded card behind its own layout. The outline is fitted inside the
// widget's rectangle, so that the border is not cut off at the edges.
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

QLabel* calloutLine(const QString& text, const Theme::Role& role)
{
    return Text(text, role).style(Theme::TextStyle::callout).wrap().make();
}

// Lines of names one under another, spaced as the section spaces its rows.
QBoxLayout* lineColumn()
{
    // The layout belongs to no widget yet. The caller must add it to a section before setLines()
    // puts labels in it.
    return layout::Column{layout::Spacing{WorkspaceStyle::summarySectionSpacing}}.layout();
}

// Sets the lines of `column` to `texts`: a line kept shows its new text in
// place; only lines added or taken away are made or go.
void setLines(QBoxLayout* column, const QStringList& texts)
{
    // Relies on the column holding nothing but labels made here: the position in the layout is the
    // position in the list, and the cast below assumes a QLabel.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i < column->count()) {
            static_cast<QLabel*>(column->itemAt(int(i))->widget())->setText(texts.at(i));
            continue;
        }
        QLabel* line = calloutLine(texts.at(i), &Theme::ink);
        // The column already sits in a section, so this gives the line its parent. That has to
        // come before show(), as a label without a parent would open as a window of its own.
        column->addWidget(line);
        line->show();
    }
    // Takes surplus lines from the end, so the positions before them hold. Going from five lines
    // to three texts, the first three are rewritten, then the fifth and the fourth go.
    while (column->count() > texts.size()) {
        QLayoutItem* item = column->takeAt(column->count() - 1);
        // Hidden at once, because deleteLater() leaves the label alive until control returns to
        // the event loop, and it would still be seen outside the layout.
        item->widget()->hide();
        item->widget()->deleteLater();
        // takeAt() hands the item over to the caller; deleting it does not delete the label.
        delete item;
    }
}

} // namespace

TaskSummarySidebar::TaskSummarySidebar(FullTaskController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("summarySidebar"));
    setAccessibleRole(this, QAccessible::Grouping);
    setAccessibleName(Tr::tr("Task Summary"));
    m_boardName = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).wrap().make();
    m_layout =
        layout::Column{
            layout::noMargins,
            layout::Spacing{WorkspaceStyle::summarySpacing},
            layout::Column{
                layout::Spacing{WorkspaceStyle::summaryHeaderSpacing},
                Text(Tr::tr("Task Summary"), &Theme::ink)
                    .font(Theme::heading(WorkspaceStyle::summaryTitleSize))
                    .wrap()
                    .heading()
                    .make(),
                m_boardName,
            },
        }
            .attachTo(this);
    // The order of these calls is the order on screen. All of them need m_layout and must come
    // before refresh(), which writes to what they make.
    makeStatus();
    makePeople();
    makeContributorSignals();
    makeLabels();
    makeProgress();
    // Takes up spare height, so the cards stay together at the top.
    m_layout->addStretch(1);

    // With an interval of 0 the timer fires once control is back in the event loop. Starting it
    // again while it waits only restarts it, so a burst of signals ends in a single refresh.
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, &TaskSummarySidebar::refresh);
    const auto schedule = [this] { m_refresh.start(); };
    const TaskWorkspaceStore& ws = controller.workspace();
    for (auto signal : {&TaskWorkspaceStore::membersChanged, &TaskWorkspaceStore::commentsChanged,
                        &TaskWorkspaceStore::prChanged, &TaskWorkspaceStore::contributorChanged})
        connect(&ws, signal, this, schedule);
    connect(&controller, &FullTaskController::liveTaskChanged, this, schedule);
    // The canvas size alters none of the texts, but the tile padding is read from the metrics
    // again on each refresh.
    connect(&controller, &FullTaskController::canvasSizeChanged, this, schedule);
    // Called directly, so the sidebar is filled without waiting for the timer.
    refresh();
}

// Adds a titled card at the bottom of the sidebar and returns the card's layout for the caller to
// fill. The card is owned by the sidebar once it is in m_layout, and the layout by the card.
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

void TaskSummarySidebar::makeStatus()
{
    QBoxLayout* status = section(Tr::tr("Status"));
    m_status = new DetailField(Tr::tr("Status"), QString());
    status->addWidget(m_status);
    m_column = new DetailField(Tr::tr("Column"), QString());
    status->addWidget(m_column);
}

// Who made the task, who works on it, and who has done most on its request.
void TaskSummarySidebar::makePeople()
{
    QBoxLayout* people = section(Tr::tr("People"));
    m_creator = new DetailField(Tr::tr("Created by"), QString());
    people->addWidget(m_creator);
    // The muted colour at 70% opacity, worked out from the palette it is given, so that it can
    // follow a change of theme.
    const auto tertiary = [](const QPalette& palette) {
        QColor color = Theme::muted(palette);
        color.setAlphaF(0.7f);
        return color;
    };
    // A caption for the creator above it; refreshPeople() shows and hides the two together.
    m_owner = Text(Tr::tr("Task owner"), tertiary).style(Theme::TextStyle::caption2).wrap().make();
    people->addWidget(m_owner);
    people->addWidget(summarySubheading(Tr::tr("ANYONE ASSIGNED TO TASK")));
    m_noAssignees = calloutLine(Tr::tr("No assignees yet."), &Theme::muted);
    people->addWidget(m_noAssignees);
    // Empty for now and filled by setLines(). Its place here, between the "none yet" line and the
    // "+N" line, fixes where the names appear.
    m_assignees = lineColumn();
    people->addLayout(m_assignees);
    m_moreAssignees = Text(QString(), &Theme::muted).style(Theme::TextStyle::callout).make();
    m_moreAssignees->setObjectName(QStringLiteral("moreAssignees"));
    people->addWidget(m_moreAssignees);
    people->addSpacing(WorkspaceStyle::summaryListGap);
    people->addWidget(summarySubheading(Tr::tr("TOP PR CONTRIBUTORS")));
    m_noContributors = calloutLine(Tr::tr("No interactions yet."), &Theme::muted);
    people->addWidget(m_noContributors);
    m_contributors = lineColumn();
    people->addLayout(m_contributors);
}

// The service's rating of the request's contributor, and the counts behind it.
void TaskSummarySidebar::makeContributorSignals()
{
    // The underscore is needed, since Qt defines signals as a macro.
    QBoxLayout* signals_ = section(Tr::tr("Contributor Signals"));
    m_rating = Text(QString(), &Theme::primary)
                   .font([] {
                       QFont f = title2();
                       f.setWeight(QFont::DemiBold);
                       return f;
                   }())
                   .wrap()
                   .make();
    signals_->addWidget(m_rating);
    m_contributorName = Text(QString(), &Theme::ink)
                            .font(Theme::font(Theme::TextStyle::callout, QFont::Medium))
                            .wrap()
                            .make();
    signals_->addWidget(m_contributorName);
    m_calculation = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).wrap().make();
    signals_->addWidget(m_calculation);
    // In the order of the values in refreshContributorSignals(), which fills the tiles by index.
    // There must be as many titles as tiles.
    const QString titles[] = {Tr::tr("PRs Approved"), Tr::tr("PRs Merged"), Tr::tr("PRs Closed"),
                              Tr::tr("Address Issues")};
    std::vector<layout::Item> tiles;
    for (int i = 0; i < int(m_tiles.size()); ++i) {
        m_tiles[i] = new StatTile(titles[i], &Theme::ink, m_controller.metrics().tilePadding());
        tiles.emplace_back(m_tiles[i]);
    }
    signals_->addLayout(layout::Grid{
        2,
        layout::GridSpacing{WorkspaceStyle::summaryTileSpacing, WorkspaceStyle::summaryTileSpacing},
        {std::move(tiles)},
    }
                            .layout());
    m_soleTasks = new DetailField(Tr::tr("Sole contributor tasks"), QString());
    signals_->addWidget(m_soleTasks);
    m_analysed = new DetailField(Tr::tr("PRs analysed"), QString());
    signals_->addWidget(m_analysed);
    m_explanation = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).wrap().make();
    signals_->addWidget(m_explanation);
}

void TaskSummarySidebar::makeLabels()
{
    QBoxLayout* labels = section(Tr::tr("Labels"));
    m_noLabels = calloutLine(Tr::tr("No labels yet."), &Theme::muted);
    labels->addWidget(m_noLabels);
    // One under another, the first of them, then "+N".
    m_labels = new LabelFlow(LabelFlow::Direction::column);
    m_labels->setObjectName(QStringLiteral("summaryLabels"));
    // The same limit as for assignees, so that neither list can stretch the sidebar without end.
    m_labels->setMaximumLines(longestPeopleList);
    labels->addWidget(m_labels);
}

// The checklist done so far, and the linked request.
void TaskSummarySidebar::makeProgress()
{
    QBoxLayout* progress = section(Tr::tr("Progress"));
    m_checklist = calloutLine(QString(), &Theme::ink);
    progress->addWidget(m_checklist);
    m_progress = new ProgressBar(0, 0);
    progress->addWidget(m_progress);
    m_linked = new DetailField(Tr::tr("PR linked"), QString());
    progress->addWidget(m_linked);
}

// Each optional part follows one pattern: set the text when there is a value, then show or hide
// the widget. A hidden widget may keep its old text, as it is set again before it is shown.
void TaskSummarySidebar::refresh()
{
    // One copy of the task for the status, labels and checklist below.
    const Task task = m_controller.liveTask();
    m_boardName->setText(m_controller.boardName().isEmpty()
                             ? Tr::tr("Brevant board")
                             : LongText::forWrappingName(m_controller.boardName()));
    m_status->setValue(task.status ? QString(*task.status).replace(QLatin1Char('_'), QLatin1Char(' '))
                                   : QStringLiteral("pending"));
    m_column->setValue(m_controller.columnName());
    refreshPeople();
    refreshContributorSignals();

    const QList<TaskLabel> labels = task.labelObjects.value_or(QList<TaskLabel>());
    // Set even when the list is empty, so labels taken off the task do not linger in the flow.
    m_labels->setLabels(labels);
    m_noLabels->setVisible(labels.isEmpty());
    m_labels->setVisible(!labels.isEmpty());

    // Counts the checklist of the live task, while the details card counts the controller's draft,
    // so the two need not agree while a change is being typed.
    const QList<ChecklistItem> items = task.checklist.value_or(QList<ChecklistItem>());
    qint64 done = 0;
    // An item without a completed flag counts as open; two items with one done read "Checklist
    // 1/2".
    for (const ChecklistItem& i : items)
        done += i.completed.value_or(false) ? 1 : 0;
    m_checklist->setText(Tr::tr("Checklist %1/%2").arg(done).arg(items.size()));
    m_progress->setProgress(done, items.size());
    const std::optional<PullRequestDetails>& pr = m_controller.workspace().pr();
    // Reads as "#12 Title". A missing number is written as 0 and a missing title as nothing.
    if (pr)
        m_linked->setValue(QStringLiteral("#") + QString::number(pr->number.value_or(0)) + QLatin1Char(' ') +
                           pr->title.value_or(QString()));
    m_linked->setVisible(pr.has_value());
}

void TaskSummarySidebar::refreshPeople()
{
    const std::optional<QString> creator = TaskHeaderCard::creatorName(m_controller.liveTask().createdBy);
    if (creator)
        m_creator->setValue(*creator);
    m_creator->setVisible(creator.has_value());
    m_owner->setVisible(creator.has_value());

    // A task can have members by the thousand: the first lines, then how
    // many more.
    const QList<BoardMember> assignees = m_controller.assignees();
    QStringList names;
    // Stops at the limit before any name is prepared, so a list of thousands costs no more than
    // twelve lines.
    for (qsizetype i = 0; i < qMin<qsizetype>(assignees.size(), longestPeopleList); ++i) {
        const BoardMember& m = assignees.at(i);
        names << LongText::forWrappingName(m.name.value_or(m.email.value_or(Tr::tr("Member"))));
    }
    setLines(m_assignees, names);
    // Asks the list of members, not the lines made from it.
    m_noAssignees->setVisible(assignees.isEmpty());
    // With 15 assignees there are 12 lines and "+3"; with exactly 12 the line is hidden, so "+0"
    // does not appear.
    if (assignees.size() > longestPeopleList)
        m_moreAssignees->setText(QStringLiteral("+") + QString::number(assignees.size() - longestPeopleList));
    m_moreAssignees->setVisible(assignees.size() > longestPeopleList);

    // No limit is applied here: there is one line for each contributor the controller returns, in
    // the order it gives.
    QStringList top;
    for (const FullTaskController::Contributor& person : m_controller.topContributors())
        top << LongText::forWrappingName(person.name);
    setLines(m_contributors, top);
    m_noContributors->setVisible(top.isEmpty());
}

// The rating, the name, the counts and the explanation can each be missing by themselves, so each
// group is tested and hidden on its own.
void TaskSummarySidebar::refreshContributorSignals()
{
    const std::optional<ContributorStats>& stats = m_controller.workspace().contributor();
    const std::optional<ContributorStats::Rating> rating = stats ? stats->rating : std::nullopt;
    // A rating may come without a value, and then there is no score to show although its
    // explanation may still be there.
    const bool rated = rating && rating->value;
    if (rated) {
        // The scale is taken as 5 when the rating does not give one, so a value of 4 reads "4 /
        // 5".
        const QString score = QString::number(*rating->value) + QStringLiteral(" / ") +
                              QString::number(rating->max.value_or(5));
        m_rating->setText(score);
        // Alone, "2 / 5" says nothing of what it rates.
        const QString name = Tr::tr("Rating: %1").arg(score);
        // Setting a name notifies screen readers, so an unchanged one is left alone.
        if (m_rating->accessibleName() != name)
            m_rating->setAccessibleName(name);
    }
    m_rating->setVisible(rated);

    // The line on how the rating was calculated belongs to the name and is hidden with it, even if
    // there is a rating.
    const bool named = stats && stats->contributor && stats->contributor->name;
    if (named) {
        m_contributorName->setText(*stats->contributor->name);
        // Without a rating, or with any other confidence, the calculation is described as local.
        m_calculation->setText(rating && rating->confidence == QStringLiteral("github")
                                   ? Tr::tr("GitHub-backed calculation")
                                   : Tr::tr("Local board calculation"));
    }
    m_contributorName->setVisible(named);
    m_calculation->setVisible(named);

    const std::optional<ContributorStats::Numbers> n = stats ? stats->stats : std::nullopt;
    if (n) {
        // Once there are numbers, a missing one reads as 0. When the whole set is missing, the
        // tiles are hidden instead, so a 0 is not shown for lack of data.
        const auto count = [](const std::optional<qint64>& v) { return QString::number(v.value_or(0)); };
        // In the order of the tile titles in makeContributorSignals().
        const std::optional<qint64> values[] = {n->pullRequestsApproved, n->pullRequestsMerged,
                                                n->pullRequestsClosed, n->pullRequestsInAddressIssues};
        for (int i = 0; i < int(m_tiles.size()); ++i) {
            m_tiles[i]->setValue(count(values[i]));
            // Read again each time, because the padding depends on the canvas size and a change of
            // that size leads here.
            m_tiles[i]->setVerticalPadding(m_controller.metrics().tilePadding());
        }
        m_soleTasks->setValue(count(n->soleContributorTasks));
        m_analysed->setValue(count(n->totalPullRequestsAnalyzed));
    }
    // Tiles and fields are of different types, so the list names their common base for the loop.
    for (QWidget* w : std::initializer_list<QWidget*>{m_tiles[0], m_tiles[1], m_tiles[2], m_tiles[3],
                                                      m_soleTasks, m_analysed})
        w->setVisible(n.has_value());

    // Depends on the rating but not on its value, so an explanation can stand without a score.
    const bool explained = rating && rating->explanation;
    if (explained)
        m_explanation->setText(*rating->explanation);
    m_explanation->setVisible(explained);
}

} // namespace zelvane
