// The full task view on the offscreen platform against the in-memory service:
// what the cards show, the composer, the two layouts, closing mid-request.
// With ZELVANE_SCREENSHOT_DIR set it also writes pictures of the view, narrow
// and wide, light and dark.

#include "AppStateFixture.h"
#include "FaultScript.h"
#include "core/board/BoardStore.h"
#include "core/workspace/FullTaskModel.h"
#include "ui/kit/ZVButton.h"
#include "ui/workspace/FullTaskView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>

using namespace zelvane;

namespace {

const QByteArray prDetails =
    "{\"number\":42,\"title\":\"Add passkey sign-in\",\"state\":\"open\",\"html_url\":\"https://github.com/acme/app/pull/42\","
    "\"body\":\"Adds **passkeys** to the sign-in page.\",\"mergeable\":false,"
    "\"author\":{\"login\":\"octo\"},\"branch\":{\"head\":\"feature/passkeys\",\"base\":\"main\"},"
    "\"stats\":{\"commits\":3,\"additions\":120,\"deletions\":8,\"changed_files\":2},"
    "\"files\":[{\"filename\":\"src/auth/Passkeys.cpp\",\"status\":\"added\",\"additions\":110,"
    "\"blob_url\":\"https://github.com/acme/app/blob/x/src/auth/Passkeys.cpp\"},"
    "{\"filename\":\"src/auth/SignIn.cpp\",\"status\":\"modified\",\"additions\":10,\"deletions\":8}],"
    "\"reviews\":{\"all\":[{\"state\":\"APPROVED\",\"user\":{\"login\":\"grace\"},\"submitted_at\":\"2026-12-10T10:00:00Z\"}]}}";

QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x1E1E1E), text(0xE8E8E8), base(0x262626), button(0x2E2E2E);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, button);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x0A84FF));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(0x8E8E93));
    return p;
}

} // namespace

class TestFullTaskView : public QObject {
    Q_OBJECT

    std::unique_ptr<AppStateFixture> f;
    std::unique_ptr<BoardStore> store;
    std::unique_ptr<FullTaskView> view;
    QString boardId;
    QString taskId;
    int closes = 0;

    FakeService& fake() { return f->service; }

    void open(QSize size = QSize(1300, 900))
    {
        awaitTask(f->state->loadBoards());
        awaitTask(store->refresh());
        FullTaskRequest request;
        request.store = store.get();
        for (const Task& t : store->tasks())
            if (t.id == taskId)
                request.task = t;
        request.boardName = QStringLiteral("Roadmap");
        view = std::make_unique<FullTaskView>(*f->state, request, [this] { ++closes; });
        view->resize(size);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_VERIFY(!view->model().workspace().commentsLoading());
        QTest::qWait(20);
    }
    // The shown widget of that name (rebuilt content leaves hidden ones behind
    // until they are deleted).
    template <typename T> T* child(const QString& name) const
    {
        for (T* w : view->findChildren<T*>(name))
            if (!w->isHidden())
                return w;
        return view->findChild<T*>(name);
    }
    int visibleCount(const QString& name) const
    {
        int n = 0;
        for (QWidget* w : view->findChildren<QWidget*>(name))
            n += w->isVisible() ? 1 : 0;
        return n;
    }

private slots:
    void init()
    {
        useTemporarySettings();
        f = std::make_unique<AppStateFixture>();
        f->signIn();
        f->state->setGithubStatus(GitHubStatus{true});
        boardId = fake().addBoard(QStringLiteral("Roadmap"), f->userId);
        const QString column = fake().addColumn(boardId, QStringLiteral("In Review"));
        const QString bob = fake().addUser(QStringLiteral("Grace Hopper"), QStringLiteral("grace@example.org"));
        fake().addMember(boardId, bob);
        FakeTask t;
        t.boardId = boardId;
        t.columnId = column;
        t.title = QStringLiteral("Passkey sign-in");
        t.description = QStringLiteral("Let people sign in with a **security key**.");
        t.status = QStringLiteral("in_progress");
        t.createdBy = f->userId;
        t.assignees = {bob};
        t.labels = {fake().addLabel(boardId, QStringLiteral("Security"), QStringLiteral("#8e44ad"))};
        t.checklist = {FakeChecklistItem{"c1", "Register a key", true, {}, {}},
                       FakeChecklistItem{"c2", "Sign in with it", false, {}, {}}};
        t.prUrl = QStringLiteral("https://github.com/acme/app/pull/42");
        t.startDate = QStringLiteral("2026-12-01");
        taskId = fake().addTask(t);
        for (const auto& [author, content] : QList<std::pair<QString, QString>>{
                 {"Grace Hopper", "Looks good, one nit in `SignIn.cpp`."}, {"Ada Lovelace", "Fixed, thanks!"}}) {
            FakeComment c;
            c.taskId = taskId;
            c.author = author;
            c.content = content;
            fake().addComment(c);
        }
        f->server.route("GET", QStringLiteral("/api/github/pr"), ScriptedReply::json(prDetails));
        store = std::make_unique<BoardStore>(boardId, *f->api);
        closes = 0;
    }

    void cleanup()
    {
        view.reset();
        store.reset();
        QTest::qWait(20);
        f.reset();
        QApplication::setPalette(QPalette());
    }

    void showsTheTask()
    {
        open();
        QCOMPARE(child<QLabel>("taskTitle")->text(), QStringLiteral("Passkey sign-in"));
        QTRY_COMPARE(child<QLabel>("prTitle")->text(), QStringLiteral("Add passkey sign-in"));
        QVERIFY(child<QWidget>("changedFilesCard")->isVisible());
        QTRY_COMPARE(visibleCount("commentRow"), 2);
        QCOMPARE(visibleCount("checklistItem"), 2);
        QCOMPARE(child<QLabel>("checklistProgress")->text(), QStringLiteral("1 of 2 done"));
        QVERIFY(child<QWidget>("copyCheckout"));
        QCOMPARE(visibleCount("reviewChoice_merge"), 1);
    }

    void composerAndSending()
    {
        open();
        auto* send = child<ZVButton>("sendComment");
        QVERIFY(!send->isEnabled());
        auto* editor = child<QPlainTextEdit>("commentEditor");
        editor->setPlainText(QStringLiteral("  \n "));
        QVERIFY(!send->isEnabled());
        editor->setPlainText(QStringLiteral("Approved from the app"));
        QVERIFY(send->isEnabled());
        QTRY_COMPARE(visibleCount("reviewChoice_approve"), 1);
        QTest::mouseClick(child<QWidget>("reviewChoice_approve"), Qt::LeftButton);
        QTRY_COMPARE(send->text(), QStringLiteral("Send Approval"));
        QTRY_VERIFY(child<QWidget>("commentOnly"));
        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_COMPARE(visibleCount("commentRow"), 3);
        QTRY_COMPARE(editor->toPlainText(), QString());
        QCOMPARE(send->text(), QStringLiteral("Comment"));
        QVERIFY(fake().state.commentsOf(taskId).last().prApproved);
    }

    void tickingTheChecklistSaves()
    {
        open();
        QTRY_COMPARE(visibleCount("checklistItem"), 2);
        QList<QCheckBox*> boxes;
        for (QCheckBox* box : view->findChildren<QCheckBox*>("checklistItem"))
            if (box->isVisible())
                boxes << box;
        boxes[1]->click();
        QTRY_VERIFY(fake().state.task(taskId)->checklist[1].completed);
        QTRY_COMPARE(child<QLabel>("checklistProgress")->text(), QStringLiteral("2 of 2 done"));
    }

    void unlinkOffersLinking()
    {
        open();
        QTRY_VERIFY(child<QWidget>("unlinkPullRequest"));
        QTest::mouseClick(child<QWidget>("unlinkPullRequest"), Qt::LeftButton);
        QTRY_VERIFY(child<QWidget>("linkPullRequest") && child<QWidget>("linkPullRequest")->isVisible());
        QCOMPARE(visibleCount("reviewChoice_approve"), 0);
        QCOMPARE(fake().state.task(taskId)->prUrl.value_or(QString()), QString());
    }

    void escapeCloses()
    {
        open();
        QTRY_VERIFY(view->hasFocus());
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QCOMPARE(closes, 1);
    }

    void twoLayouts()
    {
        open(QSize(650, 800));
        QVERIFY(!child<QWidget>("summaryScroll")->isVisible());
        QVERIFY(child<QWidget>("summarySidebar")->isVisible());
        view->resize(1000, 800);
        QTRY_VERIFY(child<QWidget>("summaryScroll")->isVisible());
        QCOMPARE(child<QWidget>("summaryScroll")->width(), 308);
        QVERIFY(child<QWidget>("summarySidebar")->isVisible());
    }

    void closesMidRequest()
    {
        f->server.route("GET", QStringLiteral("/api/brevant/tasks/comments"), ScriptedReply::stall());
        auto held = holdEach(f->server, fake(), "GET", QStringLiteral("/api/brevant/tasks/") + taskId + "/contributor-stats");
        awaitTask(f->state->loadBoards());
        awaitTask(store->refresh());
        FullTaskRequest request{store.get(), store->tasks().first(), QStringLiteral("Roadmap"), {}};
        view = std::make_unique<FullTaskView>(*f->state, request, [] {});
        view->show();
        QTRY_COMPARE(held->gates.size(), 1);
        view.reset();
        held->gates[0]->open();
        QTest::qWait(100);
    }

    void screenshots()
    {
        const QString dir = qEnvironmentVariable("ZELVANE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ZELVANE_SCREENSHOT_DIR is not set");
        QDir().mkpath(dir);
        for (const bool dark : {false, true}) {
            QApplication::setPalette(dark ? darkPalette() : QPalette());
            for (const QSize size : {QSize(1440, 1100), QSize(640, 1400)}) {
                open(size);
                QTest::qWait(300);
                const QString name = QStringLiteral("%1/fulltask-%2-%3.png")
                                         .arg(dir, size.width() > 700 ? "wide" : "narrow", dark ? "dark" : "light");
                QVERIFY(view->grab().save(name));
                // The whole card column and summary, beyond what one screen shows.
                QWidget* cards = child<QWidget>("cardColumn");
                QVERIFY(cards->grab().save(QString(name).replace(".png", "-cards.png")));
                QVERIFY(child<QWidget>("summarySidebar")->grab().save(QString(name).replace(".png", "-summary.png")));
                view.reset();
            }
        }
    }
};

QTEST_MAIN(TestFullTaskView)
#include "tst_FullTaskView.moc"
