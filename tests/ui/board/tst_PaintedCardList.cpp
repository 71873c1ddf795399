// What the pointer does to painted cards, in the columns and the grid: a
// click selects the card under it, a double click opens the full task of
// the card the first press landed on, even when that click moved the cards
// or the side panel came over them, and leaves the selection as it was.

#include "BoardScreenFixture.h"
#include "TestMain.h"
#include "core/session/AppState.h"
#include "ui/board/BoardZoomEnvironment.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/TaskCardPainter.h"
#include "ui/task/TaskPanels.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

using namespace zelvane;

namespace tst_PaintedCardList {

class TestPaintedCardList : public QObject {
    Q_OBJECT

    // The title of the card drawn at a viewport point, through what the
    // list tells screen readers.
    static QString titleAt(QAbstractScrollArea* area, QPoint point)
    {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(area->viewport());
        const QPoint global = area->viewport()->mapToGlobal(point);
        QAccessibleInterface* card = list ? list->childAt(global.x(), global.y()) : nullptr;
        return card ? card->text(QAccessible::Name) : QString();
    }

    // The cards in view, by title, with their rectangles in the window.
    static QList<QPair<QString, QRect>> cardsInView(QWidget* window)
    {
        QList<QPair<QString, QRect>> out;
        for (auto* area : window->findChildren<QAbstractScrollArea*>()) {
            if (!area->isVisible() || (area->objectName() != QLatin1String("columnCards") &&
                                       area->objectName() != QLatin1String("gridCards")))
                continue;
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(area->viewport());
            const QRect visible = area->viewport()->visibleRegion().boundingRect();
            const QRect view(area->viewport()->mapTo(window, visible.topLeft()), visible.size());
            for (int i = 0; list && i < list->childCount(); ++i) {
                const QRect rect(window->mapFromGlobal(list->child(i)->rect().topLeft()),
                                 list->child(i)->rect().size());
                if ((rect & view).width() > 40)
                    out.append({list->child(i)->text(QAccessible::Name), rect & view});
            }
        }
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return std::pair(a.second.top(), a.second.left()) < std::pair(b.second.top(), b.second.left());
        });
        return out;
    }

    // A left press or release as the window system hands it to the window,
    // at a time of its own: Qt pairs two presses into a double click itself,
    // and the side panel's outside-click handling sees the presses as it
    // would a person's.
    static void pointer(QWidget* window, QEvent::Type type, QPoint point, int time)
    {
        QWindow* handle = window->windowHandle();
        qt_handleMouseEvent(handle, point, handle->mapToGlobal(point),
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                            type, Qt::NoModifier, time);
        QCoreApplication::processEvents();
    }
    static void click(QWidget* window, QPoint point, int time)
    {
        pointer(window, QEvent::MouseButtonPress, point, time);
        pointer(window, QEvent::MouseButtonRelease, point, time + 60);
    }

    static QString previewTitle(const BoardScreenFixture& f)
    {
        QWidget* content = f.sidePanelContent();
        auto* title = content && content->isVisible()
                          ? content->findChild<QLabel*>(QStringLiteral("previewTitle"))
                          : nullptr;
        return title ? title->text() : QString();
    }

private slots:
    // Between the two presses the first click changes the board: it opens
    // the preview, which narrows the board and comes over the card, or its
    // press lands outside the open preview, which closes and lets the grid
    // widen. The double click opens the card the first press landed on, and
    // the selection is what it was before that press.
    void doubleClickOpensTheFullTask_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("panelOpen");
        QTest::newRow("columns, panel closed") << QStringLiteral("traditional") << false;
        QTest::newRow("columns, panel open") << QStringLiteral("traditional") << true;
        QTest::newRow("grid, panel closed") << QStringLiteral("grid") << false;
        QTest::newRow("grid, panel open") << QStringLiteral("grid") << true;
    }
    void doubleClickOpensTheFullTask()
    {
        QFETCH(QString, mode);
        QFETCH(bool, panelOpen);
        BoardScreenFixture f;
        installTaskPanels(f.makers);
        int made = 0;
        for (const QString& column : {f.todo, f.doing, f.done})
            for (int i = 0; i < 4; ++i)
                f.addTask(column, QStringLiteral("Card %1").arg(++made));
        f.app.service.state.board(f.boardId)->viewMode = mode;
        awaitTask(f.app.state->loadBoards());
        f.open(QSize(1100, 700));
        QWidget* window = f.window.get();
        QTRY_VERIFY(cardsInView(window).size() >= 4);
        int time = QTest::lastMouseTimestamp + 10'000;

        QString selected;
        if (panelOpen) {
            const auto first = cardsInView(window).first();
            click(window, first.second.center(), time);
            QTRY_COMPARE(previewTitle(f), first.first);
            selected = first.first;
            time += 1000;
        }
        // With the panel closed, the top row's last card, which the opening
        // panel comes over; with it open, the first card of the second row,
        // which another card takes once the grid widens.
        const auto shown = cardsInView(window);
        QPair<QString, QRect> target;
        for (const auto& card : shown)
            if (panelOpen ? card.second.top() > shown.first().second.bottom() && target.first.isEmpty()
                          : card.second.top() == shown.first().second.top())
                target = card;
        QVERIFY(!target.first.isEmpty());
        const QPoint point = target.second.center();
        auto* sidePanel = f.find<QWidget>(QStringLiteral("boardSidePanel"));

        click(window, point, time);
        if (panelOpen) {
            QTRY_VERIFY(!sidePanel->isVisible());
            if (auto* grid = f.find<QAbstractScrollArea>(QStringLiteral("gridCards")))
                QTRY_VERIFY(titleAt(grid, grid->viewport()->mapFrom(window, point)) != target.first);
        } else {
            QTRY_VERIFY(sidePanel->isVisible() &&
                        sidePanel->rect().contains(sidePanel->mapFrom(window, point)));
        }
        pointer(window, QEvent::MouseButtonPress, point, time + 200);
        pointer(window, QEvent::MouseButtonRelease, point, time + 260);
        QTest::lastMouseTimestamp = time + 10'000;

        QVERIFY(f.app.state->navigator().fullTask());
        QCOMPARE(f.app.state->navigator().fullTask()->task.title, target.first);
        QCOMPARE(previewTitle(f), selected);
    }

    void doubleClickOpensTheCardUnderThePointer()
    {
        BoardScreenFixture f;
        f.addTask(f.todo, QStringLiteral("First"));
        f.addTask(f.todo, QStringLiteral("Second"));
        f.open();
        auto* area = f.window->findChildren<QAbstractScrollArea*>(QStringLiteral("columnCards")).first();
        QAccessibleInterface* cards = QAccessible::queryAccessibleInterface(area->viewport());
        const QRect second = cards->child(1)->rect();
        const QPoint point = area->viewport()->mapFromGlobal(second.center());
        QTest::mouseDClick(area->viewport(), Qt::LeftButton, {}, point);
        QVERIFY(f.app.state->navigator().fullTask());
        QCOMPARE(f.app.state->navigator().fullTask()->task.title, QStringLiteral("Second"));
    }

    // A zoom step keeps the card first in view first. It lays out the cards
    // in view at once and the rest while the event loop is idle; the first
    // card in view stays where it is, and in the end every card has its
    // exact size.
    void zoomStepLaysOutTheCardsInViewFirst()
    {
        BoardScreenFixture f;
        for (int i = 0; i < 150; ++i)
            f.addTask(f.todo,
                      QStringLiteral("Card %1 ").arg(i) + QStringLiteral("with more words ").repeated(i % 9));
        BoardView* view = f.open(QSize(1100, 600));
        auto* area = f.window->findChildren<QAbstractScrollArea*>(QStringLiteral("columnCards")).first();
        QAccessibleInterface* cards = QAccessible::queryAccessibleInterface(area->viewport());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
        QCoreApplication::processEvents();
        const QList<Task> tasks = view->store().tasks(f.todo);
        const QString firstInView = cards->child(0)->text(QAccessible::Name);

        f.find<QAbstractButton>(QStringLiteral("zoomInButton"))->click();
        // The columns take their new widths (posted layouts, no timers yet).
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents();
        const qreal zoom = BoardZoomEnvironment::factor(area);
        QVERIFY(zoom > 1);
        const TaskCardStyle style = TaskCardStyle::forZoom(zoom);
        const auto exactHeight = [&](const QString& title, qreal width) {
            for (const Task& task : tasks)
                if (task.title == title)
                    return TaskCardLayout::build(task, width, style, false, {}).size.height();
            return -1.0;
        };
        QVERIFY(cards->childCount() > 0);
        for (int i = 0; i < cards->childCount(); ++i) {
            const QRect rect = cards->child(i)->rect();
            const qreal expected = exactHeight(cards->child(i)->text(QAccessible::Name), rect.width());
            QVERIFY2(qAbs(rect.height() - expected) <= 2,
                     qPrintable(QStringLiteral("%1: %2 vs %3 at %4")
                                    .arg(cards->child(i)->text(QAccessible::Name))
                                    .arg(rect.height())
                                    .arg(expected)
                                    .arg(rect.width())));
        }
        const QString anchor = cards->child(0)->text(QAccessible::Name);
        QCOMPARE(anchor, firstInView);
        const int anchorTop = cards->child(0)->rect().top();

        // Idle: every card laid out, the first in view unmoved.
        const qreal width = cards->child(0)->rect().width();
        qreal content = 2 * ColumnCardList::listPadding + (tasks.size() - 1) * 8 * zoom;
        for (const Task& task : tasks)
            content += TaskCardLayout::build(task, width, style, false, {}).size.height();
        QScrollBar* bar = area->verticalScrollBar();
        QTRY_VERIFY2_WITH_TIMEOUT(
            qAbs(bar->maximum() + area->viewport()->height() - content) <= 2,
            qPrintable(
                QStringLiteral("%1 vs %2").arg(bar->maximum() + area->viewport()->height()).arg(content)),
            10000);
        QCOMPARE(cards->child(0)->text(QAccessible::Name), anchor);
        QVERIFY2(qAbs(cards->child(0)->rect().top() - anchorTop) <= 1,
                 qPrintable(QStringLiteral("%1 vs %2").arg(cards->child(0)->rect().top()).arg(anchorTop)));
    }

    // The card the keyboard is on stays whole in view through zoom steps
    // from the keyboard, in the columns and the grid, even where it sat at
    // the bottom of the view and every card grows.
    void zoomKeepsTheKeyboardCardInView_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<QKeySequence::StandardKey>("step");
        QTest::addColumn<int>("steps");
        QTest::newRow("columns, zoom in") << false << QKeySequence::ZoomIn << 3;
        QTest::newRow("columns, zoom out") << false << QKeySequence::ZoomOut << 3;
        QTest::newRow("grid, zoom in") << true << QKeySequence::ZoomIn << 3;
        QTest::newRow("grid, zoom out") << true << QKeySequence::ZoomOut << 3;
    }
    void zoomKeepsTheKeyboardCardInView()
    {
        QFETCH(bool, grid);
        QFETCH(QKeySequence::StandardKey, step);
        QFETCH(int, steps);
        BoardScreenFixture f;
        for (int i = 0; i < 60; ++i)
            f.addTask(f.todo,
                      QStringLiteral("Card %1 ").arg(i) + QStringLiteral("with more words ").repeated(i % 5));
        if (grid) {
            f.app.service.state.board(f.boardId)->viewMode = QStringLiteral("grid");
            awaitTask(f.app.state->loadBoards());
        }
        f.open(QSize(1100, 600));
        const QString name = grid ? QStringLiteral("gridCards") : QStringLiteral("columnCards");
        QTRY_VERIFY(f.find<QAbstractScrollArea>(name) && f.find<QAbstractScrollArea>(name)->isVisible());
        auto* area = f.find<QAbstractScrollArea>(name);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 3);
        QCoreApplication::processEvents();
        QAccessibleInterface* cards = QAccessible::queryAccessibleInterface(area->viewport());
        // The last card wholly in view takes the keyboard.
        const QRect view(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        QString keyboardCard;
        for (int i = 0; i < cards->childCount(); ++i)
            if (view.contains(cards->child(i)->rect()))
                keyboardCard = cards->child(i)->text(QAccessible::Name);
        QVERIFY(!keyboardCard.isEmpty());
        auto* list = dynamic_cast<PaintedCardList*>(area);
        QVERIFY(list);
        QString taskId;
        for (const Task& task : f.view->store().tasks())
            if (task.title == keyboardCard)
                taskId = task.id;
        QVERIFY(list->focusCard(taskId));
        QTRY_VERIFY(area->hasFocus());

        const qreal before = BoardZoomEnvironment::factor(area);
        for (int i = 0; i < steps; ++i) {
            QTest::keySequence(area, QKeySequence(step));
            // The cards take their new sizes before the next step.
            QTRY_VERIFY(!area->property("layingOut").toBool());
        }
        QTRY_VERIFY(qAbs(BoardZoomEnvironment::factor(area) - before) > 0.05);
        QCoreApplication::sendPostedEvents();
        QRect shown;
        for (int i = 0; i < cards->childCount(); ++i)
            if (cards->child(i)->text(QAccessible::Name) == keyboardCard)
                shown = cards->child(i)->rect();
        const QRect nowView(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        QVERIFY2(nowView.contains(shown), qPrintable(QStringLiteral("%1: (%2, %3) %4×%5 outside %6…%7")
                                                         .arg(keyboardCard)
                                                         .arg(shown.x())
                                                         .arg(shown.y())
                                                         .arg(shown.width())
                                                         .arg(shown.height())
                                                         .arg(nowView.top())
                                                         .arg(nowView.bottom())));
    }
};

} // namespace tst_PaintedCardList

ZELVANE_TEST_MAIN(tst_PaintedCardList::TestPaintedCardList)
#include "tst_PaintedCardList.moc"
