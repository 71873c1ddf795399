/*
 * Checks how the link sheet turns typed or picked input into a pull-request address and how that
 * address reaches the task. The resolve and search tests call the sheet's static functions on
 * plain data, while the others present a real sheet over the fake service and drive its widgets.
 * They then compare the PATCH bodies sent, the task in the service or the reloaded store. The
 * sheet closes only after replies arrive, so its end is polled for through a QPointer that turns
 * null once the sheet is deleted.
 */
#include "PullRequestScreens.h"
#include "QuietWaits.h"
#include "TestMain.h"
#include "ui/pullrequests/LinkPullRequestSheet.h"
#include "ui/pullrequests/PullOptionRowDelegate.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

using namespace zelvane;

namespace tst_LinkPullRequestSheet {

namespace {

// The sheet's exact wording, compared both with the error from resolve and with the label on the
// open sheet, so a change of the text has to be made here too.
const QString kNoRepository = QStringLiteral("Set a repository in Board Settings to link by number.");

// Holds the sheet by QPointer because the sheet is deleted on closing while the test goes on. The
// entry and button helpers look inside the sheet, so they may be called only while it is up.
struct SheetTest : PullRequestScreens {
    QPointer<LinkPullRequestSheet> sheet;

    // Loads the store first, so the sheet finds the board's tasks in it. Tasks, links and the
    // repository have to be set in the fake before this call, since board() and task() copy from
    // its state here.
    void open()
    {
        load();
        sheet = LinkPullRequestSheet::present(window.centralWidget(), *client, *store, board(), task());
    }
    QLineEdit* entry() const { return child<QLineEdit>(sheet, "entry"); }
    QAbstractButton* linkButton() const { return child<QAbstractButton>(sheet, "link"); }
    QList<QJsonObject> patches() const { return bodies("PATCH", QStringLiteral("/api/brevant/tasks")); }
};

// Without a login the user stays unset, which gives the search a pull that has no author at all.
// The address is the same for each option because the search test compares numbers only.
PullOption option(qint64 number, const QString& title, const QString& head, const QString& base,
                  const std::optional<QString>& login)
{
    PullOption o{.number = number, .title = title, .url = QStringLiteral("u")};
    o.headBranch = head;
    o.baseBranch = base;
    if (login)
        o.user = PullOption::User{login};
    return o;
}

} // namespace

class TestLinkPullRequestSheet : public QObject {
    Q_OBJECT
private slots:
    // An empty address or error column means that none is expected, as the test turns a missing
    // value into an empty string before comparing. An empty "linked" stands for a board without a
    // repository.
    void resolve_data()
    {
        QTest::addColumn<QString>("linked");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("error");
        const QString gh = QStringLiteral("https://github.com/octo/planner/pull/42");
        const QString gl = QStringLiteral("https://gitlab.com/group/sub/app/-/merge_requests/42");
        QTest::newRow("number") << "octo/planner"
                                << "42" << gh << "";
        QTest::newRow("hash number") << "octo/planner"
                                     << "#42" << gh << "";
        QTest::newRow("blanks around") << "octo/planner"
                                       << " \t42 " << gh << "";
        // Hashes are dropped at both ends, so "#42#" is 42. The "gitlab:" prefix selects the
        // merge-request form of the address, and the project path may have more than two parts.
        QTest::newRow("gitlab") << "gitlab:group/sub/app"
                                << "#42#" << gl << "";
        // The bytes are U+0664 and U+0662, the Arabic-Indic digits 4 and 2. They count as a
        // number, but the address must carry them as ASCII 42.
        QTest::newRow("arabic-indic digits in ascii")
            << "octo/planner" << QString::fromUtf8("\xD9\xA4\xD9\xA2") << gh << "";
        QTest::newRow("no repository") << ""
                                       << "#42"
                                       << "" << kNoRepository;
        // A ".." part would change the path of the address built from it, so such a repository is
        // treated as missing and gives the same error.
        QTest::newRow("unclean repository counts as none") << "octo/../x"
                                                           << "42"
                                                           << "" << kNoRepository;
        // Only hashes at the ends are dropped. The one between the digits makes this no number,
        // and the text is passed on as it was typed.
        QTest::newRow("inner hash is text") << "octo/planner"
                                            << "4#2"
                                            << "4#2"
                                            << "";
        // Nothing is left once the hashes are dropped, so there is no number, and the result is
        // the typed text rather than an empty address.
        QTest::newRow("only hashes is text") << "octo/planner"
                                             << "##"
                                             << "##"
                                             << "";
        // The bytes are U+00B2, superscript two. Unicode gives it a digit value but doesn't class
        // it as a decimal digit, so it must not become pull 2.
        QTest::newRow("superscript is text")
            << "octo/planner" << QString::fromUtf8("\xC2\xB2") << QString::fromUtf8("\xC2\xB2") << "";
        QTest::newRow("address trimmed, case kept") << ""
                                                    << "  https://GitHub.com/o/r/pull/1\t"
                                                    << "https://GitHub.com/o/r/pull/1"
                                                    << "";
    }
    // A missing repository must yield an error and no address, all other input an address and no
    // error; both sides are compared for each row.
    void resolve()
    {
        QFETCH(QString, linked);
        QFETCH(QString, entry);
        QFETCH(QString, address);
        QFETCH(QString, error);
        const auto r = LinkPullRequestSheet::resolve(entry, BoardRepo::parse(linked));
        QCOMPARE(r.address.value_or(QString()), address);
        QCOMPARE(r.error.value_or(QString()), error);
    }

    // The expected numbers are in the order of the list given to filtered, so 1, 10, 12, 2 also
    // shows that the search doesn't sort.
    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("found");
        QTest::newRow("empty lists all") << "" << QList<qint64>{1, 10, 12, 2};
        QTest::newRow("title, any case") << "BANNER" << QList<qint64>{1};
        // The number is searched as text with its hash: "#1" is found in "#1", "#10" and "#12" but
        // not in "#2".
        QTest::newRow("hash one") << "#1" << QList<qint64>{1, 10, 12};
        QTest::newRow("head branch") << "FEAT" << QList<qint64>{10};
        QTest::newRow("author") << "Sam" << QList<qint64>{12};
        QTest::newRow("base branch does not count") << "release" << QList<qint64>{};
    }
    void search()
    {
        QFETCH(QString, search);
        QFETCH(QList<qint64>, found);
        // Each search word occurs in one field of one pull, so a hit shows which field was
        // searched. "release" is the base branch of all four, which makes the empty result for it
        // meaningful.
        const QList<PullOption> pulls{option(1, QStringLiteral("Offline banner"), QStringLiteral("a"),
                                             QStringLiteral("release"), std::nullopt),
                                      option(10, QStringLiteral("Other"), QStringLiteral("feature/x"),
                                             QStringLiteral("release"), QStringLiteral("ada")),
                                      option(12, QStringLiteral("Third"), QStringLiteral("b"),
                                             QStringLiteral("release"), QStringLiteral("sam")),
                                      option(2, QStringLiteral("Fourth"), QStringLiteral("c"),
                                             QStringLiteral("release"), std::nullopt)};
        QList<qint64> got;
        for (const PullOption& o : LinkPullRequestSheet::filtered(pulls, search))
            got << o.number;
        QCOMPARE(got, found);
    }

    void linkFromTheList()
    {
        SheetTest t;
        // The task starts without an address, so the one found on it at the end can only have come
        // from the sheet.
        t.fake.state.task(t.taskId)->prUrl = std::nullopt;
        // Another task on the board already has pull 2. It is added before open() so that the
        // loaded store knows it, and it is why the second row below is marked as linked and can't
        // be chosen.
        FakeTask other;
        other.boardId = t.boardId;
        other.title = QStringLiteral("Other");
        other.prUrl = t.githubPull(2);
        t.fake.addTask(other);
        t.open();
        QCOMPARE(t.entry()->placeholderText(), QStringLiteral("URL or number in octo/planner"));
        auto* list = t.child<QListWidget>(t.sheet, "pulls");
        QTRY_COMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("#1 First"));
        QCOMPARE(list->item(0)->data(PullOptionRowDelegate::SubtitleRole).toString(),
                 QStringLiteral("feature \u2192 main"));
        QCOMPARE(list->item(1)->data(PullOptionRowDelegate::SubtitleRole).toString(),
                 QStringLiteral("other \u2192 main \u00B7 already linked"));
        QVERIFY(!(list->item(1)->flags() & Qt::ItemIsEnabled));

        // The search narrows two rows to one; clearing it brings both back, so that row 0 is pull
        // 1 again for the click.
        t.child<QLineEdit>(t.sheet, "search")->setText(QStringLiteral("sec"));
        QCOMPARE(list->count(), 1);
        t.child<QLineEdit>(t.sheet, "search")->clear();
        // An item view takes mouse events on its viewport, and visualItemRect is given in the
        // viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(t.entry()->text(), t.githubPull(1));
        QVERIFY(t.patches().isEmpty()); // picking sends nothing
        t.server.clearRequests();
        t.linkButton()->click();
        // The sheet goes away only after the service has answered, so this is polled; the PATCH
        // has been recorded by then.
        QTRY_VERIFY(!t.sheet);
        QCOMPARE(t.patches(), (QList<QJsonObject>{{{QStringLiteral("id"), t.taskId},
                                                   {QStringLiteral("prUrl"), t.githubPull(1)}}}));
        QTRY_COMPARE(t.store->tasks().first().prUrl, t.githubPull(1)); // the board reloaded
    }

    // The list works from the keyboard as a click does: tabbing through it
    // keeps what was typed, an arrow onto a row takes its address, Return
    // links the row the keyboard is on.
    void linkFromTheListByKeyboard()
    {
        SheetTest t;
        t.fake.state.task(t.taskId)->prUrl = std::nullopt;
        t.open();
        auto* list = t.child<QListWidget>(t.sheet, "pulls");
        QTRY_COMPARE(list->count(), 2);
        t.entry()->setFocus();
        QTest::keyClicks(t.entry(), QStringLiteral("typed"));
        // Another widget lies between the entry and the list in the tab order, so the second Tab
        // is sent to whatever has the focus after the first.
        QTest::keyClick(t.entry(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(t.entry()->text(), QStringLiteral("typed"));

        // Row 0 became current when the list took the focus, without its address being taken. Down
        // therefore goes to row 1, which is pull 2.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(t.entry()->text(), t.githubPull(2));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(t.entry()->text(), t.githubPull(1));
        // The entry now differs from the current row, so the PATCH below tells which of them
        // Return in the list uses: row 0, pull 1.
        t.entry()->setText(QStringLiteral("typed again"));
        QVERIFY(t.patches().isEmpty());
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!t.sheet);
        QCOMPARE(t.patches(), (QList<QJsonObject>{{{QStringLiteral("id"), t.taskId},
                                                   {QStringLiteral("prUrl"), t.githubPull(1)}}}));
    }

    void withoutRepository()
    {
        SheetTest t;
        t.linkRepository(std::nullopt);
        t.open();
        // Looked up with findChild directly, since child() ends the whole program when nothing is
        // found and here nothing should be.
        QVERIFY(!t.sheet->findChild<QListWidget*>(QStringLiteral("pulls")));
        QVERIFY(!t.sheet->findChild<QLineEdit*>(QStringLiteral("search")));
        QCOMPARE(t.entry()->placeholderText(), QStringLiteral("Pull request URL"));
        QVERIFY(!t.linkButton()->isEnabled());
        // Blanks alone count as an empty entry and leave the button disabled.
        t.entry()->setText(QStringLiteral(" \t"));
        QVERIFY(!t.linkButton()->isEnabled());
        t.entry()->setText(QStringLiteral("#42"));
        QTest::keyClick(t.entry(), Qt::Key_Return);
        QCOMPARE(t.text(t.sheet, "error"), kNoRepository);
        // A request sent by mistake would have reached the service before the marker, so the empty
        // lists below are not just a matter of looking too early.
        sendMarker(*t.client);
        QVERIFY(t.patches().isEmpty());
        QVERIFY(t.sent("GET", t.path("/pulls")).isEmpty());
    }

    void refusedThenRetried()
    {
        SheetTest t;
        t.open();
        t.server.route("PATCH", QStringLiteral("/api/brevant/tasks"),
                       ScriptedReply::json(R"({"message":"Task is locked"})", 403));
        t.entry()->setText(QStringLiteral("2"));
        t.linkButton()->click();
        // Checked right after the click, while the request is still under way: the button is off
        // so that the same link can't be sent twice. The refusal turns it on again and leaves the
        // typed text for another try.
        QVERIFY(!t.linkButton()->isEnabled());
        QTRY_COMPARE(t.text(t.sheet, "error"), QStringLiteral("Task is locked"));
        QVERIFY(t.linkButton()->isEnabled());
        QCOMPARE(t.entry()->text(), QStringLiteral("2"));
        // Takes the scripted refusal away, so the second click is answered by the fake itself and
        // "2" ends up as the address of pull 2.
        t.server.clearRoutes();
        t.linkButton()->click();
        QTRY_VERIFY(!t.sheet);
        QCOMPARE(t.fake.state.task(t.taskId)->prUrl, t.githubPull(2));
    }

    void closedWhileSavingStillLinks()
    {
        SheetTest t;
        t.open();
        auto gate = t.hold("PATCH", QStringLiteral("/api/brevant/tasks"));
        t.entry()->setText(QStringLiteral("#1"));
        t.linkButton()->click();
        // The click only starts the request, so the count taken here doesn't include it yet.
        // Waiting for one more makes sure the PATCH is out before the sheet is cancelled.
        QVERIFY(t.server.waitForRequests(t.server.requests().size() + 1));
        t.click(t.sheet, "cancel");
        QTRY_VERIFY(!t.sheet);
        gate->open();
        // The store takes in the new address although the sheet that asked for it is gone.
        QTRY_COMPARE(t.store->tasks().first().prUrl, t.githubPull(1));
    }

    // Another board was opened while the sheet was up, so the board screen
    // stopped its store and let it go: the sheet still holds it, the link
    // reaches the service through it, and a refusal shows; the sheet never
    // closes as linked when nothing was saved. Once the sheet is gone, so is
    // the store.
    void linksAfterTheBoardScreenLetGo_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("saved") << false;
        QTest::newRow("refused") << true;
    }
    void linksAfterTheBoardScreenLetGo()
    {
        QFETCH(bool, refused);
        SheetTest t;
        // A second store for the same board, apart from the fixture's own. The optional holds the
        // board screen's share of it, so reset() can let that share go while the plain QPointer
        // only watches.
        std::optional<BoardStoreRef> screen = BoardStore::create(t.boardId, *t.client);
        QPointer<BoardStore> store = screen->get();
        // load() isn't called in this test, so the new store has to be filled here before the
        // sheet is presented on it.
        awaitTask(store->refresh());
        t.sheet =
            LinkPullRequestSheet::present(t.window.centralWidget(), *t.client, *store, t.board(), t.task());
        store->stop();
        screen.reset();
        drainEvents(); // a store nobody holds would be deleted by now
        QVERIFY(store);
        if (refused)
            t.server.route("PATCH", QStringLiteral("/api/brevant/tasks"),
                           ScriptedReply::json(R"({"message":"Task is locked"})", 403));
        t.entry()->setText(QStringLiteral("#1"));
        t.linkButton()->click();
        if (refused) {
            QTRY_COMPARE(t.text(t.sheet, "error"), QStringLiteral("Task is locked"));
            QVERIFY(t.linkButton()->isEnabled());
            QCOMPARE(t.fake.state.task(t.taskId)->prUrl, std::nullopt);
            // The typed address is asked about before it goes.
            t.click(t.sheet, "cancel");
            QWidget* discard = nullptr;
            // The assignment is inside the polled expression, so the try that finds the button
            // also stores it. The question is looked for from the window, not within the sheet.
            QTRY_VERIFY((discard = t.sheet->window()->findChild<QWidget*>(QStringLiteral("discardChanges"))));
            QTest::mouseClick(discard, Qt::LeftButton);
        } else {
            QTRY_VERIFY(!t.sheet);
            QCOMPARE(t.fake.state.task(t.taskId)->prUrl, t.githubPull(1));
            QCOMPARE(t.patches(), (QList<QJsonObject>{{{QStringLiteral("id"), t.taskId},
                                                       {QStringLiteral("prUrl"), t.githubPull(1)}}}));
        }
        // The sheet had the last hold on the store, so the store is deleted after the sheet,
        // whether the link was saved or refused.
        QTRY_VERIFY(!store);
    }
};

} // namespace tst_LinkPullRequestSheet

ZELVANE_TEST_MAIN(tst_LinkPullRequestSheet::TestLinkPullRequestSheet)
#include "tst_LinkPullRequestSheet.moc"
