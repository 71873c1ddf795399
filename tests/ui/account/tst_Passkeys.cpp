/*
 * Drives the passkeys section through its widgets and checks three sides of each outcome: what the
 * user reads, what reached the fake service, and what the key was asked for or kept. Adding a
 * passkey looks for a key, fetches options from the service, has the key create a credential,
 * posts that to the verify path and then reloads the list. The key comes from a replaceable
 * factory, which is shared state, so it is put in place before a section exists and put back
 * afterwards. Replies and key work arrive later, so the tests wait for a visible or recorded
 * effect before they check that something did not happen.
 */
#include "AccountFixture.h"
#include "AnnouncementLog.h"
#include "Confirmations.h"
#include "ErrorLineCheck.h"
#include "LogCapture.h"
#include "QuietWaits.h"
#include "ScriptedFidoKey.h"
#include "SoftwareAuthenticator.h"
#include "TestMain.h"
#include "core/account/Base64Url.h"
#include "core/account/FidoAuthenticator.h"
#include "ui/account/PasskeysSection.h"

#include <QApplication>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QThreadPool>

using namespace zelvane;

namespace tst_Passkeys {

namespace {

// A signed-in account with a passkeys section shown on its own, outside the Settings page. The
// section is declared last and so destroyed first, while the key, the scripted device and the base
// fixture's server and state still exist.
struct PasskeyFixture : AccountFixture {
    enum class Key { software, scripted };

    // The software key, or libfido2 speaking to the scripted one.
    std::shared_ptr<SoftwareAuthenticator> key = std::make_shared<SoftwareAuthenticator>();
    // Exists in software tests too, where it goes unused. The factory reaches the scripted key
    // through the static io(), not through this member, so a test changes the key's conduct by
    // setting fields here before it presses the button.
    ScriptedFidoKey device;
    PasskeysSection::AuthenticatorFactory previous;
    std::unique_ptr<PasskeysSection> section;

    explicit PasskeyFixture(Key kind = Key::software)
    {
        // The lambda holds a bare pointer to the fixture, so it must not stay installed once the
        // fixture is gone. The scripted kind gets a new FidoAuthenticator per call, while the
        // software kind shares one object, which lets a test read back the requests and PINs it
        // recorded.
        previous = PasskeysSection::setAuthenticatorFactory([this, kind]() -> std::shared_ptr<Authenticator> {
            if (kind == Key::scripted)
                return std::make_shared<FidoAuthenticator>(ScriptedFidoKey::io(), "scripted");
            return key;
        });
        // Signing in comes first because the section is built on the signed-in state and requests
        // its list without being told to.
        signIn();
        section = std::make_unique<PasskeysSection>(*state);
        section->resize(600, 400);
        // Qt reports a child as visible only when its ancestors are shown, so without this the
        // isVisible() checks would fail whatever the section did.
        section->show();
    }
    // The body runs before the members are destroyed, so the old factory is back before the
    // section, the key and the device go.
    ~PasskeyFixture() { PasskeysSection::setAuthenticatorFactory(previous); }

    // Searches the whole tree below the section by object name and gives null when nothing
    // matches. Most callers use the result directly, so a renamed widget crashes the test rather
    // than failing a comparison.
    template <typename T = QWidget> T* child(const char* name) const
    {
        return section->findChild<T*>(QLatin1String(name));
    }
    // An empty string means that no message is showing: text left in a hidden label does not
    // count. isHidden() looks at the label's own state and not at its ancestors.
    QString message() const
    {
        auto* label = child<QLabel>("passkeyMessage");
        return label->isHidden() ? QString() : label->text();
    }
    // Lists the names as the rows show them, in the order findChildren returns them. Hidden rows
    // are skipped, because the search finds them as well.
    QStringList names() const
    {
        QStringList out;
        for (QWidget* row : section->findChildren<QWidget*>(QStringLiteral("passkeyRow")))
            if (!row->isHidden())
                out << row->findChild<QLabel*>(QStringLiteral("passkeyName"))->text();
        return out;
    }
    // Matches the whole path and ignores the method, so the list path does not pick up requests to
    // the register paths below it. The order is the one the server recorded.
    QList<RecordedRequest> sent(const QString& path) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : server.requests())
            if (r.path == path)
                out << r;
        return out;
    }
    // Returns once the click is delivered, with the registration still under way, so callers wait
    // for its effect. Without an argument it also clears a name left in the field.
    void add(const QString& name = {})
    {
        child<QLineEdit>("passkeyName")->setText(name);
        AccountFixture::click(child("addPasskey"));
    }
    // Empty while the PIN row is not visible, so a test can wait both for a prompt to appear and
    // for one to go away.
    QString pinPrompt() const
    {
        auto* row = child("pinRow");
        return row->isVisible() ? child<QLabel>("pinPrompt")->text() : QString();
    }
    // Replaces whatever is in the field, then submits with Return instead of the button.
    void enterPin(const QByteArray& pin)
    {
        child<QLineEdit>("pinField")->setText(QString::fromUtf8(pin));
        QTest::keyClick(child("pinField"), Qt::Key_Return);
    }
};

// Requested only after the key has made a credential, so the absence of this request shows that a
// registration stopped earlier.
const QString verifyPath = QStringLiteral("/api/auth/passkeys/register/verify");

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the test it is
// named after. Each run of a test builds its own fixture, so no passkey or PIN count carries over
// to the next.
class TestPasskeys : public QObject {
    Q_OBJECT

private slots:
    // Registered with a real P-256 credential that the service verifies.
    void addAndRemove()
    {
        PasskeyFixture f;
        QTRY_VERIFY(f.child("noPasskeys") && f.child("noPasskeys")->isVisible());
        // The spaces and the tab around the name must be gone by the time the service stores it.
        f.add(QStringLiteral("  My Key\t"));
        QTRY_COMPARE(f.message(), QStringLiteral("Passkey added. It works on the website too."));
        QCOMPARE(f.service.passkeys.list.size(), 1);
        QCOMPARE(f.service.passkeys.list[0].friendlyName, QStringLiteral("My Key"));
        // The service already holds the passkey here, but the row appears only when the reloaded
        // list arrives, hence the wait.
        QTRY_COMPARE(f.names(), QStringList{QStringLiteral("My Key")});
        QCOMPARE(f.child<QLineEdit>("passkeyName")->text(), QString());
        QVERIFY(f.child("addPasskey")->isEnabled());
        // value(0) gives an empty request when none was sent, so a missing request fails the
        // comparison below instead of reading past the end of the list.
        const QJsonObject body = QJsonDocument::fromJson(f.sent(verifyPath).value(0).body).object();
        QCOMPARE(body.value(QStringLiteral("response"))
                     .toObject()
                     .value(QStringLiteral("response"))
                     .toObject()
                     .value(QStringLiteral("transports"))
                     .toArray(),
                 QJsonArray{QStringLiteral("usb")});
        QCOMPARE(f.key->requests.value(0).rpId, QStringLiteral("localhost"));
        // The key was asked for the user the service named, by its handle's bytes.
        QCOMPARE(f.key->requests.value(0).userId, f.userId.toUtf8());

        AccountFixture::click(f.section->findChild<QWidget*>(QStringLiteral("removePasskey")));
        const QString question =
            QStringLiteral("Remove this passkey? You won't be able to sign in with it any more.");
        // The same question is answered twice: cancelling must leave the passkey in place, and
        // confirming must remove it.
        answerConfirmation(f.section.get(), QStringLiteral("removeConfirmation"), cancelAnswer(), question);
        // An unchanged list would pass at once, so the marker goes through the same api before the
        // count is read.
        sendMarker(*f.api);
        QCOMPARE(f.service.passkeys.list.size(), 1);
        AccountFixture::click(f.section->findChild<QWidget*>(QStringLiteral("removePasskey")));
        answerConfirmation(f.section.get(), QStringLiteral("removeConfirmation"), confirmAnswer(), question);
        QTRY_VERIFY(f.service.passkeys.list.isEmpty());
        QTRY_VERIFY(f.names().isEmpty());
        // Removing a passkey leaves the message of the earlier add as it was.
        QCOMPARE(f.message(), QStringLiteral("Passkey added. It works on the website too."));
    }

    void pin()
    {
        PasskeyFixture f;
        f.key->pin = "1234";
        f.add();
        QTRY_VERIFY(f.child("pinRow")->isVisible());
        // The wrong PIN is sent with the button and the right one with Return, so both ways of
        // submitting are covered.
        f.child<QLineEdit>("pinField")->setText(QStringLiteral("9999"));
        AccountFixture::click(f.child("pinContinue"));
        QTRY_VERIFY(f.child<QLabel>("pinPrompt")->text().startsWith(QStringLiteral("That PIN is not right")));
        QVERIFY(f.child<QLineEdit>("pinField")->text().isEmpty());
        // A second registration cannot be started while the first still waits for its PIN.
        QVERIFY(!f.child("addPasskey")->isEnabled());
        f.child<QLineEdit>("pinField")->setText(QStringLiteral("1234"));
        QTest::keyClick(f.child("pinField"), Qt::Key_Return);
        QTRY_COMPARE(f.service.passkeys.list.size(), 1);
        // The first attempt carries no PIN at all; the key's answer to it is what brings up the
        // prompt. Each entry after that is one more attempt.
        QCOMPARE(f.key->pins,
                 (QList<std::optional<QByteArray>>{std::nullopt, QByteArray("9999"), QByteArray("1234")}));
        // A name left blank is sent on as blank; the wording shown in its place belongs to the
        // row, as rows() checks.
        QVERIFY(!f.service.passkeys.list[0].friendlyName.size());
    }

    // The message and the announcement are separate columns because they can differ: cancelling
    // and a missing key leave the message empty, yet a screen reader has still been told
    // something.
    void keyOutcomes_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("heard"); // the last thing told to a screen reader
        const QString touch = QStringLiteral("Touch your security key to finish.");
        QTest::newRow("cancelled while waiting") << "cancel"
                                                 << "" << touch;
        QTest::newRow("no key") << "absent"
                                << ""
                                << "No security key found. Plug one in and press Add Passkey again, or "
                                   "add a passkey in the website's security settings.";
        QTest::newRow("key error") << "fail"
                                   << "The security key couldn't create the passkey (42)."
                                   << "The security key couldn't create the passkey (42).";
        QTest::newRow("bad challenge") << "challenge"
                                       << "Unexpected response: Bad passkey challenge"
                                       << "Unexpected response: Bad passkey challenge";
        const QString foreign = QStringLiteral("Unexpected response: The passkey options name a relying "
                                               "party that is not this service");
        QTest::newRow("foreign relying party") << "rp" << foreign << foreign;
    }
    void keyOutcomes()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        QFETCH(QString, heard);
        PasskeyFixture f;
        AnnouncementLog log;
        if (outcome == QLatin1String("cancel"))
            f.key->waitForCancel = true;
        if (outcome == QLatin1String("absent"))
            f.key->present = false;
        if (outcome == QLatin1String("fail"))
            f.key->failWith = 42;
        // The service is reached as localhost, so options naming another domain must be refused.
        if (outcome == QLatin1String("rp"))
            f.service.passkeys.rpId = QStringLiteral("zelvane.com");
        if (outcome == QLatin1String("challenge"))
            f.server.route(
                "POST", QStringLiteral("/api/auth/passkeys/register/options"), [](const RecordedRequest&) {
                    // The blank and the exclamation mark lie outside the base64url alphabet. The
                    // other fields are filled in so that the challenge is what gets refused.
                    return FakeService::jsonReply(
                        QJsonObject{{QStringLiteral("challenge"), QStringLiteral("not base64!")},
                                    {QStringLiteral("rp"),
                                     QJsonObject{{QStringLiteral("id"), QStringLiteral("localhost")}}},
                                    {QStringLiteral("user"),
                                     QJsonObject{{QStringLiteral("id"), QStringLiteral("u")},
                                                 {QStringLiteral("name"), QStringLiteral("n")}}}});
                });
        // Drops the requests made while signing in and loading, so the checks below see only what
        // this attempt sent.
        f.server.clearRequests();
        f.add(QStringLiteral("Key"));
        if (outcome == QLatin1String("cancel")) {
            QTRY_VERIFY(f.child("touchKey")->isVisible());
            AccountFixture::click(f.child("cancelKey"));
        }
        // Two rows expect an empty message, which would match before anything had happened. The
        // button becoming enabled again is what marks the end of the attempt.
        QTRY_VERIFY(f.child("addPasskey")->isEnabled());
        QTRY_COMPARE(f.message(), message);
        // With nothing announced the index is -1, for which value() returns an empty string, so
        // the comparison fails cleanly.
        QCOMPARE(log.announced().value(log.announced().size() - 1), heard);
        QVERIFY(f.sent(verifyPath).isEmpty());
        QCOMPARE(f.child("noKey")->isVisible(), outcome == QLatin1String("absent"));
        if (outcome == QLatin1String("absent")) {
            // The key is looked for before the service is asked, so a missing key costs no request
            // for options.
            QVERIFY(f.sent(QStringLiteral("/api/auth/passkeys/register/options")).isEmpty());
            AccountFixture::click(f.section->findChild<QWidget*>(QStringLiteral("openWebsite")));
            QCOMPARE(f.opened, QList<QUrl>{f.state->websiteURL(QStringLiteral("/settings"))});
        }
        if (outcome == QLatin1String("challenge") || outcome == QLatin1String("rp"))
            QVERIFY(f.key->requests.isEmpty()); // refused before the key was touched
        // The typed name survives an attempt that added nothing, so the user can try again without
        // retyping it.
        QCOMPARE(f.child<QLineEdit>("passkeyName")->text(), QStringLiteral("Key"));
    }

    // On a security key the passkey is discoverable, so the website's sign-in
    // without a user name finds it; the account's credentials are excluded by
    // their credential ids, so the same key cannot register the account twice.
    void discoverableAndNeverTwiceOnOneKey()
    {
        PasskeyFixture f(PasskeyFixture::Key::scripted);
        f.add(QStringLiteral("Blue key"));
        QTRY_COMPARE(f.message(), QStringLiteral("Passkey added. It works on the website too."));
        QCOMPARE(f.device.makeCredentialRequests.size(), 1);
        const QCborMap first = f.device.makeCredentialRequests[0];
        // The request uses CTAP2's numbered parameters: 7 holds the options, where rk asks for a
        // discoverable credential, and 5 holds the list of credentials to exclude.
        QCOMPARE(first.value(7).toMap().value(QStringLiteral("rk")), QCborValue(true));
        QVERIFY(first.value(5).toArray().isEmpty()); // nothing registered yet
        QCOMPARE(f.device.credentials.size(), 1);
        QVERIFY(f.device.credentials[0].discoverable);
        QCOMPARE(f.service.passkeys.list.size(), 1);
        QCOMPARE(f.service.passkeys.list[0].credentialId, f.device.credentials[0].id);
        QTRY_COMPARE(f.names(), QStringList{QStringLiteral("Blue key")});

        f.add(QStringLiteral("Blue key again"));
        QTRY_VERIFY(f.child("addPasskey")->isEnabled());
        // The success message of the first add may still be showing, so this waits for the new
        // text and not merely for some text.
        QTRY_COMPARE(f.message(),
                     QStringLiteral("This security key already holds a passkey for your account, so "
                                    "nothing was added. You can sign in with the one it has."));
        // The second request does reach the key: it is the key that recognises its own credential
        // in the exclude list and declines.
        QCOMPARE(f.device.makeCredentialRequests.size(), 2);
        const QCborArray excluded = f.device.makeCredentialRequests[1].value(5).toArray();
        QCOMPARE(excluded.size(), 1);
        // The credential's own id, not the service's id of the passkey.
        QCOMPARE(excluded[0].toMap().value(QStringLiteral("id")).toByteArray(), f.device.credentials[0].id);
        // The two ids must differ in the fake service, or an exclude list built from the wrong one
        // would pass the comparison above.
        QVERIFY(f.service.passkeys.list[0].id != Base64Url::encode(f.device.credentials[0].id));
        QCOMPARE(f.device.credentials.size(), 1);
        QCOMPARE(f.service.passkeys.list.size(), 1);
        QCOMPARE(f.child<QLineEdit>("passkeyName")->text(), QStringLiteral("Blue key again"));
    }

    // The PIN prompt says how many tries are left and warns before the last
    // ones; the right PIN then stores the passkey on the key.
    void pinTriesLeft_data()
    {
        // One wrong PIN costs one try. Starting at 8 leaves 7, which is shown as a plain count;
        // starting at 3 warns at once and then leaves 2; starting at 2 leaves 1, which has its own
        // wording.
        QTest::addColumn<int>("retries");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("afterWrong");
        QTest::newRow("plenty")
            << 8 << "Enter the security key's PIN."
            << "That PIN is not right (7 tries left). Enter the security key's PIN again.";
        QTest::newRow("few")
            << 3
            << "Only 3 tries are left before the key blocks its PIN, and a blocked key must be "
               "reset, which erases its passkeys. Enter the security key's PIN."
            << "That PIN is not right. Only 2 tries are left before the key blocks its PIN, and a "
               "blocked key must be reset, which erases its passkeys. Enter the security key's PIN.";
        QTest::newRow("last")
            << 2
            << "Only 2 tries are left before the key blocks its PIN, and a blocked key must be "
               "reset, which erases its passkeys. Enter the security key's PIN."
            << "That PIN is not right. One try is left: another wrong PIN blocks the key, and a "
               "blocked key must be reset, which erases its passkeys. Enter the security key's PIN.";
    }
    void pinTriesLeft()
    {
        QFETCH(int, retries);
        PasskeyFixture f(PasskeyFixture::Key::scripted);
        f.device.pin = "4711";
        f.device.pinRetries = retries;
        f.add(QStringLiteral("Work key"));
        QTRY_VERIFY(!f.pinPrompt().isEmpty());
        QTEST(f.pinPrompt(), "asked");
        QVERIFY(f.device.makeCredentialRequests.isEmpty()); // asked before the key was touched
        f.enterPin("0000");
        // The first prompt is already showing, so waiting for any prompt would succeed too early.
        // The opening words tell the second prompt from the first.
        QTRY_VERIFY(f.pinPrompt().startsWith(QStringLiteral("That PIN")));
        QTEST(f.pinPrompt(), "afterWrong");
        f.enterPin("4711");
        QTRY_COMPARE(f.message(), QStringLiteral("Passkey added. It works on the website too."));
        QCOMPARE(f.device.credentials.size(), 1);
        QVERIFY(f.device.credentials[0].discoverable);
        QCOMPARE(f.service.passkeys.list.value(0).friendlyName, QStringLiteral("Work key"));
    }

    // A key that ends the registration says what happened and what to do;
    // nothing is registered.
    void keyRefusals_data()
    {
        // The setup word selects which property of the key or service keyRefusals() changes, and
        // the message is the full text the user must read.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("cannot keep a passkey") << "notDiscoverable"
                                               << "This security key can't keep a passkey of its own, which "
                                                  "signing in on the website without a user "
                                                  "name needs, so nothing was added. Try a newer key.";
        QTest::newRow("no room")
            << "full"
            << "This security key has no room for another passkey, so nothing was added. "
               "Remove one you no longer use with the key maker's tool, then try again.";
        QTest::newRow("blocked PIN") << "blocked"
                                     << "The security key's PIN is blocked after too many wrong tries. Reset "
                                        "the key with its maker's tool "
                                        "(this erases the passkeys on it) and set a new PIN, or add a "
                                        "passkey in the website's security "
                                        "settings.";
        // Differs from the blocked PIN: tries remain, but CTAP2 keys refuse PINs after three wrong
        // ones in a row until they are plugged in again, so the advice is to replug and not to
        // reset.
        QTest::newRow("three wrong PINs in a row") << "wrongThrice"
                                                   << "The security key stopped taking PINs after three "
                                                      "wrong ones in a row. Unplug it, plug it back in "
                                                      "and press Add Passkey again.";
        QTest::newRow("touch never came")
            << "noTouch"
            << "The security key wasn't touched in time. Press Add Passkey again and "
               "touch the key when it blinks.";
        QTest::newRow("key the system keeps closed")
            << "forbidden"
            << "A security key is plugged in, but the system doesn't let Zelvane open it. The system's "
               "device "
               "rules for security keys grant that: make sure they are installed (they come with udev), then "
               "unplug the key, plug it back in and press Add Passkey again.";
        QTest::newRow("verification required, key without PIN")
            << "uvRequired"
            << "The service asks the key to check it's you, but this security key has no PIN. Set one with "
               "the "
               "key maker's tool, then press Add Passkey again.";
    }
    void keyRefusals()
    {
        QFETCH(QString, setup);
        PasskeyFixture f(PasskeyFixture::Key::scripted);
        if (setup == QLatin1String("notDiscoverable"))
            f.device.discoverable = false;
        if (setup == QLatin1String("full"))
            f.device.capacity = 0;
        if (setup == QLatin1String("blocked") || setup == QLatin1String("wrongThrice"))
            f.device.pin = "4711";
        // No tries are left from the start, so this row goes straight to the message without
        // entering a PIN.
        if (setup == QLatin1String("blocked"))
            f.device.pinRetries = 0;
        if (setup == QLatin1String("noTouch"))
            f.device.behaviour = ScriptedFidoKey::Behaviour::noTouch;
        if (setup == QLatin1String("forbidden"))
            f.device.behaviour = ScriptedFidoKey::Behaviour::forbidden;
        // The device keeps its default of no PIN, which makes the service's demand impossible to
        // meet.
        if (setup == QLatin1String("uvRequired"))
            f.service.passkeys.userVerification = QStringLiteral("required");
        f.add(QStringLiteral("Key"));
        if (setup == QLatin1String("wrongThrice")) {
            for (const QByteArray pin : {"0000", "1111", "2222"}) {
                QTRY_VERIFY(!f.pinPrompt().isEmpty());
                // Each wrong PIN asks again with fewer tries; the third ends it.
                const QString before = f.pinPrompt();
                f.enterPin(pin);
                // The prompt may vanish for a moment between attempts, and that alone would count
                // as a change. So either a new prompt or, after the third PIN, the final message
                // must be there as well.
                QTRY_VERIFY(f.pinPrompt() != before && (!f.pinPrompt().isEmpty() || !f.message().isEmpty()));
            }
        }
        QTRY_VERIFY(!f.message().isEmpty());
        QTEST(f.message(), "message");
        QVERIFY(f.child("addPasskey")->isEnabled());
        QVERIFY(f.sent(verifyPath).isEmpty());
        QVERIFY(f.service.passkeys.list.isEmpty());
        QVERIFY(f.device.credentials.isEmpty());
        QCOMPARE(f.child<QLineEdit>("passkeyName")->text(), QStringLiteral("Key"));
    }

    // Closing Settings while the key waits for a touch stops the key, as
    // Cancel does: a touch after that registers nothing.
    void closingSettingsStopsTheKey()
    {
        // Declared outside the inner block so that it outlives the fixture and any worker still
        // talking to it.
        ScriptedFidoKey device;
        device.behaviour = ScriptedFidoKey::Behaviour::waitForTouch;
        const auto previous = PasskeysSection::setAuthenticatorFactory(
            [] { return std::make_shared<FidoAuthenticator>(ScriptedFidoKey::io(), "scripted"); });
        {
            // Uses the whole Settings page instead of a lone section, because closing that page is
            // what is being tested.
            AccountFixture f;
            f.showSignedIn();
            f.state->navigator().setBoardPane(BoardPane::security);
            QTRY_VERIFY(f.find(QStringLiteral("addPasskey")));
            f.find<QLineEdit>(QStringLiteral("passkeyName"))->setText(QStringLiteral("Yubi"));
            AccountFixture::click(f.find(QStringLiteral("addPasskey")));
            QTRY_VERIFY(device.isWaitingForTouch());
            // QPointer turns null when the widget is destroyed, so the wait below proves the
            // section is gone and not just hidden.
            QPointer<QWidget> section = f.find(QStringLiteral("passkeysSection"));
            AccountFixture::click(f.find(QStringLiteral("closeSettings")));
            QTRY_VERIFY(!section);
            QTRY_VERIFY(!device.isWaitingForTouch());
            // The touch comes only after the key has stopped waiting, so it has to arrive too
            // late. The worker threads are then given up to five seconds to finish before the
            // three checks that nothing was registered.
            device.touch();
            QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
            sendMarker(*f.api);
            QVERIFY(f.server.requestsTo(verifyPath).isEmpty());
            QVERIFY(f.service.passkeys.list.isEmpty());
            QVERIFY(device.credentials.isEmpty());
        }
        // The key's worker has let go of the scripted key before it goes.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        PasskeysSection::setAuthenticatorFactory(previous);
    }

    // A key that fails as the page closes (not a plain cancel) is logged
    // once, in the key's words, and nothing is sent.
    void keyFailingAfterThePageClosedIsLoggedOnce()
    {
        // Created before the fixture, so it is still capturing while the fixture is torn down.
        LogCapture log;
        PasskeyFixture f;
        // Together these hold the request open until it is cancelled and then end it with an error
        // code instead of a plain cancel.
        f.key->waitForCancel = true;
        f.key->failWith = 0x3b;
        f.add(QStringLiteral("Yubi"));
        // The key must have received the request before the section goes, or there would be
        // nothing left to fail.
        QTRY_COMPARE(f.key->requests.size(), 1);
        // Stands for the page closing. The fixture's widget helpers go through the section, so
        // from here on only the key, the log and the server may be looked at.
        f.section.reset();
        QTRY_COMPARE(log.containing(QStringLiteral("The security key failed after the page closed")).size(),
                     1);
        QCOMPARE(log.warnings().size(), 1);
        QVERIFY(f.sent(verifyPath).isEmpty());
    }

    // The list reload after an added passkey fails: the passkey still reads as added.
    void reloadFailureAfterAdd()
    {
        PasskeyFixture f;
        QTRY_COMPARE(f.sent(QStringLiteral("/api/auth/passkeys")).size(), 1);
        QTRY_VERIFY(f.child("noPasskeys")->isVisible()); // the first list has arrived
        // The failing route replaces the good one only after the first list has arrived; any
        // sooner and it could hit the first load instead of the reload.
        f.server.route("GET", QStringLiteral("/api/auth/passkeys"),
                       FakeService::errorReply(500, QStringLiteral("List unavailable")));
        f.add();
        QTRY_VERIFY(f.child("listError")->isVisible());
        QTRY_COMPARE(f.message(), QStringLiteral("Passkey added. It works on the website too."));
        QCOMPARE(f.child<QLabel>("listError")->text(), QStringLiteral("List unavailable"));
        QVERIFY(showsErrorLine(f.child("listError"), f.section.get()));
        // Checked again once the error line is showing, since the failed reload must not replace
        // the message with its own.
        QCOMPARE(f.message(), QStringLiteral("Passkey added. It works on the website too."));
        QCOMPARE(f.service.passkeys.list.size(), 1);
    }

    void rows()
    {
        PasskeyFixture f;
        // Three awkward rows: an empty name with a numeric time, a blank name with a time that is
        // no date, and a name containing markup with no time at all.
        f.server.route(
            "GET", QStringLiteral("/api/auth/passkeys"),
            FakeService::jsonReply(QJsonObject{
                {QStringLiteral("passkeys"),
                 QJsonArray{
                     QJsonObject{{QStringLiteral("id"), QStringLiteral("a")},
                                 {QStringLiteral("friendlyName"), QStringLiteral("")},
                                 {QStringLiteral("createdAt"), 1.7e12}},
                     QJsonObject{{QStringLiteral("id"), QStringLiteral("b")},
                                 {QStringLiteral("friendlyName"), QStringLiteral("  ")},
                                 {QStringLiteral("createdAt"), QStringLiteral("yesterday")}},
                     QJsonObject{{QStringLiteral("id"), QStringLiteral("c")},
                                 {QStringLiteral("friendlyName"), QStringLiteral("Blue <b>key</b>")}}}}}));
        // The section has already asked for its list when it was built, so it must load again to
        // be sure of getting the reply set above.
        f.section->load();
        // Only the empty name is replaced by a default. Two spaces and the markup are shown
        // exactly as they came.
        QTRY_COMPARE(f.names(), (QStringList{QStringLiteral("Passkey"), QStringLiteral("  "),
                                             QStringLiteral("Blue <b>key</b>")}));
        // One date label for three rows: an unreadable or absent time leaves the date out and
        // keeps the row.
        QCOMPARE(f.section->findChildren<QLabel*>(QStringLiteral("passkeyDate")).size(), 1);
        // By default a QLabel guesses the format and would render the tags as bold type, letting a
        // passkey's name style the page.
        for (QLabel* label : f.section->findChildren<QLabel*>(QStringLiteral("passkeyName")))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // "Added" and the date in the user's locale, abbreviated: the locale's
    // own order and short month, not one pattern for every language.
    void addedDateFollowsTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English, United States") << "en_US"
                                                << "Added Mar 14, 2025";
        QTest::newRow("English, United Kingdom") << "en_GB"
                                                 << "Added 14 Mar 2025";
        QTest::newRow("German") << "de_DE"
                                << "Added 14. März 2025";
        QTest::newRow("Japanese") << "ja_JP"
                                  << "Added 2025年3月14日";
        QTest::newRow("Korean") << "ko_KR"
                                << "Added 2025년 3월 14일";
    }
    void addedDateFollowsTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        // A default-constructed QLocale is a copy of the current default, so it has to be taken
        // before the default changes.
        const QLocale saved;
        QLocale::setDefault(QLocale(locale));
        // A failing check returns from the function early, and the guard restores the locale on
        // that path too. It is declared before the fixture, so the fixture is torn down while the
        // test's locale is still set.
        const auto restore = qScopeGuard([&saved] { QLocale::setDefault(saved); });
        PasskeyFixture f;
        // Noon UTC: the 14th in every time zone a test machine is likely to be in.
        f.server.route("GET", QStringLiteral("/api/auth/passkeys"),
                       FakeService::jsonReply(QJsonObject{
                           {QStringLiteral("passkeys"),
                            QJsonArray{QJsonObject{
                                {QStringLiteral("id"), QStringLiteral("a")},
                                {QStringLiteral("friendlyName"), QStringLiteral("Desk key")},
                                {QStringLiteral("createdAt"), QStringLiteral("2025-03-14T12:00:00Z")}}}}}));
        f.section->load();
        QTRY_COMPARE(f.names(), QStringList{QStringLiteral("Desk key")});
        const QList<QLabel*> dates = f.section->findChildren<QLabel*>(QStringLiteral("passkeyDate"));
        // Checked before first(), which needs a list that is not empty.
        QCOMPARE(dates.size(), 1);
        QCOMPARE(dates.first()->text(), expected);
    }
};

} // namespace tst_Passkeys

// The class is declared in a source file and not in a header, so moc's output has to be included
// after it, as the next line does.
ZELVANE_TEST_MAIN(tst_Passkeys::TestPasskeys)
#include "tst_Passkeys.moc"
