// Each sheet tabbed through from its first control: every stop is reached
// once, in reading order, with a name; the sheet is a named dialog and its
// title a heading.

#include "../pullrequests/PullRequestScreens.h"
#include "PictureProgram.h"
#include "QuietWaits.h"
#include "Screenshots.h"
#include "StandInMakers.h"
#include "TabWalk.h"
#include "TestMain.h"
#include "core/board/BoardStore.h"
#include "core/pullrequests/OpenPullRequestState.h"
#include "ui/account/GitHubPanel.h"
#include "ui/account/JoinBoardSheet.h"
#include "ui/account/OpenPullRequestPopup.h"
#include "ui/admin/ColumnEditorSheet.h"
#include "ui/admin/DeleteColumnSheet.h"
#include "ui/admin/LabelManagerSheet.h"
#include "ui/admin/NewBoardSheet.h"
#include "ui/admin/ShareBoardSheet.h"
#include "ui/pullrequests/LinkPullRequestSheet.h"
#include "ui/pullrequests/MergeVerificationSheet.h"
#include "ui/pullrequests/OpenPullRequestPage.h"
#include "ui/pullrequests/PullRequestMakers.h"
#include "ui/screens/ScreenMakers.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>

using namespace zelvane;

namespace tst_WalkSheets {

namespace {

// Adds a signed-in AppState with the loaded board selected and active, which the sheets taking
// `app` or `*store` work from. make() then builds any one of them by the name used in the data
// rows.
struct SheetWalk : PullRequestScreens {
    ScreenMakers makers = standInMakers();

    SheetWalk()
    {
        installPullRequestMakers(makers);
        // The label is put into the fake before load(), so the loaded store has it; the label
        // manager row depends on this for its "Edit Bug" and "Delete Bug" stops.
        fake.addLabel(boardId, QStringLiteral("Bug"), QStringLiteral("#E11D48"));
        // The order matters: the user is signed in before the boards are fetched, the board is
        // selected once they are there, and the store becomes the active one only after load() has
        // filled it.
        app.setUserId(userId);
        app.setAuthState(AppState::AuthState::signedIn);
        awaitTask(app.loadBoards());
        app.setSelectedBoardID(boardId);
        load();
        app.setActiveStore(store.get());
    }

    // Returns a new sheet without a parent; both callers hand it straight to presentSheet(). An
    // unknown name ends the program through qFatal(), so no value is needed after the last case.
    QWidget* make(const QString& sheet)
    {
        // Taken for every sheet, even those that don't use it, so the store must already hold at
        // least one column. In this fixture the first is "To Do", which is why the delete row
        // expects the title "Delete To Do?".
        const Column column = store->columns().first();
        if (sheet == u"new board")
            return new NewBoardSheet(app);
        if (sheet == u"share board")
            return new ShareBoardSheet(app, boardId);
        if (sheet == u"column editor")
            return new ColumnEditorSheet(*store, column);
        if (sheet == u"delete column")
            return new DeleteColumnSheet(*store, column);
        if (sheet == u"label manager")
            return new LabelManagerSheet(*store);
        if (sheet == u"join board")
            return new JoinBoardSheet(app);
        if (sheet == u"GitHub")
            return new GitHubPanel(app);
        if (sheet == u"link request")
            return new LinkPullRequestSheet(*client, *store, board(), task());
        if (sheet == u"open request")
            return new OpenPullRequestPopup(app, makers, [] {});
        if (sheet == u"merge verification")
            return new MergeVerificationSheet(
                task(), [] {}, *client);
        qFatal("no such sheet");
    }
};

// The accessible name of the first visible heading inside `root`.
QString headingIn(QWidget* root)
{
    // Widgets come in child order, parents before their children, which need not be their order on
    // screen. `root` itself is not looked at. With no visible heading the result is an empty
    // string, which can't equal a title and so fails the caller's comparison.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        if (face && face->role() == QAccessible::Heading)
            return face->text(QAccessible::Name);
    }
    return {};
}

// The nearest container at or inside `root` that a reader hears as a dialog.
QWidget* dialogIn(QWidget* root)
{
    // findChildren() lists descendants only, so `root` is added by hand and comes first: a sheet
    // that is itself a dialog wins over any dialog nested in it.
    QList<QWidget*> candidates{root};
    candidates += root->findChildren<QWidget*>();
    for (QWidget* w : candidates) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        if (face && face->role() == QAccessible::Dialog)
            return w;
    }
    return nullptr;
}

// The first control of `root` that Tab reaches.
QWidget* firstStop(QWidget* root)
{
    // Follows the window's focus ring until it comes back to `root`, passing over widgets outside
    // it and those that are hidden, disabled or reached only by click. Null when nothing is left.
    for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(root))
            return w;
    }
    return nullptr;
}

} // namespace

// walk() covers the sheets whose full list of stops can be given in a data row. openRequest()
// stands apart because it must wait for more data and compares only the start of its walk.
class TestWalkSheets : public QObject {
    Q_OBJECT
private slots:
    // Each sheet with some text typed into its first field (so its action is
    // enabled), walked from that field.
    void walk_data()
    {
        QTest::addColumn<QString>("sheet");
        // The text goes to the first stop, so it must stay empty where that stop is a button, as
        // with "Copy" for the share sheet and "Done" for GitHub.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("new board") << QStringLiteral("new board") << QStringLiteral("Plans")
                                   << QStringLiteral("New Board")
                                   << QStringList{QStringLiteral("Board name"), QStringLiteral("Description"),
                                                  QStringLiteral("View"),       QStringLiteral("Visibility"),
                                                  QStringLiteral("Cancel"),     QStringLiteral("Create")};
        QTest::newRow("share board") << QStringLiteral("share board") << QStringLiteral("")
                                     << QStringLiteral("Share Board")
                                     << QStringList{QStringLiteral("Copy"), QStringLiteral("Share via Email"),
                                                    QStringLiteral("Reset Link"), QStringLiteral("Done")};
        // The colours are one stop, on the chosen colour.
        QTest::newRow("column editor")
            << QStringLiteral("column editor") << QStringLiteral("") << QStringLiteral("Edit Column")
            << QStringList{QStringLiteral("Column name"), QStringLiteral("slate colour"),
                           QStringLiteral("Column type"), QStringLiteral("Cancel"), QStringLiteral("Update")};
        // Tab passes over disabled controls, so a stop list names just what can be used in that
        // state. Here it ends at "Cancel", with no stop for the deletion itself; the join sheet,
        // with no link typed, ends the same way.
        QTest::newRow("delete column")
            << QStringLiteral("delete column") << QStringLiteral("") << QStringLiteral("Delete To Do?")
            << QStringList{QStringLiteral("Move tasks to"), QStringLiteral("Cancel")};
        // The colour stop is #ef4444, in lower case, and is not the colour of the fixture's "Bug"
        // label, which is #E11D48.
        QTest::newRow("label manager")
            << QStringLiteral("label manager") << QStringLiteral("Ops") << QStringLiteral("Labels")
            << QStringList{QStringLiteral("Label name"), QStringLiteral("Create"),
                           QStringLiteral("Colour #ef4444"), QStringLiteral("Edit Bug"),
                           QStringLiteral("Delete Bug")};
        QTest::newRow("join board") << QStringLiteral("join board") << QStringLiteral("")
                                    << QStringLiteral("Join a Board")
                                    << QStringList{QStringLiteral("Paste an invite link"),
                                                   QStringLiteral("Cancel")};
        QTest::newRow("GitHub") << QStringLiteral("GitHub") << QStringLiteral("")
                                << QStringLiteral("GitHub Connection")
                                << QStringList{QStringLiteral("Done"), QStringLiteral("Filter repositories"),
                                               QStringLiteral("Open octo/planner")};
        // The typed 7 differs from the listed request's number on purpose of the check: "#1 First"
        // must remain a stop, so text in the first field may not filter the list.
        QTest::newRow("link request")
            << QStringLiteral("link request") << QStringLiteral("7") << QStringLiteral("Link a Pull Request")
            << QStringList{QStringLiteral("URL or number in octo/planner"),
                           QStringLiteral("Search open PRs by title, number or branch"),
                           QStringLiteral("#1 First"), QStringLiteral("Cancel"), QStringLiteral("Link")};
        QTest::newRow("merge verification")
            << QStringLiteral("merge verification") << QStringLiteral("123456")
            << QStringLiteral("Confirm the merge")
            << QStringList{QStringLiteral("Verification code"), QStringLiteral("Resend Code"),
                           QStringLiteral("Cancel"), QStringLiteral("Verify and Merge")};
    }
    void walk()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QStringList, stops);
        SheetWalk t;
        QWidget* content = t.make(sheet);
        // The sheet has to be presented before anything is measured, since the walk goes through
        // the window's focus ring and the sheet must be part of it.
        t.host->presentSheet(content);
        QVERIFY(t.settle()); // replies that fill the sheet (lists, repositories) are in

        // The dialog may be the content widget or something inside it, so it is searched for. Its
        // accessible name and its visible heading are then both held against the same title.
        QWidget* dialog = dialogIn(content);
        QVERIFY(dialog);
        QCOMPARE(QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Name), title);
        QCOMPARE(headingIn(dialog), title);

        QWidget* first = firstStop(content);
        QVERIFY(first);
        first->setFocus(Qt::TabFocusReason);
        // Typing comes after the focus is set and before the walk, because an action button that
        // the text enables can only be a stop once the text is there. "Plans" in the board name,
        // for instance, goes with a "Create" stop at the end.
        if (!typed.isEmpty())
            QTest::keyClicks(first, typed);
        // Walking the window and not just the sheet makes a control behind the sheet show up as an
        // unexpected name.
        const QList<TabStop> walked = walkTabStops(&t.window);
        QCOMPARE(tabWalkProblems(&t.window, walked), QStringList());
        QCOMPARE(tabStopNames(walked), stops);

        // With ZELVANE_SCREENSHOT_DIR set: pictures of the sheet in windows
        // 700, 1000 and 1400 wide, light and dark.
        const QString dir = screenshotFolder();
        // An ordinary run ends here; the checks above are already complete and the rest only
        // writes pictures.
        if (dir.isEmpty())
            return;
        forEachTheme([&](const QString& scheme) {
            for (const int width : {700, 1000, 1400}) {
                t.window.resize(width, 800);
                // The resize has to be worked through by the event loop first, or the picture
                // could show the layout of the previous width.
                drainEvents();
                // For "new board" at 700 the file name starts "sheet-new-board-700-" and ends with
                // the scheme. replace() changes its string in place, so it works on a copy and
                // `sheet` stays intact for the next width and theme.
                const QString name =
                    QStringLiteral("%1/sheet-%2-%3-%4.png")
                        .arg(dir, QString(sheet).replace(u' ', u'-'), QString::number(width), scheme);
                QVERIFY(t.window.grab().save(name));
            }
        });
    }

    // The create-request page: its form up to the description editor, whose
    // own controls belong to the editor.
    void openRequest()
    {
        SheetWalk t;
        QWidget* content = t.make(QStringLiteral("open request"));
        t.host->presentSheet(content);
        // The providers are in, and with a repository chosen its branches.
        auto* page = content->findChild<OpenPullRequestPage*>();
        QVERIFY(page);
        // Both parts must hold: the GitLab status has arrived, and either no repository is chosen,
        // so there are no branches to wait for, or its branches are in. Walking sooner could miss
        // stops that depend on them.
        QTRY_VERIFY(t.app.gitlabStatus().has_value() &&
                    (page->state().repoName().isEmpty() || !page->state().branches().isEmpty()));
        sendMarker(*t.client);
        QWidget* dialog = dialogIn(content);
        QVERIFY(dialog);
        QCOMPARE(QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Name),
                 QStringLiteral("Open Pull Request"));
        QCOMPARE(headingIn(dialog), QStringLiteral("Open Pull Request"));

        QWidget* first = firstStop(content);
        QVERIFY(first);
        first->setFocus(Qt::TabFocusReason);
        const QList<TabStop> walked = walkTabStops(&t.window);
        // This check still covers the whole walk, the editor's controls included; only the
        // comparison of names below is limited to the form.
        QCOMPARE(tabWalkProblems(&t.window, walked), QStringList());
        const QStringList form{QStringLiteral("Close"), QStringLiteral("Source branch"),
                               QStringLiteral("main"), QStringLiteral("No task"), QStringLiteral("Title")};
        // Only the first five names are compared, so whatever follows "Title" is free to change. A
        // walk of fewer than five stops fails too, since mid() then returns a shorter list.
        QCOMPARE(tabStopNames(walked).mid(0, form.size()), form);
    }
};

} // namespace tst_WalkSheets

ZELVANE_TEST_MAIN(tst_WalkSheets::TestWalkSheets)
#include "tst_WalkSheets.moc"
