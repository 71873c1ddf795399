#pragma once

#include "core/async/Requests.h"
#include "core/board/BoardStoreRef.h"
#include "core/model/Board.h"
#include "core/model/GitHubRepo.h"
#include "core/model/Task.h"
#include "core/pullrequests/BoardRepo.h"
#include "core/pullrequests/CompareResponse.h"
#include "core/pullrequests/CreatedPull.h"
#include "core/pullrequests/PullRequestService.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace zelvane {

class APIClient;
class AppState;
class Navigator;
class BoardStore;

// The state and actions of the page that creates a GitHub pull request or a
// GitLab merge request from two branches of one repository and links it to a
// task of the open board. The page's controls read the fields and call the
// choose... and set... members; `changed` tells them to redraw.
//
// Replies that no longer match what the page shows are dropped: a branch list
// for a provider or repository no longer chosen, a comparison for another
// pair or repository. Requests still running when the state goes away finish
// with their whole service effect but write nothing here: a request created
// after the page closed is still linked to the chosen task and the board
// reloads. The state holds the board's store, so the link always goes
// through it, whatever board is on screen by then.
class OpenPullRequestState : public QObject {
    Q_OBJECT

public:
    OpenPullRequestState(AppState& app, BoardStore& store, Board board, QObject* parent = nullptr);
    ~OpenPullRequestState() override;

    // --- Fields.
    const QString& provider() const { return m_provider; } // "github" or "gitlab"
    const QString& repoName() const { return m_repoName; }
    const QString& repoSearch() const { return m_repoSearch; }
    const QStringList& branches() const { return m_branches; }
    const QString& base() const { return m_base; }
    const QString& head() const { return m_head; }
    const std::optional<CompareResponse>& compare() const { return m_compare; }
    const QString& title() const { return m_title; }
    const QString& bodyText() const { return m_bodyText; }
    bool draft() const { return m_draft; }
    const QString& taskId() const { return m_taskId; }
    bool uploading() const { return m_uploading; }
    bool working() const { return m_working; }
    const std::optional<QString>& errorText() const { return m_errorText; }
    const std::optional<CreatedPull>& created() const { return m_created; }
    const std::optional<QString>& linkFailed() const { return m_linkFailed; }

    // --- Derived values.
    // The board's linked repository; the page is locked to it.
    std::optional<BoardRepo> locked() const;
    bool isGitLab() const { return m_provider == u"gitlab"; }
    // The chosen provider's connection as AppState last loaded it.
    bool connected() const;
    // The chosen provider's repositories whose display name contains the
    // search text, ignoring letter case.
    QList<GitHubRepo> repoOptions() const;
    // The board's tasks without a linked request.
    QList<Task> candidates() const;
    // The title of a task of the board; empty when there is none with that id.
    QString taskTitle(const QString& taskId) const;
    // "Merge Request" or "Pull Request".
    QString noun() const;
    // Create is offered: not busy, no upload running, a title besides spaces
    // and tabs, two different branches, and no comparison saying the source
    // has no commits of its own.
    bool canCreate() const;

    // --- Actions.
    // Each time the page is shown: takes the board's repository and a pending
    // task, refreshes both providers, then loads the branches.
    void prepare();
    // The provider picker: clears repository, branches, both branch choices
    // and the comparison.
    void chooseProvider(const QString& provider);
    // The repository picker: loads the new repository's branches and
    // compares the chosen branches there.
    void chooseRepository(const QString& repoName);
    void setRepoSearch(const QString& text);
    void setHead(const QString& head);
    void setBase(const QString& base);
    void setTitle(const QString& title);
    void setBodyText(const QString& text);
    void setDraft(bool draft);
    void setTaskId(const QString& taskId);
    void setUploading(bool uploading);
    void create();
    // Links the created request to the chosen task again.
    void retryLink();
    // Back to the form for another request in the same repository and target.
    void createAnother();

signals:
    void changed();

private:
    void loadBranches();
    void runCompare();
    QCoro::Task<void> refreshProviders();
    void link(const CreatedPull& created);
    QCoro::Task<void> fetchBranches(bool gitLab, QString repo);
    QCoro::Task<void> compareBranches(bool gitLab, QString repo, QString base, QString head);
    QCoro::Task<void> sendCreate(bool gitLab, PullRequestService::NewPull pull);
    QCoro::Task<void> sendLink(QString taskId, QString address);
    // Links the request and reloads the board with the merged-state check;
    // the failure's description, or none. Touches no page state, so it also
    // runs for a page that has closed.
    static QCoro::Task<std::optional<QString>> linkCreated(BoardStoreRef store, QString taskId,
                                                           QString address);
    void takePendingTask();
    void applyTask();

    AppState& m_app;
    Navigator& m_nav;
    BoardStoreRef m_store;
    Board m_board;

    QString m_provider = QStringLiteral("github");
    QString m_repoName;
    QString m_repoSearch;
    QStringList m_branches;
    QString m_base;
    QString m_head;
    std::optional<CompareResponse> m_compare;
    QString m_title;
    QString m_bodyText;
    bool m_draft = false;
    QString m_taskId;
    bool m_uploading = false;
    bool m_working = false;
    std::optional<QString> m_errorText;
    std::optional<CreatedPull> m_created;
    std::optional<QString> m_linkFailed;
    Requests m_requests{this, lcService()};
};

} // namespace zelvane
