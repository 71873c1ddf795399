#pragma once

#include "core/api/APIClient.h"
#include "core/api/SessionClient.h"
#include "core/pullrequests/BranchesResponse.h"
#include "core/pullrequests/CompareResponse.h"
#include "core/pullrequests/CreatedPull.h"
#include "core/pullrequests/PullOption.h"
#include "core/pullrequests/PullRequestDetails.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace zelvane {

// The service's pull-request endpoints, paths and bodies in one place. The
// service talks to GitHub and GitLab; the client never does. A value made
// for the session signed in at that moment (SessionClient). Every call
// throws APIError.
class PullRequestService {
public:
    // The fields of a new pull or merge request, sent as they stand.
    struct NewPull {
        QString repo;
        QString base;
        QString head;
        QString title;
        QString body;
        bool draft = false;
    };

    explicit PullRequestService(SessionClient api) : m_api(api) {}

    // Whether a request address is a GitLab merge request's.
    static bool isMergeRequestURL(const QString& url);

    // The linked request at `url`: a GitLab merge request when the address
    // holds "/-/merge_requests/", else a GitHub pull request.
    QCoro::Task<PullRequestDetails> details(QString url);

    // The open requests of the board's linked repository.
    QCoro::Task<PullsResponse> openPulls(QString boardId);

    QCoro::Task<BranchesResponse> branches(bool gitLab, QString repo);
    // None when the service answers with JSON null.
    QCoro::Task<std::optional<CompareResponse>> compare(bool gitLab, QString repo, QString base,
                                                        QString head);
    QCoro::Task<CreatedPull> create(bool gitLab, NewPull pull);

    // Saves `address` as the task's linked request, outside any board store:
    // for a task whose board is no longer open (see saveTaskLink).
    QCoro::Task<void> linkTask(QString taskId, QString address);

    // Merge verification by e-mailed code: ask for a code, check one, and tell
    // the service the verification was given up.
    QCoro::Task<void> sendMergeCode(QString taskId, QString taskTitle);
    QCoro::Task<void> verifyMergeCode(QString taskId, QString code);
    QCoro::Task<void> cancelMergeVerification(QString taskId);

    static constexpr const char* mergeVerifyPath = "/api/brevant/tasks/merge-verify";

private:
    SessionClient m_api;
};

} // namespace zelvane
