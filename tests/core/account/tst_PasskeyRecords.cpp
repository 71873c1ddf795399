/*
 * Pins down how passkey data is read from JSON, how relying party ids are judged against the
 * service address, and what is sent back when a new passkey is registered. Most tests are driven
 * by tables: Qt Test runs a slot once for each row of the function with the same name plus
 * "_data". An empty optional stands for rejected or absent input throughout, so it has to stay
 * distinct from an empty value. The encoding tests come first because the registration body is
 * later checked with the same Base64Url functions.
 */
#include "TestMain.h"
#include "core/account/Base64Url.h"
#include "core/account/PasskeyRecord.h"
#include "core/account/PasskeyRegistration.h"
#include "core/account/RelyingParty.h"

#include <QCborMap>
#include <QCborValue>
#include <QJsonDocument>
#include <QTest>

using namespace zelvane;

namespace tst_PasskeyRecords {

// Each private slot is run by Qt Test as its own test, except the "_data" ones, which fill the
// table for their partner. No state is kept in the class, so the tests do not depend on their
// order.
class TestPasskeyRecords : public QObject {
    Q_OBJECT

private slots:
    // Accepted text carries bytes and refused text carries an empty optional. Padding is optional
    // and both alphabets are read, but a stray character makes the whole text fail instead of
    // being skipped.
    void decodeBase64Url_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QByteArray>>("bytes");
        QTest::newRow("padded form") << "AQID" << std::optional(QByteArray("\x01\x02\x03"));
        QTest::newRow("unpadded") << "AQI" << std::optional(QByteArray("\x01\x02"));
        QTest::newRow("with padding") << "AQI=" << std::optional(QByteArray("\x01\x02"));
        // The characters stand for 62, 63 and 60, which is 111110 111111 111100 in bits. The first
        // sixteen bits give fb ff and the two left over are dropped. The next row reaches the same
        // bytes through + and /.
        QTest::newRow("url alphabet") << "-_8" << std::optional(QByteArray("\xfb\xff"));
        QTest::newRow("standard alphabet") << "+/8" << std::optional(QByteArray("\xfb\xff"));
        // Empty text is valid and decodes to zero bytes, so the optional must hold a value here,
        // unlike in the rows below.
        QTest::newRow("empty") << "" << std::optional(QByteArray());
        QTest::newRow("space") << "AQ ID" << std::optional<QByteArray>();
        QTest::newRow("line break") << "AQ\nID" << std::optional<QByteArray>();
        // Four characters make three bytes, and the fifth adds six bits, too few for another byte.
        // No padding could complete it.
        QTest::newRow("impossible length") << "AQIDB" << std::optional<QByteArray>();
        QTest::newRow("other character") << "AQ*D" << std::optional<QByteArray>();
    }
    void decodeBase64Url()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QByteArray>, bytes);
        QCOMPARE(Base64Url::decode(text), bytes);
    }

    void encodeBase64Url()
    {
        // Output uses the URL alphabet and has no padding, although decode() accepts more than
        // that.
        QCOMPARE(Base64Url::encode(QByteArray("\xfb\xff")), QStringLiteral("-_8"));
        QCOMPARE(Base64Url::encode(QByteArray("\x01\x02")), QStringLiteral("AQI"));
        // Covers each byte value once, zero included. As 256 is 85 groups of three and one byte
        // more, the round trip also passes through an unpadded tail.
        const QByteArray all = [] {
            QByteArray b;
            for (int i = 0; i < 256; ++i)
                b.append(char(i));
            return b;
        }();
        QCOMPARE(Base64Url::decode(Base64Url::encode(all)), std::optional(all));
    }

    void createdAt_data()
    {
        // The value is kept as raw JSON so that a number, a quoted text and null reach the decoder
        // as different types.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("date"); // ISO with milliseconds, UTC; empty: none
        QTest::newRow("seconds") << QByteArray("1.7e9") << "2023-11-14T22:13:20.000Z";
        QTest::newRow("milliseconds") << QByteArray("1.7e12") << "2023-11-14T22:13:20.000Z";
        // The limit itself still counts as seconds. One more, 10000000001, is read as milliseconds
        // and lands about 115 days after the epoch, in April 1970.
        QTest::newRow("exactly 1e10 is seconds") << QByteArray("1e10") << "2286-11-20T17:46:40.000Z";
        QTest::newRow("just above is milliseconds")
            << QByteArray("10000000001") << "1970-04-26T17:46:40.001Z";
        QTest::newRow("text with fraction")
            << QByteArray("\"2024-05-01T12:00:00.250Z\"") << "2024-05-01T12:00:00.250Z";
        QTest::newRow("text") << QByteArray("\"2024-05-01T12:00:00Z\"") << "2024-05-01T12:00:00.000Z";
        // Text needs a full date and time. This row and the quoted digits still decode to a
        // record, but one that yields no date, so a strange date does not cost the user the
        // passkey entry.
        QTest::newRow("date only") << QByteArray("\"2024-05-01\"") << "";
        QTest::newRow("digits as text") << QByteArray("\"1700000000\"") << "";
        QTest::newRow("null") << QByteArray("null") << "";
    }
    void createdAt()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, date);
        // The unknown "extra" key must not make decoding fail.
        const PasskeyRecord record =
            decodeJson<PasskeyRecord>("{\"id\":\"p1\",\"createdAt\":" + json + ",\"extra\":[1]}");
        // A date can be missing in two ways: the field is empty, or it holds something date()
        // cannot read. Both end up as an empty optional here.
        const std::optional<QDateTime> read = record.createdAt ? record.createdAt->date() : std::nullopt;
        // Converting to UTC keeps the result independent of the machine's time zone. A null
        // QString equals the empty text used in the table.
        QCOMPARE(read ? read->toUTC().toString(Qt::ISODateWithMs) : QString(), date);
    }

    void listReplies_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("full")
            << QByteArray("{\"passkeys\":[{\"id\":\"a\",\"friendlyName\":\"Key\",\"deviceType\":\"x\","
                          "\"backedUp\":true,\"createdAt\":1,\"lastUsedAt\":\"2024-01-01T00:00:00Z\"}]}")
            << true;
        // A value of the wrong JSON type rejects the whole list, whereas unreadable date text in
        // createdAt() is tolerated.
        QTest::newRow("boolean date")
            << QByteArray("{\"passkeys\":[{\"id\":\"a\",\"createdAt\":true}]}") << false;
        QTest::newRow("text flag") << QByteArray("{\"passkeys\":[{\"id\":\"a\",\"backedUp\":\"yes\"}]}")
                                   << false;
        QTest::newRow("no id") << QByteArray("{\"passkeys\":[{\"friendlyName\":\"Key\"}]}") << false;
        QTest::newRow("no list") << QByteArray("{}") << false;
    }
    void listReplies()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        try {
            const PasskeyList list = decodeJson<PasskeyList>(json);
            // Stops a reply that was wrongly accepted before the first entry is touched, since
            // such a list might be empty.
            QVERIFY(ok);
            // Encoding writes back what was read.
            QCOMPARE(decodeJson<PasskeyRecord>(QJsonDocument(list.passkeys[0].toJson()).toJson()),
                     list.passkeys[0]);
        } catch (const DecodingError&) {
            QVERIFY(!ok);
        }
    }

    void registrationOptions()
    {
        // Carries neither excluded credentials nor an authenticator selection. The first must
        // become an empty list and the second an empty optional, not an error.
        const RegistrationOptions o = decodeJson<RegistrationOptions>(
            "{\"challenge\":\"abc\",\"rp\":{\"id\":\"zelvane.com\",\"name\":\"Z\"},\"user\":{\"id\":\"dTE\","
            "\"name\":\"ada\"},\"timeout\":1}");
        QCOMPARE(o.rp.id, QStringLiteral("zelvane.com"));
        QCOMPARE(o.user.name, QStringLiteral("ada"));
        QVERIFY(o.excludeCredentials.isEmpty());
        QVERIFY(!o.authenticatorSelection);

        // What the key must respect: the account's credentials and the
        // user-verification preference.
        const RegistrationOptions full = decodeJson<RegistrationOptions>(
            "{\"challenge\":\"abc\",\"rp\":{\"id\":\"zelvane.com\"},\"user\":{\"id\":\"dTE\",\"name\":"
            "\"ada\"},"
            "\"excludeCredentials\":[{\"type\":\"public-key\",\"id\":\"AQID\",\"transports\":[\"usb\"]}],"
            "\"authenticatorSelection\":{\"residentKey\":\"required\",\"userVerification\":\"required\"}}");
        QCOMPARE(full.excludeCredentials.size(), 1);
        // The id stays in its encoded text form at this stage.
        QCOMPARE(full.excludeCredentials[0].id, QStringLiteral("AQID"));
        QCOMPARE(full.authenticatorSelection->userVerification, QStringLiteral("required"));

        // Each reply has one defect in an otherwise acceptable object: no relying party id, an
        // excluded credential without an id, and a user verification that is not text. Optional
        // parts may be left out, but once present they must be well formed.
        for (const QByteArray& broken : {
                 QByteArray("{\"challenge\":\"a\",\"rp\":{},\"user\":{\"id\":\"u\",\"name\":\"n\"}}"),
                 QByteArray(
                     "{\"challenge\":\"a\",\"rp\":{\"id\":\"z\"},\"user\":{\"id\":\"u\",\"name\":\"n\"},"
                     "\"excludeCredentials\":[{\"type\":\"public-key\"}]}"),
                 QByteArray(
                     "{\"challenge\":\"a\",\"rp\":{\"id\":\"z\"},\"user\":{\"id\":\"u\",\"name\":\"n\"},"
                     "\"authenticatorSelection\":{\"userVerification\":true}}"),
             }) {
            // The flag is needed because a normal return from decodeJson is the failure being
            // looked for, and it would otherwise pass unnoticed.
            bool failed = false;
            try {
                decodeJson<RegistrationOptions>(broken);
            } catch (const DecodingError&) {
                failed = true;
            }
            QVERIFY2(failed, broken.constData());
        }
    }

    void relyingParty_data()
    {
        // An id is allowed when it is the service's host or a parent domain of it, as long as that
        // parent is not a public suffix. Localhost has a rule of its own.
        QTest::addColumn<QString>("rpId");
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("the host") << "app.zelvane.com"
                                  << "https://app.zelvane.com" << true;
        QTest::newRow("registrable parent") << "zelvane.com"
                                            << "https://app.zelvane.com" << true;
        QTest::newRow("public suffix") << "com"
                                       << "https://zelvane.com" << false;
        // Contains a dot, so counting labels is not enough to recognise a public suffix.
        QTest::newRow("multi-label public suffix") << "co.uk"
                                                   << "https://zelvane.co.uk" << false;
        QTest::newRow("private suffix") << "github.io"
                                        << "https://zelvane.github.io" << false;
        QTest::newRow("another site") << "evil.com"
                                      << "https://zelvane.com" << false;
        // Matches the end of the host as plain text but does not start at a label boundary, so a
        // bare endsWith() would let it through.
        QTest::newRow("suffix but not parent") << "lvane.com"
                                               << "https://zelvane.com" << false;
        QTest::newRow("child of the host") << "a.zelvane.com"
                                           << "https://zelvane.com" << false;
        QTest::newRow("single label") << "intranet"
                                      << "https://intranet" << false;
        // The one case where the id differs from the host without being its parent: a loopback
        // address is served under the name localhost. The address itself is refused as an id two
        // rows below.
        QTest::newRow("localhost on loopback") << "localhost"
                                               << "http://127.0.0.1:4000" << true;
        QTest::newRow("localhost elsewhere") << "localhost"
                                             << "https://zelvane.com" << false;
        QTest::newRow("an address") << "127.0.0.1"
                                    << "http://127.0.0.1:4000" << false;
        QTest::newRow("empty") << ""
                               << "https://zelvane.com" << false;
    }
    void relyingParty()
    {
        QFETCH(QString, rpId);
        QFETCH(QString, service);
        QFETCH(bool, allowed);
        // problem() returns an empty optional when the id is acceptable. Only its presence is
        // compared, so the wording can change freely.
        QCOMPARE(!RelyingParty::problem(rpId, QUrl(service)).has_value(), allowed);
    }

    void registrationBody()
    {
        const QByteArray challenge("\x01\x02\xfb\xff", 4);
        const QByteArray clientData =
            PasskeyRegistration::clientDataJSON(challenge, QStringLiteral("zelvane.com"));
        // Compared byte for byte, key order and spacing included, because WebAuthn signatures
        // cover a hash of exactly these bytes. The challenge 01 02 fb ff becomes AQL7_w, and the
        // origin is the relying party id behind https.
        const QByteArray expectedClientData = "{\"type\":\"webauthn.create\",\"challenge\":\"AQL7_w\","
                                              "\"origin\":\"https://zelvane.com\",\"crossOrigin\":false}";
        QCOMPARE(clientData, expectedClientData);
        // The attestation statement is handed over as encoded CBOR. It must end up in the object
        // as a nested map, not as a byte string, which the toMap() check below relies on.
        CreatedCredential credential{QByteArray("\xfb\xff", 2), QByteArray("auth"), QStringLiteral("packed"),
                                     QCborValue(QCborMap{{QStringLiteral("alg"), -7}}).toCbor()};
        const QByteArray attestation = PasskeyRegistration::attestationObject(credential);
        const QCborMap object = QCborValue::fromCbor(attestation).toMap();
        QCOMPARE(object.value(QStringLiteral("fmt")).toString(), QStringLiteral("packed"));
        QCOMPARE(object.value(QStringLiteral("authData")).toByteArray(), QByteArray("auth"));
        QCOMPARE(object.value(QStringLiteral("attStmt")).toMap().value(QStringLiteral("alg")).toInteger(),
                 -7);
        const QJsonObject body = PasskeyRegistration::verifyBody(
            QStringLiteral("CHAL"), credential.credentialId, clientData, attestation, QStringLiteral("Key"));
        // QJsonObject keeps its keys sorted, so the compact text is predictable. Both id fields
        // hold the encoded credential id, and the usb transport comes from verifyBody itself, as
        // no argument supplies it.
        const QByteArray expectedBody =
            QByteArray("{\"challenge\":\"CHAL\",\"friendlyName\":\"Key\",\"response\":{"
                       "\"clientExtensionResults\":{},"
                       "\"id\":\"-_8\",\"rawId\":\"-_8\",\"response\":{\"attestationObject\":\"") +
            Base64Url::encode(attestation).toLatin1() + "\",\"clientDataJSON\":\"" +
            Base64Url::encode(clientData).toLatin1() +
            "\",\"transports\":[\"usb\"]},\"type\":\"public-key\"}}";
        QCOMPARE(QJsonDocument(body).toJson(QJsonDocument::Compact), expectedBody);
        // Without a name the key is left out entirely instead of being sent as null.
        QVERIFY(!PasskeyRegistration::verifyBody(QStringLiteral("C"), {}, {}, {}, std::nullopt)
                     .contains(QStringLiteral("friendlyName")));
    }

    void friendlyName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("sent");
        QTest::newRow("trimmed") << "  My Key\t" << std::optional<QString>(QStringLiteral("My Key"));
        // Unicode spaces are trimmed like ordinary ones, yet the line break in the last row stays.
        // QString::trimmed() would remove that too, so it cannot replace friendlyName().
        QTest::newRow("no-break spaces") << QString(QChar(0xa0)) + QStringLiteral("Key") + QChar(0x2003)
                                         << std::optional<QString>(QStringLiteral("Key"));
        // Nothing is left after trimming, which gives the empty optional that makes verifyBody
        // omit the name.
        QTest::newRow("only spaces") << "   " << std::optional<QString>();
        QTest::newRow("line break kept") << "\nKey" << std::optional<QString>(QStringLiteral("\nKey"));
    }
    void friendlyName()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, sent);
        QCOMPARE(PasskeyRegistration::friendlyName(typed), sent);
    }
};

} // namespace tst_PasskeyRecords

ZELVANE_GUILESS_TEST_MAIN(tst_PasskeyRecords::TestPasskeyRecords)
#include "tst_PasskeyRecords.moc"
