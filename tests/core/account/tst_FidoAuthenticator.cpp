// The security-key authenticator driving libfido2 against a scripted key
// through the library's own I/O hooks: what reaches the key, what comes back,
// and how each way a key can fail is reported.

#include "AwaitTask.h"
#include "ScriptedFidoKey.h"
#include "core/account/FidoAuthenticator.h"

#include <QCborArray>
#include <QCborValue>
#include <QCryptographicHash>
#include <QTest>
#include <QTimer>

using namespace zelvane;

Q_DECLARE_METATYPE(AuthenticatorError::Kind)

namespace {

CredentialRequest sampleRequest()
{
    CredentialRequest request;
    request.rpId = QStringLiteral("zelvane.example");
    request.clientDataHash = QCryptographicHash::hash("client data", QCryptographicHash::Sha256);
    request.userName = QStringLiteral("ada@example.org");
    request.userId = QByteArray("user-1");
    return request;
}

// The kind of error the request ended with; none when it succeeded.
std::optional<AuthenticatorError::Kind> outcome(FidoAuthenticator& key, std::optional<QByteArray> pin)
{
    try {
        awaitTask(key.makeCredential(sampleRequest(), std::move(pin)));
        return std::nullopt;
    } catch (const AuthenticatorError& error) {
        return error.kind;
    }
}

} // namespace

class TestFidoAuthenticator : public QObject {
    Q_OBJECT

private slots:
    // The request travels to the key as CTAP2 asks, and the key's answer
    // comes back unchanged.
    void createsACredential()
    {
        ScriptedFidoKey device;
        FidoAuthenticator key(ScriptedFidoKey::io(), "scripted");
        QVERIFY(key.isAvailable());
        const CredentialRequest request = sampleRequest();
        const CreatedCredential created = awaitTask(key.makeCredential(request, std::nullopt));

        QCOMPARE(device.makeCredentialRequests.size(), 1);
        const QCborMap asked = device.makeCredentialRequests.first();
        QCOMPARE(asked.value(1).toByteArray(), request.clientDataHash);
        QCOMPARE(asked.value(2).toMap().value(QStringLiteral("id")).toString(), request.rpId);
        QCOMPARE(asked.value(3).toMap().value(QStringLiteral("id")).toByteArray(), request.userId);
        QCOMPARE(asked.value(3).toMap().value(QStringLiteral("name")).toString(), request.userName);
        QCOMPARE(asked.value(4).toArray().at(0).toMap().value(QStringLiteral("alg")).toInteger(), qint64(-7));
        QVERIFY(!asked.contains(8)); // no PIN was involved
        QVERIFY(device.pinSubcommands.isEmpty());

        QCOMPARE(created.format, QStringLiteral("packed"));
        QCOMPARE(created.authData, device.lastReply.value(2).toByteArray());
        QCOMPARE(QCborValue::fromCbor(created.attStmt), device.lastReply.value(3));
        // The credential id as the authenticator data carries it.
        const int idLength = (quint8(created.authData.at(53)) << 8) | quint8(created.authData.at(54));
        QCOMPARE(created.credentialId, created.authData.mid(55, idLength));
    }

    void failures_data()
    {
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<bool>("pinSet");
        QTest::addColumn<std::optional<QByteArray>>("pin");
        QTest::addColumn<AuthenticatorError::Kind>("kind");
        QTest::addColumn<QList<int>>("pinSubcommands");
        const int create = int(ScriptedFidoKey::Behaviour::create);
        QTest::newRow("PIN required") << create << true << std::optional<QByteArray>()
                                      << AuthenticatorError::Kind::pinRequired << QList<int>();
        QTest::newRow("wrong PIN") << create << true << std::optional<QByteArray>("1234")
                                   << AuthenticatorError::Kind::pinInvalid << QList<int>{2, 5};
        QTest::newRow("key that does not answer")
            << int(ScriptedFidoKey::Behaviour::silent) << false << std::optional<QByteArray>()
            << AuthenticatorError::Kind::noDevice << QList<int>();
    }
    void failures()
    {
        QFETCH(int, behaviour);
        QFETCH(bool, pinSet);
        QFETCH(std::optional<QByteArray>, pin);
        QFETCH(QList<int>, pinSubcommands);
        ScriptedFidoKey device;
        device.behaviour = ScriptedFidoKey::Behaviour(behaviour);
        device.pinSet = pinSet;
        FidoAuthenticator key(ScriptedFidoKey::io(), "scripted");
        QTEST(outcome(key, pin).value_or(AuthenticatorError::Kind::failed), "kind");
        QCOMPARE(device.pinSubcommands, pinSubcommands);
    }

    // Cancelling while the key waits for a touch ends the request at once.
    void cancelWhileWaitingForATouch()
    {
        ScriptedFidoKey device;
        device.behaviour = ScriptedFidoKey::Behaviour::waitForTouch;
        FidoAuthenticator key(ScriptedFidoKey::io(), "scripted");
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (device.isWaitingForTouch())
                key.cancel();
        });
        poll.start();
        QCOMPARE(outcome(key, std::nullopt), std::optional(AuthenticatorError::Kind::cancelled));
        QCOMPARE(device.makeCredentialRequests.size(), 1);
    }

    // Without any key plugged in, nothing is asked and the request says so.
    void noKeyPluggedIn()
    {
        fido_dev_info_t* list = fido_dev_info_new(8);
        size_t found = 0;
        fido_dev_info_manifest(list, 8, &found);
        fido_dev_info_free(&list, 8);
        if (found > 0)
            QSKIP("a security key is plugged in here");
        FidoAuthenticator key;
        QVERIFY(!key.isAvailable());
        QCOMPARE(outcome(key, std::nullopt), std::optional(AuthenticatorError::Kind::noDevice));
    }
};

QTEST_GUILESS_MAIN(TestFidoAuthenticator)
#include "tst_FidoAuthenticator.moc"
