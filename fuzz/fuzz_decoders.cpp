// Feeds arbitrary bytes to the decoding of every reply record the client reads,
// and exercises the computed members of whatever decodes. Any outcome but a
// value or a DecodingError (a crash, a sanitizer report, another exception) is
// a finding.

#include "core/account/PasskeyRecord.h"
#include "core/markdown/UploadResult.h"
#include "core/model/Board.h"
#include "core/model/BoardMember.h"
#include "core/model/BoardPane.h"
#include "core/model/BootstrapResponse.h"
#include "core/model/GitHubRepo.h"
#include "core/model/GitHubStatus.h"
#include "core/model/JsonDecoder.h"
#include "core/model/ProfileResponse.h"
#include "core/model/SessionResponse.h"
#include "core/model/Task.h"
#include "core/model/TaskComment.h"
#include "core/notifications/BoardNotification.h"
#include "core/pullrequests/BranchesResponse.h"
#include "core/pullrequests/CompareResponse.h"
#include "core/pullrequests/CreatedPull.h"
#include "core/pullrequests/PostedComment.h"
#include "core/pullrequests/PullOption.h"
#include "core/pullrequests/PullRequestDetails.h"
#include "core/workspace/ContributorStats.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace zelvane;

namespace {

void touch(const Task& task)
{
    task.assigneeIds();
    task.reviewerIds();
    task.prNumber();
    const QStringList ids = task.assigneeIds();
    task.canEdit(ids.isEmpty() ? std::optional<QString>() : ids.first(), false);
    if (task.createdBy)
        task.canEdit(task.createdBy->id, false);
    if (task.checklist) {
        for (const ChecklistItem& item : *task.checklist)
            item.payload();
    }
    (void)qHash(task);
}

template <typename T, typename Use> void tryDecode(const JsonField& root, Use use)
{
    try {
        use(JsonDecode<T>::decode(root));
    } catch (const DecodingError& error) {
        (void)error.description();
    }
}

const auto nothing = [](const auto&) {};

void touchNotification(const BoardNotification& event)
{
    event.date();
    event.kind();
    event.isChangesRequested();
    event.headline();
    event.detail();
    (void)qHash(event);
}

// The activity feed's reply: each event of "events" on its own, as the feed
// reads them (an odd event is left out, not the whole feed).
void decodeActivity(const JsonField& root, const QJsonValue& value)
{
    const QJsonValue events = value.toObject().value(QLatin1String("events"));
    if (!events.isArray())
        return;
    const JsonField list(events, root, u"events");
    const QJsonArray array = events.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        try {
            touchNotification(BoardNotification::fromJson(JsonField(array.at(i), list, i)));
        } catch (const DecodingError& error) {
            (void)error.description();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QJsonValue value;
    try {
        value = parseJsonValue(body);
    } catch (const DecodingError& error) {
        (void)error.description();
        return 0;
    }
    const JsonField root(value);

    tryDecode<BoardsResponse>(root, nothing);
    tryDecode<Board>(root, [](const Board& b) { (void)qHash(b); });
    tryDecode<BootstrapResponse>(root, [](const BootstrapResponse& r) {
        for (const Column& c : r.columns) {
            c.isManaged();
            c.isPullRequest();
        }
        for (const Task& t : r.tasks)
            touch(t);
    });
    tryDecode<Task>(root, touch);
    tryDecode<std::optional<MembersResponse>>(root, nothing);
    tryDecode<CommentsResponse>(root, nothing);
    tryDecode<std::optional<CanCommentResponse>>(root, nothing);
    tryDecode<AttachmentResponse>(root, nothing);
    tryDecode<SessionResponse>(root, nothing);
    tryDecode<std::optional<GitHubStatus>>(root, nothing);
    tryDecode<ReposResponse>(root, nothing);
    tryDecode<std::optional<ReposResponse>>(root, [](const std::optional<ReposResponse>& r) {
        if (r) {
            for (const GitHubRepo& repo : r->all()) {
                repo.id();
                repo.displayName();
            }
        }
    });
    tryDecode<ProfileResponse>(root, nothing);

    tryDecode<std::optional<PullRequestDetails>>(root, [](const std::optional<PullRequestDetails>& details) {
        if (details) {
            details->latestReviews();
            (void)qHash(*details);
        }
    });
    tryDecode<PullsResponse>(root, [](const PullsResponse& reply) {
        for (const PullOption& option : reply.pulls) {
            option.menuTitle();
            option.matches(option.url.toUpper());
        }
    });
    tryDecode<BranchesResponse>(root, nothing);
    tryDecode<std::optional<CompareResponse>>(root, nothing);
    tryDecode<CreatedPull>(root, nothing);
    tryDecode<PostedComment>(root, nothing);
    tryDecode<std::optional<ContributorStats>>(root, nothing);
    tryDecode<BoardNotification>(root, touchNotification);
    decodeActivity(root, value);
    tryDecode<PasskeyList>(root, [](const PasskeyList& list) {
        for (const PasskeyRecord& passkey : list.passkeys) {
            if (passkey.createdAt)
                passkey.createdAt->date();
            if (passkey.lastUsedAt)
                passkey.lastUsedAt->date();
        }
    });
    tryDecode<RegistrationOptions>(root, nothing);
    tryDecode<UploadResult>(root, nothing);
    if (value.isString())
        BoardPane::fromRawValue(value.toString());
    return 0;
}
