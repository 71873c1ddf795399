/*
 * Exercises the pull request picker against an in-memory service, from its first request to what
 * the user sees and what it reports. PickerTest builds one picker per test, records each
 * urlChanged, and reads or clicks the dropdown through its real menu. The service's state, meaning
 * repository, pull requests and faults, has to be in place before make(), because building the
 * picker already starts the load. The tests then wait for the dropdown to become enabled, which
 * marks the list as loaded, before they read entries. They cover GitHub and GitLab wording,
 * accessibility, and the plain text field that takes over when there is no repository or the load
 * fails.
 */
#include "ErrorLineCheck.h"
#include "PullRequestScreens.h"
#include "QuietWaits.h"
#include "TestMain.h"
#include "ui/pullrequests/PullRequestPicker.h"
#include "ui/pullrequests/PullRequestPickerFace.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

using namespace zelvane;

namespace tst_PullRequestPicker {

namespace {

// A fresh instance per test keeps the recorded changes and the service's state from carrying over.
struct PickerTest : PullRequestScreens {
    PullRequestPicker* picker = nullptr;
    QStringList changes;

    // Takes the repository from the service's board at this moment, so a test that wants another
    // one calls linkRepository first.
    void make(const QString& url = {})
    {
        picker = new PullRequestPicker(*client, boardId, fake.state.board(boardId)->githubRepo, url,
                                       PullRequestPicker::defaultPlaceholder, window.centralWidget());
        // Connected after construction, so `changes` holds only what is reported from here on, not
        // anything from the constructor.
        QObject::connect(picker, &PullRequestPicker::urlChanged, [this](const QString& u) { changes << u; });
        picker->show();
    }
    PullRequestPickerFace* face() const
    {
        return child<PullRequestPickerFace>(picker, "pullRequestDropdown");
    }
    QLineEdit* field() const { return child<QLineEdit>(picker, "pullRequestUrl"); }
    // The face is disabled while a load runs, so enabled stands for loaded.
    bool loaded() const { return face()->isEnabled(); }
    // The menu's entries as shown: "text" plus " [checked]" and " [disabled]".
    QStringList entries() const
    {
        // The menu is opened for real, so the entries are those a user would get at this moment.
        face()->openMenu();
        QMenu* open = picker->findChild<QMenu*>(QStringLiteral("pullRequestMenu"));
        QStringList out;
        for (QAction* a : open->actions()) {
            if (a->isSeparator()) {
                out << QStringLiteral("---");
                continue;
            }
            // The selected entry is known by its icon alone; the text says nothing of it.
            out << a->text() + (a->icon().isNull() ? QString() : QStringLiteral(" [checked]")) +
                       (a->isEnabled() ? QString() : QStringLiteral(" [disabled]"));
        }
        open->close();
        return out;
    }
    // Triggers every entry with that prefix, so the prefix must fit just one: "#1" would also hit
    // a "#10". When none fits, nothing happens here and the caller's check on `changes` has to
    // notice.
    void choose(const QString& startsWith)
    {
        face()->openMenu();
        QMenu* open = picker->findChild<QMenu*>(QStringLiteral("pullRequestMenu"));
        for (QAction* a : open->actions())
            if (a->text().startsWith(startsWith))
                a->trigger();
        // Triggering an action from code does not close its menu the way a click does.
        open->close();
    }
};

} // namespace

class TestPullRequestPicker : public QObject {
    Q_OBJECT
private slots:
    void facesAndEntries()
    {
        PickerTest t;
        // Another task already holds request 2, which is what makes its entry "already linked" and
        // disabled below.
        t.fake.state.task(t.taskId)->prUrl = t.githubPull(2);
        t.make();
        // Read before the event loop runs again, so the reply cannot have arrived yet.
        QCOMPARE(t.face()->title(), QStringLiteral("Loading pull requests\u2026"));
        QVERIFY(!t.face()->isEnabled());
        QTRY_VERIFY(t.loaded());
        QCOMPARE(t.face()->title(), QStringLiteral("Select a pull request\u2026"));
        // "&" is shown as typed, never as a mnemonic.
        QCOMPARE(
            t.entries(),
            (QStringList{QStringLiteral("#1 First"),
                         QStringLiteral("#2 Second && more \u00B7 Draft \u00B7 already linked [disabled]")}));

        t.choose(QStringLiteral("#1"));
        // One choice gives one report, carrying the full address and not the number.
        QCOMPARE(t.changes, QStringList{t.githubPull(1)});
        QCOMPARE(t.face()->title(), QStringLiteral("#1 First"));
        // With something selected, the menu gains an entry to clear it, set off by a separator.
        QCOMPARE(
            t.entries(),
            (QStringList{QStringLiteral("No pull request"), QStringLiteral("---"),
                         QStringLiteral("#1 First [checked]"),
                         QStringLiteral("#2 Second && more \u00B7 Draft \u00B7 already linked [disabled]")}));

        // The linked option is selectable only as the selection itself.
        t.picker->setUrl(t.githubPull(2).toUpper());
        // The upper-case address still finds request 2, so matching ignores case. The title has a
        // single "&" where the menu text needs "&&".
        QCOMPARE(t.face()->title(), QStringLiteral("#2 Second & more \u00B7 Draft"));
        QCOMPARE(t.entries().last(), QStringLiteral("#2 Second && more \u00B7 Draft [checked]"));

        t.choose(QStringLiteral("No pull request"));
        // Clearing is reported as an empty address.
        QCOMPARE(t.changes.last(), QString());
        QCOMPARE(t.face()->title(), QStringLiteral("Select a pull request\u2026"));

        // An address outside the loaded list is kept and shown whole instead of being dropped.
        t.picker->setUrl(QStringLiteral("https://example.com/elsewhere"));
        QCOMPARE(t.face()->title(), QStringLiteral("https://example.com/elsewhere"));
        QCOMPARE(t.changes.size(), 2); // setUrl is the form's own write: not reported back
    }

    // The dropdown is heard as a combo box named by what it picks, the
    // request it shows as its value; Space and Down open it, Return is left
    // to the form it sits in.
    void dropdownIsAComboBox()
    {
        PickerTest t;
        t.make();
        QTRY_VERIFY(t.loaded());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(t.face());
        QCOMPARE(face->role(), QAccessible::ComboBox);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Pull or merge request"));
        QCOMPARE(face->text(QAccessible::Value), QStringLiteral("Select a pull request…"));
        t.choose(QStringLiteral("#1"));
        // The same interface object is asked again, so the value has to follow the selection live.
        QCOMPARE(face->text(QAccessible::Value), QStringLiteral("#1 First"));

        t.window.show();
        t.window.activateWindow();
        // Key handling depends on focus, and focus needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        t.face()->setFocus();
        // Counts a menu that does not exist and one that is hidden alike as closed.
        const auto menuOpen = [&t] {
            auto* menu = t.picker->findChild<QMenu*>(QStringLiteral("pullRequestMenu"));
            return menu && menu->isVisible();
        };
        // Return goes first, while the menu is closed; after Space the check could not tell which
        // key had opened it.
        QTest::keyClick(t.face(), Qt::Key_Return);
        QVERIFY(!menuOpen());
        QTest::keyClick(t.face(), Qt::Key_Space);
        QTRY_VERIFY(menuOpen());
        t.picker->findChild<QMenu*>(QStringLiteral("pullRequestMenu"))->close();
    }

    void gitLabAndEmptyList()
    {
        PickerTest t;
        t.linkRepository(QStringLiteral("gitlab:") + t.gitlabRepo);
        // The repository stays linked but lists nothing, so the load succeeds with an empty
        // result.
        t.fake.state.git.repo(true, t.gitlabRepo)->pulls.clear();
        t.make(t.gitlabPull(9));
        QCOMPARE(t.face()->title(), t.gitlabPull(9)); // shown as typed while loading
        QTRY_VERIFY(t.loaded());
        // The clearing entry is there because an address is set; the note about the empty list is
        // disabled so that it cannot be picked.
        QCOMPARE(t.entries(), (QStringList{QStringLiteral("No merge request"), QStringLiteral("---"),
                                           QStringLiteral("No open merge requests [disabled]")}));
    }

    void plainFieldWithoutRepository()
    {
        PickerTest t;
        t.linkRepository(std::nullopt);
        t.make();
        // The marker travels through the picker's own client, and withoutMarkers takes it out
        // again below: what is left would be the picker's requests, and there must be none.
        sendMarker(*t.client);
        QVERIFY(t.field()->isVisible());
        QVERIFY(!t.face()->isVisible());
        QVERIFY(!t.shown(t.picker, "pullRequestLoadError"));
        QVERIFY(withoutMarkers(t.server).isEmpty());
        QTest::keyClicks(t.field(), QStringLiteral("https://x/1"));
        // Keys arrive one by one, so only the last report is compared.
        QCOMPARE(t.changes.last(), QStringLiteral("https://x/1"));
        QCOMPARE(t.field()->placeholderText(), QStringLiteral("GitHub PR or GitLab MR URL"));
    }

    void failedLoadFallsBackToTheField()
    {
        PickerTest t;
        // Set before make(), since the first load must already meet the fault.
        t.fake.state.git.faults.insert(QStringLiteral("/api/brevant/boards/*/pulls"),
                                       {502, QStringLiteral("GitHub is down")});
        t.make(QStringLiteral("https://typed/1"));
        QTRY_VERIFY(t.field()->isVisible());
        QVERIFY(!t.face()->isVisible());
        // The line shows the service's own message.
        QCOMPARE(t.text(t.picker, "pullRequestLoadError"), QStringLiteral("GitHub is down"));
        QVERIFY(
            showsErrorLine(t.picker->findChild<QWidget*>(QStringLiteral("pullRequestLoadError")), t.picker));
        // The address given at the start survives the change from dropdown to field.
        QCOMPARE(t.field()->text(), QStringLiteral("https://typed/1"));

        // A new repository loads again, and the error ends with it.
        t.fake.state.git.faults.clear();
        // The service and the picker are told separately: this changes what the service answers,
        // setBoard below makes the picker ask again.
        t.linkRepository(QStringLiteral("gitlab:") + t.gitlabRepo);
        t.picker->setBoard(t.boardId, QStringLiteral("gitlab:") + t.gitlabRepo);
        QTRY_VERIFY(t.face()->isVisible() && t.loaded());
        QVERIFY(!t.shown(t.picker, "pullRequestLoadError"));
        QCOMPARE(t.entries().last(), QStringLiteral("#5 Mobile tweak"));

        t.picker->setBoard(t.boardId, std::nullopt);
        // No wait is needed: without a repository there is nothing to load.
        QVERIFY(t.field()->isVisible());
    }

    void olderLoadIsDropped()
    {
        PickerTest t;
        // The first load (GitHub) answers after the second (GitLab).
        auto gate = t.hold("GET", t.path("/pulls"));
        t.make();
        // The first request must have reached the held route before the routes are cleared, or it
        // would be answered at once and the order lost.
        QVERIFY(t.server.waitForRequests(1));
        t.linkRepository(QStringLiteral("gitlab:") + t.gitlabRepo);
        // Lets the second load through; the first reply still waits on its gate.
        t.server.clearRoutes();
        t.picker->setBoard(t.boardId, QStringLiteral("gitlab:") + t.gitlabRepo);
        QTRY_VERIFY(t.loaded());
        gate->open();
        sendMarker(*t.client); // the older reply has come back meanwhile
        // If the late GitHub reply were taken, "#1 First" would show up here.
        QCOMPARE(t.entries(), QStringList{QStringLiteral("#5 Mobile tweak")});
    }
};

} // namespace tst_PullRequestPicker

ZELVANE_TEST_MAIN(tst_PullRequestPicker::TestPullRequestPicker)
#include "tst_PullRequestPicker.moc"
