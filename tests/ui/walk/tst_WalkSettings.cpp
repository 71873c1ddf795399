// The settings panel on each of its pages, tabbed through from its first
// control: every stop is reached once, in reading order, with a name.

#include "../account/AccountFixture.h"
#include "QuietWaits.h"
#include "TabWalk.h"
#include "TestMain.h"
#include "ui/admin/AdminMakers.h"
#include "ui/pullrequests/PullRequestMakers.h"

#include <QAccessible>
#include <QApplication>

using namespace zelvane;

namespace tst_WalkSettings {

namespace {

// Qt links a window's widgets into one focus ring, so starting after `root` and stopping on the
// return to it visits each once. The ring also runs through widgets outside `root`, hence the
// ancestor test. Null means no control inside accepts Tab, and callers must check for it.
QWidget* firstStop(QWidget* root)
{
    for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        // The policy is tested by its Tab bit: Qt::StrongFocus includes it and passes, while
        // Qt::ClickFocus lacks it and is skipped. isVisibleTo() asks whether the widget would show
        // if `root` did.
        if (root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(root))
            return w;
    }
    return nullptr;
}

// A signed-in window with a board open and every screen maker installed.
struct SettingsWalk : AccountFixture {
    explicit SettingsWalk(QSize size = {1200, 1000})
    {
        // The makers go in before the window is shown and the board opened, so they are in place
        // by the time either step can ask for a screen.
        installAdminMakers(makers);
        installPullRequestMakers(makers);
        // Tall enough that the longest page fits: the walk checks where each
        // stop is once it has ended, after any scrolling along the way.
        showSignedIn(size);
        openBoard();
    }
};

} // namespace

// walk() checks the Tab order of one page per data row, and sidebarFromTheKeyboard() checks arrows
// and Return in the sidebar. Each run builds its own SettingsWalk, so no focus or open page
// carries over from one row to the next.
class TestWalkSettings : public QObject {
    Q_OBJECT
private slots:
    // The header, the sidebar (one stop, on the open page) and the page.
    void walk_data()
    {
        QTest::addColumn<QString>("pane");
        // The first entry is the sidebar's row for the open page, since the whole sidebar counts
        // as one stop; the page's own controls follow it. The header's controls are left out here,
        // because walk() puts them in front.
        QTest::addColumn<QStringList>("page");
        QTest::addColumn<int>("width"); // of the window; the sidebar is compact below 750
        QTest::newRow("profile") << QStringLiteral("profile")
                                 << QStringList{QStringLiteral("Profile"), QStringLiteral("Name"),
                                                QStringLiteral("Email"), QStringLiteral("Save")}
                                 << 1200;
        // The compact sidebar is built anew as the window narrows: its rows
        // still come before the page.
        QTest::newRow("profile, narrow") << QStringLiteral("profile")
                                         << QStringList{QStringLiteral("Profile"), QStringLiteral("Name"),
                                                        QStringLiteral("Email"), QStringLiteral("Save")}
                                         << 560;
        QTest::newRow("gitConnect") << QStringLiteral("gitConnect")
                                    << QStringList{QStringLiteral("Git Connect"),
                                                   QStringLiteral("Connect GitHub in Browser\u2026"),
                                                   QStringLiteral("Connect GitLab in Browser\u2026")}
                                    << 1200;
        QTest::newRow("security") << QStringLiteral("security")
                                  << QStringList{QStringLiteral("Passkeys & Security"),
                                                 QStringLiteral("Passkey name"),
                                                 QStringLiteral("Add Passkey"), QStringLiteral("Sign Out"),
                                                 QStringLiteral("Load pictures from every site")}
                                  << 1200;
        // The Qt entry takes its number from qVersion() at run time, so the row holds for
        // whichever Qt library the test is running with.
        QTest::newRow("legal") << QStringLiteral("legal")
                               << QStringList{QStringLiteral("Legal & Privacy"),
                                              QStringLiteral("Terms and Conditions"),
                                              QStringLiteral("Privacy Policy"),
                                              QStringLiteral("Qt ") + QString::fromLatin1(qVersion()),
                                              QStringLiteral("QCoro"),
                                              QStringLiteral("QtKeychain"),
                                              QStringLiteral("libfido2"),
                                              QStringLiteral("OpenSSL"),
                                              QStringLiteral("ICU"),
                                              QStringLiteral("libpsl"),
                                              QStringLiteral("Material Design Icons"),
                                              QStringLiteral("Contact Support\u2026"),
                                              QStringLiteral("Documentation")}
                               << 1200;
        QTest::newRow("boardSettings") << QStringLiteral("boardSettings")
                                       << QStringList{QStringLiteral("Board Settings"),
                                                      QStringLiteral("Board name"),
                                                      QStringLiteral("Description"),
                                                      QStringLiteral("Board visibility"),
                                                      QStringLiteral("Search GitHub and GitLab"),
                                                      QStringLiteral("Linked repository"),
                                                      QStringLiteral("Require merge verification"),
                                                      QStringLiteral("Auto-create tasks from open PRs")}
                                       << 1200;
        QTest::newRow("members") << QStringLiteral("members")
                                 << QStringList{QStringLiteral("Members"),
                                                QStringLiteral("Copy Link"),
                                                QStringLiteral("Email Link"),
                                                QStringLiteral("Share"),
                                                QStringLiteral("Reset Link"),
                                                QStringLiteral("Invite by email"),
                                                QStringLiteral("Invite permission")}
                                 << 1200;
    }
    void walk()
    {
        QFETCH(QString, pane);
        QFETCH(QStringList, page);
        QFETCH(int, width);
        SettingsWalk f({width, 1000});
        // The optional is dereferenced without a test, so the pane text in a data row must be a
        // raw value that BoardPane knows.
        f.state->navigator().setBoardPane(*BoardPane::fromRawValue(pane));
        sendMarker(*f.api); // the page's replies are in
        QWidget* panel = f.panel();
        QVERIFY(panel);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(panel);
        QCOMPARE(face->role(), QAccessible::Dialog);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Settings"));

        // The walk begins wherever the focus is, so this control decides the first name in the
        // result. The comparison below expects it to be "Close Settings".
        QWidget* first = firstStop(panel);
        QVERIFY(first);
        first->setFocus(Qt::TabFocusReason);
        // The walk covers the whole window and not just the panel, so a control outside the panel
        // that Tab could reach would turn up as an extra name and fail the comparison.
        const QList<TabStop> walked = walkTabStops(f.window.get());
        QCOMPARE(tabWalkProblems(f.window.get(), walked), QStringList());
        // The expected stops have no search field when the sidebar is compact. At 1200 the profile
        // row gives Close Settings, Search settings, Profile, Name, Email, Save; at 560 it gives
        // the same list without Search settings.
        const QStringList search =
            width < 750 ? QStringList() : QStringList{QStringLiteral("Search settings")};
        // Comparing whole lists checks order and completeness together: a missing, repeated or
        // additional stop fails just as a misplaced one does.
        QCOMPARE(tabStopNames(walked), QStringList({QStringLiteral("Close Settings")}) + search + page);
    }

    // The sidebar's rows: Up and Down move between them, Return opens one
    // and takes the keyboard into its page, past no control of the old one.
    void sidebarFromTheKeyboard()
    {
        SettingsWalk f;
        f.state->navigator().setBoardPane(BoardPane::profile);
        QWidget* panel = f.panel();
        QVERIFY(panel);
        // Rows are looked up by object name, "settingsRow-" followed by the pane's raw value, as
        // the check for the gitConnect row below also relies on.
        QWidget* profile = panel->findChild<QWidget*>(QStringLiteral("settingsRow-profile"));
        profile->setFocus(Qt::TabFocusReason);
        QTest::keyClick(profile, Qt::Key_Up); // nothing above the first
        QCOMPARE(QApplication::focusWidget(), profile);
        QTest::keyClick(profile, Qt::Key_Down);
        // The focused widget is read back instead of being looked up by name, so the next check
        // proves that Down really moved the keyboard to the neighbouring row.
        QWidget* git = QApplication::focusWidget();
        QCOMPARE(git->objectName(), QStringLiteral("settingsRow-gitConnect"));
        QCOMPARE(f.settingsPane(), BoardPane(BoardPane::profile)); // moving opens nothing
        // The trail starts only after the arrow keys are done, so that it holds nothing but the
        // focus changes Return causes. Created earlier, it would also take in the move from
        // profile to gitConnect and the last check would fail.
        FocusTrail trail;
        QTest::keyClick(git, Qt::Key_Return);
        QCOMPARE(f.settingsPane(), BoardPane(BoardPane::gitConnect));
        QWidget* page = nullptr;
        // The page is waited for, and the focus is read only afterwards, because the ancestor
        // check needs both the new page and the control that finally has the keyboard.
        QTRY_VERIFY((page = f.find(QStringLiteral("gitConnectPage"))));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && page->isAncestorOf(focus));
        QCOMPARE(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name),
                 QStringLiteral("Connect GitHub in Browser\u2026"));
        // Exactly one entry is allowed: the focus must jump from the row straight to the page's
        // first button. Even a brief stop on another control would add an entry and fail here.
        QCOMPARE(trail.reached(), QList<QWidget*>{focus});
    }
};

} // namespace tst_WalkSettings

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it,
// under the source file's own name.
ZELVANE_TEST_MAIN(tst_WalkSettings::TestWalkSettings)
#include "tst_WalkSettings.moc"
