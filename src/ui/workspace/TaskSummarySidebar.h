#pragma once

#include <QTimer>
#include <QWidget>

class QBoxLayout;

namespace zelvane {

class FullTaskController;
struct Task;

// The read-only summary beside the cards: status, people, contributor
// signals, labels and progress, each in a titled section.
class TaskSummarySidebar : public QWidget {
    Q_OBJECT

public:
    explicit TaskSummarySidebar(FullTaskController& controller, QWidget* parent = nullptr);

private:
    void rebuild();
    // A titled section at the end of the sidebar; its layout takes the rows.
    QBoxLayout* section(const QString& title);
    void addStatus(const Task& task);
    void addPeople(const Task& task);
    void addContributorSignals();
    void addLabels(const Task& task);
    void addProgress(const Task& task);

    FullTaskController& m_controller;
    QBoxLayout* m_layout;
    QTimer m_rebuild;
};

} // namespace zelvane
