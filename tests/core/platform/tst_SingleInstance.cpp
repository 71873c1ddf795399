// One instance per user: a later launch hands its link to the running one.

#include "TestMain.h"
#include "core/platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace zelvane;

namespace tst_SingleInstance {

// Starts a SingleInstance in this process as the running one and reaches it in four ways: through
// the probe program, the real program, a second SingleInstance object and a bare local socket.
// What arrives is read from a spy on urlReceived, which carries the address and the activation
// token. The running side works on this thread's event loop, so the tests wait for results in ways
// that keep that loop turning. init() gives each test a key of its own, which keeps their locks
// and sockets apart.
class TestSingleInstance : public QObject {
    Q_OBJECT

    QString m_key;

    // Gives the probe's exit code, or -1 when it did not start within 5 seconds or end within 10
    // more. The probe itself returns 0, 2, 3 or 64, so -1 cannot be mistaken for one of its
    // answers. A probe still running at the timeout is killed when the QProcess goes out of scope.
    static int runProbe(const QStringList& arguments)
    {
        QProcess probe;
        probe.start(QStringLiteral(INSTANCE_PROBE), arguments);
        if (!probe.waitForStarted(5000))
            return -1;
        // Our event loop must run meanwhile: the running instance lives here.
        if (!waitFor([&] { return probe.state() == QProcess::NotRunning; }, 10'000))
            return -1;
        return probe.exitCode();
    }

private slots:
    void init()
    {
        // Qt Test calls init() before each data row too, so a row cannot meet the lock or socket
        // of the row before it.
        m_key = QStringLiteral("zelvane-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    void secondLaunchHandsItsLinkOverAndExits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("received"); // "" = only brought forward
        QTest::newRow("board link") << QStringList{QStringLiteral("zelvane://board/b-42")}
                                    << QStringLiteral("zelvane://board/b-42");
        // The %2B has to arrive as it was sent: turned into a bare plus, it could be read as a
        // space in the query and the code would no longer match.
        QTest::newRow("sign-in callback") << QStringList{QStringLiteral("zelvane://auth?code=c%2B1&state=S")}
                                          << QStringLiteral("zelvane://auth?code=c%2B1&state=S");
        QTest::newRow("no argument") << QStringList{} << "";
        // The probe's linkFromArguments() passes over this address, so the launch counts as one
        // without a link: it still exits 0 and the signal comes with an empty address.
        QTest::newRow("not an app link")
            << QStringList{QStringLiteral("https://example.org/board/1")} << QStringLiteral("");
    }
    void secondLaunchHandsItsLinkOverAndExits()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, received);
        SingleInstance running(m_key);
        QCOMPARE(running.start(), SingleInstance::Role::primary);
        QSignalSpy spy(&running, &SingleInstance::urlReceived);

        // The key goes first because the probe takes its first argument as the key and searches
        // the rest for a link.
        QCOMPARE(runProbe(QStringList{m_key} + arguments), 0);
        // The probe may have exited before its message is read here, so the signal is waited for.
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toUrl().toString(QUrl::FullyEncoded), received);
    }

    // The program itself, launched as the desktop launches it for a link,
    // finds this process holding the instance and hands the link over.
    void theProgramHandsItsLinkOver()
    {
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        // The variable is changed just while the instance starts, so that its socket lands in the
        // temporary folder and not beside that of a program the user has running.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        SingleInstance running; // the program's own key
        const SingleInstance::Role role = running.start();
        // Put back before the role is checked: a failing QCOMPARE leaves the function at once, and
        // later tests would then keep pointing at a folder that is deleted with `runtime`.
        qputenv("XDG_RUNTIME_DIR", previous);
        QCOMPARE(role, SingleInstance::Role::primary);
        QSignalSpy spy(&running, &SingleInstance::urlReceived);

        QProcess zelvane;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This process has its earlier value back by now, so the child is given the temporary
        // folder explicitly; with another one it would not find the instance held here.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        zelvane.setProcessEnvironment(env);
        zelvane.start(QStringLiteral(ZELVANE_BINARY), {QStringLiteral("zelvane://board/b-7")});
        QVERIFY(zelvane.waitForStarted(5000));
        // This wait keeps our event loop running, which the instance needs to take the link;
        // QProcess::waitForFinished() would block it.
        QTRY_VERIFY_WITH_TIMEOUT(zelvane.state() == QProcess::NotRunning, 20'000);
        QCOMPARE(zelvane.exitStatus(), QProcess::NormalExit);
        QCOMPARE(zelvane.exitCode(), 0);
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toUrl(), QUrl(QStringLiteral("zelvane://board/b-7")));
    }

    // Nothing holds this key, so the probe becomes the primary itself and returns 2 despite the
    // link it was given.
    void firstLaunchRunsTheProgram() { QCOMPARE(runProbe({m_key, QStringLiteral("zelvane://board/1")}), 2); }

    void onlyTheUserCanReachTheSocket()
    {
        SingleInstance running(m_key);
        QCOMPARE(running.start(), SingleInstance::Role::primary);
        const QFileInfo socket(running.socketPath());
        QVERIFY(socket.exists());
        // Masking with the group and other bits and comparing with an empty set fails if even one
        // of them is set, while the owner's bits are left out of account.
        QCOMPARE(socket.permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        // The folder counts as well: without its execute bit, a user cannot reach anything inside
        // it by path, whatever the socket's own mode.
        const QFileInfo folder(socket.absolutePath());
        QCOMPARE(folder.permissions() &
                     (QFile::ExeGroup | QFile::ExeOther | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    void onlyWellFormedMessagesArrive_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("received"); // "-" = nothing
        QTest::newRow("task link") << QByteArray("zelvane://task/t-1\n") << "zelvane://task/t-1";
        QTest::newRow("only the first line")
            << QByteArray("zelvane://task/t-1\nzelvane://board/b\n") << "zelvane://task/t-1";
        QTest::newRow("empty line: window only") << QByteArray("\n") << "";
        QTest::newRow("another scheme") << QByteArray("https://example.org/\n") << "-";
        // QUrl lowers the case of scheme and host when it parses, so a check of the parsed address
        // alone would let this row and the next through. The text has to be judged as it was
        // received.
        QTest::newRow("scheme in capitals") << QByteArray("ZELVANE://board/b-9\n") << "-";
        QTest::newRow("host in capitals") << QByteArray("zelvane://BOARD/b-9\n") << "-";
        QTest::newRow("file address") << QByteArray("file:///etc/passwd\n") << "-";
        QTest::newRow("not an address") << QByteArray("zelvane://bo ard/x y\n") << "-";
        QTest::newRow("invalid UTF-8") << QByteArray("zelvane://board/\xff\xfe\n") << "-";
        QTest::newRow("cut short") << QByteArray("zelvane://board/b") << "-";
        QTest::newRow("over the size cap")
            << QByteArray("zelvane://board/") + QByteArray(SingleInstance::maxMessageBytes, 'x') + "\n"
            << "-";
    }
    void onlyWellFormedMessagesArrive()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, received);
        SingleInstance running(m_key);
        QCOMPARE(running.start(), SingleInstance::Role::primary);
        QSignalSpy spy(&running, &SingleInstance::urlReceived);
        // Relies on SingleInstance keeping its QLocalServer as a child object; the test needs it
        // to see when a connection has been dealt with.
        auto* server = running.findChild<QLocalServer*>();
        QVERIFY(server);
        // Counts accepted connections. Without it the wait below could pass too early, before the
        // connection has come in, when there is no socket yet either.
        QSignalSpy accepted(server, &QLocalServer::newConnection);

        QLocalSocket client;
        client.connectToServer(running.socketPath());
        QVERIFY(client.waitForConnected(2000));
        client.write(message);
        client.flush();
        // The bytes go before the end of the stream: the instance reads them
        // first, whether it ends the connection itself or sees our end.
        client.disconnectFromServer();
        // The instance is done with the connection once its socket is gone.
        QTRY_VERIFY(accepted.size() == 1 && server->findChildren<QLocalSocket*>().isEmpty());

        if (received == QLatin1String("-")) {
            // Zero means something here because the wait above has shown that the connection came
            // and was finished with.
            QCOMPARE(spy.size(), 0);
        } else {
            QCOMPARE(spy.size(), 1);
            QCOMPARE(spy.first().first().toUrl().toString(QUrl::FullyEncoded), received);
        }
    }

    // A launch's activation token rides after a tab on the address's line;
    // only one word of printable ASCII is passed on, and the address arrives
    // whatever the token.
    void activationTokenComesAlong_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("token");
        QTest::newRow("link and token")
            << QByteArray("zelvane://board/b-1\tgnome-shell/Zelvane/1234-5-host_TIME42\n")
            << "zelvane://board/b-1"
            << "gnome-shell/Zelvane/1234-5-host_TIME42";
        // Nothing stands before the tab, so the address is empty: the window is brought forward
        // and the token still goes with it.
        QTest::newRow("window only, with a token") << QByteArray("\tkwin-77\n") << ""
                                                   << "kwin-77";
        QTest::newRow("no token") << QByteArray("zelvane://board/b-1\n") << "zelvane://board/b-1"
                                  << "";
        QTest::newRow("empty token") << QByteArray("zelvane://board/b-1\t\n") << "zelvane://board/b-1"
                                     << "";
        QTest::newRow("token with a space")
            << QByteArray("zelvane://board/b-1\tab cd\n") << "zelvane://board/b-1"
            << "";
        // The escape byte starts a terminal sequence; one such byte drops the whole token, not
        // just the byte.
        QTest::newRow("token with a control character")
            << QByteArray("zelvane://board/b-1\tab\x1b[2J\n") << "zelvane://board/b-1"
            << "";
        QTest::newRow("token not ASCII")
            << QByteArray("zelvane://board/b-1\tt\xc3\xa9\n") << "zelvane://board/b-1"
            << "";
        // One character over maxTokenLength: the token is dropped entirely rather than cut to
        // length, and the address still arrives.
        QTest::newRow("token over its cap") << QByteArray("zelvane://board/b-1\t") +
                                                   QByteArray(SingleInstance::maxTokenLength + 1, 'k') + "\n"
                                            << "zelvane://board/b-1"
                                            << "";
    }
    void activationTokenComesAlong()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, url);
        QFETCH(QString, token);
        SingleInstance running(m_key);
        QCOMPARE(running.start(), SingleInstance::Role::primary);
        QSignalSpy spy(&running, &SingleInstance::urlReceived);
        QLocalSocket client;
        client.connectToServer(running.socketPath());
        QVERIFY(client.waitForConnected(2000));
        client.write(message);
        client.flush();
        client.disconnectFromServer();
        // Every row expects a signal, even where the token is refused, so waiting for one is
        // enough and the server need not be watched.
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(0).toUrl().toString(QUrl::FullyEncoded), url);
        QCOMPARE(spy.first().at(1).toString(), token);
    }

    // A later launch sends its token with its link; one that could not be
    // passed on is left out and the link still goes.
    void secondLaunchSendsItsToken_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("received");
        QTest::newRow("token") << "wayland-token-1"
                               << "wayland-token-1";
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("not one word") << "two words"
                                      << "";
    }
    void secondLaunchSendsItsToken()
    {
        QFETCH(QString, sent);
        QFETCH(QString, received);
        SingleInstance running(m_key);
        QCOMPARE(running.start(), SingleInstance::Role::primary);
        QSignalSpy spy(&running, &SingleInstance::urlReceived);
        // A second object in the same process stands for the later launch, because the probe
        // passes start() a link but no token. The key must count as taken even though its holder
        // is this very process.
        SingleInstance later(m_key);
        QCOMPARE(later.start(QUrl(QStringLiteral("zelvane://board/b-2")), sent),
                 SingleInstance::Role::handedOff);
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(0).toUrl(), QUrl(QStringLiteral("zelvane://board/b-2")));
        QCOMPARE(spy.first().at(1).toString(), received);
    }

    void leftoversOfACrashedRunAreReplaced()
    {
        // This instance is never started and just tells where the files go. Dropping the last
        // piece of the path turns /run/x/key.socket into /run/x.
        const QString folder = SingleInstance(m_key).socketPath().section(QLatin1Char('/'), 0, -2);
        // A lock of a process that has ended, and its socket file.
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        // Read before waitForFinished(), since QProcess reports 0 once the process has ended. The
        // number then belongs to a process that really ran and is gone.
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        QFile lock(QDir(folder).filePath(m_key + QStringLiteral(".lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // Three lines: process number, program name and host name. The host has to be this
        // machine, as a process number says nothing about whether a process on another one is
        // alive.
        lock.write(QByteArray::number(pid) + "\ntrue\n" + QHostInfo::localHostName().toUtf8() + "\n");
        lock.close();
        // A plain file is enough: on Unix a local socket cannot be bound to a path that already
        // exists, so start() has to clear it away first.
        QFile socket(QDir(folder).filePath(m_key + QStringLiteral(".socket")));
        QVERIFY(socket.open(QIODevice::WriteOnly));
        socket.close();

        SingleInstance running(m_key);
        QCOMPARE(running.start(), SingleInstance::Role::primary);
        QSignalSpy spy(&running, &SingleInstance::urlReceived);
        // Being primary is not the whole proof; a probe that gets its link across shows that the
        // new socket really listens at the old path.
        QCOMPARE(runProbe({m_key, QStringLiteral("zelvane://board/after-crash")}), 0);
        QTRY_COMPARE(spy.size(), 1);
    }

    void linkFromArguments()
    {
        // Options and other schemes are passed over, and the first of two app links wins.
        QCOMPARE(SingleInstance::linkFromArguments({QStringLiteral("--verbose"), QStringLiteral("https://x"),
                                                    QStringLiteral("zelvane://task/1"),
                                                    QStringLiteral("zelvane://board/2")}),
                 QUrl(QStringLiteral("zelvane://task/1")));
        // The bare word without "://" is no link, in either case.
        QVERIFY(SingleInstance::linkFromArguments({QStringLiteral("ZELVANE"), QStringLiteral("zelvane")})
                    .isEmpty());
        // Capitals are refused here just as on the receiving side, so a launch does not send an
        // address the running instance would drop.
        QVERIFY(SingleInstance::linkFromArguments(
                    {QStringLiteral("ZELVANE://BOARD/b-9"), QStringLiteral("Zelvane://board/b-9")})
                    .isEmpty());
    }
};

} // namespace tst_SingleInstance

ZELVANE_TEST_MAIN(tst_SingleInstance::TestSingleInstance)
#include "tst_SingleInstance.moc"
