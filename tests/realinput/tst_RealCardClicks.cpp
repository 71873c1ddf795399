// A real double click on a card, in the whole app under an X server of its
// own: the full task view opens for that card and the selection, and the
// board's scroll, stay what they were before the first press, in the columns
// and in the grid, whether the side panel was closed (the first click opens
// it, and it may then cover the card) or open (the first press lands outside
// it).

#include "RealInput.h"
#include "TestMain.h"
#include "WholeAppFixture.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStandardPaths>

using namespace zelvane;

namespace tst_RealCardClicks {

namespace {

struct Card {
    QString title;
    QRect rect; // on screen, the part in view
};

} // namespace

class TestRealCardClicks : public QObject {
    Q_OBJECT

    // Four columns of three tasks ("To Do 1" …), shown as columns or as the
    // grid, in a window at the screen's top left.
    static void showBoard(WholeAppFixture& w, const QString& viewMode)
    {
        w.f.storeSession();
        w.board = w.f.service.addBoard(QStringLiteral("Launch"), w.f.userId);
        w.f.service.state.board(w.board)->viewMode = viewMode;
        for (const QString& column : {QStringLiteral("To Do"), QStringLiteral("Doing"),
                                      QStringLiteral("Review"), QStringLiteral("Done")}) {
            const QString id = w.f.service.addColumn(w.board, column);
            for (int i = 1; i <= 3; ++i)
                w.f.service.addTask(w.board, id, column + QLatin1Char(' ') + QString::number(i));
        }
        w.app = std::make_unique<ZelvaneApp>(*w.f.state, w.makers);
        w.window()->resize(1300, 800);
        w.window()->move(0, 0);
        w.app->show();
        w.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        QTRY_VERIFY(w.state().authState() == AppState::AuthState::signedIn);
        QTRY_VERIFY(!w.state().isLoadingBoards() && w.state().boards().size() == 1);
        w.state().navigator().setShowTour(false);
        w.state().selectBoard(w.board);
        QTRY_VERIFY(w.state().activeStore() && w.state().activeStore()->tasks().size() == 12);
        QTRY_VERIFY(!cards(w).isEmpty());
    }

    // The cards in view, through what the card lists tell screen readers.
    static QList<Card> cards(const WholeAppFixture& w)
    {
        QList<Card> out;
        for (auto* list : w.window()->findChildren<QAbstractScrollArea*>()) {
            if (list->objectName() != QLatin1String("columnCards") &&
                list->objectName() != QLatin1String("gridCards"))
                continue;
            if (!list->isVisible())
                continue;
            QAccessibleInterface* cards = QAccessible::queryAccessibleInterface(list->viewport());
            // What the board's own scrolling leaves in view.
            const QRect visible = list->viewport()->visibleRegion().boundingRect();
            const QRect view(list->viewport()->mapToGlobal(visible.topLeft()), visible.size());
            for (int i = 0; cards && i < cards->childCount(); ++i) {
                const QRect shown = cards->child(i)->rect() & view;
                if (shown.width() > 40 && shown.height() > 20)
                    out.append({cards->child(i)->text(QAccessible::Name), shown});
            }
        }
        return out;
    }

    static QString previewTitle(const WholeAppFixture& w)
    {
        QWidget* panel = w.find(QStringLiteral("boardSidePanel"));
        if (!panel || !panel->isVisible())
            return {};
        auto* title = panel->findChild<QLabel*>(QStringLiteral("previewTitle"));
        return title && title->isVisible() ? title->text() : QString();
    }

private slots:
    void initTestCase() { ZELVANE_REQUIRE_REAL_INPUT(); }

    void doubleClickOpensTheFullTask_data()
    {
        QTest::addColumn<QString>("viewMode");
        QTest::addColumn<bool>("panelOpen");
        // Which card: "top right", where an opening panel lands; "second",
        // in reading order; "second row", the first of the grid's second
        // row, which another card takes once the grid widens.
        QTest::addColumn<QString>("card");
        QTest::newRow("columns, panel closed, card stays in view") << "traditional" << false << "second";
        QTest::newRow("columns, panel closed, panel opens over the card")
            << "traditional" << false << "top right";
        QTest::newRow("columns, panel open") << "traditional" << true << "second";
        QTest::newRow("grid, panel closed, panel opens over the card") << "grid" << false << "top right";
        QTest::newRow("grid, panel open, the grid reflows as it closes") << "grid" << true << "second row";
    }
    void doubleClickOpensTheFullTask()
    {
        QFETCH(QString, viewMode);
        QFETCH(bool, panelOpen);
        QFETCH(QString, card);
        WholeAppFixture w;
        showBoard(w, viewMode);
        if (QTest::currentTestFailed())
            return;

        // The selection before: the first card's preview, or none.
        QString selected;
        if (panelOpen) {
            const Card first = cards(w).first();
            QVERIFY(realinput::click(first.rect.center()));
            QTRY_COMPARE(previewTitle(w), first.title);
            selected = first.title;
            // The double click below cannot pair with this click, however
            // soon it comes: it lands on another card, and the pointer's move
            // there, further than the double-click distance, ends any pairing.
        }
        QList<Card> shown = cards(w);
        std::sort(shown.begin(), shown.end(), [](const Card& a, const Card& b) {
            return std::pair(a.rect.top(), a.rect.left()) < std::pair(b.rect.top(), b.rect.left());
        });
        Card target = shown.value(1);
        if (card == QLatin1String("top right")) {
            for (const Card& c : shown)
                if (c.rect.top() == shown.first().rect.top())
                    target = c;
            // Where the panel, at least 300 wide, opens.
            const int windowRight = w.window()->mapToGlobal(QPoint(w.window()->width(), 0)).x();
            QVERIFY2(target.rect.center().x() > windowRight - 300, qPrintable(target.title));
        } else if (card == QLatin1String("second row")) {
            for (const Card& c : shown)
                if (c.rect.top() > shown.first().rect.bottom()) {
                    target = c;
                    break;
                }
        }
        QVERIFY(!target.title.isEmpty() && target.title != selected);
        const QString taskId = [&] {
            for (const Task& task : w.state().activeStore()->tasks())
                if (task.title == target.title)
                    return task.id;
            return QString();
        }();

        auto* columns = qobject_cast<QAbstractScrollArea*>(w.find(QStringLiteral("boardColumns")));
        const int scrolled = columns ? columns->horizontalScrollBar()->value() : 0;
        QVERIFY(realinput::doubleClick(target.rect.center()));
        QTRY_VERIFY(w.state().navigator().fullTask());
        QCOMPARE(w.state().navigator().fullTask()->task.title, target.title);
        QTRY_VERIFY(w.find(QStringLiteral("fullTaskView")) &&
                    w.find(QStringLiteral("fullTaskView"))->isVisible());
        // The view loads that task's discussion.
        const auto commentsAsked = [&] {
            for (const RecordedRequest& request :
                 w.f.server.requestsTo(QStringLiteral("/api/brevant/tasks/comments")))
                if (request.queryValue(QStringLiteral("taskId")) == taskId)
                    return true;
            return false;
        };
        QTRY_VERIFY(commentsAsked());
        // The selection as it was before the first press.
        QCOMPARE(previewTitle(w), selected);

        // Closed, the view leaves the board where it was before the first
        // press, not scrolled to the card the first click brought out from
        // under the opening panel.
        QVERIFY(realinput::key(QStringLiteral("Escape")));
        QTRY_VERIFY(!w.state().navigator().fullTask());
        if (columns && columns->isVisible())
            QTRY_COMPARE(columns->horizontalScrollBar()->value(), scrolled);
    }
};

} // namespace tst_RealCardClicks

ZELVANE_TEST_MAIN(tst_RealCardClicks::TestRealCardClicks)
#include "tst_RealCardClicks.moc"
