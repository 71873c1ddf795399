#pragma once

#include <QTimer>
#include <QWidget>
#include <array>

class QBoxLayout;
class QLabel;

namespace zelvane {

class DetailField;
class FullTaskController;
class LabelFlow;
namespace FullTaskWidgets {
class ProgressBar;
class StatTile;
} // namespace FullTaskWidgets

// The read-only summary beside the cards: status, people, contributor
// signals, labels and progress, each in a titled section. Made once and set
// in place: a teammate's change keeps the selection in a value and the place
// of a screen reader.
class TaskSummarySidebar : public QWidget {
    Q_OBJECT

public:
    explicit TaskSummarySidebar(FullTaskController& controller, QWidget* parent = nullptr);

private:
    void refresh();
    // A titled section at the end of the sidebar; its layout takes the rows.
    QBoxLayout* section(const QString& title);
    void makeStatus();
    void makePeople();
    void makeContributorSignals();
    void makeLabels();
    void makeProgress();
    void refreshPeople();
    void refreshContributorSignals();

    FullTaskController& m_controller;
    QBoxLayout* m_layout;
    QTimer m_refresh;

    QLabel* m_boardName;
    DetailField* m_status;
    DetailField* m_column;
    DetailField* m_creator;
    QLabel* m_owner;
    QLabel* m_noAssignees;
    QBoxLayout* m_assignees;
    QLabel* m_moreAssignees;
    QLabel* m_noContributors;
    QBoxLayout* m_contributors;
    QLabel* m_rating;
    QLabel* m_contributorName;
    QLabel* m_calculation;
    std::array<FullTaskWidgets::StatTile*, 4> m_tiles{};
    DetailField* m_soleTasks;
    DetailField* m_analysed;
    QLabel* m_explanation;
    QLabel* m_noLabels;
    LabelFlow* m_labels;
    QLabel* m_checklist;
    FullTaskWidgets::ProgressBar* m_progress;
    DetailField* m_linked;
};

} // namespace zelvane
