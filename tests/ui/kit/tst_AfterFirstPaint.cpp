#include "TestMain.h"
#include "ui/kit/AfterFirstPaint.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <memory>

using namespace zelvane;

namespace tst_AfterFirstPaint {
using namespace std::chrono_literals;

// Work put off until the window's first frame runs once: after that frame is
// painted, or before the first key or click that comes sooner, or at its
// latest time when the window never paints; never once its owner is gone.
class TestAfterFirstPaint : public QObject {
    Q_OBJECT

    // A window that notes, at each event it is handed, how often the work had
    // run by then.
    class Window : public QWidget {
    public:
        const int* runs = nullptr;
        int runsAtFirstPaint = -1;
        int runsAtKey = -1;
        int runsAtClick = -1;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            if (runsAtFirstPaint < 0)
                runsAtFirstPaint = *runs;
        }
        void keyPressEvent(QKeyEvent* event) override
        {
            runsAtKey = *runs;
            event->accept();
        }
        void mousePressEvent(QMouseEvent* event) override
        {
            runsAtClick = *runs;
            event->accept();
        }
    };

    static void press(QWidget* window)
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(window, &key);
    }
    static void click(QWidget* window)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &press);
    }

private slots:
    void runsOnceOnItsTrigger_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("first paint") << "paint";
        QTest::newRow("a key before it") << "key";
        QTest::newRow("a click before it") << "click";
        QTest::newRow("never painted, at its latest") << "latest";
    }

    void runsOnceOnItsTrigger()
    {
        QFETCH(QString, trigger);
        int runs = 0;
        Window window;
        window.runs = &runs;
        window.resize(200, 120);
        AfterFirstPaint::run(
            &window, &window, [&runs] { ++runs; }, trigger == QLatin1String("latest") ? 20ms : -1ms);

        if (trigger == QLatin1String("paint")) {
            window.show();
            QTRY_COMPARE(runs, 1);
            // Not in the paint: once it is done.
            QCOMPARE(window.runsAtFirstPaint, 0);
        } else if (trigger == QLatin1String("key")) {
            press(&window);
            QCOMPARE(window.runsAtKey, 1); // before the key is handled
        } else if (trigger == QLatin1String("click")) {
            click(&window);
            QCOMPARE(window.runsAtClick, 1);
        } else {
            QTRY_COMPARE(runs, 1);
        }

        // Nothing later runs it again: paints, keys, clicks, its latest time.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.repaint();
        press(&window);
        click(&window);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
        QCOMPARE(window.runsAtKey, 1);
    }

    void notRunOnceItsOwnerIsGone()
    {
        int runs = 0;
        int laterRuns = 0;
        Window window;
        window.runs = &runs;
        auto owner = std::make_unique<QObject>();
        AfterFirstPaint::run(
            &window, owner.get(), [&runs] { ++runs; }, 10ms);
        owner.reset();
        // Started after it with the same latest time: once this one has
        // run, the other's time has come too.
        AfterFirstPaint::run(
            &window, &window, [&laterRuns] { ++laterRuns; }, 10ms);
        QTRY_COMPARE(laterRuns, 1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(&window);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
};

} // namespace tst_AfterFirstPaint

ZELVANE_TEST_MAIN(tst_AfterFirstPaint::TestAfterFirstPaint)
#include "tst_AfterFirstPaint.moc"
