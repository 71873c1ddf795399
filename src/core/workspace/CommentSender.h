#pragma once

#include "core/async/Requests.h"
#include "core/model/Task.h"
#include "core/pullrequests/PostedComment.h"
#include "core/workspace/ReviewAction.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace zelvane {

class BoardStore;
class TaskWorkspaceStore;

// The send flow of the full task view's composer: posts a comment with its
// review action through the workspace store, turns the provider's refusal of
// the action into the store's result line, then brings the board and the
// may-comment verdict up to date. A failed post puts its description in the
// store's error line and changes nothing else.
class CommentSender : public QObject {
    Q_OBJECT

public:
    explicit CommentSender(TaskWorkspaceStore& workspace, QObject* parent = nullptr);

    // Clears the last result line, starts the send and returns at once.
    // `store` is the task's board's, refreshed once the comment is saved;
    // the sender's owner keeps it alive.
    void send(BoardStore& store, Task task, QString author, QString content,
              std::optional<ReviewAction> action);

    // What the provider did not do with the comment or its action, or none
    // when it did or the reply does not say.
    static std::optional<QString> resultText(const std::optional<PostedComment>& posted,
                                             std::optional<ReviewAction> action);

signals:
    // The service saved the comment: the composer lets go of what was sent.
    void sent(const QString& content, std::optional<ReviewAction> action);

private:
    QCoro::Task<void> run(BoardStore* store, Task task, QString author, QString content,
                          std::optional<ReviewAction> action);

    TaskWorkspaceStore& m_workspace;
    Requests m_requests{this, lcBoard()};
};

} // namespace zelvane
