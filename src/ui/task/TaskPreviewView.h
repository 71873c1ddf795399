#pragma once

#include "core/board/BoardStoreRef.h"
#include "core/model/Task.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;

namespace zelvane {

class AppState;
class BoardStore;
class LeftBoardNote;
class ReviewerPopover;
class SignalTile;

// The side panel of the selected task: status, column, title and number,
// the buttons to the full task view and the edit panel, and sections for the
// overview, task signals, dates, labels, the linked request and activity.
// The reviewers tile lets a board owner add and remove reviewers at once.
class TaskPreviewView : public QWidget {
    Q_OBJECT

public:
    TaskPreviewView(AppState& app, BoardStore& store, Task task, QString boardName = {},
                    std::function<void()> onClose = {}, QWidget* parent = nullptr);

    // The board screen hands over a newer copy of the task.
    void setTask(const Task& task);

    // Rounded half away from zero: 1 of 8 done is 13 %.
    static int checklistPercent(int completed, int total);
    // "—" for a missing or unreadable timestamp.
    static QString formatted(const std::optional<QString>& timestamp);

private:
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildSections();
    QWidget* buildOverview(QWidget* body);
    QWidget* buildSignals(QWidget* body, int labelCount, bool linked);
    QWidget* buildDates(QWidget* body);
    QWidget* buildPullRequest(QWidget* body, bool linked);
    QWidget* buildActivity(QWidget* body);
    void refreshReviewerTile();
    void toggleReviewers();
    void switchReviewer(const QString& memberId, bool on);
    void showReviewerError();

    AppState& m_app;
    BoardStoreRef m_store;
    Task m_task;
    QString m_boardName;
    std::function<void()> m_onClose;

    bool m_showingReviewers = false;
    int m_savingReviewers = 0;
    std::optional<QString> m_reviewerError;

    QBoxLayout* m_layout;
    QWidget* m_header = nullptr;
    QWidget* m_body = nullptr;
    // Kept across rebuilds: what the last reviewer save merged or left out.
    LeftBoardNote* m_note = nullptr;
    QPointer<SignalTile> m_reviewerTile;
    QPointer<ReviewerPopover> m_popover;
};

} // namespace zelvane
