// The full task view's endpoints: contributor statistics and task share links.

#include "FakeService.h"

#include <QRandomGenerator>

namespace zelvane {

namespace {

// An empty address counts as no link, just like an unset one.
bool linksRequest(const FakeTask& task)
{
    return task.prUrl && !task.prUrl->isEmpty();
}

} // namespace

// The statistics of the task's creator, worked out from the tasks they
// created that link a request; JSON null for a task without a known creator.
ScriptedReply FakeService::contributorStats(Call& call)
{
    // Access is checked first, so even an answer set in advance goes only to a user who may reach
    // the task. An entry in contributorStatsOf then replaces the calculation entirely.
    const FakeTask& task = taskFor(call, call.args.value(0));
    if (const auto given = contributorStatsOf.constFind(task.id); given != contributorStatsOf.cend())
        return jsonReply(*given);
    const FakeUser* creator = state.user(task.createdBy);
    if (!creator)
        return jsonReply(QJsonValue::Null);

    qint64 approved = 0, merged = 0, closed = 0, addressIssues = 0, sole = 0, analysed = 0;
    // Runs over the tasks of all boards, not just the board of the task asked about.
    for (const FakeTask& t : state.tasks) {
        if (t.createdBy != creator->id)
            continue;
        // Counted before the link test, so tasks without a request are included. A task is the
        // creator's alone when nobody is assigned or the creator is the only assignee.
        if (t.assignees.isEmpty() || t.assignees == QStringList{creator->id})
            ++sole;
        if (!linksRequest(t))
            continue;
        ++analysed;
        const QString status = t.status.value_or(QString());
        // Each comparison adds 1 or 0. A linked task with another status, such as "pending",
        // counts only towards `analysed`, so the four numbers may add up to less than the total.
        approved += status == QLatin1String("approved");
        merged += status == QLatin1String("merged");
        closed += status == QLatin1String("closed");
        addressIssues += status == QLatin1String("changes_requested");
    }
    // Starts at 1 and is capped at 5: two merged and one approved give 4, six merged give 5.
    // Closed requests don't lower it.
    const qint64 rating = std::min<qint64>(5, 1 + merged + approved);
    const QJsonObject person{
        {QStringLiteral("name"), creator->name},
        {QStringLiteral("githubUsername"), creator->githubUsername.isEmpty()
                                               ? QJsonValue(QJsonValue::Null)
                                               : QJsonValue(creator->githubUsername)},
        {QStringLiteral("avatarUrl"), QJsonValue::Null},
    };
    return jsonReply(QJsonObject{
        {QStringLiteral("contributor"), person},
        {QStringLiteral("stats"), QJsonObject{{QStringLiteral("pullRequestsApproved"), approved},
                                              {QStringLiteral("pullRequestsMerged"), merged},
                                              {QStringLiteral("pullRequestsClosed"), closed},
                                              {QStringLiteral("pullRequestsInAddressIssues"), addressIssues},
                                              {QStringLiteral("soleContributorTasks"), sole},
                                              {QStringLiteral("totalPullRequestsAnalyzed"), analysed}}},
        {QStringLiteral("rating"),
         QJsonObject{{QStringLiteral("value"), rating},
                     {QStringLiteral("max"), 5},
                     {QStringLiteral("confidence"),
                      creator->github.connected ? QStringLiteral("github") : QStringLiteral("local")},
                     {QStringLiteral("explanation"),
                      QStringLiteral("Based on %1 linked pull requests.").arg(analysed)}}},
    });
}

// A seven-day link to one task; private boards hand out none.
ScriptedReply FakeService::shareTask(Call& call)
{
    const FakeBoard& board = boardFor(call, call.args.value(0), false);
    const FakeTask* task = state.task(call.args.value(1));
    // The board check covered only the board named in the path, so the task must be shown to
    // belong to it; otherwise a task of another board could be shared through this one.
    if (!task || task->boardId != board.id)
        throw Refusal{404, QStringLiteral("Task not found")};
    if (board.visibility == QLatin1String("private"))
        throw Refusal{403, QStringLiteral("Share links are not available on private boards"), "message"};
    // Eighteen is a multiple of three, so the bytes become exactly 24 base64 characters with no
    // padding. The array starts uninitialised and is filled in full on the next line. The URL
    // alphabet lets the token stand in a link without escaping.
    QByteArray bytes(18, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    const QString token =
        QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // Only the token and the task id are kept; the expiry is worked out for the reply and not
    // stored here.
    taskShareLinks.insert(token, task->id);
    // A test that sets fixedNow gets an expiry it can predict, seven days after that moment;
    // without it the current time counts.
    const QDateTime base = fixedNow.isValid() ? fixedNow : QDateTime::currentDateTimeUtc();
    return jsonReply(
        QJsonObject{{QStringLiteral("token"), token},
                    {QStringLiteral("expiresAt"), base.addDays(7).toUTC().toString(Qt::ISODateWithMs)}},
        201);
}

} // namespace zelvane
