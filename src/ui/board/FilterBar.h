#pragma once

#include "core/board/BoardFilters.h"
#include "core/board/BoardStoreRef.h"

#include <QWidget>

class QActionGroup;
class QCheckBox;

namespace zelvane {

class BoardStore;
class Button;
class ChoiceList;
class Menu;
class TextField;

// The row of filter controls above the board: the show-reviewers switch, the
// Members, Labels and pull-request state menus, the pull-request number field
// and "Clear All". It edits a copy of the board screen's filters and reports
// every change at once; the screen hands changes of its own (the search
// field) back through setFilters.
class FilterBar : public QWidget {
    Q_OBJECT

public:
    FilterBar(BoardStore& store, const BoardFilters& filters, QWidget* parent = nullptr);

    const BoardFilters& filters() const { return m_filters; }
    // Redraws from the given filters; emits nothing.
    void setFilters(const BoardFilters& filters);

    bool showReviewersOnCards() const;

signals:
    // Every change made in the bar, with the whole new filters.
    void filtersChanged(const BoardFilters& filters);
    void showReviewersOnCardsChanged(bool on);

private:
    using IdSet = QSet<QString> BoardFilters::*;

    // The title with a positive count appended: "Members (2)".
    static QString count(const QString& title, qsizetype count);
    // Writes whether the id is in the chosen set of the filters: true
    // inserts, false removes, and the new filters are reported.
    void setMembership(const QString& id, IdSet set, bool chosen);

    // The menu's list of the board's members or labels, which writes the
    // chosen ones into `set` of the filters.
    ChoiceList* addChoices(Menu* menu, const QString& none, const QString& name, IdSet set);
    // The pull-request state menu and number field.
    void buildPullRequestFilters();

    void write(const BoardFilters& filters);
    // The board's members or labels into the menu's list.
    void fill(Menu* menu);
    void refresh();

    BoardStoreRef m_store;
    BoardFilters m_filters;
    QCheckBox* m_reviewers;
    Menu* m_members;
    Menu* m_labels;
    ChoiceList* m_memberChoices;
    ChoiceList* m_labelChoices;
    Menu* m_pullRequest;
    QActionGroup* m_pullRequestStates;
    TextField* m_prNumber;
    Button* m_clearAll;
};

} // namespace zelvane
