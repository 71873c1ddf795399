// The full task view left open while another board is selected under it:
// the whole program on the real client and the in-memory service. Its
// checklist ticks and its deletion go to the board the view belongs to, or,
// once a teammate has deleted that board, show the service's refusal where
// the user made them.

#include "../shell/WholeAppFixture.h"
#include "Confirmations.h"
#include "ErrorLineCheck.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace zelvane;

namespace tst_FullTaskViewBoardSwitch {

class TestFullTaskViewBoardSwitch : public QObject {
    Q_OBJECT

    // The requests of one method to one path, in the order sent.
    static QList<RecordedRequest> sent(const WholeAppFixture& w, const QByteArray& method,
                                       const QString& path)
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : w.f.server.requests())
            if (r.method == method && r.path == path)
                out.append(r);
        return out;
    }
    // The view's shown widget of that name (cards build their content again
    // and leave hidden ones behind until they are deleted).
    template <typename T> static T* shown(QWidget* view, const QString& name)
    {
        for (T* w : view->findChildren<T*>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    static QString shownText(QWidget* view, const QString& name)
    {
        const QLabel* label = shown<QLabel>(view, name);
        return label ? label->text() : QString();
    }

    // What a teammate's deletion of a board leaves at the service.
    static void deleteBoardAtTheService(WholeAppFixture& w, const QString& board)
    {
        FakeServiceState& state = w.f.service.state;
        state.tasks.removeIf([&](const FakeTask& t) { return t.boardId == board; });
        state.columns.removeIf([&](const FakeColumn& c) { return c.boardId == board; });
        state.boards.removeIf([&](const FakeBoard& b) { return b.id == board; });
    }

    // Signs in with the board shown, each card created by the user with a
    // checklist of one item, and a second board, "Elsewhere", whose id it
    // returns.
    static QString showBoardWithChecklists(WholeAppFixture& w)
    {
        w.showBoard();
        for (const QString& id : {w.firstTask, w.secondTask}) {
            FakeTask* task = w.f.service.state.task(id);
            task->createdBy = w.f.userId;
            task->checklist = {
                FakeChecklistItem{QStringLiteral("c1"), QStringLiteral("Book a room"), false, {}, {}}};
        }
        const QString elsewhere = w.f.service.addBoard(QStringLiteral("Elsewhere"), w.f.userId);
        awaitTask(w.state().loadBoards());
        awaitTask(w.state().activeStore()->refresh());
        return elsewhere;
    }

    // Opens the first card from the keyboard, as a user would, and returns
    // its full task view once the checklist shows; none when it does not.
    static QWidget* openFirstCard(WholeAppFixture& w)
    {
        QWidget* cards = w.find(QStringLiteral("columnCards"));
        if (!cards)
            return nullptr;
        cards->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cards, Qt::Key_Down);
        QTest::keyClick(cards, Qt::Key_Return);
        QWidget* view = nullptr;
        if (!waitFor([&] {
                return w.state().navigator().fullTask() && (view = w.find(QStringLiteral("fullTaskView"))) &&
                       view->isVisible() && shown<QCheckBox>(view, QStringLiteral("checklistDone"));
            }))
            return nullptr;
        return view;
    }

    // The main window switched to board `id` by a board link from a second
    // launch; the screen it replaced, and whatever that let go, is gone.
    static bool switchByLink(WholeAppFixture& w, const QString& id)
    {
        w.app->openURL(QUrl(QStringLiteral("zelvane://board/") + id));
        const bool switched =
            waitFor([&] { return w.state().activeStore() && w.state().activeStore()->boardId() == id; });
        drainEvents();
        return switched;
    }

private slots:
    void initTestCase() { useTemporarySettings(); }

    // A write from the view of a board no longer shown reloads that board:
    // what a teammate changed meanwhile shows, and the view's checklist
    // summary agrees with its checklist.
    void writesReloadTheirBoard_data()
    {
        QTest::addColumn<QString>("write");
        for (const char* write : {"checklist tick", "edit", "comment"})
            QTest::newRow(write) << QString::fromLatin1(write);
    }
    void writesReloadTheirBoard()
    {
        QFETCH(QString, write);
        WholeAppFixture w;
        const QString elsewhere = showBoardWithChecklists(w);
        QWidget* view = openFirstCard(w);
        QVERIFY(view);
        QVERIFY(switchByLink(w, elsewhere));
        const QString taskId = w.state().navigator().fullTask()->task.id;
        w.f.service.state.task(taskId)->title = QStringLiteral("Renamed by a teammate");
        w.f.server.clearRequests();

        if (write == u"checklist tick") {
            shown<QCheckBox>(view, QStringLiteral("checklistDone"))->click();
        } else if (write == u"edit") {
            QTest::mouseClick(view->findChild<QWidget*>(QStringLiteral("editButton")), Qt::LeftButton);
            QWidget* panel = nullptr;
            QTRY_VERIFY((panel = w.find(QStringLiteral("taskDetailView"))) && panel->isVisible());
            auto* description =
                panel->findChild<QWidget*>(QStringLiteral("descriptionEditor"))->findChild<QPlainTextEdit*>();
            QTest::keyClicks(description, QStringLiteral("Chairs for twelve."));
            auto* save = panel->findChild<QWidget*>(QStringLiteral("saveButton"));
            QTRY_VERIFY(save->isEnabled());
            const QPointer<QWidget> shownPanel(panel);
            QTest::mouseClick(save, Qt::LeftButton);
            // Saved, the panel closes and goes.
            QTRY_VERIFY(!shownPanel || !shownPanel->isVisible());
        } else {
            auto* editor =
                view->findChild<QWidget*>(QStringLiteral("commentEditor"))->findChild<QPlainTextEdit*>();
            QTRY_VERIFY(editor->isEnabled());
            QTest::keyClicks(editor, QStringLiteral("Booked."));
            QTest::mouseClick(view->findChild<QWidget*>(QStringLiteral("sendComment")), Qt::LeftButton);
        }
        QTRY_COMPARE(shownText(view, QStringLiteral("taskTitle")), QStringLiteral("Renamed by a teammate"));
        QVERIFY(
            !sent(w, "GET", QStringLiteral("/api/brevant/boards/") + w.board + QStringLiteral("/bootstrap"))
                 .isEmpty());
        if (write == u"checklist tick") {
            QCOMPARE(shownText(view, QStringLiteral("checklistProgress")), QStringLiteral("1 of 1 done"));
            QWidget* summary = view->findChild<QWidget*>(QStringLiteral("summarySidebar"));
            const auto summaryShows = [summary](const QString& text) {
                const QList<QLabel*> labels = summary->findChildren<QLabel*>();
                return std::any_of(labels.cbegin(), labels.cend(),
                                   [&](const QLabel* l) { return l->isVisible() && l->text() == text; });
            };
            QTRY_VERIFY(summaryShows(QStringLiteral("Checklist 1/1")));
        }
    }

    void writesGoToItsOwnBoard_data()
    {
        QTest::addColumn<bool>("boardDeleted");
        QTest::newRow("another board opened by a board link") << false;
        QTest::newRow("its board deleted by a teammate") << true;
    }

    void writesGoToItsOwnBoard()
    {
        QFETCH(bool, boardDeleted);
        WholeAppFixture w;
        const QString elsewhere = showBoardWithChecklists(w);
        QWidget* view = openFirstCard(w);
        QVERIFY(view);
        const QString taskId = w.state().navigator().fullTask()->task.id;
        const QPointer<QWidget> openView(view);

        if (boardDeleted) {
            deleteBoardAtTheService(w, w.board);
            awaitTask(w.state().loadBoards());
        } else {
            QVERIFY(switchByLink(w, elsewhere));
        }
        QTRY_VERIFY(w.state().activeStore() && w.state().activeStore()->boardId() == elsewhere);
        // The board screen that was replaced, and whatever it let go, is gone.
        drainEvents();
        QVERIFY(openView && openView->isVisible());
        QVERIFY(w.state().navigator().fullTask());
        w.f.server.clearRequests();

        // A tick is sent to the task's board; refused there, it is undone on
        // screen and the refusal shows under the checklist.
        shown<QCheckBox>(view, QStringLiteral("checklistDone"))->click();
        QTRY_COMPARE(sent(w, "PATCH", QStringLiteral("/api/brevant/tasks")).size(), 1);
        const QJsonObject body =
            QJsonDocument::fromJson(sent(w, "PATCH", QStringLiteral("/api/brevant/tasks")).first().body)
                .object();
        QCOMPARE(body.value(QStringLiteral("id")).toString(), taskId);
        QCOMPARE(body.value(QStringLiteral("checklist"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QStringLiteral("completed")),
                 true);
        if (boardDeleted) {
            QTRY_COMPARE(shownText(view, QStringLiteral("checklistError")), QStringLiteral("Task not found"));
            QVERIFY(showsErrorLine(shown<QWidget>(view, QStringLiteral("checklistError")), view));
            QTRY_VERIFY(!shown<QCheckBox>(view, QStringLiteral("checklistDone"))->isChecked());
            QCOMPARE(shownText(view, QStringLiteral("checklistProgress")), QStringLiteral("0 of 1 done"));
        } else {
            QTRY_VERIFY(w.f.service.state.task(taskId)->checklist.first().completed);
            sendMarker(*w.f.api); // the save's reply has reached the view
            QVERIFY(shown<QCheckBox>(view, QStringLiteral("checklistDone"))->isChecked());
            QCOMPARE(shownText(view, QStringLiteral("checklistProgress")), QStringLiteral("1 of 1 done"));
            QVERIFY(!shown<QLabel>(view, QStringLiteral("checklistError")));
        }

        // "Delete Task" deletes it on its board and closes the view; refused,
        // the view stays with the refusal on its error line.
        QTest::mouseClick(view->findChild<QWidget*>(QStringLiteral("deleteButton")), Qt::LeftButton);
        answerConfirmation(view, QStringLiteral("deleteConfirmation"), confirmAnswer(),
                           QStringLiteral("Delete this task permanently?"));
        QTRY_COMPARE(sent(w, "DELETE", QStringLiteral("/api/brevant/tasks")).size(), 1);
        QCOMPARE(
            sent(w, "DELETE", QStringLiteral("/api/brevant/tasks")).first().queryValue(QStringLiteral("id")),
            taskId);
        if (boardDeleted) {
            QTRY_COMPARE(shownText(view, QStringLiteral("errorText")), QStringLiteral("Task not found"));
            QVERIFY(openView && openView->isVisible());
            QVERIFY(w.state().navigator().fullTask());
        } else {
            QTRY_VERIFY(!w.state().navigator().fullTask());
            QTRY_VERIFY(!openView || !openView->isVisible());
            QVERIFY(!w.f.service.state.task(taskId));
        }
    }
};

} // namespace tst_FullTaskViewBoardSwitch

ZELVANE_TEST_MAIN(tst_FullTaskViewBoardSwitch::TestFullTaskViewBoardSwitch)
#include "tst_FullTaskViewBoardSwitch.moc"
