// Signing in on a desktop without a system keyring: no Secret Service
// answers on the session bus (here, no bus answers at all).

#include "AwaitTask.h"
#include "FakeService.h"
#include "QuietWaits.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestServer.h"
#include "core/api/APIClient.h"
#include "core/platform/Settings.h"
#include "core/session/AppState.h"
#include "core/session/Keychain.h"
#include "ui/shell/SignInView.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvane;

namespace tst_SignInWithoutKeyring {

class TestSignInWithoutKeyring : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        // Before anything in the process opens the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + m_folder.filePath(QStringLiteral("no-bus")).toUtf8());
        Settings::useFolder(m_folder.path());
    }

    // The sign-in screen tells before the sign-in that the session will not
    // be kept; the sign-in works with the token in memory and says so once.
    void sessionLivesInMemoryAndTheScreensSaySo()
    {
        TestServer server;
        QVERIFY(server.listen());
        FakeService service;
        service.install(server);
        const QString userId = service.addUser(QStringLiteral("Ada"), QStringLiteral("ada@example.org"));
        service.addBoard(QStringLiteral("Roadmap"), userId);
        const QString token = service.issueSession(userId);
        qputenv("ZELVANE_BASE_URL", server.baseUrl().toString().toUtf8());
        APIClient api;
        Keychain keychain;
        AppState state(api, keychain);
        qunsetenv("ZELVANE_BASE_URL");

        awaitTask(state.restoreSession());
        QCOMPARE(state.authState(), AppState::AuthState::signedOut);
        QCOMPARE(state.keyringAccess(), TokenStore::Access::unavailable);
        SignInView view(state);
        view.resize(800, 760);
        view.show();
        const auto* note = view.findChild<QLabel*>(QStringLiteral("signInKeyringNote"));
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(),
                 QStringLiteral("No system keyring is available: your session will not be remembered "
                                "after you quit. Nothing is sent from this app except the sign-in "
                                "request."));
        QVERIFY(!view.findChild<QLabel*>(QStringLiteral("signInKeyringLocked"))->isVisible());
        // For a person to look at (ZELVANE_SCREENSHOT_DIR=folder).
        if (const QString folder = screenshotFolder(); !folder.isEmpty())
            view.grab().save(folder + QStringLiteral("/sign-in-without-keyring.png"));

        awaitTask(state.completeSignIn(token, QStringLiteral("ada@example.org")));
        QCOMPARE(state.authState(), AppState::AuthState::signedIn);
        QCOMPARE(state.boards().size(), 1);
        const std::optional<QString> said(QStringLiteral("Signed in. No system keyring is available, so this "
                                                         "session will not be remembered after you quit."));
        QTRY_COMPARE(state.globalBanner(), said);
        // Once: closing it is the end of it.
        state.setGlobalBanner(std::nullopt);
        drainEvents();
        QCOMPARE(state.globalBanner(), std::nullopt);
    }
};

} // namespace tst_SignInWithoutKeyring

ZELVANE_TEST_MAIN(tst_SignInWithoutKeyring::TestSignInWithoutKeyring)
#include "tst_SignInWithoutKeyring.moc"
