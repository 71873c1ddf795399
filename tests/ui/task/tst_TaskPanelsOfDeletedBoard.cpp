// The task panels of a board that a teammate deletes while they are open:
// the whole program on the real client and the in-memory service; the board
// goes from the service and the board list reloads.

#include "../shell/WholeAppFixture.h"
#include "AwaitTask.h"
#include "TestMain.h"
#include "core/session/AppState.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>

using namespace zelvane;

namespace tst_TaskPanelsOfDeletedBoard {

namespace {

const QString typed = QStringLiteral("Half-written");
const QString tasksPath = QStringLiteral("/api/brevant/tasks");

struct DeletedBoardApp : WholeAppFixture {
    QString other;
    QPointer<QWidget> panel;
    QPointer<QWidget> field;
    QString errorLine, createButton;

    DeletedBoardApp()
    {
        showBoard();
        other = f.service.addBoard(QStringLiteral("Other"), f.userId);
        awaitTask(state().loadBoards());
        if (state().boards().size() != 2 || state().selectedBoardID() != std::optional(board))
            qFatal("the second board did not arrive");
    }

    void open(const QString& kind)
    {
        if (kind == u"newTask") {
            state().navigator().sendBoardCommand(BoardCommand::newTask);
            QTRY_VERIFY((panel = find(QStringLiteral("newTaskView"))));
            field = panel->findChild<QLineEdit*>(QStringLiteral("titleField"));
            errorLine = QStringLiteral("createError");
            createButton = QStringLiteral("addTaskButton");
        } else {
            state().navigator().setEditTask(
                EditTaskRequest{state().activeStore(), state().activeStore()->tasks().first()});
            QTRY_VERIFY((panel = find(QStringLiteral("taskDetailView"))));
            field = panel->findChild<QPlainTextEdit*>(QStringLiteral("titleField"));
            errorLine = QStringLiteral("saveErrorText");
            createButton = QStringLiteral("saveButton");
        }
        QVERIFY(field);
    }

    void type() const
    {
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
        if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
            edit->selectAll();
        QTest::keyClicks(field, typed);
    }

    // What a user selecting all of the field would copy.
    QString selectAllOfField() const
    {
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            line->selectAll();
            return line->selectedText();
        }
        auto* edit = qobject_cast<QPlainTextEdit*>(field);
        edit->selectAll();
        return edit->textCursor().selectedText();
    }

    // A teammate deletes the board; the list reloads.
    void deleteBoard()
    {
        FakeServiceState& s = f.service.state;
        s.tasks.removeIf([this](const FakeTask& t) { return t.boardId == board; });
        s.columns.removeIf([this](const FakeColumn& c) { return c.boardId == board; });
        s.boards.removeIf([this](const FakeBoard& b) { return b.id == board; });
        awaitTask(state().loadBoards());
        QCOMPARE(state().selectedBoardID(), std::optional(other));
    }

    int taskWrites() const
    {
        int n = 0;
        for (const RecordedRequest& r : f.server.requests())
            n += r.path == tasksPath && r.method != "GET" ? 1 : 0;
        return n;
    }

    // The next board's screen is on show.
    bool showsOther() const
    {
        for (QWidget* screen : window()->findChildren<QWidget*>(QStringLiteral("boardView")))
            if (screen->isVisible() && screen->property("boardID") == other)
                return true;
        return false;
    }

    bool asking() const
    {
        for (QWidget* box : window()->findChildren<QWidget*>(QStringLiteral("discardDialog")))
            if (box->isVisible())
                return true;
        return false;
    }
};

} // namespace

class TestTaskPanelsOfDeletedBoard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }
    void panelWithInputStaysToBeCopied_data();
    void panelWithInputStaysToBeCopied();
    void panelWithoutInputCloses_data();
    void panelWithoutInputCloses();
    void keptPanelGoesWithTheSession();
};

void TestTaskPanelsOfDeletedBoard::panelWithInputStaysToBeCopied_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("new task") << "newTask";
    QTest::newRow("edit task") << "editTask";
}

// The board screen gives way to the next board, but the panel stays over
// it: it says why nothing can be saved, sends nothing, and its text can be
// selected and copied; its own Cancel then closes it.
void TestTaskPanelsOfDeletedBoard::panelWithInputStaysToBeCopied()
{
    QFETCH(QString, kind);
    DeletedBoardApp a;
    a.open(kind);
    a.type();
    const int writesBefore = a.taskWrites();

    a.deleteBoard();
    QTRY_VERIFY(a.showsOther());
    drainEvents();
    QVERIFY(a.panel && a.panel->isVisible());
    QVERIFY(!a.asking());
    auto* error = a.panel->findChild<QWidget*>(a.errorLine);
    QVERIFY(error && error->isVisible());
    QCOMPARE(error->findChild<QLabel*>(QStringLiteral("errorText"))->text(),
             QStringLiteral("This board was deleted."));
    auto* button = a.panel->findChild<QAbstractButton*>(a.createButton);
    QVERIFY(!button->isEnabled());
    QVERIFY(a.field->isEnabled());
    QCOMPARE(a.selectAllOfField(), typed);

    // Neither the button nor its keys send anything.
    QTest::mouseClick(button, Qt::LeftButton);
    a.field->setFocus();
    if (kind == u"newTask")
        QTest::keyClick(a.field, Qt::Key_Return);
    else
        QTest::keyClick(a.field, Qt::Key_S, Qt::ControlModifier);
    sendMarker(*a.f.api);
    QCOMPARE(a.taskWrites(), writesBefore);

    QTest::mouseClick(a.panel->findChild<QAbstractButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    // Cancel asks before the typed text goes, kept panel or not.
    QTRY_VERIFY(a.asking());
    a.window()->findChild<QAbstractButton*>(QStringLiteral("discardChanges"))->click();
    QTRY_VERIFY(!a.panel);
    QVERIFY(!a.state().navigator().editTask());
    QCOMPARE(a.taskWrites(), writesBefore);
}

void TestTaskPanelsOfDeletedBoard::panelWithoutInputCloses_data()
{
    panelWithInputStaysToBeCopied_data();
}

void TestTaskPanelsOfDeletedBoard::panelWithoutInputCloses()
{
    QFETCH(QString, kind);
    DeletedBoardApp a;
    a.open(kind);
    a.deleteBoard();
    QTRY_VERIFY(!a.panel);
    QVERIFY(!a.state().navigator().editTask());
    QVERIFY(!a.asking());
}

// A panel kept from a deleted board belongs to the session like any other.
void TestTaskPanelsOfDeletedBoard::keptPanelGoesWithTheSession()
{
    DeletedBoardApp a;
    a.open(QStringLiteral("newTask"));
    a.type();
    a.deleteBoard();
    QTRY_VERIFY(a.showsOther());
    drainEvents();
    QVERIFY(a.panel && a.panel->isVisible());
    a.state().signOutLocally();
    QTRY_VERIFY(!a.panel);
}

} // namespace tst_TaskPanelsOfDeletedBoard

ZELVANE_TEST_MAIN(tst_TaskPanelsOfDeletedBoard::TestTaskPanelsOfDeletedBoard)
#include "tst_TaskPanelsOfDeletedBoard.moc"
