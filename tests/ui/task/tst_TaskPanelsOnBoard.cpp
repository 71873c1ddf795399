// The task panels in the board screen's side panel and the reviewer picker
// of a card, as installed at start-up: a real board screen on the in-process
// service, driven with the mouse and the keyboard.

#include "../board/BoardScreenFixture.h"
#include "AnnouncementLog.h"
#include "ChoiceRows.h"
#include "TabWalk.h"
#include "TaskPanelFixture.h"
#include "TestMain.h"
#include "core/platform/Settings.h"
#include "core/session/AppState.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/ColumnView.h"
#include "ui/board/TaskCardPainter.h"
#include "ui/kit/HeldInput.h"
#include "ui/task/ReviewerPopover.h"
#include "ui/task/TaskPanels.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

using namespace zelvane;

namespace tst_TaskPanelsOnBoard {

namespace {

struct Screen : BoardScreenFixture {
    QString bob, carol;

    Screen()
    {
        installTaskPanels(makers);
        bob = app.service.addUser(QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
        carol = app.service.addUser(QStringLiteral("Carol"), QStringLiteral("carol@example.org"));
        app.service.addMember(boardId, bob);
        app.service.addMember(boardId, carol);
    }

    ColumnView* column(const QString& id) const
    {
        return find<BoardColumnsView>(QStringLiteral("boardColumns"))->columnView(id);
    }
    ColumnCardList* cards(const QString& columnId) const
    {
        return column(columnId)->findChild<ColumnCardList*>(QStringLiteral("columnCards"));
    }
    void clickCard(const QString& columnId, int index) const
    {
        ColumnCardList* list = cards(columnId);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cardRect(index).center().toPoint());
    }
    void clickAdd(const QString& columnId) const
    {
        QTest::mouseClick(column(columnId)->findChild<QAbstractButton*>(QStringLiteral("columnAddButton")),
                          Qt::LeftButton);
    }
    // What a screen reader hears of the side panel: its role and name.
    QPair<QAccessible::Role, QString> sideHeard() const
    {
        QAccessibleInterface* face =
            QAccessible::queryAccessibleInterface(find<QWidget>(QStringLiteral("boardSidePanel")));
        return {face->role(), face->text(QAccessible::Name)};
    }
    QWidget* panel() const
    {
        QWidget* side = find<QWidget>(QStringLiteral("boardSidePanel"));
        return side && side->isVisible() ? sidePanelContent() : nullptr;
    }
    // The reviewer capsule of a card, in the list's viewport, as the board
    // lays it out.
    QRect capsule(const QString& columnId, int index, bool assignable) const
    {
        ColumnCardList* list = cards(columnId);
        const QRectF card = list->cardRect(index);
        const Task task = list->tasks().tasks.at(index);
        const TaskCardLayout layout =
            TaskCardLayout::build(task, card.width(), TaskCardStyle::forZoom(column(columnId)->zoom()), true,
                                  view->store().members(), assignable);
        return layout.reviewerCapsule->translated(card.topLeft()).toRect();
    }
};

} // namespace

class TestTaskPanelsOnBoard : public QObject {
    Q_OBJECT

private slots:
    // "+" opens the new-task panel for its column; another column's "+"
    // only changes the column, and the board does not close or replace the
    // panel while it holds input. Add Task creates the task and closes it.
    void plusOpensTheNewTaskPanelAndKeepsWhatWasTyped()
    {
        Screen f;
        f.addTask(f.doing, QStringLiteral("Existing"));
        f.open();
        f.clickAdd(f.todo);
        QWidget* panel = f.panel();
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), QStringLiteral("newTaskView"));
        QCOMPARE(f.sideHeard(), qMakePair(QAccessible::Grouping, QStringLiteral("New task")));
        auto* caption = child<QLabel>(panel, QStringLiteral("columnCaption"));
        QCOMPARE(caption->text(), QStringLiteral("ADD TASK TO TO DO"));
        auto* title = child<QLineEdit>(panel, QStringLiteral("titleField"));
        QTRY_VERIFY(title->hasFocus());
        QVERIFY(!HeldInput::anyHeld({panel}));
        QTest::keyClicks(title, QStringLiteral("Plan the launch"));
        QVERIFY(HeldInput::anyHeld({panel}));

        f.clickAdd(f.doing);
        QCOMPARE(f.panel(), panel);
        QCOMPARE(caption->text(), QStringLiteral("ADD TASK TO DOING"));
        QCOMPARE(title->text(), QStringLiteral("Plan the launch"));
        f.clickCard(f.doing, 0);
        QCOMPARE(f.panel(), panel);

        QTest::keyClick(title, Qt::Key_Return);
        QTRY_VERIFY(!f.panel());
        QTRY_COMPARE(f.column(f.doing)->visibleTasks().tasks.size(), 2);
        bool created = false;
        for (const FakeTask& task : f.app.service.state.tasksIn(f.doing))
            created = created || task.title == u"Plan the launch";
        QVERIFY(created);
    }

    // After Add Task the keyboard is on the new task's card, in the columns
    // and in the grid: the card is the list's focused child and is heard,
    // and nothing else takes the keyboard on the way from the panel.
    void addTaskPutsTheKeyboardOnTheNewCard_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::newRow("columns") << false;
        QTest::newRow("grid") << true;
    }
    void addTaskPutsTheKeyboardOnTheNewCard()
    {
        QFETCH(bool, grid);
        Screen f;
        f.addTask(f.doing, QStringLiteral("Existing"));
        f.addTask(f.doing, QStringLiteral("Another"));
        if (grid) {
            f.app.service.state.board(f.boardId)->viewMode = QStringLiteral("grid");
            awaitTask(f.app.state->loadBoards());
        }
        f.open();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.view->openNewTask(f.doing);
        auto* title = child<QLineEdit>(f.panel(), QStringLiteral("titleField"));
        QTRY_VERIFY(title->hasFocus());
        QTest::keyClicks(title, QStringLiteral("Plan the launch"));

        AnnouncementLog heard;
        FocusTrail trail;
        QTest::keyClick(title, Qt::Key_Return);
        QTRY_VERIFY(!f.panel());
        auto* list =
            f.find<QAbstractScrollArea>(grid ? QStringLiteral("gridCards") : QStringLiteral("columnCards"));
        if (!grid)
            list = f.cards(f.doing);
        QTRY_COMPARE(QApplication::focusWidget(), list);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list->viewport());
        QVERIFY(face->focusChild());
        QCOMPARE(face->focusChild()->text(QAccessible::Name), QStringLiteral("Plan the launch"));
        QTRY_VERIFY(heard.focusAndSelection().contains(QStringLiteral("focus Plan the launch")));
        QCOMPARE(heard.focusAndSelection().count(QStringLiteral("focus Plan the launch")), 1);
        for (QWidget* reached : trail.reached())
            QVERIFY2(reached == list, qPrintable(tabwalk::describe(reached)));
    }

    // An empty panel gives way to a click outside it; a click on a card then
    // shows the task's preview, which follows the task through reloads; its
    // close button closes it.
    void cardOpensThePreviewThatFollowsReloads()
    {
        Screen f;
        const QString id = f.addTask(f.todo, QStringLiteral("First words"));
        f.open();
        f.clickAdd(f.todo);
        QCOMPARE(f.panel()->objectName(), QStringLiteral("newTaskView"));
        f.clickCard(f.todo, 0);
        QTRY_VERIFY(!f.panel());
        f.clickCard(f.todo, 0);
        QWidget* preview = f.panel();
        QVERIFY(preview);
        QCOMPARE(preview->objectName(), QStringLiteral("taskPreview"));
        QCOMPARE(f.sideHeard(), qMakePair(QAccessible::Grouping, QStringLiteral("Task preview")));
        QCOMPARE(child<QLabel>(preview, QStringLiteral("previewTitle"))->text(),
                 QStringLiteral("First words"));

        f.app.service.state.task(id)->title = QStringLiteral("Second words");
        f.reload();
        QCOMPARE(f.panel(), preview);
        QTRY_COMPARE(child<QLabel>(preview, QStringLiteral("previewTitle"))->text(),
                     QStringLiteral("Second words"));

        QTest::mouseClick(child<QAbstractButton>(preview, QStringLiteral("closePreview")), Qt::LeftButton);
        QTRY_VERIFY(!f.panel());
    }

    // With reviewers shown on cards, the owner's click on a card's capsule
    // opens the members popover; a switch saves at once and the capsule's
    // title follows the saved list.
    void capsuleOpensTheReviewerPicker()
    {
        Screen f;
        QSettings().setValue(Settings::showReviewersOnCardsKey, true);
        f.addTask(f.todo, QStringLiteral("Needs review"));
        f.open();
        const QRect capsule = f.capsule(f.todo, 0, true);
        QTest::mouseClick(f.cards(f.todo)->viewport(), Qt::LeftButton, {}, capsule.center());
        ReviewerPopover* popover = nullptr;
        QTRY_VERIFY((popover = f.view->findChild<ReviewerPopover*>(QStringLiteral("reviewerPopover"))) &&
                    popover->isVisible());
        QVERIFY(!f.panel()); // the capsule is not a click on the card
        QVERIFY(clickChoice(child<ChoiceList>(popover, QStringLiteral("reviewerRows")), f.carol));
        QTRY_COMPARE(f.cards(f.todo)->tasks().tasks.at(0).reviewerIds(), QStringList{f.carol});
        QCOMPARE(
            TaskCardPainter::reviewerSummary(f.cards(f.todo)->tasks().tasks.at(0), f.view->store().members()),
            QStringLiteral("Carol"));
        popover->close();
        QSettings().remove(Settings::showReviewersOnCardsKey);
    }

    // Without a known user id the capsule shows its summary but no picker.
    void capsuleOfANonOwnerOpensNothing()
    {
        Screen f;
        QSettings().setValue(Settings::showReviewersOnCardsKey, true);
        f.addTask(f.todo, QStringLiteral("Needs review"));
        f.open();
        f.app.state->setUserId(std::nullopt);
        const QRect capsule = f.capsule(f.todo, 0, false);
        QTest::mouseClick(f.cards(f.todo)->viewport(), Qt::LeftButton, {}, capsule.center());
        drainEvents();
        QVERIFY(!f.view->findChild<ReviewerPopover*>());
        QSettings().remove(Settings::showReviewersOnCardsKey);
    }
};

} // namespace tst_TaskPanelsOnBoard

ZELVANE_TEST_MAIN(tst_TaskPanelsOnBoard::TestTaskPanelsOnBoard)
#include "tst_TaskPanelsOnBoard.moc"
