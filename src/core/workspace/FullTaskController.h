#pragma once

#include "core/api/SessionClient.h"
#include "core/async/Requests.h"
#include "core/board/BoardStore.h"
#include "core/board/BoardStoreRef.h"
#include "core/model/Board.h"
#include "core/model/BoardMember.h"
#include "core/model/ChecklistItem.h"
#include "core/model/Column.h"
#include "core/model/Task.h"
#include "core/workspace/ChecklistSaveQueue.h"
#include "core/workspace/CommentSender.h"
#include "core/workspace/FullTaskMetrics.h"
#include "core/workspace/ReviewAction.h"
#include "core/workspace/TaskWorkspaceStore.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace zelvane {

class AppState;

// The one controller of the full task view: its inputs, the state the view keeps
// while it is open, the values derived from the board and the workspace
// store, and every action of the view. Widgets draw from it and call it; it
// draws nothing itself.
//
// Everything works on the live task: the board store's copy of the task, or
// the task as it was opened while the store does not hold it.
//
// The controller holds its board's store for as long as it lives, so its writes
// (checklist, unlink, delete, the refresh after a comment) go to that board
// whatever board is selected meanwhile; once the board is gone they fail at
// the service and say so where the user made them.
class FullTaskController : public QObject {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    // One of the people most involved in the linked request and discussion.
    struct Contributor {
        QString name;
        std::optional<QString> avatar;
        friend bool operator==(const Contributor&, const Contributor&) = default;
    };

    FullTaskController(AppState& app, BoardStoreRef store, Task task, QString boardName, Action onDeleted,
                       Action onClose, QObject* parent = nullptr);
    ~FullTaskController() override;

    AppState& app() const { return m_app; }
    BoardStore& store() const { return *m_store; }
    const Task& task() const { return m_task; }
    const QString& boardName() const { return m_boardName; }
    TaskWorkspaceStore& workspace() { return m_workspace; }
    const TaskWorkspaceStore& workspace() const { return m_workspace; }

    // --- Lifecycle: the view calls these when it comes on screen and leaves.
    void appear();
    void disappear();

    // --- View state.
    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool value);
    const std::optional<QString>& errorText() const { return m_errorText; }
    const QString& draft() const { return m_draft; }
    void setDraft(const QString& text);
    const std::optional<ReviewAction>& reviewAction() const { return m_reviewAction; }
    void setReviewAction(std::optional<ReviewAction> action);
    // Chooses `action`, or clears it when it is the chosen one.
    void toggleReviewAction(ReviewAction action);
    QSizeF canvasSize() const { return m_canvasSize; }
    void setCanvasSize(QSizeF size);
    bool showEdit() const { return m_showEdit; }
    void setShowEdit(bool value);
    bool showLink() const { return m_showLink; }
    void setShowLink(bool value);
    bool showMergeVerify() const { return m_showMergeVerify; }
    void setShowMergeVerify(bool value);
    const QList<ChecklistItem>& checklistDraft() const { return m_checklistDraft; }
    void setChecklistDraft(QList<ChecklistItem> items);
    bool uploadingComment() const { return m_uploadingComment; }
    void setUploadingComment(bool value);
    const std::optional<QString>& shareMessage() const { return m_shareMessage; }
    const std::optional<QString>& checklistError() const { return m_checklistError; }
    // What the last checklist save has to tell about a teammate's change
    // merged with the user's; empty when nothing.
    const QString& checklistNote() const { return m_checklistNote; }
    // While a checklist row is being edited, a board refresh leaves the
    // checklist as the user has it.
    void setChecklistEditing(bool editing);

    // --- Derived values, computed on every call.
    Task liveTask() const;
    std::optional<Board> liveBoard() const;
    bool isBoardOwner() const;
    bool canEdit() const;
    std::optional<Column> column() const;
    QString columnName() const;
    QList<BoardMember> assignees() const;
    QList<Contributor> topContributors() const;
    QString commenterName() const;
    FullTaskMetrics metrics() const { return FullTaskMetrics{m_canvasSize}; }
    // The live task links a request (an empty address links none).
    bool hasLinkedRequest() const;
    bool isGitLabRequest() const;
    // Whether the user's account of the linked request's provider is connected.
    bool providerConnected() const;
    // The review actions the composer offers: none without a linked request
    // or a connected provider; merge not for a merged request.
    QList<ReviewAction> offeredReviewActions() const;
    bool canSend() const;

    // --- Links of the share menu.
    QUrl memberLink(const Task& task) const;
    QString appLink(const Task& task) const;
    // The board is not private (a missing board counts as private).
    bool canCreateShareLink() const;
    // Only for a public board with a slug.
    std::optional<QString> publicLink(const Task& task) const;
    void copyMemberLink(const Task& task);
    void copyAppLink(const Task& task);
    void copyPublicLink(const Task& task);

    // --- Actions.
    // Asks for a seven-day link and copies it; the outcome arrives in
    // shareMessage().
    void createShareLink(const Task& task);
    // Replaces the clipboard's text.
    static void copy(const QString& text);
    // Saves the checklist draft (blank rows left out) as the live task's
    // checklist. Saves run one at a time; the latest list waits for the one
    // being sent.
    void saveChecklist();
    // The send button: a merge on a board that needs (or may need) the
    // e-mailed code opens the verification first.
    void submitComment(const Task& task);
    // Posts the draft with the chosen action.
    void sendComment(const Task& task);
    void deleteTask();
    // Removes the link to the request; a refusal is not shown, only logged.
    void unlink(const Task& task);
    // Asks the main window for the page that opens a request for the task,
    // and closes the view.
    void openPullRequestPage(const Task& task);
    void close();
    // The checkout command of the linked request, or none.
    std::optional<QString> checkoutCommand() const;

signals:
    void liveTaskChanged();
    void liveBoardChanged();
    void confirmDeleteChanged();
    void errorTextChanged();
    void draftChanged();
    void reviewActionChanged();
    void canvasSizeChanged();
    void showEditChanged();
    void showLinkChanged();
    void showMergeVerifyChanged();
    void checklistDraftChanged();
    void uploadingCommentChanged();
    void shareMessageChanged();
    void checklistErrorChanged();
    // A refused save took back entries the user added that the service does
    // not hold: their texts, in order, to be typed again without retyping.
    void checklistAddsRefused(const QStringList& texts);
    void checklistNoteChanged();
    // The service saved a comment of this view.
    void commentPosted();

private:
    void onTasksChanged();
    void onColumnsChanged();
    void onBoardsChanged();
    void dropHiddenMergeChoice();
    void setShareMessage(std::optional<QString> text);
    void setChecklistError(std::optional<QString> text);
    void setChecklistNote(const QString& text);
    // A reload came in: a checklist error whose list the service now holds
    // (its reply was lost, or a later save made it) is over.
    void checklistReloaded();
    void setErrorText(std::optional<QString> text);
    void takeLiveChecklist();
    // The draft's new entries (no id yet) that the board's copy lacks.
    QStringList checklistAddsNotHeld() const;
    void checklistSavesEnded();
    void commentSent(const QString& content, std::optional<ReviewAction> action);
    QUrl websitePage(const QStringList& segments) const;
    QCoro::Task<void> runShareLink(QString boardId, QString taskId);
    // The request and the copy the user asked for, which happens even when
    // the view has closed meanwhile.
    static QCoro::Task<void> copyShareLink(SessionClient api, QUrl site, QString path);
    QCoro::Task<void> runDelete();
    QCoro::Task<void> runUnlink(QString taskId);

    AppState& m_app;
    BoardStoreRef m_store;
    Task m_task;
    QString m_boardName;
    Action m_onDeleted;
    Action m_onClose;
    TaskWorkspaceStore m_workspace;

    bool m_confirmDelete = false;
    std::optional<QString> m_errorText;
    QString m_draft;
    std::optional<ReviewAction> m_reviewAction;
    QSizeF m_canvasSize = FullTaskMetrics::initialSize;
    bool m_showEdit = false;
    bool m_showLink = false;
    bool m_showMergeVerify = false;
    QList<ChecklistItem> m_checklistDraft;
    bool m_uploadingComment = false;
    std::optional<QString> m_shareMessage;
    std::optional<QString> m_checklistError;
    QString m_checklistNote;
    // The checklist as the draft was taken from the board: the user's change
    // is what the draft differs from it by.
    QJsonArray m_checklistBase;

    // What the view last drew from: the board's signals cover every task,
    // column and board, and only a change to these redraws the view.
    Task m_shownTask;
    std::optional<Column> m_shownColumn;
    std::optional<Board> m_shownBoard;
    // What the change handlers compare against.
    std::optional<QList<ChecklistItem>> m_lastChecklist;
    std::optional<QString> m_lastPrUrl;
    // Declared after the workspace store, which they use, so they go first.
    ChecklistSaveQueue m_checklistSaves;
    CommentSender m_commentSender{m_workspace};
    bool m_checklistEditing = false;
    // The board brought a checklist newer than the draft while it could not be
    // taken (a row being edited, a save on its way).
    bool m_checklistBehind = false;
    // The list the user last asked to save, and, after a failed save, that
    // list: its error stays until a reload shows the service holding it.
    QJsonArray m_checklistAsked;
    std::optional<QJsonArray> m_checklistFailed;
    Requests m_requests{this, lcBoard()};
};

} // namespace zelvane
