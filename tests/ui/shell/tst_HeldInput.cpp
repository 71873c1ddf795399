// Input held on screen against everything that would take it away from
// outside: the whole program (every screen the app installs) on the real
// client and the in-memory service, each host holding typed input, each
// trigger that would replace or close it.

#include "HeldApp.h"
#include "TestMain.h"

using namespace zelvane;

namespace tst_HeldInput {

using Panel = ContentView::Panel;

namespace {

// `onlyOwnInput`: leaves out the hosts whose opening holds input of another
// screen: the merge sheet stands over the comment it would send.
void hostsAndTriggers(bool onlyOwnInput = false)
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("trigger");
    const auto row = [](const char* host, const char* trigger) {
        QTest::addRow("%s × %s", host, trigger) << QString::fromUtf8(host) << QString::fromUtf8(trigger);
    };
    // The window's overlay host: a menu command (or its shortcut) opens
    // another panel over a task panel.
    for (const char* item : {"Settings…", "Git Connect", "Members", "Board Settings", "Open Pull Request…",
                             "Manage Labels…", "Ctrl+3"})
        row("editTask", item);
    for (const char* item : {"Settings…", "Open Pull Request…", "Manage Labels…"})
        row("fullTask", item);
    row("fullTaskEdit", "Settings…");
    row("createRequest", "Settings…");
    row("createRequest", "Members");
    // The full task view's own ways out that drop the draft.
    row("fullTask", "escape");
    row("fullTask", "openPRButton");
    // The settings panel: another pane, from its sidebar or a menu.
    row("boardSettings", "settingsRow-legal");
    row("boardSettings", "Members");
    row("boardSettings", "Git Connect");
    row("profile", "settingsRow-legal");
    row("profile", "Board Settings");
    // Another board: the sidebar, and links from another launch.
    for (const char* host : {"newTask", "editTask", "boardSettings", "createRequest"}) {
        row(host, "boardLink");
        row(host, "taskLink");
    }
    row("newTask", "sidebar");
    // Sign-out and quitting close everything.
    for (const QString& host : tabledHostNames()) {
        if (onlyOwnInput && host == u"mergeVerify")
            continue;
        row(qPrintable(host), "Sign Out");
        row(qPrintable(host), "quit");
    }
    // Another board takes the screens of the board shown.
    for (const char* host : {"members", "labelManager", "columnEditor", "linkRequest"})
        row(host, "boardLink");
    if (!onlyOwnInput)
        row("mergeVerify", "boardLink");
}

} // namespace

class TestHeldInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    // Typed input: the trigger asks first. "Keep Editing" leaves the screen
    // with what was typed and the trigger undone; asked again, "Discard
    // Changes" lets it happen.
    void inputHeldIsAskedAbout_data() { hostsAndTriggers(); }
    void inputHeldIsAskedAbout()
    {
        QFETCH(QString, host);
        QFETCH(QString, trigger);
        HeldApp a;
        a.openHost(host);
        a.type();

        a.fire(trigger);
        QTRY_VERIFY(a.question());
        a.answer(QStringLiteral("keepEditing"));
        sendMarker(*a.f.api);
        QVERIFY(a.host && a.host->isVisible());
        QCOMPARE(a.fieldText(), typed);
        QVERIFY(!a.happened(trigger));

        a.fire(trigger);
        QTRY_VERIFY(a.question());
        a.answer(QStringLiteral("discardChanges"));
        QTRY_VERIFY(a.happened(trigger));
    }

    // Nothing typed: no question, the trigger acts at once.
    void nothingHeldNothingAsked_data() { hostsAndTriggers(true); }
    void nothingHeldNothingAsked()
    {
        QFETCH(QString, host);
        QFETCH(QString, trigger);
        HeldApp a;
        a.openHost(host);
        a.fire(trigger);
        QTRY_VERIFY(a.happened(trigger));
        QVERIFY(!a.question());
    }

    // Every host's own ways out: Escape, its close (×) or Close button, its
    // Cancel, a press beside it. Each asks while something is typed ("Keep
    // Editing" keeps the screen and the text, "Discard Changes" closes), or,
    // a press beside a panel, leaves it be; nothing typed, each closes at once.
    void ownWaysOut_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("way");
        const auto row = [](const char* host, const char* way) {
            QTest::addRow("%s × %s", host, way) << QString::fromUtf8(host) << QString::fromUtf8(way);
        };
        for (const auto& [host, ways] : ownWays())
            for (const QString& way : ways)
                row(qPrintable(host), qPrintable(way));
    }
    void ownWaysOut()
    {
        QFETCH(QString, host);
        QFETCH(QString, way);
        HeldApp a;
        a.openHost(host);
        a.type();
        a.leaveBy(way);
        if (way == u"outside") {
            sendMarker(*a.f.api);
            QVERIFY(!a.question());
            QVERIFY(a.host && a.host->isVisible());
            QCOMPARE(a.fieldText(), typed);
            return;
        }
        QTRY_VERIFY(a.question());
        a.answer(QStringLiteral("keepEditing"));
        sendMarker(*a.f.api);
        QVERIFY(a.host && a.host->isVisible());
        QCOMPARE(a.fieldText(), typed);

        a.leaveBy(way);
        QTRY_VERIFY(a.question());
        a.answer(QStringLiteral("discardChanges"));
        QTRY_VERIFY(a.hostGone());
    }

    void nothingTypedLeavesAtOnce_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("way");
        for (const auto& [host, ways] : ownWays())
            for (const QString& way : ways)
                if (way != u"outside")
                    QTest::addRow("%s × %s", qPrintable(host), qPrintable(way)) << host << way;
    }
    void nothingTypedLeavesAtOnce()
    {
        QFETCH(QString, host);
        QFETCH(QString, way);
        HeldApp a;
        a.openHost(host);
        a.leaveBy(way);
        QTRY_VERIFY(a.hostGone());
        QVERIFY(!a.question());
    }

    // Every screen the window can show that takes typed text is a host of
    // the tables above: each field lies in a screen that holds input
    // (HeldInput) once text is typed there, and that screen has its rows.
    // A new screen with a field and no rows fails here.
    void everyTextFieldIsHeld()
    {
        HeldApp a;
        const QSet<QString> tabled = tabledHosts();
        const QStringList unheld = a.textFieldsOutsideTheTable(tabled);
        QVERIFY2(unheld.isEmpty(), qPrintable(unheld.join(QStringLiteral("; "))));
    }

    // The question is a dialog in the window, named after its title, over
    // the screen it asks about and centred on it (the new-task panel stands
    // at the side of the board), the rest dimmed behind it; the keyboard is
    // on "Keep Editing", so Return and Escape keep what was typed.
    void questionStandsOverTheScreenItAsksAbout_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("key");
        QTest::newRow("new task, Return") << "newTask"
                                          << "Return";
        QTest::newRow("edit task, Escape") << "editTask"
                                           << "Escape";
        QTest::newRow("full task, Return") << "fullTask"
                                           << "Return";
    }
    void questionStandsOverTheScreenItAsksAbout()
    {
        QFETCH(QString, host);
        QFETCH(QString, key);
        HeldApp a;
        a.state().navigator().setShowTour(false);
        a.openHost(host);
        a.type();
        a.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.window()));
        // What the screen posted itself as it came up (the full task view
        // takes the keyboard) is done before the question comes.
        QCoreApplication::processEvents();
        const QRect screen(a.host->mapTo(a.window(), QPoint(0, 0)), a.host->size());
        // A point of the screen the card will not cover.
        const QPoint aside = screen.topLeft() + QPoint(6, 6);
        const QColor before = a.window()->grab().toImage().pixelColor(aside);

        a.fire(QStringLiteral("Sign Out"));
        QWidget* box = a.question();
        QVERIFY(box);
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Discard your changes?"));
        auto* title = box->findChild<QLabel*>(QStringLiteral("discardTitle"));
        QVERIFY(title);
        QCOMPARE(QAccessible::queryAccessibleInterface(title)->role(), QAccessible::Heading);

        QWidget* card = box->parentWidget();
        const QRect shown(card->mapTo(a.window(), QPoint(0, 0)), card->size());
        QVERIFY2(qAbs(shown.center().x() - screen.center().x()) <= 1 &&
                     qAbs(shown.center().y() - screen.center().y()) <= 1,
                 qPrintable(QStringLiteral("card %1,%2 %3x%4 on screen %5,%6 %7x%8")
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(screen.x())
                                .arg(screen.y())
                                .arg(screen.width())
                                .arg(screen.height())));
        QVERIFY(!shown.contains(aside));
        const QColor dimmed = a.window()->grab().toImage().pixelColor(aside);
        QVERIFY2(dimmed.lightness() < before.lightness() - 20,
                 qPrintable(QStringLiteral("%1 → %2").arg(before.name(), dimmed.name())));

        auto* keep = box->findChild<QWidget*>(QStringLiteral("keepEditing"));
        QTRY_COMPARE(QApplication::focusWidget(), keep);
        QTest::keyClick(keep, key == u"Return" ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(!a.question());
        QVERIFY(a.host && a.host->isVisible());
        QCOMPARE(a.fieldText(), typed);
        QCOMPARE(a.state().authState(), AppState::AuthState::signedIn);
    }

    // A session that expires under typed text closes every screen; when the
    // same user signs in again, the screen comes back where it stood with
    // the text (the comment in the full task view), or, where it cannot open
    // by itself or its board or task has gone, the text shows to be copied,
    // with the reason.
    void expiredSessionKeepsTheText_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("teammate");
        QTest::addColumn<QString>("comesBackIn");
        QTest::addColumn<QString>("reason");
        QTest::newRow("new task") << "newTask"
                                  << ""
                                  << "newTaskView"
                                  << "";
        QTest::newRow("edit panel") << "editTask"
                                    << ""
                                    << "taskDetailView"
                                    << "";
        QTest::newRow("comment") << "fullTask"
                                 << ""
                                 << "fullTaskView"
                                 << "";
        QTest::newRow("board settings") << "boardSettings"
                                        << ""
                                        << ""
                                        << "";
        QTest::newRow("new task, board deleted") << "newTask"
                                                 << "deleteBoard"
                                                 << ""
                                                 << "This board was deleted.";
        QTest::newRow("edit panel, removed from board") << "editTask"
                                                        << "removeMe"
                                                        << ""
                                                        << "You no longer have access to this board.";
        QTest::newRow("comment, task deleted") << "fullTask"
                                               << "deleteTask"
                                               << ""
                                               << "This task was deleted.";
    }
    void expiredSessionKeepsTheText()
    {
        QFETCH(QString, host);
        QFETCH(QString, teammate);
        QFETCH(QString, comesBackIn);
        QFETCH(QString, reason);
        HeldApp a;
        a.openHost(host);
        a.type();
        const QString fieldName = a.field->objectName();
        a.expire();
        if (teammate == u"deleteBoard")
            a.f.service.state.boards.removeIf([&a](const FakeBoard& b) { return b.id == a.alpha; });
        else if (teammate == u"removeMe")
            a.f.service.state.board(a.alpha)->members.removeIf(
                [&a](const FakeMember& m) { return m.userId == a.f.userId; });
        else if (teammate == u"deleteTask")
            a.f.service.state.tasks.removeIf([&a](const FakeTask& t) { return t.id == a.alphaTask; });
        if (teammate == u"removeMe")
            a.f.service.state.board(a.alpha)->ownerUserId = QStringLiteral("someone-else");

        a.signInAgain();
        if (comesBackIn.isEmpty()) {
            QTRY_COMPARE(a.keptTexts(), QStringList{typed});
            QCOMPARE(a.keptReason(), reason);
            return;
        }
        QTRY_VERIFY((a.host = a.find(comesBackIn)) && a.host->isVisible());
        // The field typed into, in the screen that came back (the comment's
        // in its editor).
        const auto shown = [&a, &fieldName] {
            QWidget* in = a.host->findChild<QWidget*>(QStringLiteral("commentEditor"));
            if (!in)
                in = a.host;
            if (auto* line = in->findChild<QLineEdit*>(fieldName))
                return line->text();
            if (auto* plain = in->findChild<QPlainTextEdit*>(fieldName))
                return plain->toPlainText();
            return QString();
        };
        QTRY_COMPARE(shown(), typed);
        QVERIFY(HeldInput::anyHeld({a.host.data()}));
        QVERIFY(a.keptTexts().isEmpty());
    }

    // Screens of two boards held text as the session expired. One board
    // shows at a time: it opens again with its screen, and the other's text
    // shows to be copied, saying which board it was written on and why it
    // did not open there.
    void aSecondBoardsTextSaysWhereItWasWritten()
    {
        HeldApp a;
        // A comment on Beta's task, in a full task view that stays open as
        // the main window goes to Alpha.
        a.state().selectBoard(a.beta);
        QTRY_VERIFY(a.state().activeStore() && a.state().activeStore()->boardId() == a.beta &&
                    !a.state().activeStore()->tasks().isEmpty());
        a.state().navigator().setFullTask(FullTaskRequest{BoardStoreRef(*a.state().activeStore()),
                                                          a.state().activeStore()->tasks().first(),
                                                          QStringLiteral("Beta"),
                                                          {}});
        QWidget* full = nullptr;
        QTRY_VERIFY((full = a.find(QStringLiteral("fullTaskView"))));
        QPlainTextEdit* comment = HeldApp::commentIn(full);
        QTRY_VERIFY(comment->isEnabled());
        const QString onBeta = QStringLiteral("Written on Beta");
        QTest::keyClicks(comment, onBeta);
        a.app->openURL(QUrl(QStringLiteral("zelvane://board/") + a.alpha));
        QTRY_VERIFY(a.state().activeStore() && a.state().activeStore()->boardId() == a.alpha &&
                    !a.state().activeStore()->tasks().isEmpty());
        QVERIFY(a.find(QStringLiteral("fullTaskView")));
        // A new task typed on Alpha.
        a.openHost(QStringLiteral("newTask"));
        a.type();

        a.expire();
        a.signInAgain();
        QTRY_VERIFY(!a.keptTexts().isEmpty());
        const bool alphaOpened = a.state().selectedBoardID() == a.alpha;
        QCOMPARE(a.keptTexts(), QStringList{alphaOpened ? onBeta : typed});
        QCOMPARE(a.keptReason(),
                 QStringLiteral("This was on the board \"%1\", which is not the one open now, so it could "
                                "not open there again.")
                     .arg(alphaOpened ? QStringLiteral("Beta") : QStringLiteral("Alpha")));
    }

    // A code typed for a merge is good for minutes and asked for anew with
    // the next merge: it is not kept for after an expired session.
    void aMergeCodeIsNotKept()
    {
        HeldApp a;
        a.openHost(QStringLiteral("mergeVerify"));
        a.type();
        a.expire();
        a.signInAgain();
        // The comment comes back in its view; the code stays nowhere.
        QWidget* full = nullptr;
        QTRY_VERIFY((full = a.find(QStringLiteral("fullTaskView"))) && full->isVisible());
        QPlainTextEdit* comment = HeldApp::commentIn(full);
        QTRY_COMPARE(comment->toPlainText(), QStringLiteral("Merging"));
        sendMarker(*a.f.api);
        QVERIFY(!a.find(QStringLiteral("heldDraftSheet")));
        QVERIFY(!a.find(QStringLiteral("mergeVerificationSheet")));
    }

    // Texts shown to be copied are their user's alone: signing out takes
    // the sheet away, so whoever signs in next never sees it, and a session
    // that expires again under it keeps them for the same user.
    void keptTextsStayWithTheirUser()
    {
        HeldApp a;
        a.openHost(QStringLiteral("boardSettings"));
        a.type();
        a.expire();
        a.signInAgain();
        QTRY_COMPARE(a.keptTexts(), QStringList{typed});

        a.expire();
        QTRY_VERIFY(a.keptTexts().isEmpty());
        a.signInAgain();
        QTRY_COMPARE(a.keptTexts(), QStringList{typed});

        awaitTask(a.state().signOut());
        QTRY_VERIFY(a.keptTexts().isEmpty());
        const FakeService::Account other =
            a.f.service.addSignedInUser(QStringLiteral("Grace"), QStringLiteral("grace@example.org"));
        a.signInAs(other.userId, QStringLiteral("grace@example.org"));
        sendMarker(*a.f.api);
        QVERIFY(a.keptTexts().isEmpty());
    }

    // What one user typed never reaches another who signs in on the same
    // app; it waits for its own user.
    void anotherUserNeverSeesTheText()
    {
        HeldApp a;
        a.openHost(QStringLiteral("newTask"));
        a.type();
        a.expire();
        const FakeService::Account other =
            a.f.service.addSignedInUser(QStringLiteral("Grace"), QStringLiteral("grace@example.org"));
        a.f.service.addMember(a.alpha, other.userId);
        a.signInAs(other.userId, QStringLiteral("grace@example.org"));
        sendMarker(*a.f.api);
        for (auto* line : a.window()->findChildren<QLineEdit*>())
            QVERIFY(line->text() != typed);
        QVERIFY(a.keptTexts().isEmpty());

        awaitTask(a.state().signOut());
        QTRY_VERIFY(a.state().authState() == AppState::AuthState::signedOut);
        a.signInAgain();
        QTRY_VERIFY(a.find(QStringLiteral("newTaskView")));
        QTRY_COMPARE(a.find(QStringLiteral("newTaskView"))
                         ->findChild<QLineEdit*>(QStringLiteral("titleField"))
                         ->text(),
                     typed);
    }

    // A panel kept from a board that has left the list says why it went:
    // deleted, or the user no longer has access to it.
    void keptPanelSaysWhyTheBoardWent_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("teammate");
        QTest::addColumn<QString>("words");
        QTest::newRow("edit panel, deleted") << "editTask"
                                             << "deleteBoard"
                                             << "This board was deleted.";
        QTest::newRow("edit panel, removed") << "editTask"
                                             << "removeMe"
                                             << "You no longer have access to this board.";
        QTest::newRow("new task, deleted") << "newTask"
                                           << "deleteBoard"
                                           << "This board was deleted.";
        QTest::newRow("new task, removed") << "newTask"
                                           << "removeMe"
                                           << "You no longer have access to this board.";
    }
    void keptPanelSaysWhyTheBoardWent()
    {
        QFETCH(QString, host);
        QFETCH(QString, teammate);
        QFETCH(QString, words);
        HeldApp a;
        a.openHost(host);
        a.type();
        if (teammate == u"deleteBoard") {
            a.f.service.state.boards.removeIf([&a](const FakeBoard& b) { return b.id == a.alpha; });
        } else {
            a.f.service.state.board(a.alpha)->members.clear();
            a.f.service.state.board(a.alpha)->ownerUserId = QStringLiteral("someone-else");
        }
        awaitTask(a.state().loadBoards());
        QTRY_VERIFY(a.host && a.host->isVisible() && a.host->property("boardDeleted").toBool());
        QTRY_VERIFY(std::ranges::any_of(a.host->findChildren<QLabel*>(QStringLiteral("errorText")),
                                        [&words](QLabel* line) { return line->text() == words; }));
        QCOMPARE(a.fieldText(), typed);
    }

    // A board that leaves the list takes its screen with it: nothing to ask.
    // (The panel holding input stays, for its text to be copied.)
    void aBoardThatGoesIsNotAskedAbout()
    {
        HeldApp a;
        a.openHost(QStringLiteral("newTask"));
        a.type();
        a.f.service.state.board(a.alpha)->members.clear();
        a.f.service.state.board(a.alpha)->ownerUserId = QStringLiteral("someone-else");
        awaitTask(a.state().loadBoards());
        QCOMPARE(a.state().selectedBoardID(), std::optional<QString>(a.beta));
        sendMarker(*a.f.api);
        QVERIFY(a.host && a.host->isVisible());
        QCOMPARE(a.fieldText(), typed);
        QVERIFY(!a.question());
    }
};

} // namespace tst_HeldInput

ZELVANE_TEST_MAIN(tst_HeldInput::TestHeldInput)
#include "tst_HeldInput.moc"
