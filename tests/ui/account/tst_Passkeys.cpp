#include "AccountFixture.h"
#include "SoftwareAuthenticator.h"
#include "ui/account/PasskeysSection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>

using namespace zelvane;

namespace {

struct PasskeyFixture : AccountFixture {
    std::shared_ptr<SoftwareAuthenticator> key = std::make_shared<SoftwareAuthenticator>();
    PasskeysSection::AuthenticatorFactory previous;
    std::unique_ptr<PasskeysSection> section;

    PasskeyFixture()
    {
        previous = PasskeysSection::setAuthenticatorFactory([this] { return key; });
        signIn();
        section = std::make_unique<PasskeysSection>(*state);
        section->resize(600, 400);
        section->show();
    }
    ~PasskeyFixture() { PasskeysSection::setAuthenticatorFactory(previous); }

    template <typename T = QWidget> T* child(const char* name) const { return section->findChild<T*>(name); }
    QString message() const
    {
        auto* label = child<QLabel>("passkeyMessage");
        return label->isHidden() ? QString() : label->text();
    }
    QStringList names() const
    {
        QStringList out;
        for (QWidget* row : section->findChildren<QWidget*>("passkeyRow"))
            if (!row->isHidden())
                out << row->findChild<QLabel*>("passkeyName")->text();
        return out;
    }
    QList<RecordedRequest> sent(const QString& path) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : server.requests())
            if (r.path == path)
                out << r;
        return out;
    }
    void add(const QString& name = {})
    {
        child<QLineEdit>("passkeyName")->setText(name);
        AccountFixture::click(child("addPasskey"));
    }
};

const QString verifyPath = QStringLiteral("/api/auth/passkeys/register/verify");

} // namespace

class TestPasskeys : public QObject {
    Q_OBJECT

private slots:
    // Registered with a real P-256 credential that the service verifies.
    void addAndRemove()
    {
        PasskeyFixture f;
        QTRY_VERIFY(f.child("noPasskeys") && f.child("noPasskeys")->isVisible());
        f.add("  My Key\t");
        QTRY_COMPARE(f.message(), QStringLiteral("Passkey added. It works on the website too."));
        QCOMPARE(f.service.passkeys.list.size(), 1);
        QCOMPARE(f.service.passkeys.list[0].friendlyName, QStringLiteral("My Key"));
        QTRY_COMPARE(f.names(), QStringList{"My Key"});
        QCOMPARE(f.child<QLineEdit>("passkeyName")->text(), QString());
        QVERIFY(f.child("addPasskey")->isEnabled());
        const QJsonObject body = QJsonDocument::fromJson(f.sent(verifyPath).value(0).body).object();
        QCOMPARE(body.value("response").toObject().value("response").toObject().value("transports").toArray(),
                 QJsonArray{"usb"});
        QCOMPARE(f.key->requests.value(0).rpId, QStringLiteral("localhost"));
        // The key was asked for the user the service named, by its handle's bytes.
        QCOMPARE(f.key->requests.value(0).userId, f.userId.toUtf8());

        AccountFixture::click(f.section->findChild<QWidget*>("removePasskey"));
        auto* box = f.section->findChild<QMessageBox*>("removeConfirmation");
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Remove this passkey? You won't be able to sign in with it any more."));
        box->button(QMessageBox::Cancel)->click();
        QTest::qWait(50);
        QCOMPARE(f.service.passkeys.list.size(), 1);
        AccountFixture::click(f.section->findChild<QWidget*>("removePasskey"));
        box = f.section->findChild<QMessageBox*>("removeConfirmation");
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QLatin1String("Remove Passkey"))
                b->click();
        QTRY_VERIFY(f.service.passkeys.list.isEmpty());
        QTRY_VERIFY(f.names().isEmpty());
        QCOMPARE(f.message(), QStringLiteral("Passkey added. It works on the website too."));
    }

    void pin()
    {
        PasskeyFixture f;
        f.key->pin = "1234";
        f.add();
        QTRY_VERIFY(f.child("pinRow")->isVisible());
        f.child<QLineEdit>("pinField")->setText("9999");
        AccountFixture::click(f.child("pinContinue"));
        QTRY_VERIFY(f.child<QLabel>("pinPrompt")->text().startsWith("That PIN is not right"));
        QVERIFY(f.child<QLineEdit>("pinField")->text().isEmpty());
        QVERIFY(!f.child("addPasskey")->isEnabled());
        f.child<QLineEdit>("pinField")->setText("1234");
        QTest::keyClick(f.child("pinField"), Qt::Key_Return);
        QTRY_COMPARE(f.service.passkeys.list.size(), 1);
        QCOMPARE(f.key->pins, (QList<std::optional<QByteArray>>{std::nullopt, QByteArray("9999"), QByteArray("1234")}));
        QVERIFY(!f.service.passkeys.list[0].friendlyName.size());
    }

    void keyOutcomes_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled while waiting") << "cancel" << "";
        QTest::newRow("no key") << "absent" << "";
        QTest::newRow("key error") << "fail" << "The security key couldn't create the passkey (42).";
        QTest::newRow("bad challenge") << "challenge" << "Unexpected response: Bad passkey challenge";
        QTest::newRow("foreign relying party") << "rp"
                                               << "Unexpected response: The passkey options name a relying party "
                                                  "that is not this service";
    }
    void keyOutcomes()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        PasskeyFixture f;
        if (outcome == QLatin1String("cancel"))
            f.key->waitForCancel = true;
        if (outcome == QLatin1String("absent"))
            f.key->present = false;
        if (outcome == QLatin1String("fail"))
            f.key->failWith = 42;
        if (outcome == QLatin1String("rp"))
            f.service.passkeys.rpId = QStringLiteral("zelvane.com");
        if (outcome == QLatin1String("challenge"))
            f.server.route("POST", "/api/auth/passkeys/register/options", [](const RecordedRequest&) {
                return FakeService::jsonReply(QJsonObject{{"challenge", "not base64!"},
                                                          {"rp", QJsonObject{{"id", "localhost"}}},
                                                          {"user", QJsonObject{{"id", "u"}, {"name", "n"}}}});
            });
        f.server.clearRequests();
        f.add("Key");
        if (outcome == QLatin1String("cancel")) {
            QTRY_VERIFY(f.child("touchKey")->isVisible());
            AccountFixture::click(f.child("cancelKey"));
        }
        QTRY_VERIFY(f.child("addPasskey")->isEnabled());
        QTRY_COMPARE(f.message(), message);
        QVERIFY(f.sent(verifyPath).isEmpty());
        QCOMPARE(f.child("noKey")->isVisible(), outcome == QLatin1String("absent"));
        if (outcome == QLatin1String("absent")) {
            QVERIFY(f.sent("/api/auth/passkeys/register/options").isEmpty());
            AccountFixture::click(f.section->findChild<QWidget*>("openWebsite"));
            QCOMPARE(f.opened, QList<QUrl>{f.state->websiteURL("/settings")});
        }
        if (outcome == QLatin1String("challenge") || outcome == QLatin1String("rp"))
            QVERIFY(f.key->requests.isEmpty()); // refused before the key was touched
        QCOMPARE(f.child<QLineEdit>("passkeyName")->text(), QStringLiteral("Key"));
    }

    // The list reload after an added passkey fails: the passkey still reads as added.
    void reloadFailureAfterAdd()
    {
        PasskeyFixture f;
        QTRY_COMPARE(f.sent("/api/auth/passkeys").size(), 1);
        QTest::qWait(50); // the first list has arrived
        f.server.route("GET", "/api/auth/passkeys", FakeService::errorReply(500, "List unavailable"));
        f.add();
        QTRY_VERIFY(f.child("listError")->isVisible());
        QTRY_COMPARE(f.message(), QStringLiteral("Passkey added. It works on the website too."));
        QCOMPARE(f.child<QLabel>("listError")->text(), QStringLiteral("List unavailable"));
        QCOMPARE(f.message(), QStringLiteral("Passkey added. It works on the website too."));
        QCOMPARE(f.service.passkeys.list.size(), 1);
    }

    void rows()
    {
        PasskeyFixture f;
        f.server.route("GET", "/api/auth/passkeys", FakeService::jsonReply(QJsonObject{{"passkeys", QJsonArray{
            QJsonObject{{"id", "a"}, {"friendlyName", ""}, {"createdAt", 1.7e12}},
            QJsonObject{{"id", "b"}, {"friendlyName", "  "}, {"createdAt", "yesterday"}},
            QJsonObject{{"id", "c"}, {"friendlyName", "Blue <b>key</b>"}}}}}));
        f.section->load();
        QTRY_COMPARE(f.names(), (QStringList{"Passkey", "  ", "Blue <b>key</b>"}));
        QCOMPARE(f.section->findChildren<QLabel*>("passkeyDate").size(), 1);
        for (QLabel* label : f.section->findChildren<QLabel*>("passkeyName"))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(TestPasskeys)
#include "tst_Passkeys.moc"
