/*
 * Keeps a row of filter controls and one BoardFilters value in step, in both directions. An edit
 * in a control copies m_filters, changes one field and passes the copy to write(), which stores
 * it, redraws through refresh() and emits filtersChanged. Filters set from outside come in by
 * setFilters(), which takes the same redraw but emits nothing. The reviewers checkbox stands apart
 * from this: its state lives in QSettings and has its own signal. The member and label lists are
 * read from the store when their menu opens, or while it is open and the store reports a change.
 */
#include "ui/board/FilterBar.h"

#include "core/board/BoardStore.h"
#include "core/platform/Settings.h"
#include "core/platform/Tr.h"
#include "ui/board/BoardStyle.h"
#include "ui/kit/ChoiceList.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/ThemedControls.h"
#include "ui/kit/WrappingCheckBox.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QSettings>
#include <QWidgetAction>

namespace zelvane {

namespace {

// The three pull-request states, in menu order, as stored in the action data.
QVariant stateData(std::optional<bool> hasPR)
{
    // An invalid QVariant stands for "any state", so that it stays distinct from a stored false
    // ("No PR").
    return hasPR ? QVariant(*hasPR) : QVariant();
}

std::optional<bool> stateOf(const QVariant& data)
{
    // Validity is tested first because toBool() of an invalid variant is false too, which would
    // turn "Any PR state" into "No PR".
    return data.isValid() ? std::optional<bool>(data.toBool()) : std::nullopt;
}

} // namespace

FilterBar::FilterBar(BoardStore& store, const BoardFilters& filters, QWidget* parent)
    : QWidget(parent), m_store(store), m_filters(filters)
{
    m_reviewers = new WrappingCheckBox(Tr::tr("Show reviewers on cards"), this);
    m_reviewers->setObjectName(QStringLiteral("reviewersToggle"));
    // Set before the connection below, so that restoring the saved state neither writes it back
    // nor emits a signal.
    m_reviewers->setChecked(QSettings().value(Settings::showReviewersOnCardsKey, false).toBool());
    connect(m_reviewers, &QCheckBox::toggled, this, [this](bool on) {
        QSettings().setValue(Settings::showReviewersOnCardsKey, on);
        emit showReviewersOnCardsChanged(on);
    });

    m_members = new Menu(QString(), QStringLiteral("person"), this);
    m_members->setObjectName(QStringLiteral("membersMenu"));
    m_labels = new Menu(QString(), QStringLiteral("tag"), this);
    m_labels->setObjectName(QStringLiteral("labelsMenu"));
    // The object names must be set by now: addChoices() derives the name of each list from its
    // menu's.
    m_memberChoices =
        addChoices(m_members, Tr::tr("No members"), Tr::tr("Members"), &BoardFilters::assignees);
    m_labelChoices = addChoices(m_labels, Tr::tr("No labels"), Tr::tr("Labels"), &BoardFilters::labels);
    buildPullRequestFilters();

    m_clearAll = new Button(Tr::tr("Clear All"), this);
    m_clearAll->setObjectName(QStringLiteral("clearAllButton"));
    // Writes a default-made value, so filters without a control in this bar are reset as well.
    connect(m_clearAll, &QAbstractButton::clicked, this, [this] { write(BoardFilters()); });

    for (Button* control : {static_cast<Button*>(m_members), static_cast<Button*>(m_labels),
                            static_cast<Button*>(m_pullRequest), m_clearAll})
        control->setControlSize(ControlSize::small);
    // The number field stands in the row at the small controls' height and
    // text size, so its edges line up with the menus beside it.
    m_prNumber->setFont(Surface::font(ControlSize::small));
    // Measured after the loop above, so the hint is that of the small size.
    m_prNumber->setFixedHeight(m_members->sizeHint().height());

    // The controls wrap onto a second row rather than cut their titles short
    // where the board is narrow (a side panel open beside it).
    auto* row = new FlowLayout(this, BoardStyle::filterSpacing, BoardStyle::filterRowSpacing);
    for (QWidget* control : std::initializer_list<QWidget*>{m_reviewers, m_members, m_labels, m_pullRequest,
                                                            m_prNumber, m_clearAll})
        row->addWidget(control);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // A change of the board's members or labels reaches a menu open now.
    connect(&store, &BoardStore::membersChanged, this, [this] {
        // A closed menu needs nothing here, as it is filled when it next opens.
        if (m_members->menu()->isVisible())
            fill(m_members);
    });
    connect(&store, &BoardStore::labelsChanged, this, [this] {
        if (m_labels->menu()->isVisible())
            fill(m_labels);
    });
    // Comes last because it touches every filter control, which must all exist by then.
    refresh();
}

// `set` is a pointer to the member of BoardFilters to edit, which lets one function serve both
// assignees and labels. A tick goes from the list through setMembership() to write(). The lambda
// for the opening menu calls fill(), which uses the pointer returned here; that works because the
// menu opens only after the constructor has stored it.
ChoiceList* FilterBar::addChoices(Menu* menu, const QString& none, const QString& name, IdSet set)
{
    // A board can have members and labels by the thousand: each menu holds
    // one list over them, filled as the menu opens.
    auto* empty = menu->menu()->addAction(none);
    empty->setEnabled(false);
    auto* list = new ChoiceList(ChoiceList::Mark::checkBox, menu->menu());
    list->setObjectName(menu->objectName() + QStringLiteral("Choices"));
    list->setAccessibleName(name);
    QAction* rows = list->addTo(menu->menu());
    connect(list, &ChoiceList::toggled, this,
            [this, set](const QString& id, bool chosen) { setMembership(id, set, chosen); });
    connect(menu->menu(), &QMenu::aboutToShow, this, [this, menu, empty, rows, list] {
        // Filled first, since the two lines below choose between the list and the "none" entry by
        // the new count.
        fill(menu);
        empty->setVisible(list->count() == 0);
        rows->setVisible(list->count() > 0);
    });
    return list;
}

void FilterBar::buildPullRequestFilters()
{
    m_pullRequest = new Menu(QString(), QString(), this);
    m_pullRequest->setObjectName(QStringLiteral("pullRequestMenu"));
    // One inline picker: its options listed directly, the current one marked.
    m_pullRequest->menu()->addSection(Tr::tr("Pull request"));
    m_pullRequestStates = new QActionGroup(this);
    m_pullRequestStates->setExclusive(true);
    const std::pair<QString, std::optional<bool>> states[] = {
        {Tr::tr("Any PR state"), std::nullopt}, {Tr::tr("Has PR"), true}, {Tr::tr("No PR"), false}};
    for (const auto& [title, state] : states) {
        QAction* option = m_pullRequest->menu()->addAction(title);
        option->setCheckable(true);
        option->setData(stateData(state));
        m_pullRequestStates->addAction(option);
    }
    // The group's triggered signal comes from a user's choice and not from setChecked(), so
    // refresh() can mark an option without starting another write.
    connect(m_pullRequestStates, &QActionGroup::triggered, this, [this](QAction* option) {
        BoardFilters next = m_filters;
        next.hasPR = stateOf(option->data());
        write(next);
    });

    m_prNumber = new TextField(Tr::tr("PR #"), this);
    m_prNumber->setObjectName(QStringLiteral("prNumberField"));
    m_prNumber->setFixedWidth(BoardStyle::prNumberWidth);
    m_prNumber->setAccessibleName(Tr::tr("Filter by pull request number"));
    m_prNumber->setText(m_filters.prNumber);
    // Unlike textChanged, textEdited is silent on setText(), so the text set by refresh() is not
    // reported as an edit.
    connect(m_prNumber, &QLineEdit::textEdited, this, [this](const QString& text) {
        BoardFilters next = m_filters;
        next.prNumber = text;
        write(next);
    });
}

bool FilterBar::showReviewersOnCards() const
{
    return m_reviewers->isChecked();
}

void FilterBar::setFilters(const BoardFilters& filters)
{
    if (filters == m_filters)
        return;
    m_filters = filters;
    refresh();
}

QString FilterBar::count(const QString& title, qsizetype count)
{
    // An empty set leaves the bare title rather than "Labels (0)".
    if (count <= 0)
        return title;
    return title + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

void FilterBar::setMembership(const QString& id, IdSet set, bool chosen)
{
    // Works on a copy, so that write() can compare it with the present filters: adding an id that
    // is already there leaves them equal and emits nothing.
    BoardFilters next = m_filters;
    if (chosen)
        (next.*set).insert(id);
    else
        (next.*set).remove(id);
    write(next);
}

void FilterBar::write(const BoardFilters& filters)
{
    if (filters == m_filters) {
        refresh(); // a toggle that changed nothing still shows the true state
        return;
    }
    // Stored before the signal goes out, so a listener that hands the same filters back through
    // setFilters() stops at the comparison there.
    m_filters = filters;
    refresh();
    emit filtersChanged(m_filters);
}

void FilterBar::fill(Menu* menu)
{
    // Passes only ids and texts; which of them are chosen is set by refresh(). A menu other than
    // m_members is taken to be the labels menu.
    QList<ChoiceList::Choice> choices;
    if (menu == m_members) {
        const QList<BoardMember> members = m_store->members();
        choices.reserve(members.size());
        const QString unnamed = Tr::tr("Member");
        for (const BoardMember& member : members)
            choices.append({.id = member.id, .text = member.name.value_or(member.email.value_or(unnamed))});
        m_memberChoices->setChoices(choices);
    } else {
        const QList<TaskLabel> labels = m_store->labels();
        choices.reserve(labels.size());
        const QString unnamed = Tr::tr("Label");
        for (const TaskLabel& label : labels)
            choices.append({.id = label.id, .text = label.name.value_or(unnamed)});
        m_labelChoices->setChoices(choices);
    }
}

void FilterBar::refresh()
{
    // The menu titles are the same words in every language, as the counts
    // read with them.
    m_members->setTitle(count(Tr::tr("Members"), m_filters.assignees.size()));
    m_members->setSelected(!m_filters.assignees.isEmpty());
    m_labels->setTitle(count(Tr::tr("Labels"), m_filters.labels.size()));
    m_labels->setSelected(!m_filters.labels.isEmpty());
    // The first test asks whether hasPR is set at all, the second what it holds.
    m_pullRequest->setTitle(!m_filters.hasPR ? Tr::tr("Any PR state")
                                             : (*m_filters.hasPR ? Tr::tr("Has PR") : Tr::tr("No PR")));
    m_pullRequest->setSelected(m_filters.hasPR.has_value());

    m_memberChoices->setChosen(m_filters.assignees);
    m_labelChoices->setChosen(m_filters.labels);
    // Optionals are compared here, so an unset filter matches only the "any" option; the three
    // options cover the three possible values, and one of them is checked.
    for (QAction* option : m_pullRequestStates->actions())
        option->setChecked(stateOf(option->data()) == m_filters.hasPR);

    // Setting the text moves the cursor to the end, so it is skipped when the text already agrees;
    // otherwise each digit typed in the middle of a number would throw the cursor out of place.
    if (m_prNumber->text() != m_filters.prNumber)
        m_prNumber->setText(m_filters.prNumber);
    m_clearAll->setVisible(m_filters.isActive());
}

} // namespace zelvane
