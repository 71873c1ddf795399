// What the pointer does to painted cards, in the columns and the grid: a
// click selects the card under it, a double click opens the full task of
// the card the first click landed on, even when that click moved the cards.

#include "BoardScreenFixture.h"
#include "core/session/AppState.h"
#include "ui/board/BoardZoomEnvironment.h"
#include "ui/board/ColumnCardList.h"
#include "ui/board/TaskCardPainter.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

using namespace zelvane;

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

    // Pointer events with their own times, as the window system sends them:
    // the second press of a double click comes before the double click.
    static void send(QWidget* widget, QEvent::Type type, QPoint point, ulong time)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, widget->mapToGlobal(point), Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(widget, &event);
    }

private slots:
    void clickThenDoubleClick_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("list");
        QTest::newRow("columns") << QStringLiteral("columns") << QStringLiteral("columnCards");
        QTest::newRow("grid") << QStringLiteral("grid") << QStringLiteral("gridCards");
    }
    void clickThenDoubleClick()
    {
        QFETCH(QString, mode);
        QFETCH(QString, list);
        BoardScreenFixture f;
        for (int i = 0; i < 24; ++i)
            f.addTask(f.todo, QStringLiteral("Card %1").arg(i, 2, 10, QLatin1Char('0')));
        f.app.service.state.board(f.boardId)->viewMode = mode;
        awaitTask(f.app.state->loadBoards());
        QStringList previewed;
        ScreenMakers::installed().taskPreviewPanel = [&previewed](AppState&, BoardStore&, const Task& task,
                                                                  const QString&, ScreenMakers::Close) {
            previewed << task.title;
            return new QWidget;
        };
        f.open(QSize(1100, 700));
        auto* area = f.window->findChildren<QAbstractScrollArea*>(list).first();

        // A card away from the top left, so that narrowing the board moves it.
        const QPoint point =
            mode == QLatin1String("grid") ? QPoint(area->viewport()->width() - 30, 150) : QPoint(40, 150);
        const QString clicked = titleAt(area, point);
        QVERIFY(clicked.startsWith(QLatin1String("Card ")));
        QWidget* viewport = area->viewport();
        const ulong start = 1'000'000;
        send(viewport, QEvent::MouseButtonPress, point, start);
        send(viewport, QEvent::MouseButtonRelease, point, start + 60);
        QCOMPARE(previewed, QStringList{clicked});
        if (mode == QLatin1String("grid")) {
            // The side panel took room: another card is under the pointer now.
            QTRY_VERIFY(titleAt(area, point) != clicked);
        }

        send(viewport, QEvent::MouseButtonPress, point, start + 200);
        send(viewport, QEvent::MouseButtonDblClick, point, start + 200);
        send(viewport, QEvent::MouseButtonRelease, point, start + 260);
        QVERIFY(f.app.state->fullTask());
        QCOMPARE(f.app.state->fullTask()->task.title, clicked);
        // The second click selects nothing more.
        QCOMPARE(previewed.last(), clicked);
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
        QVERIFY(f.app.state->fullTask());
        QCOMPARE(f.app.state->fullTask()->task.title, QStringLiteral("Second"));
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
};

QTEST_MAIN(TestPaintedCardList)
#include "tst_PaintedCardList.moc"
