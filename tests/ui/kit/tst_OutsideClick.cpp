#include "QuietWaits.h"
#include "TestMain.h"
#include "ui/kit/OutsideClickDismiss.h"
#include "ui/kit/OverlayHost.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace zelvane;

namespace tst_OutsideClick {

// A press outside an in-window panel closes it once and is swallowed; every
// other press is delivered as usual.
class TestOutsideClick : public QObject {
    Q_OBJECT

    // A widget that counts the presses and the context-menu requests it receives.
    class Target : public QWidget {
    public:
        using QWidget::QWidget;
        int presses = 0;
        int menus = 0;
        std::function<void()> onPress;

    protected:
        void mousePressEvent(QMouseEvent* e) override
        {
            ++presses;
            if (onPress)
                onPress();
            e->accept();
        }
        void contextMenuEvent(QContextMenuEvent* e) override
        {
            ++menus;
            e->accept();
        }
    };

    // A right click as the window system delivers it: through the window, which
    // also raises the context-menu request of the press.
    static void rightClick(QWidget* target, QPoint pos)
    {
        QWindow* window = target->window()->windowHandle();
        const QPoint at = target->mapTo(target->window(), pos);
        QTest::mousePress(window, Qt::RightButton, {}, at);
        QTest::mouseRelease(window, Qt::RightButton, {}, at);
        drainEvents();
    }

    struct Fixture {
        QWidget window;
        Target* below = new Target(&window);
        Target* panel = new Target(&window);
        Target* inner = new Target(panel);
        int dismissals = 0;
        PanelOutsideClickMonitor* monitor = nullptr;

        Fixture()
        {
            window.resize(400, 300);
            below->setGeometry(0, 0, 400, 300);
            panel->setGeometry(100, 50, 200, 150);
            inner->setGeometry(10, 10, 50, 30);
            panel->raise();
            monitor = dismissPanelOnOutsideClick(panel, [this] { ++dismissals; });
            window.show();
        }
    };

private slots:
    void presses_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("dismissals");
        QTest::addColumn<int>("belowPresses");
        QTest::addColumn<int>("panelPresses"); // panel or its child
        QTest::newRow("left outside") << "outside" << int(Qt::LeftButton) << 1 << 0 << 0;
        QTest::newRow("right outside") << "outside" << int(Qt::RightButton) << 1 << 0 << 0;
        QTest::newRow("middle outside") << "outside" << int(Qt::MiddleButton) << 0 << 1 << 0;
        QTest::newRow("left inside panel") << "panel" << int(Qt::LeftButton) << 0 << 0 << 1;
        QTest::newRow("left on control in panel") << "inner" << int(Qt::LeftButton) << 0 << 0 << 1;
        QTest::newRow("right inside panel") << "panel" << int(Qt::RightButton) << 0 << 0 << 1;
    }
    void presses()
    {
        QFETCH(QString, where);
        QFETCH(int, button);
        QFETCH(int, dismissals);
        QFETCH(int, belowPresses);
        QFETCH(int, panelPresses);
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QWidget* target = where == QStringLiteral("outside") ? static_cast<QWidget*>(f.below)
                          : where == QStringLiteral("panel") ? static_cast<QWidget*>(f.panel)
                                                             : static_cast<QWidget*>(f.inner);
        const QPoint pos = where == QStringLiteral("outside") ? QPoint(20, 20) : QPoint(5, 5);
        QTest::mousePress(target, Qt::MouseButton(button), {}, pos);
        QTest::mouseRelease(target, Qt::MouseButton(button), {}, pos);
        QCOMPARE(f.dismissals, dismissals);
        QCOMPARE(f.below->presses, belowPresses);
        QCOMPARE(f.panel->presses + f.inner->presses, panelPresses);
    }

    void rightPressThatDismissesOpensNoMenu_data()
    {
        QTest::addColumn<bool>("hidePanel"); // the action hides the panel, as panels do
        QTest::newRow("panel stays") << false;
        QTest::newRow("panel hidden") << true;
    }
    void rightPressThatDismissesOpensNoMenu()
    {
        QFETCH(bool, hidePanel);
        Fixture f;
        if (hidePanel)
            f.monitor->setOnDismiss([&f] {
                ++f.dismissals;
                f.panel->hide();
            });
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        rightClick(f.below, QPoint(20, 20));
        QCOMPARE(f.dismissals, 1);
        QCOMPARE(f.below->presses, 0);
        QCOMPARE(f.below->menus, 0);

        // The next right click is an ordinary one again: inside the panel, or
        // below once the panel is gone.
        Target* next = hidePanel ? f.below : f.panel;
        rightClick(next, QPoint(5, 5));
        QCOMPARE(f.dismissals, 1);
        QCOMPARE(next->presses, 1);
        QCOMPARE(next->menus, 1);
    }

    void mouseUpAndOtherEventsNeverDismiss()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QTest::mouseRelease(f.below, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(f.below, QPoint(30, 30));
        QTest::keyClick(f.below, Qt::Key_Escape);
        QCOMPARE(f.dismissals, 0);
    }

    void disabledThenEnabledWithoutReinstalling()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.monitor->setEnabled(false);
        QTest::mouseClick(f.below, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(f.dismissals, 0);
        QCOMPARE(f.below->presses, 1);
        f.monitor->setEnabled(true);
        QTest::mouseClick(f.below, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(f.dismissals, 1);
        QCOMPARE(f.below->presses, 1);
    }

    void otherWindowsAndHiddenPanelsAreLeftAlone()
    {
        Fixture f;
        Target other;
        other.resize(100, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(f.dismissals, 0);
        QCOMPARE(other.presses, 1);

        // A panel no longer shown has no monitor: a press calls nothing.
        f.panel->hide();
        QVERIFY(!f.monitor->property("monitoring").toBool());
        QTest::mouseClick(f.below, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(f.dismissals, 0);
        QCOMPARE(f.below->presses, 1);
        f.panel->show();
        QVERIFY(f.monitor->property("monitoring").toBool());
    }

    void overlayOverThePanelTakesTheClicks()
    {
        Fixture f;
        auto* host = new OverlayHost(&f.window);
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        auto* sheet = new QPushButton(QStringLiteral("Sheet"));
        host->presentSheet(sheet);
        // The backdrop swallows the press; the panel below stays open.
        QTest::mouseClick(host->findChildren<QWidget*>().first(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(f.dismissals, 0);
        QCOMPARE(f.below->presses, 0);
        host->close(sheet);
        QTest::mouseClick(f.below, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(f.dismissals, 1);
    }

    // The window's menu bar is not "outside": its menu opens, the panel stays.
    void menuBarIsNotOutside()
    {
        QMainWindow window;
        auto* central = new Target;
        window.setCentralWidget(central);
        QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
        file->addAction(QStringLiteral("Quit"));
        auto* panel = new Target(central);
        panel->setGeometry(100, 50, 200, 150);
        int dismissals = 0;
        dismissPanelOnOutsideClick(panel, [&] { ++dismissals; });
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint title = window.menuBar()->actionGeometry(file->menuAction()).center();
        QTest::mouseClick(window.menuBar(), Qt::LeftButton, {}, title);
        QTRY_VERIFY(file->isVisible());
        QCOMPARE(dismissals, 0);
        file->close();
        QTest::mouseClick(central, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(dismissals, 1);
    }

    // The second press of a double click comes as a double click: it goes
    // where its first press went. A panel that the first press opened (as a
    // card's click opens its preview) stays open; after a first press that
    // closed the panel, the double click reaches what lies below (a widget
    // without a double click of its own takes it as a press).
    void doubleClickGoesWhereItsFirstPressWent_data()
    {
        QTest::addColumn<bool>("openedByFirstPress");
        QTest::addColumn<int>("dismissals");
        QTest::addColumn<int>("belowPresses");
        QTest::newRow("panel opened by the first press") << true << 0 << 2;
        QTest::newRow("panel open before") << false << 1 << 1;
    }
    void doubleClickGoesWhereItsFirstPressWent()
    {
        QFETCH(bool, openedByFirstPress);
        QFETCH(int, dismissals);
        QFETCH(int, belowPresses);
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        if (openedByFirstPress) {
            f.panel->hide();
            f.below->onPress = [&f] { f.panel->show(); };
        }
        // Through the window, which pairs the two presses into a double click.
        QTest::mouseDClick(f.window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(f.dismissals, dismissals);
        QCOMPARE(f.below->presses, belowPresses);
        QVERIFY(f.panel->isVisible());
    }

    void deletingThePanelRemovesTheMonitor()
    {
        auto* f = new Fixture;
        QVERIFY(QTest::qWaitForWindowExposed(&f->window));
        Target* below = f->below;
        int dismissals = 0;
        f->monitor->setOnDismiss([&dismissals] { ++dismissals; });
        delete f->panel;
        QTest::mouseClick(below, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(dismissals, 0);
        QCOMPARE(below->presses, 1);
        delete f;
    }
};

} // namespace tst_OutsideClick

ZELVANE_TEST_MAIN(tst_OutsideClick::TestOutsideClick)
#include "tst_OutsideClick.moc"
