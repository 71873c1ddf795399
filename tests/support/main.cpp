// The local test service as a program of its own, with sample boards, so the
// app can be tried against a real HTTP service:
//     zelvane-testservice --port 47321
//     ZELVANE_BASE_URL=http://127.0.0.1:47321 zelvane

#include "FakeService.h"
#include "TestServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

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
        QStringLiteral("Every this many seconds a teammate moves one of the demo user's tasks (default: never)."),
        QStringLiteral("seconds"), QStringLiteral("0"));
    parser.addOption(teammateOption);
    const QCommandLineOption largeBoardOption(
        QStringLiteral("large-board"),
        QStringLiteral("Also give the demo user a board of 2,000 tasks over 8 columns."));
    parser.addOption(largeBoardOption);
    const QCommandLineOption ownerOnlyColumnsOption(
        QStringLiteral("owner-only-columns"),
        QStringLiteral(
            "Refuse column writes (create, edit, width, order, delete) to members who are not owners."));
    parser.addOption(ownerOnlyColumnsOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    QTextStream err(stderr);
    if (!ok || port > 65535) {
        err << "zelvane-testservice: not a port: " << parser.value(portOption) << "\n";
        return 2;
    }

    FakeService service;
    service.ownerOnlyColumns = parser.isSet(ownerOnlyColumnsOption);
    const FakeService::Sample sample = service.seedSample();
    if (parser.isSet(largeBoardOption))
        service.seedLargeBoard(sample.userId, 2000, 8);
    QTimer teammate;
    if (const int seconds = parser.value(teammateOption).toInt(); seconds > 0) {
        QObject::connect(&teammate, &QTimer::timeout, &teammate,
                         [&service, &sample] { service.simulateTeammateMove(sample.userId); });
        teammate.start(seconds * 1000);
    }
    TestServer server;
    // A long-running service keeps no request log.
    QObject::connect(&server, &TestServer::requestReceived, &server, [&server] { server.clearRequests(); });
    service.install(server);
    if (!server.listen(static_cast<quint16>(port))) {
        err << "zelvane-testservice: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    QTextStream out(stdout);
    out << "Zelvane test service on " << server.baseUrl().toString() << "\n"
        << "Sign in through the browser as " << service.state.users.first().email << "\n";
    out.flush();
    return app.exec();
}
