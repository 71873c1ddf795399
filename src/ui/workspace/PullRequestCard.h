#pragma once

#include "core/model/Task.h"
#include "ui/workspace/FullTaskCard.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;

namespace zelvane {

class Button;
class ElidedLabel;
class MarkdownView;
class PRChecksView;
class StatusChip;
struct PullRequestDetails;
namespace FullTaskWidgets {
class StatTile;
}

// The linked pull or merge request: nothing linked, loading, failed, or its
// details with reviews, checks, a conflicts warning and its size. Each of
// these is made when the card comes to show it and then set in place, so a
// teammate's change keeps the focus and a screen reader's place in it.
class PullRequestCard : public FullTaskCard {
    Q_OBJECT

public:
    explicit PullRequestCard(FullTaskController& controller, QWidget* parent = nullptr);

    // One word for the reviews: "approved" or "changes_requested" when any
    // review says so, else "pending" for an open request, else its state.
    static QString reviewLabel(const PullRequestDetails& pr);

signals:
    // "Open a PR…" replaces the whole view with the create-request page:
    // whoever shows the card calls `leave` once the view may go (its draft
    // asked about). Without a listener the card leaves at once.
    void leaveRequested(std::function<void()> leave);

protected:
    void refresh() override;

private:
    enum class Shown { nothing, noRequest, loading, failure, loaded };
    // Puts `block` in place of what the card showed.
    void showBlock(Shown shown, QWidget* block);
    QWidget* makeNoRequest();
    QWidget* makeFailure();
    QWidget* makeLoaded();
    // The parts of a loaded request: the heading with its buttons, the
    // branches it merges, its latest reviews and its tiles of counts.
    QLayout* requestHeader();
    QWidget* branchLine();
    void refreshNoRequest();
    void refreshFailure();
    void refreshLoaded(const PullRequestDetails& pr);
    void refreshBranches(const PullRequestDetails& pr);
    void refreshReviews(const PullRequestDetails& pr);

    Shown m_shown = Shown::nothing;
    QWidget* m_block = nullptr;
    // No request linked.
    Button* m_link = nullptr;
    Button* m_openPR = nullptr;
    // The request failed to load.
    QLabel* m_reason = nullptr;
    Button* m_openInBrowser = nullptr;
    // The request as loaded.
    QWidget* m_heading = nullptr;
    Button* m_unlink = nullptr;
    Button* m_open = nullptr;
    QLabel* m_number = nullptr;
    QLabel* m_title = nullptr;
    StatusChip* m_state = nullptr;
    StatusChip* m_review = nullptr;
    QWidget* m_branches = nullptr;
    ElidedLabel* m_head = nullptr;
    ElidedLabel* m_base = nullptr;
    Button* m_cli = nullptr;
    QLabel* m_author = nullptr;
    MarkdownView* m_body = nullptr;
    QLabel* m_reviewsTitle = nullptr;
    QBoxLayout* m_reviews = nullptr;
    struct ReviewRow {
        QBoxLayout* row;
        ElidedLabel* login;
        StatusChip* state;
    };
    QList<ReviewRow> m_reviewRows;
    QBoxLayout* m_loaded = nullptr;
    PRChecksView* m_checks = nullptr;
    QWidget* m_conflicts = nullptr;
    std::array<FullTaskWidgets::StatTile*, 4> m_tiles{};
};

} // namespace zelvane
