// The local test service as a program of its own, with sample boards, so the
// app can be tried against a real HTTP service:
//     zelvane-testservice --port 47321
//     ZELVANE_BASE_URL=http://127.0.0.1:47321 zelvane
//
// Faults for trying the app on a bad network, from the start with --fault and
// switched while it runs by typing the same words on its input:
//     stall [reads|writes|all] [/path-prefix]     replies never come
//     trickle [reads|writes|all] [/path-prefix]   a byte every --trickle-ms
//     close [reads|writes|all] [/path-prefix]     the connection closes before the reply
//     endless [reads|writes|all] [/path-prefix]   a 200 whose body never ends
//     redirect [301..308] [elsewhere] [reads|writes|all] [/path-prefix]
//                                                 a redirect (302 unless given) to the
//                                                 same path under /redirected, on this
//                                                 origin or (elsewhere) on another
//     off
// The service acts on every request first: "close writes" is a proxy that
// drops the reply after the service did the work. A redirect comes before
// the service, which acts only on a request sent on to where it points.
// Typed on its input,
//     sign-in as <e-mail>
// makes the next browser sign-in that user's (a teammate of the sample).
// With --request-log each request is written to a file: its time, method,
// path and the session it carried, named by its user and numbered among that
// user's sessions (no part of the token itself).

#include "FakeService.h"
#include "TestServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <unistd.h>

using namespace zelvane;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelvane-testservice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local Zelvane service with sample boards, on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (default 47321)."),
                                        QStringLiteral("port"), QStringLiteral("47321"));
    parser.addOption(portOption);
    const QCommandLineOption teammateOption(
        QStringLiteral("teammate-moves"),
        QStringLiteral(
            "Every this many seconds a teammate moves one of the demo user's tasks (default: never)."),
        QStringLiteral("seconds"), QStringLiteral("0"));
    parser.addOption(teammateOption);
    const QCommandLineOption largeBoardOption(
        QStringLiteral("large-board"),
        QStringLiteral("Also give the demo user a board of this many tasks over 8 columns, named \"Large "
                       "Board\" at 2000 tasks and \"Large Board N\" at any other count N; may be given "
                       "more than once."),
        QStringLiteral("tasks"));
    parser.addOption(largeBoardOption);
    const QCommandLineOption hostileBoardOption(
        QStringLiteral("hostile-board"),
        QStringLiteral("Also give the demo user a board of hostile content (megabyte texts, ten huge "
                       "pictures, SVGs naming the picture at this path on this machine, 100,000 labels on "
                       "one task, 10,000 members, a megabyte request address, a title behind 10,000 "
                       "direction overrides; 500 columns, 10,000 checklist items, 10,000 comments, "
                       "1,000 attachments, 2,000 boards, 5,000 feed events) and a board whose name "
                       "begins with a direction override."),
        QStringLiteral("path"));
    parser.addOption(hostileBoardOption);
    const QCommandLineOption ownerOnlyColumnsOption(
        QStringLiteral("owner-only-columns"),
        QStringLiteral(
            "Refuse column writes (create, edit, width, order, delete) to members who are not owners."));
    parser.addOption(ownerOnlyColumnsOption);
    const QCommandLineOption faultOption(
        QStringLiteral("fault"),
        QStringLiteral("A fault from the start: \"stall\", \"trickle\", \"close\", \"endless\" or "
                       "\"redirect\" (with a status from 300 to 399 and \"elsewhere\" for another origin), "
                       "then \"reads\", \"writes\" or \"all\" (default) and a path prefix, e.g. \"close "
                       "writes\" or \"redirect 307 writes\". The same words (or \"off\") typed on the input "
                       "switch it while the service runs."),
        QStringLiteral("fault"));
    parser.addOption(faultOption);
    const QCommandLineOption trickleOption(
        QStringLiteral("trickle-ms"),
        QStringLiteral("Milliseconds between the bytes of a trickle (default 200)."), QStringLiteral("ms"),
        QStringLiteral("200"));
    parser.addOption(trickleOption);
    const QCommandLineOption requestLogOption(
        QStringLiteral("request-log"),
        QStringLiteral("Append every request to this file: time, method, path and whose session it carried."),
        QStringLiteral("file"));
    parser.addOption(requestLogOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    QTextStream err(stderr);
    if (!ok || port > 65535) {
        err << "zelvane-testservice: not a port: " << parser.value(portOption) << "\n";
        return 2;
    }

    const int trickleMs = parser.value(trickleOption).toInt(&ok);
    if (!ok || trickleMs <= 0) {
        err << "zelvane-testservice: not a number of milliseconds: " << parser.value(trickleOption) << "\n";
        return 2;
    }
    const auto faultFrom = [trickleMs](const QString& text) {
        std::optional<ServerFault> fault = ServerFault::parse(text);
        if (fault)
            fault->trickleIntervalMs = trickleMs;
        return fault;
    };
    ServerFault initialFault;
    if (parser.isSet(faultOption)) {
        const std::optional<ServerFault> fault = faultFrom(parser.value(faultOption));
        if (!fault) {
            err << "zelvane-testservice: not a fault: " << parser.value(faultOption) << "\n";
            return 2;
        }
        initialFault = *fault;
    }

    FakeService service;
    service.ownerOnlyColumns = parser.isSet(ownerOnlyColumnsOption);
    const FakeService::Sample sample = service.seedSample();
    for (const QString& value : parser.values(largeBoardOption)) {
        const int tasks = value.toInt(&ok);
        if (!ok || tasks < 0) {
            err << "zelvane-testservice: not a number of tasks: " << value << "\n";
            return 2;
        }
        const QString board = service.seedLargeBoard(sample.userId, tasks, 8);
        if (tasks != 2000)
            service.state.board(board)->name = QStringLiteral("Large Board %1").arg(tasks);
    }
    if (parser.isSet(hostileBoardOption))
        service.seedHostileBoard(sample.userId, parser.value(hostileBoardOption));
    QTimer teammate;
    if (const int seconds = parser.value(teammateOption).toInt(); seconds > 0) {
        QObject::connect(&teammate, &QTimer::timeout, &teammate,
                         [&service, &sample] { service.simulateTeammateMove(sample.userId); });
        teammate.start(seconds * 1000);
    }
    TestServer server;
    QFile requestLog(parser.value(requestLogOption));
    if (parser.isSet(requestLogOption) && !requestLog.open(QIODevice::Append | QIODevice::Text)) {
        err << "zelvane-testservice: cannot write " << requestLog.fileName() << "\n";
        return 1;
    }
    // A long-running service keeps no request log in memory; the file, when
    // asked for, holds one line per request. A session's name is kept once
    // seen, so that a request with a session that ended still names its user.
    QHash<QString, QString> sessionNames;
    QHash<QString, int> sessionsOfUser;
    QObject::connect(&server, &TestServer::requestReceived, &server, [&](const RecordedRequest& request) {
        if (requestLog.isOpen()) {
            const QString token = service.tokenOf(request);
            for (const FakeSession& session : std::as_const(service.state.sessions))
                if (!token.isEmpty() && session.token == token && !sessionNames.contains(token))
                    if (const FakeUser* user = service.state.user(session.userId))
                        sessionNames.insert(token, user->email + QStringLiteral(", session ") +
                                                       QString::number(++sessionsOfUser[user->email]));
            const bool live = std::any_of(service.state.sessions.cbegin(), service.state.sessions.cend(),
                                          [&](const FakeSession& s) { return s.token == token; });
            const QString who = token.isEmpty()
                                    ? QStringLiteral("no session")
                                    : sessionNames.value(token, QStringLiteral("unknown session")) +
                                          (live ? QString() : QStringLiteral(" (ended)"));
            QTextStream(&requestLog) << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz"))
                                     << ' ' << QString::fromLatin1(request.method) << ' ' << request.path
                                     << "  " << who << "\n";
            requestLog.flush();
        }
        server.clearRequests();
    });
    service.install(server);
    server.setFault(initialFault);
    if (!server.listen(static_cast<quint16>(port))) {
        err << "zelvane-testservice: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    QTextStream out(stdout);
    out << "Zelvane test service on " << server.baseUrl().toString() << "\n"
        << "Sign in through the browser as " << service.state.users.first().email << "\n";
    if (initialFault.mode != ScriptedReply::Mode::Answer)
        out << "Fault: " << initialFault.describe() << "\n";
    out.flush();

    // Faults switched from the input, a line at a time.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&] {
        char chunk[512];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            input.setEnabled(false); // the input ended (or is /dev/null): nothing more to read
            return;
        }
        pending.append(chunk, n);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString text = QString::fromLocal8Bit(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (text.isEmpty())
                continue;
            if (text.startsWith(QLatin1String("sign-in as "))) {
                const FakeUser* user = service.state.userByEmail(text.mid(11).trimmed());
                if (user) {
                    service.handoffUserId = user->id;
                    out << "The next browser sign-in is " << user->email << "'s\n";
                } else {
                    out << "No user " << text.mid(11).trimmed() << "\n";
                }
            } else if (const std::optional<ServerFault> fault = faultFrom(text)) {
                server.setFault(*fault);
                out << "Fault: " << fault->describe() << "\n";
            } else {
                out << "Not a fault: " << text
                    << " (stall, trickle, close, endless or redirect [status] [elsewhere], then reads, "
                       "writes or"
                       " all and a path prefix; or off)\n";
            }
        }
        out.flush();
    });
    return app.exec();
}
