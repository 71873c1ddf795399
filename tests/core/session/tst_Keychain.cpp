// The session token in the real system keyring (the Secret Service over
// D-Bus: gnome-keyring in a private session when run by scripts/test.sh).

#include "AwaitTask.h"
#include "FakeService.h"
#include "KeyringFixture.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestServer.h"
#include "core/api/APIClient.h"
#include "core/platform/Settings.h"
#include "core/session/AppState.h"
#include "core/session/Keychain.h"
#include "ui/shell/SignInView.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace zelvane;

namespace tst_Keychain {

namespace {

// Used both to find out whether the service is there and to address it in itemCount, so the check
// and the calls can't drift apart.
const QString SECRETS = QStringLiteral("org.freedesktop.secrets");

// Messages Qt logged while recordMessage was installed. sessionTokenLivesOnlyInTheKeyring searches
// them for its token.
QStringList g_log;
QtMessageHandler g_previousHandler = nullptr;

// Keeps a copy of the message, then passes it on to the handler that was there before, so the
// test's normal output still appears.
void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_log << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

bool secretServiceReachable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (bus.interface()->isServiceRegistered(SECRETS))
        return true;
    // A service that isn't running yet still counts if the bus can start it on demand, as the
    // first call to it will do.
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(SECRETS);
}

// How many keyring items the program's service holds for `account`, asked of
// the Secret Service itself rather than through the code under test.
int itemCount(const QString& account)
{
    QDBusInterface service(SECRETS, QStringLiteral("/org/freedesktop/secrets"),
                           QStringLiteral("org.freedesktop.Secret.Service"), QDBusConnection::sessionBus());
    QMap<QString, QString> attributes;
    attributes.insert(QStringLiteral("server"), Keychain::service);
    attributes.insert(QStringLiteral("user"), account);
    // The attribute map can be sent only because initTestCase registered its type with D-Bus.
    const QDBusMessage reply = service.call(QStringLiteral("SearchItems"), QVariant::fromValue(attributes));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return -1;
    int count = 0;
    for (const QVariant& argument : reply.arguments()) {
        QList<QDBusObjectPath> paths;
        qvariant_cast<QDBusArgument>(argument) >> paths;
        count += int(paths.size());
    }
    return count;
}

// Gives an empty optional when the keyring yields no value for the account. Using a separate
// Keychain shows that a value reached the keyring and isn't just remembered by the object that
// saved it.
std::optional<QString> loadFresh(const QString& account)
{
    Keychain keychain; // a new store: nothing cached in between
    return awaitTask(keychain.load(account));
}

} // namespace

// Runs Keychain and AppState against a live Secret Service. Results are checked from two sides: by
// loading through a Keychain, and by counting items over D-Bus with itemCount, which notices
// duplicates and leftovers that a load would hide. The accounts used are noted in m_accounts so
// that cleanupTestCase can clear them from the keyring.
class TestKeychain : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    // A fresh UUID for each run keeps these accounts apart from those of other runs and from real
    // entries in the same keyring.
    QString m_prefix = QStringLiteral("tst-keychain-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList m_accounts;

    // Builds the full account name and notes it for cleanup before anything is saved under it, so
    // a test that fails halfway still gets its item removed. A name may be noted more than once,
    // as the rows of textComesBackUnchanged do.
    QString account(const QString& name)
    {
        m_accounts << m_prefix + name;
        return m_accounts.last();
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase makes Qt Test skip the test functions too, so a machine without a
        // keyring reports a skip and not a row of failures.
        if (!secretServiceReachable())
            QSKIP("No Secret Service on the session bus");
        qDBusRegisterMetaType<QMap<QString, QString>>();
        // Has to come before the tests create their AppState objects. The same folder is searched
        // for the token in sessionTokenLivesOnlyInTheKeyring.
        Settings::useFolder(m_settings.path());
        g_previousHandler = qInstallMessageHandler(recordMessage);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(g_previousHandler);
        Keychain keychain;
        // Names whose item is already gone do no harm here: removing a missing item is allowed, as
        // deleteThenLoadGivesNone checks.
        for (const QString& name : std::as_const(m_accounts))
            keychain.remove(name);
        awaitTask(keychain.load(m_prefix)); // waits for the removals
    }

    // Neither save is awaited, so this also holds Keychain to doing its jobs in the order they
    // were asked for. The count of 1 shows that the second save replaced the item and didn't add
    // another.
    void secondSaveReplacesTheFirst()
    {
        const QString a = account(QStringLiteral("replace"));
        Keychain keychain;
        keychain.save(QStringLiteral("first"), a);
        keychain.save(QStringLiteral("second"), a);
        QCOMPARE(awaitTask(keychain.load(a)), QStringLiteral("second"));
        QCOMPARE(loadFresh(a), QStringLiteral("second"));
        QCOMPARE(itemCount(a), 1);
    }

    void deleteThenLoadGivesNone()
    {
        const QString a = account(QStringLiteral("delete"));
        QVERIFY(!loadFresh(a)); // never saved
        Keychain keychain;
        keychain.save(QStringLiteral("value"), a);
        keychain.remove(a);
        // The save and the removal are still only queued at this point. The load gives nothing
        // only if it runs after both.
        QVERIFY(!awaitTask(keychain.load(a)));
        QCOMPARE(itemCount(a), 0);
        keychain.remove(a); // nothing left to remove: still fine
        QVERIFY(!awaitTask(keychain.load(a)));
    }

    // Jobs queued just before the program ends are finished before it exits.
    void pendingWorkFinishesBeforeExit()
    {
        const QString a = account(QStringLiteral("exit"));
        Keychain keychain;
        keychain.save(QStringLiteral("value"), a);
        // No load is awaited in this test, so this call alone has to see the queued save through
        // to the keyring before the items are counted.
        QVERIFY(Keychain::finishPendingWork(std::chrono::seconds(5)));
        QCOMPARE(itemCount(a), 1);
        keychain.remove(a);
        QVERIFY(Keychain::finishPendingWork(std::chrono::seconds(5)));
        QCOMPARE(itemCount(a), 0);
        // With nothing left to do, even a limit of zero must report success.
        QVERIFY(Keychain::finishPendingWork(std::chrono::milliseconds(0)));
    }

    void accountsStayApart()
    {
        const QString a = account(QStringLiteral("one"));
        const QString b = account(QStringLiteral("two"));
        Keychain keychain;
        keychain.save(QStringLiteral("value one"), a);
        keychain.save(QStringLiteral("value two"), b);
        // The removal is asked for after both saves, so a removal that matched more than its own
        // account would take the second value as well.
        keychain.remove(a);
        QVERIFY(!awaitTask(keychain.load(a)));
        QCOMPARE(loadFresh(b), QStringLiteral("value two"));
    }

    void textComesBackUnchanged_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("non-ASCII") << QStringLiteral("tøkén-✓-🔑");
        QTest::newRow("empty") << QString(QStringLiteral(""));
        QTest::newRow("long") << QString(4096, QLatin1Char('z'));
    }
    void textComesBackUnchanged()
    {
        QFETCH(QString, value);
        // The rows share one account, so each later row also has to overwrite the value left by
        // the row before it.
        const QString a = account(QStringLiteral("text"));
        Keychain keychain;
        keychain.save(value, a);
        // Compares an optional with the plain string, so a load that finds nothing fails for
        // whichever row is running.
        QCOMPARE(loadFresh(a), value);
    }

    // Sign Out and then Quit while the service does not answer the sign-out:
    // the program ends before the remote call does, and the token is still
    // gone from the keyring.
    void quitWhileTheRemoteSignOutHangs()
    {
        TestServer server;
        QVERIFY(server.listen());
        FakeService service;
        service.install(server);
        const QString userId = service.addUser(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
        const QString token = QStringLiteral("secret-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        service.state.sessions.append({token, userId, QString()});
        ScriptedReply hanging = ScriptedReply::json("{}");
        // The reply is held back until the gate opens. The gate is shared, so the test can open it
        // through its own variable after the route has been set up.
        hanging.gate = std::make_shared<ReplyGate>();
        server.route("GET", QStringLiteral("/api/auth/signout"), hanging);

        // The variable is set only while the client and the state are built, so that is when they
        // have to pick up the test server's address.
        qputenv("ZELVANE_BASE_URL", server.baseUrl().toString().toUtf8());
        APIClient api;
        Keychain keychain;
        AppState state(api, keychain);
        qunsetenv("ZELVANE_BASE_URL");
        const QString usedAccount = state.keychainAccount();
        // This name comes from AppState and not from account(), so it must be noted for cleanup by
        // hand.
        m_accounts << usedAccount;
        awaitTask(state.completeSignIn(token, QStringLiteral("ada@example.org")));
        // Makes sure the token really is in the keyring first. Otherwise the count of 0 after
        // signing out would prove nothing.
        QVERIFY(Keychain::finishPendingWork(std::chrono::seconds(5)));
        QCOMPARE(itemCount(usedAccount), 1);

        // Kept but not awaited: the task can't finish while the gate is shut, so waiting here
        // would hang.
        QCoro::Task<void> signingOut = state.signOut();
        // Waits for one request more than have arrived so far: with 3 received, it waits for the
        // fourth. The path checked below confirms that this was the sign-out.
        QVERIFY(server.waitForRequests(int(server.requests().size()) + 1));
        // What the program does once its event loop has ended.
        QVERIFY(Keychain::finishPendingWork(std::chrono::seconds(5)));
        // The gate is still shut, so the removal can't have depended on the server's answer.
        QCOMPARE(itemCount(usedAccount), 0);
        QCOMPARE(server.requests().last().path, QStringLiteral("/api/auth/signout"));

        // Lets the sign-out run to its end while the state, client and keychain it works with
        // still exist.
        hanging.gate->open();
        awaitTask(std::move(signingOut));
        QCOMPARE(state.authState(), AppState::AuthState::signedOut);
        QVERIFY(!loadFresh(usedAccount));
    }

    // A whole sign-in, restore and sign-out with the real keyring: the token
    // is found again by the next run and reaches no settings file and no log.
    void sessionTokenLivesOnlyInTheKeyring()
    {
        TestServer server;
        QVERIFY(server.listen());
        FakeService service;
        service.install(server);
        const QString userId = service.addUser(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
        const QString token = QStringLiteral("secret-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        service.state.sessions.append({token, userId, QString()});

        qputenv("ZELVANE_BASE_URL", server.baseUrl().toString().toUtf8());
        APIClient api;
        Keychain keychain;
        // The scope ends the first AppState before the second is built, as quitting the program
        // would.
        QString usedAccount;
        {
            AppState first(api, keychain);
            usedAccount = first.keychainAccount();
            m_accounts << usedAccount;
            awaitTask(first.completeSignIn(token, QStringLiteral("ada@example.org")));
            QCOMPARE(first.authState(), AppState::AuthState::signedIn);
        }
        QCOMPARE(loadFresh(usedAccount), token);
        QCOMPARE(itemCount(usedAccount), 1);

        {
            // New objects throughout, so the session can be restored only from what was stored
            // outside them.
            Keychain nextRun;
            APIClient nextApi;
            AppState second(nextApi, nextRun);
            awaitTask(second.restoreSession());
            QCOMPARE(second.authState(), AppState::AuthState::signedIn);
            QCOMPARE(second.userEmail(), QStringLiteral("ada@example.org"));
            awaitTask(second.signOut());
        }
        // Unset only now, because the second client also had to be built with the test server's
        // address.
        qunsetenv("ZELVANE_BASE_URL");
        QVERIFY(!loadFresh(usedAccount));

        // Writes out settings still held in memory, so that the search below reads what would
        // really end up on disk.
        QSettings().sync();
        for (const QString& line : std::as_const(g_log))
            QVERIFY2(!line.contains(token), qPrintable(line));
        // Hidden files and subfolders are included, so the token can't go unnoticed in a file that
        // a plain listing would leave out.
        QDirIterator files(m_settings.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(token.toUtf8()), qPrintable(file.fileName()));
        }
    }

    // A copy of the token in a locked collection, whose unlock prompt the
    // user cancels (none can show here): reading finds nothing and says the
    // keyring stayed locked; saving writes nothing rather than put a second
    // item beside the copy; once the keyring is unlocked, a save replaces it.
    void lockedCopyIsNeitherReadNorJoined()
    {
        using namespace keyringfixture;
        const QString a = account(QStringLiteral("locked"));
        auto collection = lockedCollectionHolding(a, "old token");
        QVERIFY(collection);

        Keychain keychain;
        const TokenStore::Reading reading = awaitTask(keychain.read(a));
        QCOMPARE(reading.value, std::nullopt);
        // The access value is what tells a locked item from an account that has none, since both
        // give an empty value.
        QCOMPARE(reading.access, TokenStore::Access::locked);
        QCOMPARE(awaitTask(keychain.save(QStringLiteral("new token"), a)), TokenStore::Access::locked);
        // The 1 is the locked copy itself, which itemCount also sees. A save that had gone ahead
        // elsewhere would make it 2.
        QCOMPARE(itemCount(a), 1);

        QVERIFY(collection->unlock());
        // The same save now goes through. The count stays at 1 and the new text is read back, so
        // the old copy was overwritten where it was.
        QCOMPARE(awaitTask(keychain.save(QStringLiteral("new token"), a)), TokenStore::Access::open);
        QCOMPARE(itemCount(a), 1);
        QCOMPARE(loadFresh(a), QStringLiteral("new token"));
    }

    // The program started with its session in a keyring that stays locked:
    // the sign-in screen says so, and signing in says once that the new
    // session will not be remembered, with no second item left behind.
    void lockedKeyringAtStartShowsOnTheSignInScreen()
    {
        TestServer server;
        QVERIFY(server.listen());
        FakeService service;
        service.install(server);
        const QString userId = service.addUser(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
        const QString token = service.issueSession(userId);
        qputenv("ZELVANE_BASE_URL", server.baseUrl().toString().toUtf8());
        APIClient api;
        Keychain keychain;
        AppState state(api, keychain);
        qunsetenv("ZELVANE_BASE_URL");
        const QString usedAccount = state.keychainAccount();
        m_accounts << usedAccount;
        // The locked item has to be in place before restoreSession looks for a saved session under
        // this account.
        auto collection = lockedCollectionHolding(usedAccount, "an earlier session");
        QVERIFY(collection);

        awaitTask(state.restoreSession());
        QCOMPARE(state.authState(), AppState::AuthState::signedOut);
        QCOMPARE(state.keyringAccess(), TokenStore::Access::locked);
        SignInView view(state);
        view.resize(800, 760);
        view.show();
        auto* line = view.findChild<QLabel*>(QStringLiteral("signInKeyringLocked"));
        // isVisible is true only once the window itself is shown, hence the call to show() first.
        QVERIFY(line && line->isVisible());
        QCOMPARE(line->text(),
                 QStringLiteral("The system keyring stayed locked, so your saved session was not "
                                "opened. Sign in again, or unlock the keyring and reopen Zelvane."));
        // For a person to look at (ZELVANE_SCREENSHOT_DIR=folder).
        if (const QString folder = screenshotFolder(); !folder.isEmpty())
            view.grab().save(folder + QStringLiteral("/sign-in-keyring-locked.png"));

        awaitTask(state.completeSignIn(token, QStringLiteral("ada@example.org")));
        QCOMPARE(state.authState(), AppState::AuthState::signedIn);
        // Retries while events are processed, because the banner may appear only after the sign-in
        // task has finished.
        QTRY_COMPARE(state.globalBanner(), std::optional<QString>(QStringLiteral(
                                               "Signed in. The system keyring stayed locked, so this "
                                               "session will not be remembered after you quit.")));
        QVERIFY(Keychain::finishPendingWork(std::chrono::seconds(5)));
        // Pending saves are finished first, so the 1 is the earlier locked item and not a count
        // taken too soon.
        QCOMPARE(itemCount(usedAccount), 1);
    }

private:
    // A collection of the test's own, locked, with a token for `name` in
    // it as the program stores one.
    std::unique_ptr<keyringfixture::TestCollection> lockedCollectionHolding(const QString& name,
                                                                            const char* text)
    {
        using namespace keyringfixture;
        registerTypes();
        // With a prompt on screen the outcome would depend on someone answering it, so the tests
        // go ahead only when none can appear.
        if (!noPromptCanShow())
            return nullptr;
        auto collection = TestCollection::create(QStringLiteral("Zelvane test ") + name);
        QMap<QString, QString> attributes = itemAttributes(Keychain::service, name);
        attributes.insert(QStringLiteral("type"), QStringLiteral("plaintext"));
        attributes.insert(QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain"));
        // The item goes in before the lock, since a locked collection wouldn't accept it without
        // being unlocked.
        if (!collection || !collection->addItem(QStringLiteral("Zelvane"), attributes, text) ||
            !collection->lock())
            return nullptr;
        return collection;
    }
};

} // namespace tst_Keychain

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included at the end.
ZELVANE_TEST_MAIN(tst_Keychain::TestKeychain)
#include "tst_Keychain.moc"
