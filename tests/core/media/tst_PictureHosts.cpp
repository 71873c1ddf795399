// Which pictures of other people's texts load without the user asking: the
// one decision every picture goes through, what the user chose, and the
// hosts upload replies name, each kept for its own service.

#include "AwaitTask.h"
#include "TestMain.h"
#include "TestServer.h"
#include "core/api/APIClient.h"
#include "core/board/PendingUpload.h"
#include "core/files/UploadEndpoints.h"
#include "core/media/PictureHosts.h"
#include "core/platform/Settings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zelvane;

namespace tst_PictureHosts {

namespace {

const QUrl service(QStringLiteral("https://plan.example"));
const QUrl otherService(QStringLiteral("https://staging.plan.example"));

} // namespace

class TestPictureHosts : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    PictureHosts& hosts() { return PictureHosts::shared(); }

private slots:
    void initTestCase() { Settings::useFolder(m_settingsDir.path()); }
    void init() { QSettings().clear(); }

    // `setup` is what is kept for the services before the question: words
    // "trust HOST", "upload HOST" (for `service`), "other HOST" (trusted for
    // the other service only), "every" / "every other" (every site, for the
    // service or the other one).
    void decides_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("loads");
        const QStringList none;
        QTest::newRow("the service's own origin") << none << "https://plan.example/uploads/a.png" << true;
        QTest::newRow("its host on another port")
            << none << "https://plan.example:8443/uploads/a.png" << false;
        QTest::newRow("its host over http") << none << "http://plan.example/uploads/a.png" << false;
        QTest::newRow("any other host") << none << "https://tracker.example/pixel.png" << false;
        QTest::newRow("a subdomain of the service") << none << "https://cdn.plan.example/a.png" << false;
        QTest::newRow("a host the user trusts")
            << QStringList{QStringLiteral("trust pics.example")} << "https://pics.example/a.png" << true;
        QTest::newRow("trusted, written in capitals")
            << QStringList{QStringLiteral("trust pics.example")} << "https://PICS.Example:8080/a.png" << true;
        QTest::newRow("trusting a host is not trusting its subdomains")
            << QStringList{QStringLiteral("trust pics.example")} << "https://evil.pics.example/a.png"
            << false;
        QTest::newRow("trusted for the other service only")
            << QStringList{QStringLiteral("other pics.example")} << "https://pics.example/a.png" << false;
        QTest::newRow("a host an upload reply named")
            << QStringList{QStringLiteral("upload files.example")} << "http://files.example/u/1.png" << true;
        QTest::newRow("every site") << QStringList{QStringLiteral("every")}
                                    << "https://tracker.example/pixel.png" << true;
        QTest::newRow("every site, for the other service")
            << QStringList{QStringLiteral("every other")} << "https://tracker.example/pixel.png" << false;
        QTest::newRow("every site is still only the web")
            << QStringList{QStringLiteral("every")} << "file:///etc/passwd" << false;
    }
    void decides()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, picture);
        QFETCH(bool, loads);
        for (const QString& step : setup) {
            const QString host = step.section(u' ', 1);
            if (step.startsWith(u"trust "))
                hosts().trust(service, host);
            else if (step.startsWith(u"upload "))
                hosts().learnUpload(service, QStringLiteral("https://") + host + QStringLiteral("/u/1.png"));
            else if (step.startsWith(u"other "))
                hosts().trust(otherService, host);
            else if (step == u"every")
                hosts().setLoadsEverySite(service, true);
            else if (step == u"every other")
                hosts().setLoadsEverySite(otherService, true);
        }
        QCOMPARE(hosts().loadsByItself(QUrl(picture), service), loads);
    }

    // What the user chooses is kept per service, told to whoever follows
    // it, and undone by removing it again.
    void userChoicesPerService()
    {
        QSignalSpy changed(&hosts(), &PictureHosts::changed);
        hosts().trust(service, QStringLiteral("Pics.example"));
        hosts().trust(service, QStringLiteral("art.example"));
        hosts().trust(service, QStringLiteral("pics.example")); // once is enough
        QCOMPARE(hosts().trustedHosts(service),
                 (QStringList{QStringLiteral("art.example"), QStringLiteral("pics.example")}));
        QCOMPARE(hosts().trustedHosts(otherService), QStringList());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().first().toUrl(), service);

        hosts().setLoadsEverySite(service, true);
        QVERIFY(hosts().loadsEverySite(service));
        QVERIFY(!hosts().loadsEverySite(otherService));
        QCOMPARE(changed.size(), 3);

        hosts().distrust(service, QStringLiteral("pics.example"));
        hosts().setLoadsEverySite(service, false);
        QCOMPARE(hosts().trustedHosts(service), QStringList{QStringLiteral("art.example")});
        QVERIFY(!hosts().loadsByItself(QUrl(QStringLiteral("https://pics.example/a.png")), service));
        QCOMPARE(changed.size(), 5);
        // A service address with or without its last slash is one service.
        QCOMPARE(hosts().trustedHosts(QUrl(QStringLiteral("https://plan.example/"))),
                 QStringList{QStringLiteral("art.example")});
    }

    // The hosts the service's upload replies name (a markdown upload's
    // address, an attachment's file address) load by themselves from then
    // on; an address within the service adds nothing.
    void learnsFromUploadReplies()
    {
        TestServer server;
        QVERIFY(server.listen());
        qputenv("ZELVANE_BASE_URL", server.baseUrl().toString().toUtf8());
        APIClient api;
        qunsetenv("ZELVANE_BASE_URL");
        api.setSessionToken(QStringLiteral("token"));
        const QUrl base = api.baseURL();
        server.route("POST", QStringLiteral("/api/uploads"),
                     ScriptedReply::json("{\"url\":\"https://Bucket.files.example/u/1.png\"}"));
        server.route("POST", QStringLiteral("/api/brevant/tasks/t1/attachments"),
                     ScriptedReply::json("{\"attachment\":{\"id\":\"a1\",\"originalFilename\":\"plan.pdf\","
                                         "\"fileUrl\":\"https://attachments.example/a1/plan.pdf\"}}"));
        const PendingUpload file =
            PendingUpload::make(QStringLiteral("shot.png"), QStringLiteral("image/png"), QByteArray("png"));
        const QUrl picture(QStringLiteral("https://bucket.files.example/u/2.png"));
        QVERIFY(!hosts().loadsByItself(picture, base));

        const UploadEndpoints endpoints(api);
        QCOMPARE(awaitTask(endpoints.upload(file)).url,
                 QStringLiteral("https://Bucket.files.example/u/1.png"));
        QVERIFY(hosts().loadsByItself(picture, base));
        QVERIFY(!hosts().loadsByItself(picture, service));
        awaitTask(endpoints.addAttachment(QStringLiteral("t1"), file));
        QVERIFY(hosts().loadsByItself(QUrl(QStringLiteral("https://attachments.example/x.png")), base));
        // Learned, not chosen: Settings lists only the user's own choices.
        QCOMPARE(hosts().trustedHosts(base), QStringList());

        server.route("POST", QStringLiteral("/api/uploads"),
                     ScriptedReply::json("{\"url\":\"/uploads/3.png\"}"));
        QSignalSpy changed(&hosts(), &PictureHosts::changed);
        awaitTask(endpoints.upload(file));
        QCOMPARE(changed.size(), 0);
    }
};

} // namespace tst_PictureHosts

ZELVANE_TEST_MAIN(tst_PictureHosts::TestPictureHosts)
#include "tst_PictureHosts.moc"
