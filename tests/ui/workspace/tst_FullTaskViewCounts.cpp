// The full task view of a task that teammates filled by the hundred, one
// table over each long list it shows (the discussion, the checklist, the
// attachments): what is built is bounded by the view, the end of the list
// shows when scrolled to, the keyboard walks its rows in order, and a
// teammate's change while the user reads leaves the rows in view alone.

#include "AppStateFixture.h"
#include "FullTaskWindow.h"
#include "QuietWaits.h"
#include "StandInMakers.h"
#include "TestMain.h"
#include "core/board/BoardStore.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/LazyRowList.h"
#include "ui/kit/OverlayHost.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/workspace/FullTaskView.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace zelvane;

namespace tst_FullTaskViewCounts {

namespace {

constexpr int count = 400;

enum class List { comments, checklist, attachments };

} // namespace

class TestFullTaskViewCounts : public QObject {
    Q_OBJECT

    std::unique_ptr<AppStateFixture> f;
    std::unique_ptr<BoardStore> store;
    std::unique_ptr<QWidget> window;
    QPointer<FullTaskView> view;
    ScreenMakers makers = standInMakers();
    QString boardId;
    QString taskId;

    FakeService& fake() { return f->service; }

    void open(List list)
    {
        boardId = fake().addBoard(QStringLiteral("Roadmap"), f->userId);
        const QString column = fake().addColumn(boardId, QStringLiteral("Inbox"));
        switch (list) {
        case List::comments:
            taskId = fake().addTaskWithComments(boardId, column, count);
            break;
        case List::checklist:
            taskId = fake().addTaskWithChecklist(boardId, column, count);
            break;
        case List::attachments:
            taskId = fake().addTaskWithAttachments(boardId, column, count);
            break;
        }
        store = std::make_unique<BoardStore>(boardId, *f->api);
        awaitTask(f->state->loadBoards());
        awaitTask(store->refresh());
        showFullTask(window, view, *f->state, makers, fullTaskRequest(*store, taskId));
        QTRY_VERIFY(!view->controller().workspace().commentsLoading());
        QTRY_VERIFY(rows() && rows()->count() == count);
        settle();
    }
    LazyRowList* rows() const
    {
        static const QHash<List, QString> names{{List::comments, QStringLiteral("commentRows")},
                                                {List::checklist, QStringLiteral("checklistRows")},
                                                {List::attachments, QStringLiteral("attachmentRows")}};
        QFETCH(List, list);
        return view->findChild<LazyRowList*>(names.value(list));
    }
    QScrollArea* scroll() const { return view->findChild<QScrollArea*>(QStringLiteral("cardScroll")); }
    void settle() const
    {
        QTRY_VERIFY(!rows()->property("building").toBool());
        drainEvents();
    }
    // The first Tab stop of a row.
    static QWidget* stopOf(QWidget* row)
    {
        for (QWidget* w : row->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
                return w;
        return nullptr;
    }

private slots:
    void init()
    {
        useTemporarySettings();
        makers = standInMakers();
        f = std::make_unique<AppStateFixture>();
        f->signIn();
    }
    void cleanup()
    {
        window.reset();
        store.reset();
        f.reset();
    }

    void lists_data()
    {
        QTest::addColumn<List>("list");
        QTest::newRow("discussion") << List::comments;
        QTest::newRow("checklist") << List::checklist;
        QTest::newRow("attachments") << List::attachments;
    }

    void builtRowsFollowTheView_data() { lists_data(); }
    void builtRowsFollowTheView()
    {
        QFETCH(List, list);
        open(list);
        LazyRowList* list_ = rows();
        QVERIFY2(list_->builtRows().size() < count / 2,
                 qPrintable(QString::number(list_->builtRows().size())));
        // Scrolled down to the list's end, its last row shows.
        QWidget* last = list_->row(count - 1);
        QVERIFY(last);
        // Rows met on the way are measured, and the last row moves with
        // them until they all are.
        for (int i = 0; i < 5 && last->visibleRegion().isEmpty(); ++i) {
            scroll()->ensureWidgetVisible(last);
            settle();
        }
        QVERIFY(!last->visibleRegion().isEmpty());
        const QPoint below = last->mapTo(list_, QPoint(0, last->height()));
        QCOMPARE(below.y(), list_->height());
        // And so do the rows above it, as the view moves up through them.
        for (int step = 0; step < 6; ++step) {
            scroll()->verticalScrollBar()->setValue(scroll()->verticalScrollBar()->value() - 700);
            settle();
            const QPoint top = list_->mapFrom(scroll()->viewport(), QPoint(40, 400));
            bool shown = false;
            for (QWidget* row : list_->builtRows())
                shown |= row->geometry().contains(top);
            QVERIFY2(shown || !list_->rect().contains(top), qPrintable(QString::number(step)));
        }
    }

    void tabStepsRowByRow_data() { lists_data(); }
    void tabStepsRowByRow()
    {
        QFETCH(List, list);
        open(list);
        LazyRowList* list_ = rows();
        // The first row with a Tab stop (a comment has one where it holds a
        // link).
        QWidget* start = nullptr;
        for (qsizetype i = 0; i < 8 && !start; ++i)
            start = stopOf(list_->buildRow(i));
        QVERIFY(start);
        start->setFocus(Qt::TabFocusReason);
        qsizetype row = list_->indexOf(start);
        // Through more rows than were built at first, each row with a stop
        // in its turn.
        for (int i = 0; i < 2'000 && row < 150; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const qsizetype now = list_->indexOf(QApplication::focusWidget());
            QVERIFY2(now >= row && now <= row + 4,
                     qPrintable(QStringLiteral("%1 after %2").arg(now).arg(row)));
            for (qsizetype skipped = row + 1; skipped < now; ++skipped)
                QVERIFY(!stopOf(list_->row(skipped)));
            row = now;
        }
        QVERIFY(row >= 150);
        QTRY_VERIFY(!QApplication::focusWidget()->visibleRegion().isEmpty());
    }

    // A teammate's comment arrives and another is gone while the user reads
    // the middle of the discussion: the rows in view keep their widgets,
    // and the view shows what it showed.
    void teammateChangesLeaveTheViewAlone_data()
    {
        QTest::addColumn<List>("list");
        QTest::newRow("discussion") << List::comments;
    }
    void teammateChangesLeaveTheViewAlone()
    {
        QFETCH(List, list);
        open(list);
        LazyRowList* list_ = rows();
        QWidget* middle = list_->buildRow(count / 2);
        scroll()->ensureWidgetVisible(middle, 0, 300);
        settle();
        const QPoint before = middle->mapTo(scroll()->viewport(), QPoint());
        QPointer<QWidget> kept = middle;

        const QList<FakeComment> comments = fake().state.commentsOf(taskId);
        fake().state.comments.removeIf([&](const FakeComment& c) { return c.id == comments.at(10).id; });
        FakeComment added;
        added.taskId = taskId;
        added.author = QStringLiteral("Sam Rivera");
        added.content = QStringLiteral("One more thing.");
        fake().addComment(added);
        awaitTask(view->controller().workspace().refreshComments(taskId));
        QTRY_COMPARE(list_->count(), count);
        settle();
        QVERIFY(kept);
        QCOMPARE(list_->indexOf(kept), count / 2 - 1);
        QCOMPARE(kept->mapTo(scroll()->viewport(), QPoint()), before);
    }
};

} // namespace tst_FullTaskViewCounts

ZELVANE_TEST_MAIN(tst_FullTaskViewCounts::TestFullTaskViewCounts)
#include "tst_FullTaskViewCounts.moc"
