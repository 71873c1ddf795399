// What the pointer does to painted cards, in the columns and the grid: a
// click selects the card under it, a double click opens the full task of
// the card the first click landed on, even when that click moved the cards.

#include "BoardScreenFixture.h"
#include "core/session/AppState.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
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
        ContentViewParts::installed().taskPreviewPanel = [&previewed](AppState&, BoardStore&, const Task& task,
                                                                      const QString&, ContentViewParts::Close) {
            previewed << task.title;
            return new QWidget;
        };
        f.open(QSize(1100, 700));
        auto* area = f.window->findChildren<QAbstractScrollArea*>(list).first();

        // A card away from the top left, so that narrowing the board moves it.
        const QPoint point = mode == QLatin1String("grid") ? QPoint(area->viewport()->width() - 30, 150)
                                                           : QPoint(40, 150);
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
};

QTEST_MAIN(TestPaintedCardList)
#include "tst_PaintedCardList.moc"
