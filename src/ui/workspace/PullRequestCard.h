#pragma once

#include "core/model/Task.h"
#include "ui/workspace/FullTaskCard.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QLayout;

namespace zelvane {

struct PRReview;
struct PRStats;
struct PullRequestDetails;

// The linked pull or merge request: nothing linked, loading, failed, or its
// details with reviews, checks, a conflicts warning and its size.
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
    void build() override;

private:
    void buildNoRequest();
    void buildFailure(const Task& task);
    void buildLoaded(const PullRequestDetails& pr);
    // The parts of a loaded request: the heading with its buttons, the
    // branches it merges, its latest reviews and its tiles of counts.
    QLayout* requestHeader();
    QWidget* branchLine(const QString& headName, const QString& baseName);
    static QLayout* reviewList(const QList<PRReview>& reviews);
    QLayout* statTiles(const std::optional<PRStats>& stats);

    qreal m_tilePadding = -1; // of the tiles last built
};

} // namespace zelvane
