// A picture in someone else's text is fetched by itself only from a host the
// user has reason to trust; from any other host a placeholder names the host
// and waits for the user. Checked on every screen that shows such a picture:
// the preview panel, the edit panel's preview, and the full task view's
// description, comments, comment pictures and linked request.
//
// The picture host's name resolves through a table: a lookup is the first
// step of every fetch, so the table's count tells whether one was made (it
// answers nothing, so nothing leaves the machine and the picture then fails).

#include "DarkPalette.h"
#include "MediaTestNetwork.h"
#include "QuietWaits.h"
#include "Screenshots.h"
#include "StandInMakers.h"
#include "TaskPanelFixture.h"
#include "TestMain.h"
#include "core/media/PictureHosts.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/OverlayHost.h"
#include "ui/markdown/MarkdownViewImage.h"
#include "ui/markdown/PicturePlaceholder.h"
#include "ui/pullrequests/PullRequestMakers.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/task/TaskDetailView.h"
#include "ui/task/TaskPreviewView.h"
#include "ui/workspace/FullTaskView.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zelvane;

namespace tst_PicturesFromOtherSites {

namespace {

const QString host = QStringLiteral("pics.example");

QString picture(const QString& alt)
{
    return QStringLiteral("![%1](https://%2/%3.png)").arg(alt, host, QString(alt).replace(u' ', u'-'));
}

// A linked request whose body shows a picture, as the service relays it.
QByteArray requestDetails()
{
    QJsonObject details{
        {QStringLiteral("number"), 42},
        {QStringLiteral("title"), QStringLiteral("Pictures")},
        {QStringLiteral("state"), QStringLiteral("open")},
        {QStringLiteral("html_url"), QStringLiteral("https://github.com/acme/app/pull/42")},
        {QStringLiteral("body"), picture(QStringLiteral("request body"))},
        {QStringLiteral("mergeable"), false},
        {QStringLiteral("author"), QJsonObject{{QStringLiteral("login"), QStringLiteral("octo")}}},
        {QStringLiteral("branch"), QJsonObject{{QStringLiteral("head"), QStringLiteral("feature")},
                                               {QStringLiteral("base"), QStringLiteral("main")}}},
    };
    return QJsonDocument(details).toJson(QJsonDocument::Compact);
}

// A task whose description, comments, comment picture and linked request
// all show a picture from `host`.
struct PictureBoard : TaskPanelFixture {
    PictureBoard()
    {
        FakeTask* t = fake.state.task(taskId);
        t->description = QStringLiteral("Before\n\n") + picture(QStringLiteral("description"));
        t->prUrl = QStringLiteral("https://github.com/acme/app/pull/42");
        FakeComment words;
        words.taskId = taskId;
        words.author = QStringLiteral("Bob");
        words.content = picture(QStringLiteral("comment"));
        fake.addComment(words);
        FakeComment image;
        image.taskId = taskId;
        image.author = QStringLiteral("Carol");
        image.content = QStringLiteral("See the sketch");
        image.imageUrl = QStringLiteral("https://%1/sketch.png").arg(host);
        fake.addComment(image);
        server.route("GET", QStringLiteral("/api/github/pr"), ScriptedReply::json(requestDetails()));
        app->setGithubStatus(GitHubStatus{true});
        load();
    }
};

// One screen of the task, shown in a window with an overlay host.
struct Shown {
    std::unique_ptr<QWidget> window;

    Shown(PictureBoard& b, const QString& which)
    {
        static const ScreenMakers makers = [] {
            ScreenMakers m = standInMakers();
            installPullRequestMakers(m);
            return m;
        }();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        const Task task = b.task();
        QWidget* screen = nullptr;
        if (which == u"preview")
            screen = new TaskPreviewView(*b.app, *b.store, task, QStringLiteral("Roadmap"));
        else if (which == u"edit panel")
            screen = new TaskDetailView(*b.app, *b.store, task, [] {});
        else
            screen = new FullTaskView(
                *b.app, makers, FullTaskRequest{BoardStoreRef(*b.store), task, QStringLiteral("Roadmap"), {}},
                [] {});
        layout->addWidget(screen);
        new OverlayHost(window.get());
        window->resize(1200, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (which == u"edit panel") {
            // The description's preview: the picture shows only there.
            auto* previewTab = window->findChild<QToolButton*>(QStringLiteral("Preview"));
            QVERIFY(previewTab);
            QTest::mouseClick(previewTab, Qt::LeftButton);
        }
    }

    // The picture heard as `alt`, once its screen has built it.
    MarkdownViewImage* picture(const QString& alt) const
    {
        MarkdownViewImage* found = nullptr;
        waitFor([&] {
            for (auto* image : window->findChildren<MarkdownViewImage*>())
                if (image->accessibleName() == alt && !image->isHidden())
                    found = image;
            return found != nullptr;
        });
        return found;
    }
};

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    return node ? node->text(QAccessible::Name) : QString();
}

} // namespace

class TestPicturesFromOtherSites : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    std::shared_ptr<MediaNameTable> m_names;

    // Draws `image` (a picture loads on its first paint) and lets all it
    // sets going run.
    static void draw(MarkdownViewImage* image)
    {
        (void)image->grab();
        drainEvents();
    }

private slots:
    void initTestCase()
    {
        Settings::useFolder(m_settingsDir.path());
        m_names = std::make_shared<MediaNameTable>();
        MediaResolver::install(m_names);
    }
    void cleanupTestCase() { MediaResolver::install(nullptr); }
    void init()
    {
        QSettings().clear();
        m_names->clear();
    }

    void heldUntilAsked_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("alt");
        QTest::newRow("preview panel, description") << "preview"
                                                    << "description";
        QTest::newRow("edit panel, description preview") << "edit panel"
                                                         << "description";
        QTest::newRow("full task view, description") << "full"
                                                     << "description";
        QTest::newRow("full task view, comment") << "full"
                                                 << "comment";
        QTest::newRow("full task view, comment picture") << "full"
                                                         << "Comment image";
        QTest::newRow("full task view, request body") << "full"
                                                      << "request body";
    }
    // Shown, the picture is not fetched: its place names the host and
    // offers both ways to load it, heard and reached by keyboard. "Load
    // Picture" fetches this one.
    void heldUntilAsked()
    {
        QFETCH(QString, screen);
        QFETCH(QString, alt);
        PictureBoard b;
        Shown shown(b, screen);
        MarkdownViewImage* image = shown.picture(alt);
        QVERIFY(image);
        draw(image);
        QCOMPARE(m_names->lookups(host), 0);
        QCOMPARE(image->phase(), MarkdownViewImage::Phase::held);

        auto* placeholder = image->findChild<PicturePlaceholder*>();
        QVERIFY(placeholder && placeholder->isVisibleTo(image));
        QCOMPARE(placeholder->findChild<QLabel*>(QStringLiteral("pictureHost"))->text(),
                 QStringLiteral("Picture from pics.example"));
        auto* load = placeholder->findChild<QAbstractButton*>(QStringLiteral("loadPicture"));
        auto* always = placeholder->findChild<QAbstractButton*>(QStringLiteral("alwaysLoadPictures"));
        QCOMPARE(accessibleName(load), QStringLiteral("Load Picture"));
        QCOMPARE(accessibleName(always), QStringLiteral("Always Load from pics.example"));
        QVERIFY(load->focusPolicy() & Qt::TabFocus);
        QVERIFY(always->focusPolicy() & Qt::TabFocus);
        QVERIFY(image->height() >= placeholder->heightForWidth(image->width()));

        load->setFocus(Qt::TabFocusReason);
        QTest::keyClick(load, Qt::Key_Space);
        QCOMPARE(image->phase(), MarkdownViewImage::Phase::loading);
        QVERIFY(waitFor([&] {
            draw(image);
            return m_names->lookups(host) == 1;
        }));
        // The name resolves to nothing here: it fails as any other would.
        QTRY_COMPARE(image->phase(), MarkdownViewImage::Phase::failed);
        QCOMPARE(PictureHosts::shared().trustedHosts(b.client->baseURL()), QStringList());
    }

    // "Always Load from" trusts the host for this service: every picture
    // from it loads, on this screen and on the next, and Settings lists it.
    void alwaysLoadTrustsTheHost()
    {
        PictureBoard b;
        {
            Shown shown(b, QStringLiteral("full"));
            const QStringList alts{QStringLiteral("description"), QStringLiteral("comment"),
                                   QStringLiteral("Comment image"), QStringLiteral("request body")};
            QList<MarkdownViewImage*> images;
            for (const QString& alt : alts) {
                images << shown.picture(alt);
                QVERIFY(images.last());
                QCOMPARE(images.last()->phase(), MarkdownViewImage::Phase::held);
            }
            QTest::mouseClick(images.at(1)->findChild<QAbstractButton*>(QStringLiteral("alwaysLoadPictures")),
                              Qt::LeftButton);
            for (MarkdownViewImage* image : images)
                QCOMPARE(image->phase(), MarkdownViewImage::Phase::loading);
            QVERIFY(waitFor([&] {
                for (MarkdownViewImage* image : images)
                    draw(image);
                return m_names->lookups(host) == alts.size();
            }));
        }
        QCOMPARE(PictureHosts::shared().trustedHosts(b.client->baseURL()), QStringList{host});
        Shown again(b, QStringLiteral("preview"));
        MarkdownViewImage* image = again.picture(QStringLiteral("description"));
        QVERIFY(image);
        QCOMPARE(image->phase(), MarkdownViewImage::Phase::loading);
        QVERIFY(!image->findChild<PicturePlaceholder*>());
    }

    // The user's choices in Settings and the host an upload reply named
    // reach pictures already on show.
    void placeholdersFollowLaterTrust_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("every site switched on") << "every";
        QTest::newRow("host trusted in Settings") << "trust";
        QTest::newRow("an upload reply names the host") << "upload";
        QTest::newRow("trusted for another service only") << "other service";
    }
    void placeholdersFollowLaterTrust()
    {
        QFETCH(QString, how);
        PictureBoard b;
        Shown shown(b, QStringLiteral("preview"));
        MarkdownViewImage* image = shown.picture(QStringLiteral("description"));
        QVERIFY(image);
        QCOMPARE(image->phase(), MarkdownViewImage::Phase::held);
        const QUrl service = b.client->baseURL();
        PictureHosts& hosts = PictureHosts::shared();
        if (how == u"every")
            hosts.setLoadsEverySite(service, true);
        else if (how == u"trust")
            hosts.trust(service, host);
        else if (how == u"upload")
            hosts.learnUpload(service, QStringLiteral("https://pics.example/uploads/1.png"));
        else
            hosts.trust(QUrl(QStringLiteral("https://other.example")), host);
        const bool loads = how != u"other service";
        QCOMPARE(image->phase(), loads ? MarkdownViewImage::Phase::loading : MarkdownViewImage::Phase::held);
        draw(image);
        QCOMPARE(m_names->lookups(host), loads ? 1 : 0);
    }

    // Pictures from the service itself are never held back.
    void serviceOwnPicturesLoad()
    {
        PictureBoard b;
        b.fake.state.task(b.taskId)->description = QStringLiteral("![own](/uploads/own.png)");
        b.load();
        Shown shown(b, QStringLiteral("preview"));
        MarkdownViewImage* image = shown.picture(QStringLiteral("own"));
        QVERIFY(image);
        QVERIFY(image->phase() != MarkdownViewImage::Phase::held);
        QVERIFY(!image->findChild<PicturePlaceholder*>());
    }

    // With ZELVANE_SCREENSHOT_DIR set: the placeholder in the preview panel,
    // light and dark, for a person to look at.
    void pictures()
    {
        const QString folder = screenshotFolder();
        if (folder.isEmpty())
            QSKIP("ZELVANE_SCREENSHOT_DIR is not set");
        const QPalette light = qApp->palette();
        for (const bool dark : {false, true}) {
            qApp->setPalette(dark ? darkPalette() : light);
            PictureBoard b;
            Shown shown(b, QStringLiteral("preview"));
            QVERIFY(shown.picture(QStringLiteral("description")));
            drainEvents();
            shown.window->grab().save(QDir(folder).filePath(dark ? QStringLiteral("picture-held-dark.png")
                                                                 : QStringLiteral("picture-held-light.png")));
        }
        qApp->setPalette(light);
    }
};

} // namespace tst_PicturesFromOtherSites

ZELVANE_TEST_MAIN(tst_PicturesFromOtherSites::TestPicturesFromOtherSites)
#include "tst_PicturesFromOtherSites.moc"
