#pragma once

#include <QTimer>
#include <QWidget>

class QVBoxLayout;

namespace zelvane {

class FullTaskController;

// The read-only summary beside the cards: status, people, contributor
// signals, labels and progress, each in a titled section.
class TaskSummarySidebar : public QWidget {
    Q_OBJECT

public:
    explicit TaskSummarySidebar(FullTaskController& controller, QWidget* parent = nullptr);

private:
    void rebuild();
    QVBoxLayout* section(const QString& title);

    FullTaskController& m_controller;
    QVBoxLayout* m_layout;
    QTimer m_rebuild;
};

} // namespace zelvane
