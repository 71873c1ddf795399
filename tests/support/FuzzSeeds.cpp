// Writes the test service's replies to the requests the client decodes, one
// file each (replies alike only once), as seed inputs for the decoder fuzz
// target:
//     zelvane-fuzzseeds fuzz/seeds/fuzz_decoders
// The service holds the sample boards (with their pull requests, comments
// and activity) and two passkeys of the demo user.

#include "FakeService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextStream>
#include <QUrl>

using namespace zelvane;

namespace {

using SeedQuery = QList<std::pair<QString, QString>>;

// Builds by hand the record of an HTTP request, so that `main` can pass it straight to the
// service's `handle`. The decoded path, its encoded form and the target must agree:
// "/api/brevant/activity" with limit 100 gives the raw query "limit=100" and the target
// "/api/brevant/activity?limit=100", and with no query the "?" is left out.
RecordedRequest seedRequest(const QByteArray& method, const QString& path, const SeedQuery& query,
                            const QString& token)
{
    RecordedRequest request;
    request.method = method;
    request.path = path;
    request.rawPath = QUrl(path).toEncoded(QUrl::FullyEncoded);
    QByteArrayList items;
    for (const auto& [name, value] : query)
        items.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    request.rawQuery = items.join('&');
    request.target = request.rawPath + (request.rawQuery.isEmpty() ? QByteArray() : '?' + request.rawQuery);
    request.headers.append(std::pair<QByteArray, QByteArray>("Authorization", "Bearer " + token.toUtf8()));
    if (method != "GET") {
        request.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
        request.body = "{}";
    }
    return request;
}

} // namespace

// Exits with 2 on wrong usage and with 1 when the folder cannot be made or any reply fails. A
// failed reply does not end the run, so one run names every failure.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: zelvane-fuzzseeds <folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Makes the folder itself with any missing parents, and succeeds when it is already there.
    // Nothing is cleared from it: files of an earlier run stay unless a reply of the same name
    // replaces them.
    if (!folder.mkpath(QStringLiteral("."))) {
        err << "zelvane-fuzzseeds: cannot make " << folder.path() << "\n";
        return 1;
    }

    FakeService service;
    // Must come before the passkeys and the requests, which take the user id, token and board ids
    // from it.
    const FakeService::Sample sample = service.seedSample();
    const QString now = QStringLiteral("2026-03-02T09:30:00.000Z");
    service.passkeys.list.append({QStringLiteral("passkey-1"), sample.userId, QStringLiteral("YubiKey 5C"),
                                  QByteArray(16, '\1'), QByteArray(65, '\4'), now});
    service.passkeys.list.append(
        {QStringLiteral("passkey-2"), sample.userId, {}, QByteArray(16, '\2'), QByteArray(65, '\4'), now});

    int failures = 0;
    int written = 0;
    QSet<QByteArray> seen; // many tasks answer alike; one file of each reply

    // Asks for one reply and saves it as `name`.json. Bodies are compared across all endpoints, so
    // the first name to give a body keeps it and later ones leave a gap in the numbering: if task
    // 2 has the same comments reply as task 1, there is no comments-2.json.
    const auto dump = [&](const QString& name, const QByteArray& method, const QString& path,
                          const SeedQuery& query = {}) {
        const ScriptedReply reply = service.handle(seedRequest(method, path, query, sample.token));
        // A refusal counts as a failure and is not kept as a seed.
        if (reply.status < 200 || reply.status >= 300) {
            err << "zelvane-fuzzseeds: " << method << " " << path << " answered " << reply.status << "\n";
            ++failures;
            return;
        }
        if (seen.contains(reply.body))
            return;
        seen.insert(reply.body);
        QFile file(folder.filePath(name + QStringLiteral(".json")));
        // Opening for writing empties an existing file, so a longer old reply leaves no tail. A
        // short write and an error (-1) both differ from the body's size.
        if (!file.open(QIODevice::WriteOnly) || file.write(reply.body) != reply.body.size()) {
            err << "zelvane-fuzzseeds: cannot write " << file.fileName() << "\n";
            ++failures;
            return;
        }
        ++written;
    };

    dump(QStringLiteral("session"), "GET", QStringLiteral("/api/auth/session"));
    dump(QStringLiteral("boards"), "GET", QStringLiteral("/api/brevant/boards"));
    dump(QStringLiteral("activity"), "GET", QStringLiteral("/api/brevant/activity"),
         {{QStringLiteral("limit"), QStringLiteral("100")}});
    dump(QStringLiteral("profile"), "GET", QStringLiteral("/api/user/profile"));
    for (const char* provider : {"github", "gitlab"}) {
        const QString name = QString::fromLatin1(provider);
        dump(name + QStringLiteral("-status"), "GET", QStringLiteral("/api/user/%1/status").arg(name));
        dump(name + QStringLiteral("-repos"), "GET", QStringLiteral("/api/user/%1/repos").arg(name));
    }
    dump(QStringLiteral("passkeys"), "GET", QStringLiteral("/api/auth/passkeys"));
    dump(QStringLiteral("passkey-options"), "POST", QStringLiteral("/api/auth/passkeys/register/options"));

    for (qsizetype b = 0; b < sample.boardIds.size(); ++b) {
        const QString& boardId = sample.boardIds[b];
        const QString board = QStringLiteral("/api/brevant/boards/") + boardId;
        const QString suffix = QStringLiteral("-%1").arg(b + 1);
        dump(QStringLiteral("bootstrap") + suffix, "GET", board + QStringLiteral("/bootstrap"));
        dump(QStringLiteral("members") + suffix, "GET", board + QStringLiteral("/members"));
        // Boards without a repository are not asked for pull requests.
        if (const FakeBoard* record = service.state.board(boardId); record && record->githubRepo)
            dump(QStringLiteral("pulls") + suffix, "GET", board + QStringLiteral("/pulls"));
    }

    // Counts on across boards: after three tasks on the first board, the second starts at task-4.
    // Starting again at 1 would overwrite the first board's files.
    int taskNumber = 0;
    for (const QString& boardId : sample.boardIds) {
        for (const FakeTask& task : service.state.tasksOf(boardId)) {
            const QString suffix = QStringLiteral("-%1").arg(++taskNumber);
            const QString path = QStringLiteral("/api/brevant/tasks/") + task.id;
            dump(QStringLiteral("task") + suffix, "GET", path);
            dump(QStringLiteral("comments") + suffix, "GET", QStringLiteral("/api/brevant/tasks/comments"),
                 {{QStringLiteral("taskId"), task.id}});
            dump(QStringLiteral("can-comment") + suffix, "GET", path + QStringLiteral("/can-comment"));
            dump(QStringLiteral("contributor-stats") + suffix, "GET",
                 path + QStringLiteral("/contributor-stats"));
            // A task may have no address at all or an empty one; both are passed over.
            if (task.prUrl && !task.prUrl->isEmpty()) {
                const bool gitLab = task.prUrl->contains(QLatin1String("gitlab"));
                dump(QStringLiteral("pull-request") + suffix, "GET",
                     gitLab ? QStringLiteral("/api/gitlab/mr") : QStringLiteral("/api/github/pr"),
                     {{QStringLiteral("url"), *task.prUrl}});
            }
        }
    }

    int repoNumber = 0;
    for (const FakeGitRepo& repo : service.state.git.repos) {
        const QString suffix = QStringLiteral("-%1").arg(++repoNumber);
        dump(QStringLiteral("branches") + suffix, "GET",
             repo.gitLab ? QStringLiteral("/api/user/gitlab/branches")
                         : QStringLiteral("/api/github/branches"),
             {{QStringLiteral("repo"), repo.path}});
        // Compares the default branch with the first other branch only. The file name carries just
        // the repository's number, so a second comparison would overwrite the first. A repository
        // with no other branch gets no compare file.
        for (const FakeGitBranch& branch : repo.branches) {
            if (branch.name == repo.defaultBranch)
                continue;
            dump(QStringLiteral("compare") + suffix, "GET",
                 repo.gitLab ? QStringLiteral("/api/user/gitlab/mr/compare")
                             : QStringLiteral("/api/github/pr/compare"),
                 {{QStringLiteral("repo"), repo.path},
                  {QStringLiteral("base"), repo.defaultBranch},
                  {QStringLiteral("head"), branch.name}});
            break;
        }
    }

    // Printed after failures too; the count leaves out replies skipped as duplicates.
    QTextStream(stdout) << written << " replies written to " << folder.path() << "\n";
    return failures == 0 ? 0 : 1;
}
