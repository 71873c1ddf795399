// The security-key authenticator driving libfido2 against a scripted key
// through the library's own I/O hooks: what reaches the key (a discoverable
// credential, the exclude list, the user-verification options, the PIN's
// proof), what comes back, and how each way a key can fail is reported.

#include "AwaitTask.h"
#include "ScriptedFidoKey.h"
#include "TestMain.h"
#include "core/account/FidoAuthenticator.h"

#include <QCborArray>
#include <QCborValue>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zelvane;

namespace tst_FidoAuthenticator {

namespace {

using Behaviour = ScriptedFidoKey::Behaviour;

// Has no exclude list and leaves the verification preference at its default; tests that depend on
// either set it on their copy.
CredentialRequest sampleRequest()
{
    CredentialRequest request;
    request.rpId = QStringLiteral("zelvane.example");
    request.clientDataHash = QCryptographicHash::hash("client data", QCryptographicHash::Sha256);
    request.userName = QStringLiteral("ada@example.org");
    request.userId = QByteArray("user-1");
    return request;
}

// How the request ended: none when it made a credential.
std::optional<AuthenticatorError> failure(FidoAuthenticator& key, const CredentialRequest& request,
                                          std::optional<QByteArray> pin = std::nullopt)
{
    // Turns the exception into a value that can be compared. Exceptions of other types pass
    // through and are not mistaken for an expected failure.
    try {
        awaitTask(key.makeCredential(request, std::move(pin)));
        return std::nullopt;
    } catch (const AuthenticatorError& error) {
        return error;
    }
}

// None stays none, so a credential made by mistake differs from every expected kind and fails the
// comparison.
std::optional<AuthenticatorError::Kind> kindOf(const std::optional<AuthenticatorError>& error)
{
    return error ? std::optional(error->kind) : std::nullopt;
}

// The options map (parameter 7) of a makeCredential request.
QCborMap optionsOf(const QCborMap& asked)
{
    // A request without options gives an empty map, so asking it for a key answers false instead
    // of failing.
    return asked.value(7).toMap();
}

// The credential ids of a makeCredential request's exclude list.
QList<QByteArray> excludedIn(const QCborMap& asked)
{
    QList<QByteArray> ids;
    for (const QCborValue& entry : asked.value(5).toArray()) {
        // An entry of another type is left out, so the list comes up short and the comparison with
        // the requested ids fails.
        if (entry.toMap().value(QStringLiteral("type")).toString() == QLatin1String("public-key"))
            ids << entry.toMap().value(QStringLiteral("id")).toByteArray();
    }
    return ids;
}

} // namespace

// Tests with a scripted key make it before the authenticator. The I/O hooks open the key made
// last, whatever the path says, and the reverse order of destruction keeps the key alive until the
// authenticator is gone.
class TestFidoAuthenticator : public QObject {
    Q_OBJECT

private slots:
    // The request travels to the key as CTAP2 asks: a discoverable
    // credential, with the account's exclude list; the key's answer comes
    // back unchanged and the key keeps the credential.
    void createsADiscoverableCredential()
    {
        ScriptedFidoKey device;
        FidoAuthenticator key(ScriptedFidoKey::io(), "scripted");
        QVERIFY(key.isAvailable());
        CredentialRequest request = sampleRequest();
        request.excludeCredentials = {QByteArray("other-key-1"), QByteArray("other-key-2")};
        const CreatedCredential created = awaitTask(key.makeCredential(request, std::nullopt));

        // QCOMPARE leaves the test when it fails, so first() below is not reached with an empty
        // list.
        QCOMPARE(device.makeCredentialRequests.size(), 1);
        const QCborMap asked = device.makeCredentialRequests.first();
        QCOMPARE(asked.value(1).toByteArray(), request.clientDataHash);
        QCOMPARE(asked.value(2).toMap().value(QStringLiteral("id")).toString(), request.rpId);
        QCOMPARE(asked.value(3).toMap().value(QStringLiteral("id")).toByteArray(), request.userId);
        QCOMPARE(asked.value(3).toMap().value(QStringLiteral("name")).toString(), request.userName);
        // The first entry is the algorithm preferred most; -7 is ES256, ECDSA on P-256 with
        // SHA-256.
        QCOMPARE(asked.value(4).toArray().at(0).toMap().value(QStringLiteral("alg")).toInteger(), qint64(-7));
        QCOMPARE(optionsOf(asked).value(QStringLiteral("rk")), QCborValue(true));
        QVERIFY(!optionsOf(asked).contains(QStringLiteral("uv"))); // nothing to verify with
        QCOMPARE(excludedIn(asked), request.excludeCredentials);
        QVERIFY(!asked.contains(8)); // no PIN was involved
        QVERIFY(device.pinSubcommands.isEmpty());

        QCOMPARE(created.format, QStringLiteral("packed"));
        QCOMPARE(created.authData, device.lastReply.value(2).toByteArray());
        // The created statement is encoded bytes while the key's reply holds a decoded value, so
        // both are compared as CBOR values.
        QCOMPARE(QCborValue::fromCbor(created.attStmt), device.lastReply.value(3));
        // The credential id as the authenticator data carries it.
        const int idLength = (quint8(created.authData.at(53)) << 8) | quint8(created.authData.at(54));
        // Before the id come 32 bytes of service hash, 1 of flags, 4 of counter and 16 of model
        // id, which makes 53, then 2 bytes of length, high byte first. With length bytes 0x00 0x20
        // the id is the 32 bytes from offset 55.
        QCOMPARE(created.credentialId, created.authData.mid(55, idLength));
        QCOMPARE(device.credentials.size(), 1);
        QCOMPARE(device.credentials[0].id, created.credentialId);
        QVERIFY(device.credentials[0].discoverable);
    }

    // A key holding one of the account's credentials refuses, and keeps
    // nothing new.
    void keyHoldingAnExcludedCredential()
    {
        ScriptedFidoKey device;
        // The service id has to equal the sample request's, since a credential is excluded only
        // within its own service.
        device.credentials.append(
            {QByteArray("held-credential"), QStringLiteral("zelvane.example"), "user-1", true});
        FidoAuthenticator key(ScriptedFidoKey::io(), "scripted");
        CredentialRequest request = sampleRequest();
        // The held id stands second, so the refusal shows that the key was given more than the
        // first entry.
        request.excludeCredentials = {QByteArray("another"), QByteArray("held-credential")};
        QCOMPARE(kindOf(failure(key, request)), std::optional(AuthenticatorError::Kind::alreadyRegistered));
        QCOMPARE(excludedIn(device.makeCredentialRequests.value(0)), request.excludeCredentials);
        // The one credential is the one put there above.
        QCOMPARE(device.credentials.size(), 1);
    }

    // The right PIN goes through the key's PIN protocol to a credential the
    // key stores, made with the user verified; the key is asked for the PIN
    // before it is touched.
    void correctPinToAStoredCredential()
    {
        ScriptedFidoKey device;
        device.pin = "4711";
        FidoAuthenticator key(ScriptedFidoKey::io(), "scripted");
        // Without a PIN the request stops after asking for the tries left, so the user can be
        // asked for the PIN before having to touch the key.
        const std::optional<AuthenticatorError> first = failure(key, sampleRequest());
        QCOMPARE(kindOf(first), std::optional(AuthenticatorError::Kind::pinRequired));
        // The comparison above has left the test if there was no error, so the optional holds a
        // value here.
        QCOMPARE(first->retriesLeft, 8);
        QVERIFY(device.makeCredentialRequests.isEmpty());
        QCOMPARE(device.pinSubcommands, QList<int>{1}); // the retries, nothing else

        // The same key and authenticator go on, as when a user types the PIN after being asked;
        // the lists of the device therefore keep what the first attempt left in them.
        const CreatedCredential created = awaitTask(key.makeCredential(sampleRequest(), QByteArray("4711")));
        const QCborMap asked = device.makeCredentialRequests.value(0);
        // PIN protocol 1 sends the first 16 bytes of an HMAC-SHA-256 over the client data hash,
        // keyed with the PIN token. The next parameter names that protocol.
        QCOMPARE(asked.value(8).toByteArray().size(), 16); // the PIN's proof
        QCOMPARE(asked.value(9).toInteger(), qint64(1));
        QCOMPARE(optionsOf(asked).value(QStringLiteral("rk")), QCborValue(true));
        // Covers both attempts: 1 is the retry count asked for by the first, 2 the key agreement
        // and 5 the PIN token of the second. The second attempt does not ask for the count again.
        QCOMPARE(device.pinSubcommands, (QList<int>{1, 2, 5}));
        QCOMPARE(device.credentials.size(), 1);
        QCOMPARE(device.credentials[0].id, created.credentialId);
        QCOMPARE(device.credentials[0].userId, QByteArray("user-1"));
        QVERIFY(device.credentials[0].discoverable);
        // The flags follow the 32-byte service hash, so they are the byte at offset 32; 0x04 is
        // the bit for a verified user. Flags of 0x45 would pass, 0x41 would not.
        QVERIFY(quint8(created.authData.at(32)) & 0x04); // user verified
    }

    // A key with a fingerprint reader is asked to verify with it, unless the
    // service discourages verification.
    void builtInVerification_data()
    {
        QTest::addColumn<UserVerification>("preference");
        QTest::addColumn<bool>("verify");
        QTest::newRow("required") << UserVerification::required << true;
        QTest::newRow("preferred") << UserVerification::preferred << true;
        QTest::newRow("discouraged") << UserVerification::discouraged << false;
    }
    void builtInVerification()
    {
        QFETCH(UserVerification, preference);
        QFETCH(bool, verify);
        ScriptedFidoKey device;
        device.builtInVerification = true;
        FidoAuthenticator key(ScriptedFidoKey::io(), "scripted");
        CredentialRequest request = sampleRequest();
        request.userVerification = preference;
        QVERIFY(!failure(key, request));
        // Looks for the option itself, not its value: when verification is discouraged it has to
        // be absent, not sent as false.
        QCOMPARE(optionsOf(device.makeCredentialRequests.value(0)).contains(QStringLiteral("uv")), verify);
    }

    // The first five columns shape the key, the next two the request, and the last three are what
    // is expected. A retriesLeft of -1 stands for an error that carries no count. requestsSent
    // tells where the attempt ended: 0 before the key was asked for a credential, 1 after it had
    // the request and refused or failed.
    void failures_data()
    {
        QTest::addColumn<Behaviour>("behaviour");
        QTest::addColumn<QByteArray>("keyPin");
        QTest::addColumn<int>("pinRetries");
        QTest::addColumn<bool>("keepsDiscoverable");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<UserVerification>("preference");
        QTest::addColumn<std::optional<QByteArray>>("pin");
        QTest::addColumn<AuthenticatorError::Kind>("kind");
        QTest::addColumn<int>("retriesLeft");
        QTest::addColumn<int>("requestsSent");
        using Kind = AuthenticatorError::Kind;
        const auto create = Behaviour::create;
        const auto preferred = UserVerification::preferred;
        // A typed empty value, since the type streamed into a row has to be that of its column; a
        // bare std::nullopt would not match.
        const std::optional<QByteArray> none;
        // The wrong try is already taken off: 8 tries before, 7 reported.
        QTest::newRow("wrong PIN") << create << QByteArray("4711") << 8 << true << 25 << preferred
                                   << std::optional<QByteArray>("1234") << Kind::pinInvalid << 7 << 0;
        // The row is named after the count that is left, not the one it starts with: 3 tries
        // before, 2 after.
        QTest::newRow("wrong PIN, two tries left")
            << create << QByteArray("4711") << 3 << true << 25 << preferred
            << std::optional<QByteArray>("1234") << Kind::pinInvalid << 2 << 0;
        // No PIN is given, so no try is used up and the 2 are reported as they are.
        QTest::newRow("PIN already low") << create << QByteArray("4711") << 2 << true << 25 << preferred
                                         << none << Kind::pinRequired << 2 << 0;
        QTest::newRow("no tries left") << create << QByteArray("4711") << 0 << true << 25 << preferred << none
                                       << Kind::pinBlocked << 0 << 0;
        // The PIN is the right one and is refused all the same. Unlike the row above, where no PIN
        // was given, the error carries no count.
        QTest::newRow("blocked PIN") << create << QByteArray("4711") << 0 << true << 25 << preferred
                                     << std::optional<QByteArray>("4711") << Kind::pinBlocked << -1 << 0;
        // With verification discouraged the request goes out without a PIN, and it is the key that
        // refuses it. Hence 1 request here, against 0 where verification is preferred.
        QTest::newRow("key with a PIN, verification discouraged")
            << create << QByteArray("4711") << 8 << true << 25 << UserVerification::discouraged << none
            << Kind::pinRequired << 8 << 1;
        // Nothing on this key could verify the user, so the attempt ends before a request is sent.
        QTest::newRow("verification required, key without PIN")
            << create << QByteArray() << 8 << true << 25 << UserVerification::required << none
            << Kind::verificationUnavailable << -1 << 0;
        QTest::newRow("key that cannot keep a credential")
            << create << QByteArray() << 8 << false << 25 << preferred << none << Kind::notDiscoverable << -1
            << 1;
        QTest::newRow("key without room")
            << create << QByteArray() << 8 << true << 0 << preferred << none << Kind::storageFull << -1 << 1;
        // The request did reach the key, so it counts as sent although no touch followed.
        QTest::newRow("touch never came") << Behaviour::noTouch << QByteArray() << 8 << true << 25
                                          << preferred << none << Kind::timedOut << -1 << 1;
        QTest::newRow("key the system keeps closed") << Behaviour::forbidden << QByteArray() << 8 << true
                                                     << 25 << preferred << none << Kind::noAccess << -1 << 0;
        // The silent key queues no reports, so the library's first read fails while opening and no
        // credential request can follow.
        QTest::newRow("key that does not answer") << Behaviour::silent << QByteArray() << 8 << true << 25
                                                  << preferred << none << Kind::noDevice << -1 << 0;
    }
    void failures()
    {
        QFETCH(Behaviour, behaviour);
        QFETCH(int, requestsSent);
        QFETCH(std::optional<QByteArray>, pin);
        QFETCH(UserVerification, preference);
        ScriptedFidoKey device;
        device.behaviour = behaviour;
        QFETCH(QByteArray, keyPin);
        device.pin = keyPin;
        QFETCH(int, pinRetries);
        device.pinRetries = pinRetries;
        QFETCH(bool, keepsDiscoverable);
        device.discoverable = keepsDiscoverable;
        QFETCH(int, capacity);
        device.capacity = capacity;
        FidoAuthenticator key(ScriptedFidoKey::io(), "scripted");
        CredentialRequest request = sampleRequest();
        request.userVerification = preference;
        const std::optional<AuthenticatorError> error = failure(key, request, pin);
        // Has to come before the error is read below: it leaves the test if a credential was made.
        QVERIFY(error);
        // QTEST compares with the column of that name in the current row, so the expected values
        // need no QFETCH.
        QTEST(error->kind, "kind");
        QTEST(error->retriesLeft, "retriesLeft");
        QCOMPARE(device.makeCredentialRequests.size(), requestsSent);
        // Holds for all rows: whatever the reason, a failed request must not leave a credential on
        // the key.
        QVERIFY(device.credentials.isEmpty());
    }

    // After three wrong PINs in a row the key takes none until it is plugged
    // in again.
    void threeWrongPinsInARow()
    {
        // One key serves all four attempts, since the count of wrong PINs in a row is kept on it.
        ScriptedFidoKey device;
        device.pin = "4711";
        FidoAuthenticator key(ScriptedFidoKey::io(), "scripted");
        QCOMPARE(kindOf(failure(key, sampleRequest(), QByteArray("0000"))),
                 std::optional(AuthenticatorError::Kind::pinInvalid));
        QCOMPARE(kindOf(failure(key, sampleRequest(), QByteArray("1111"))),
                 std::optional(AuthenticatorError::Kind::pinInvalid));
        // The third wrong PIN is reported as a block until replugging, not as one more wrong PIN.
        // It differs from pinBlocked, which stands for a key with no tries left at all.
        QCOMPARE(kindOf(failure(key, sampleRequest(), QByteArray("2222"))),
                 std::optional(AuthenticatorError::Kind::pinAuthBlocked));
        // The right PIN is refused as well, which shows that the key is blocked and not merely
        // judging the PIN.
        QCOMPARE(kindOf(failure(key, sampleRequest(), QByteArray("4711"))),
                 std::optional(AuthenticatorError::Kind::pinAuthBlocked));
    }

    // Cancelling while the key waits for a touch ends the request at once.
    void cancelWhileWaitingForATouch()
    {
        ScriptedFidoKey device;
        device.behaviour = Behaviour::waitForTouch;
        FidoAuthenticator key(ScriptedFidoKey::io(), "scripted");
        QTimer poll;
        poll.setInterval(10);
        // Cancelling before the key has the request would test another path, so the timer asks
        // every 10 ms whether the key is waiting. It fires while the request is being awaited,
        // which needs an event loop running there. A cancel that reaches the key after the wait
        // has ended changes nothing.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (device.isWaitingForTouch())
                key.cancel();
        });
        poll.start();
        QCOMPARE(kindOf(failure(key, sampleRequest())), std::optional(AuthenticatorError::Kind::cancelled));
        // The cancelled request is not sent a second time.
        QCOMPARE(device.makeCredentialRequests.size(), 1);
    }

    // Without any key plugged in, nothing is asked and the request says so;
    // a key the system lists but does not let the app open is named as such.
    void keysTheSystemLists_data()
    {
        QTest::addColumn<QByteArray>("descriptor"); // empty: no device listed
        QTest::addColumn<bool>("available");
        QTest::addColumn<AuthenticatorError::Kind>("kind");
        QTest::newRow("nothing plugged in") << QByteArray() << false << AuthenticatorError::Kind::noDevice;
        // Usage page 0x01, usage 0x06: a keyboard.
        QTest::newRow("a keyboard") << QByteArray::fromHex("05010906a101c0") << false
                                    << AuthenticatorError::Kind::noDevice;
        // Usage page 0xF1D0, usage 0x01: a FIDO key.
        QTest::newRow("a security key closed to the app")
            << QByteArray::fromHex("06d0f10901a1010920150026ff007508954081020921150026ff00750895409102c0")
            << true << AuthenticatorError::Kind::noAccess;
    }
    void keysTheSystemLists()
    {
        QFETCH(QByteArray, descriptor);
        // Looks for real keys first and skips the test if one is there, since it could answer in
        // place of the made-up listing. The count given when freeing has to be the 8 the list was
        // made with.
        fido_dev_info_t* list = fido_dev_info_new(8);
        size_t found = 0;
        fido_dev_info_manifest(list, 8, &found);
        fido_dev_info_free(&list, 8);
        if (found > 0)
            QSKIP("a security key is plugged in here");
        // Takes the place of the system's hidraw listing and is removed at the end of the test;
        // left empty, it is a system with no device.
        QTemporaryDir sysfs;
        if (!descriptor.isEmpty()) {
            QVERIFY(QDir(sysfs.path()).mkpath(QStringLiteral("hidraw3/device")));
            QFile file(sysfs.filePath(QStringLiteral("hidraw3/device/report_descriptor")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file is closed at the end of this block, which writes out what is still buffered
            // before the authenticator reads the directory.
            file.write(descriptor);
        }
        FidoAuthenticator key(sysfs.path());
        QTEST(key.isAvailable(), "available");
        // A request that made a credential has no kind; it is counted as failed, which no row
        // expects, so it cannot pass unnoticed.
        QTEST(kindOf(failure(key, sampleRequest())).value_or(AuthenticatorError::Kind::failed), "kind");
    }
};

} // namespace tst_FidoAuthenticator

// The slots are found through the class's meta-object, so the moc output for this source has to be
// included with it.
ZELVANE_GUILESS_TEST_MAIN(tst_FidoAuthenticator::TestFidoAuthenticator)
#include "tst_FidoAuthenticator.moc"
