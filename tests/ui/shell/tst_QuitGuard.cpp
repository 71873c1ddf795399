// Ending the app, the whole program on the real client and the in-memory
// service: Ctrl+Q and closing the window ask about typed input first and
// keep running on "Keep Editing"; writes still being sent hold the window up
// (showing "Saving changes…") until they end, for a few seconds at most; the
// desktop session's end asks where the session manager lets the app ask.

#include "DiscardQuestion.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "WholeAppFixture.h"
#include "core/platform/LogoutInhibitor.h"
#include "core/platform/Settings.h"
#include "ui/shell/QuitGuard.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTimer>
#include <QWindow>
#include <csignal>

using namespace zelvane;

namespace tst_QuitGuard {

namespace {

const QString typed = QStringLiteral("Half-written");

struct QuitApp : WholeAppFixture {
    QPointer<QWidget> host;
    QPointer<QWidget> field;

    QuitApp() { showBoard(); }

    QuitGuard* guard() const { return window()->findChild<QuitGuard*>(QStringLiteral("quitGuard")); }

    Task task(const QString& id) const
    {
        for (const Task& t : state().activeStore()->tasks())
            if (t.id == id)
                return t;
        return {};
    }

    // Presses the card of `title` on the board, which shows it in the side
    // panel, and then the panel's button `button` ("editTask", "openFullTask").
    void openFromCard(const QString& title, const QString& button)
    {
        bool pressed = false;
        for (auto* list : window()->findChildren<QAbstractScrollArea*>(QStringLiteral("columnCards"))) {
            QAccessibleInterface* cards = QAccessible::queryAccessibleInterface(list->viewport());
            for (int i = 0; cards && i < cards->childCount() && !pressed; ++i) {
                if (!cards->child(i)->text(QAccessible::Name).contains(title))
                    continue;
                const QPoint at = list->viewport()->mapFromGlobal(cards->child(i)->rect().center());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                pressed = true;
            }
        }
        QVERIFY2(pressed, qPrintable(title));
        QWidget* panel = find(QStringLiteral("boardSidePanel"));
        QAbstractButton* open = nullptr;
        QTRY_VERIFY(panel && (open = panel->findChild<QAbstractButton*>(button)) && open->isVisible());
        open->click();
    }

    // Opens the screen and types into its field: the new-task panel's title,
    // the edit panel's title, or a comment in the full task view, each
    // opened the way a user opens it.
    void typeInto(const QString& name)
    {
        if (name == u"newTask") {
            state().navigator().sendBoardCommand(BoardCommand::newTask);
            QTRY_VERIFY(host = find(QStringLiteral("newTaskView")));
            field = host->findChild<QLineEdit*>(QStringLiteral("titleField"));
        } else if (name == u"editTask") {
            openFromCard(QStringLiteral("Write the plan"), QStringLiteral("editTask"));
            QTRY_VERIFY(host = find(QStringLiteral("taskDetailView")));
            field = host->findChild<QPlainTextEdit*>(QStringLiteral("titleField"));
        } else if (name == u"comment") {
            openFromCard(QStringLiteral("Write the plan"), QStringLiteral("openFullTask"));
            QTRY_VERIFY(host = find(QStringLiteral("fullTaskView")));
            field = host->findChild<QWidget*>(QStringLiteral("commentEditor"))->findChild<QPlainTextEdit*>();
            QTRY_VERIFY(field->isEnabled());
        }
        QVERIFY2(field, qPrintable(name));
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
        if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
            edit->selectAll();
        QTest::keyClicks(field, typed);
        QCOMPARE(fieldText(), typed);
    }
    QString fieldText() const
    {
        if (auto* line = qobject_cast<QLineEdit*>(field))
            return line->text();
        if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
            return edit->toPlainText();
        return {};
    }

    // Ctrl+Q, or the window manager's close button.
    void quitBy(const QString& way)
    {
        if (way == u"Ctrl+Q") {
            window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window()));
            QTest::keyClick(window(), Qt::Key_Q, Qt::ControlModifier);
        } else {
            window()->windowHandle()->close();
        }
    }
    bool quit() const { return !window()->isVisible(); }

    QWidget* question() const { return discardQuestion(window()); }
    void answer(const QString& button) { answerDiscardQuestion(window(), button); }
    // Answers the question once it shows, from inside a wait that blocks
    // the test (the session's end waits for the answer).
    void answerWhenAsked(const QString& button)
    {
        auto* poll = new QTimer(window());
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, button] {
            if (QWidget* box = question()) {
                box->findChild<QAbstractButton*>(button)->click();
                poll->deleteLater();
            }
        });
        poll->start(20);
    }

    // A card moved a moment ago whose request the service holds back until
    // the gate opens (or answers with `status`).
    std::shared_ptr<ReplyGate> moveCardHeld(int status = 200)
    {
        auto gate = std::make_shared<ReplyGate>();
        f.server.route("PATCH", QStringLiteral("/api/brevant/tasks"),
                       [this, gate, status](const RecordedRequest& r) {
                           ScriptedReply reply =
                               status == 200 ? f.service.handle(r)
                                             : ScriptedReply::json(R"({"error":"Server error"})", status);
                           reply.gate = gate;
                           return reply;
                       });
        BoardStore* store = state().activeStore();
        // As a drop does: nobody awaits the move.
        runDetached(nullptr, store->moveTask(task(secondTask), column, firstTask));
        [&] { QTRY_COMPARE(store->pendingWrites(), 1); }();
        [&] { QTRY_VERIFY(!f.server.requestsTo(QStringLiteral("/api/brevant/tasks")).isEmpty()); }();
        return gate;
    }
};

} // namespace

class TestQuitGuard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    // Typed input in a panel or a comment: quitting asks first. "Keep
    // Editing" leaves the app running with the text; asked again, "Discard
    // Changes" ends it.
    void quittingAsksAboutTypedInput_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("way");
        for (const char* screen : {"newTask", "editTask", "comment"})
            for (const char* way : {"Ctrl+Q", "close"})
                QTest::addRow("%s × %s", screen, way) << QString::fromUtf8(screen) << QString::fromUtf8(way);
    }
    void quittingAsksAboutTypedInput()
    {
        QFETCH(QString, screen);
        QFETCH(QString, way);
        QuitApp a;
        a.typeInto(screen);

        a.quitBy(way);
        QTRY_VERIFY(a.question());
        QVERIFY(!a.quit());
        a.answer(QStringLiteral("keepEditing"));
        QTRY_VERIFY(!a.question());
        drainEvents();
        QVERIFY(!a.quit());
        QVERIFY(a.host && a.host->isVisible());
        QCOMPARE(a.fieldText(), typed);

        a.quitBy(way);
        QTRY_VERIFY(a.question());
        a.answer(QStringLiteral("discardChanges"));
        QTRY_VERIFY(a.quit());
    }

    // Nothing typed: the app ends at once, nothing asked.
    void nothingTypedQuitsAtOnce_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Ctrl+Q") << "Ctrl+Q";
        QTest::newRow("close") << "close";
    }
    void nothingTypedQuitsAtOnce()
    {
        QFETCH(QString, way);
        QuitApp a;
        a.quitBy(way);
        QTRY_VERIFY(a.quit());
        QVERIFY(!a.question());
    }

    // A card moved just before quitting: the window stays up, showing that
    // it saves, until the move's reply comes, then the app ends; the move is
    // not cut off, and a failure is logged.
    void pendingWriteHoldsQuitUntilItEnds_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("status");
        QTest::newRow("Ctrl+Q, saved") << "Ctrl+Q" << 200;
        QTest::newRow("close, saved") << "close" << 200;
        QTest::newRow("Ctrl+Q, failed") << "Ctrl+Q" << 500;
    }
    void pendingWriteHoldsQuitUntilItEnds()
    {
        QFETCH(QString, way);
        QFETCH(int, status);
        LogCapture log;
        QuitApp a;
        const auto gate = a.moveCardHeld(status);

        a.quitBy(way);
        // The close was refused where it came in; the app could end now only
        // from what that left queued (the grace is far longer).
        drainEvents();
        QVERIFY(!a.quit());
        QVERIFY(!a.question());
        auto* saving = a.find(QStringLiteral("boardSaving"));
        QVERIFY(saving && saving->isVisible());
        QCOMPARE(saving->toolTip(), QStringLiteral("Saving changes…"));

        QElapsedTimer answered;
        answered.start();
        gate->open();
        QTRY_VERIFY_WITH_TIMEOUT(a.quit(), 3000);
        QVERIFY(answered.elapsed() < QuitGuard::writesGrace.count());
        if (status == 200)
            QVERIFY(a.f.service.state.task(a.secondTask)->order < a.f.service.state.task(a.firstTask)->order);
        else
            QTRY_VERIFY(!log.containing(QStringLiteral("Server error")).isEmpty());
    }

    // A write that never answers holds the app for the grace only, and says
    // so in the log.
    void unansweredWriteEndsAfterTheGrace()
    {
        LogCapture log;
        QuitApp a;
        const auto gate = a.moveCardHeld();
        QElapsedTimer clock;
        clock.start();
        a.quitBy(QStringLiteral("Ctrl+Q"));
        QTRY_VERIFY_WITH_TIMEOUT(a.quit(), int(QuitGuard::writesGrace.count()) + 3000);
        QVERIFY(clock.elapsed() >= QuitGuard::writesGrace.count() - 100);
        QCOMPARE(log.containing(QStringLiteral("still unanswered")).size(), 1);
        gate->open();
        QTRY_COMPARE(a.state().activeStore()->pendingWrites(), 0);
    }

    // Held input and a write being sent: the question comes first, then the
    // wait; "Keep Editing" leaves both as they are.
    void questionComesBeforeTheWait()
    {
        QuitApp a;
        a.typeInto(QStringLiteral("newTask"));
        const auto gate = a.moveCardHeld();
        a.quitBy(QStringLiteral("Ctrl+Q"));
        QTRY_VERIFY(a.question());
        a.answer(QStringLiteral("discardChanges"));
        drainEvents();
        QVERIFY(!a.quit());
        gate->open();
        QTRY_VERIFY(a.quit());
    }

    // The desktop session ends (log-out). Where the session manager lets
    // the app ask, typed input is asked about and "Keep Editing" has the
    // session cancelled; where it does not, nothing is asked. Once the end is
    // agreed, the quit the session then sends asks nothing more.
    void sessionEndAsksWhereItMay_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("mayAsk");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("mayEnd");
        QTest::newRow("typed, asked, Keep Editing") << true << true << "keepEditing" << false;
        QTest::newRow("typed, asked, Discard Changes") << true << true << "discardChanges" << true;
        QTest::newRow("typed, no asking allowed") << true << false << "" << true;
        QTest::newRow("nothing typed") << false << true << "" << true;
    }
    void sessionEndAsksWhereItMay()
    {
        QFETCH(bool, typed);
        QFETCH(bool, mayAsk);
        QFETCH(QString, answer);
        QFETCH(bool, mayEnd);
        QuitApp a;
        if (typed)
            a.typeInto(QStringLiteral("newTask"));
        if (!answer.isEmpty())
            a.answerWhenAsked(answer);
        int consulted = 0;
        const bool ended = a.guard()->sessionMayEnd([&] {
            ++consulted;
            return mayAsk;
        });
        QCOMPARE(ended, mayEnd);
        // Asking the session manager for leave to talk can block: only when
        // there is something to ask about.
        QCOMPARE(consulted, typed ? 1 : 0);
        QTRY_VERIFY(!a.question());
        if (!mayEnd) {
            drainEvents();
            QVERIFY(!a.quit());
            QCOMPARE(a.fieldText(), ::typed);
            return;
        }
        a.quitBy(QStringLiteral("close"));
        QTRY_VERIFY(a.quit());
        QVERIFY(!a.question());
    }

    // SIGTERM (what a log-out or `systemctl --user stop` sends) with text
    // typed: nobody can be asked any more, so nothing is; the window's size
    // and place are kept, as Quit keeps them, and the app ends.
    void sigtermKeepsTheWindowAndEnds()
    {
        QuitApp a;
        a.window()->followSessionEnd();
        a.typeInto(QStringLiteral("newTask"));
        QSettings().remove(QString());
        std::raise(SIGTERM);
        QTRY_VERIFY(a.quit());
        QVERIFY(!a.question());
        const QStringList kept = QSettings().allKeys().filter(Settings::windowGeometryKeyPrefix);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(QSettings().value(kept.first()).toByteArray(), a.window()->saveGeometry());
    }

    // While anything in the window holds typed text, the desktop session is
    // asked not to log out; once nothing does, it may again.
    void typedTextHoldsOffLogOut()
    {
        QuitApp a;
        a.window()->followSessionEnd();
        auto* inhibitor = a.window()->findChild<LogoutInhibitor*>(QStringLiteral("logoutInhibitor"));
        QVERIFY(inhibitor);
        QVERIFY(!inhibitor->isInhibited());
        a.typeInto(QStringLiteral("newTask"));
        QTRY_VERIFY(inhibitor->isInhibited());
        qobject_cast<QLineEdit*>(a.field.data())->clear();
        QTRY_VERIFY(!inhibitor->isInhibited());
    }

    // A log-out agreed without a question and then called off elsewhere:
    // once the user is at work again, quitting asks as ever.
    void calledOffLogOutAsksAgain()
    {
        QuitApp a;
        a.typeInto(QStringLiteral("editTask"));
        QVERIFY(a.guard()->sessionMayEnd([] { return false; }));
        QTest::keyClick(a.field, Qt::Key_Exclam);
        a.quitBy(QStringLiteral("close"));
        QTRY_VERIFY(a.question());
        QVERIFY(!a.quit());
    }
};

} // namespace tst_QuitGuard

ZELVANE_TEST_MAIN(tst_QuitGuard::TestQuitGuard)
#include "tst_QuitGuard.moc"
