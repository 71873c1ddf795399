// Each sheet tabbed through from its first control: every stop is reached
// once, in reading order, with a name; the sheet is a named dialog and its
// title a heading.

#include "../pullrequests/PullRequestScreens.h"
#include "DarkPalette.h"
#include "QuietWaits.h"
#include "Screenshots.h"
#include "StandInMakers.h"
#include "TabWalk.h"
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

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

namespace {

struct SheetWalk : PullRequestScreens {
    ScreenMakers makers = standInMakers();

    SheetWalk()
    {
        installPullRequestMakers(makers);
        fake.addLabel(boardId, QStringLiteral("Bug"), QStringLiteral("#E11D48"));
        app.setUserId(userId);
        app.setAuthState(AppState::AuthState::signedIn);
        awaitTask(app.loadBoards());
        app.setSelectedBoardID(boardId);
        load();
        app.setActiveStore(store.get());
    }

    QWidget* make(const QString& sheet)
    {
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
    for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(root))
            return w;
    }
    return nullptr;
}

} // namespace

class TestWalkSheets : public QObject {
    Q_OBJECT
private slots:
    // Each sheet with some text typed into its first field (so its action is
    // enabled), walked from that field.
    void walk_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("new board") << u"new board"_s << u"Plans"_s << u"New Board"_s
                                   << QStringList{u"Board name"_s, u"Description"_s, u"View"_s,
                                                  u"Visibility"_s, u"Cancel"_s,      u"Create"_s};
        QTest::newRow("share board") << u"share board"_s << u""_s << u"Share Board"_s
                                     << QStringList{u"Copy"_s, u"Share via Email"_s, u"Reset Link"_s,
                                                    u"Done"_s};
        // The colours are one stop, on the chosen colour.
        QTest::newRow("column editor")
            << u"column editor"_s << u""_s << u"Edit Column"_s
            << QStringList{u"Column name"_s, u"slate colour"_s, u"Column type"_s, u"Cancel"_s, u"Update"_s};
        QTest::newRow("delete column") << u"delete column"_s << u""_s << u"Delete To Do?"_s
                                       << QStringList{u"Move tasks to"_s, u"Cancel"_s};
        QTest::newRow("label manager")
            << u"label manager"_s << u"Ops"_s << u"Labels"_s
            << QStringList{u"Label name"_s, u"Create"_s, u"Colour #ef4444"_s, u"Edit Bug"_s, u"Delete Bug"_s};
        QTest::newRow("join board") << u"join board"_s << u""_s << u"Join a Board"_s
                                    << QStringList{u"Paste an invite link"_s, u"Cancel"_s};
        QTest::newRow("GitHub") << u"GitHub"_s << u""_s << u"GitHub Connection"_s
                                << QStringList{u"Done"_s, u"Filter repositories"_s, u"Open octo/planner"_s};
        QTest::newRow("link request") << u"link request"_s << u"7"_s << u"Link a Pull Request"_s
                                      << QStringList{u"URL or number in octo/planner"_s,
                                                     u"Search open PRs by title, number or branch"_s,
                                                     u"#1 First"_s, u"Cancel"_s, u"Link"_s};
        QTest::newRow("merge verification")
            << u"merge verification"_s << u"123456"_s << u"Confirm the merge"_s
            << QStringList{u"Verification code"_s, u"Resend Code"_s, u"Cancel"_s, u"Verify and Merge"_s};
    }
    void walk()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QStringList, stops);
        SheetWalk t;
        QWidget* content = t.make(sheet);
        t.host->presentSheet(content);
        QVERIFY(t.settle()); // replies that fill the sheet (lists, repositories) are in

        QWidget* dialog = dialogIn(content);
        QVERIFY(dialog);
        QCOMPARE(QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Name), title);
        QCOMPARE(headingIn(dialog), title);

        QWidget* first = firstStop(content);
        QVERIFY(first);
        first->setFocus(Qt::TabFocusReason);
        if (!typed.isEmpty())
            QTest::keyClicks(first, typed);
        const QList<TabStop> walked = walkTabStops(&t.window);
        QCOMPARE(tabWalkProblems(&t.window, walked), QStringList());
        QCOMPARE(tabStopNames(walked), stops);

        // With ZELVANE_SCREENSHOT_DIR set: pictures of the sheet in windows
        // 700, 1000 and 1400 wide, light and dark.
        const QString dir = screenshotFolder();
        if (dir.isEmpty())
            return;
        for (const bool dark : {false, true}) {
            QApplication::setPalette(dark ? darkPalette() : QPalette());
            for (const int width : {700, 1000, 1400}) {
                t.window.resize(width, 800);
                drainEvents();
                const QString name = QStringLiteral("%1/sheet-%2-%3-%4.png")
                                         .arg(dir, QString(sheet).replace(u' ', u'-'), QString::number(width),
                                              dark ? QStringLiteral("dark") : QStringLiteral("light"));
                QVERIFY(t.window.grab().save(name));
            }
        }
        QApplication::setPalette(QPalette());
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
        QCOMPARE(tabWalkProblems(&t.window, walked), QStringList());
        const QStringList form{u"Close"_s, u"Source branch"_s, u"main"_s, u"No task"_s, u"Title"_s};
        QCOMPARE(tabStopNames(walked).mid(0, form.size()), form);
    }
};

QTEST_MAIN(TestWalkSheets)
#include "tst_WalkSheets.moc"
