// The floating zoom control: buttons, shortcuts and their limits, on real
// widgets offscreen.

#include "AnnouncementLog.h"
#include "QuietWaits.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "core/board/BoardZoom.h"
#include "ui/board/BoardZoomControl.h"
#include "ui/kit/ReturnPressesButtons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace zelvane;

namespace tst_BoardZoomControl {

// Runs a real BoardZoomControl inside a shown window and drives it with mouse clicks, key events
// and setPercent(), then checks the percentage, the drawn label, the button states and the
// percentChanged emissions. A test calls show() with its starting percentage before it touches the
// control, because show() fills both shared pointers. QTest runs cleanup() after every test
// function and every data row, so no zoom value carries over from one to the next. Keys go either
// to the window, to exercise the shortcuts, or to a focused button, to exercise plain keyboard
// use.
class TestBoardZoomControl : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    // Owned by the window through Qt's parent link, so it is valid only between show() and
    // cleanup().
    BoardZoomControl* control = nullptr;

    // The percentage goes in through the constructor, and spies are attached after this returns,
    // so the starting value is never counted as a change.
    void show(int percent)
    {
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        control = new BoardZoomControl(percent, window.get());
        control->move(100, 100);
        window->show();
        // Shortcuts and keyboard focus depend on an active window, so no key may be sent before
        // this wait succeeds.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // The text the percentage button draws.
    QString shownPercent() const
    {
        // The label is read as a Qt property by name, which needs no access to the button's own
        // class; a missing property would give an empty string and fail the comparison.
        return control->findChild<QAbstractButton*>(QStringLiteral("resetButton"))
            ->property("label")
            .toString();
    }

    // Sends the first combination of the sequence to the window rather than to the control, so the
    // shortcut has to work without the control holding focus.
    void press(const QKeySequence& keys)
    {
        QTest::keyClick(window.get(), keys[0].key(), keys[0].keyboardModifiers());
    }

private slots:
    // Return presses a focused button in the app's windows.
    void initTestCase() { installReturnPressesButtons(qApp); }

    // Deleting the window deletes the control with it.
    void cleanup() { window.reset(); }

    // The expected hint comes to 100 by 32: the height is a 24 high button with the inset of 4
    // above and below. The accessible names spell out in words what the buttons only draw as
    // signs.
    void layoutAndTexts()
    {
        show(100);
        QCOMPARE(shownPercent(), QStringLiteral("100%"));
        QCOMPARE(control->findChild<QAbstractButton*>(QStringLiteral("zoomOutButton"))->size(),
                 QSize(24, 24));
        QCOMPARE(control->findChild<QAbstractButton*>(QStringLiteral("resetButton"))->size(), QSize(40, 24));
        QCOMPARE(control->findChild<QAbstractButton*>(QStringLiteral("zoomInButton"))->size(), QSize(24, 24));
        // Inset 4 around, 2 between.
        QCOMPARE(control->sizeHint(), QSize(4 + 24 + 2 + 40 + 2 + 24 + 4, 32));
        QCOMPARE(control->findChild<QAbstractButton*>(QStringLiteral("zoomOutButton"))->toolTip(),
                 QStringLiteral("Zoom out (Ctrl -)"));
        QCOMPARE(control->findChild<QAbstractButton*>(QStringLiteral("resetButton"))->toolTip(),
                 QStringLiteral("Reset to 100% (Ctrl 0)"));
        QCOMPARE(control->findChild<QAbstractButton*>(QStringLiteral("zoomInButton"))->toolTip(),
                 QStringLiteral("Zoom in (Ctrl +)"));
        QCOMPARE(control->findChild<QAbstractButton*>(QStringLiteral("zoomOutButton"))->accessibleName(),
                 QStringLiteral("Zoom out"));
        QCOMPARE(control->findChild<QAbstractButton*>(QStringLiteral("zoomInButton"))->accessibleName(),
                 QStringLiteral("Zoom in"));
        QCOMPARE(control->findChild<QAbstractButton*>(QStringLiteral("resetButton"))->accessibleName(),
                 QStringLiteral("Zoom 100 percent. Reset to 100 percent"));
    }

    // Steps add to the current value instead of rounding to a multiple of ten: 73 goes to 83, back
    // to 73, then 63, and reset gives 100. That makes four changes, and the signal's first
    // argument is the new percentage.
    void clicksStepFromTheShownValue()
    {
        show(73); // shown unchanged, never snapped
        QCOMPARE(shownPercent(), QStringLiteral("73%"));
        QSignalSpy changes(control, &BoardZoomControl::percentChanged);
        QTest::mouseClick(control->findChild<QAbstractButton*>(QStringLiteral("zoomInButton")),
                          Qt::LeftButton);
        QCOMPARE(control->percent(), 83);
        QCOMPARE(shownPercent(), QStringLiteral("83%"));
        QCOMPARE(control->findChild<QAbstractButton*>(QStringLiteral("resetButton"))->accessibleName(),
                 QStringLiteral("Zoom 83 percent. Reset to 100 percent"));
        QTest::mouseClick(control->findChild<QAbstractButton*>(QStringLiteral("zoomOutButton")),
                          Qt::LeftButton);
        QTest::mouseClick(control->findChild<QAbstractButton*>(QStringLiteral("zoomOutButton")),
                          Qt::LeftButton);
        QCOMPARE(control->percent(), 63);
        QTest::mouseClick(control->findChild<QAbstractButton*>(QStringLiteral("resetButton")),
                          Qt::LeftButton);
        QCOMPARE(control->percent(), 100);
        QCOMPARE(changes.size(), 4);
        QCOMPARE(changes.last().first().toInt(), 100);
    }

    void shortcuts_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("to");
        const QKeySequence out(Qt::CTRL | Qt::Key_Minus), in(Qt::CTRL | Qt::Key_Equal),
            reset(Qt::CTRL | Qt::Key_0);
        QTest::newRow("zoom out") << 100 << out << 90;
        QTest::newRow("zoom in is = without shift") << 100 << in << 110;
        // The platform decides what the standard key resolves to, so this row covers its binding
        // while the row above pins Ctrl and =.
        QTest::newRow("zoom in is the desktop's Ctrl++") << 100 << QKeySequence(QKeySequence::ZoomIn) << 110;
        QTest::newRow("zoom out is the desktop's Ctrl+-") << 100 << QKeySequence(QKeySequence::ZoomOut) << 90;
        // The keypad sends the same key code with an extra modifier, which makes it a different
        // combination from the main plus key.
        QTest::newRow("keypad plus") << 100
                                     << QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier,
                                                                     Qt::Key_Plus))
                                     << 110;
        QTest::newRow("keypad minus")
            << 100 << QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))
            << 90;
        QTest::newRow("reset") << 150 << reset << 100;
        QTest::newRow("reset from the bottom") << 50 << reset << 100;
        // A step that would overshoot stops at the limit: 55 less 10 is 45 and ends at 50, and in
        // the next row 195 plus 10 is 205 and ends at 200.
        QTest::newRow("out to the bottom") << 55 << out << 50;
        QTest::newRow("in to the top") << 195 << in << 200;
    }
    void shortcuts()
    {
        QFETCH(int, from);
        QFETCH(QKeySequence, keys);
        QFETCH(int, to);
        show(from);
        AnnouncementLog log;
        press(keys);
        // A shortcut clicks its button as a short animation.
        QTRY_COMPARE(control->percent(), to);
        // The keyboard stays where it was; the new zoom is told.
        QTRY_COMPARE(log.announced(), QStringList{QStringLiteral("Zoom %1 percent").arg(to)});
    }

    // Presses in quick succession each count, however fast they come.
    void quickPressesEachCount_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("to");
        QTest::newRow("ten in from 50") << 50 << int(Qt::Key_Equal) << 10 << 150;
        // Fifteen steps of 10 cover exactly the 150 from 50 to 200, so even the last press still
        // changes the value.
        QTest::newRow("fifteen in from 50 end at the top") << 50 << int(Qt::Key_Equal) << 15 << 200;
        QTest::newRow("three out from 200") << 200 << int(Qt::Key_Minus) << 3 << 170;
    }
    void quickPressesEachCount()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(int, to);
        show(from);
        QSignalSpy changes(control, &BoardZoomControl::percentChanged);
        // No delay or event loop wait separates the presses, so a press can arrive while the
        // previous one's click animation is still running.
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(window.get(), Qt::Key(key), Qt::ControlModifier);
        // Compared at once rather than retried, so the last press must already have taken effect
        // here.
        QCOMPARE(control->percent(), to);
        // One emission per step: 50 to 150 gives 100 / 10 = 10. The absolute value serves the zoom
        // out row, where 200 to 170 gives 3.
        QCOMPARE(changes.size(), qAbs(to - from) / BoardZoom::step);
    }

    // The buttons are Tab stops, pressed with Space or Return.
    void keyboardReachesTheButtons()
    {
        show(100);
        auto* zoomOut = control->findChild<QAbstractButton*>(QStringLiteral("zoomOutButton"));
        zoomOut->setFocus(Qt::TabFocusReason);
        QTest::keyClick(zoomOut, Qt::Key_Space);
        QCOMPARE(control->percent(), 90);
        QTest::keyClick(zoomOut, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 control->findChild<QAbstractButton*>(QStringLiteral("resetButton")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("zoomInButton"));
        // Relies on installReturnPressesButtons() having run in initTestCase().
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(control->percent(), 100);
        // A click leaves the keyboard where it was.
        QVERIFY(!(zoomOut->focusPolicy() & Qt::ClickFocus));
    }

    // At a limit the button and its shortcut do nothing; reset always works.
    void limitsDisableButtonAndShortcut()
    {
        show(200);
        QVERIFY(!control->findChild<QAbstractButton*>(QStringLiteral("zoomInButton"))->isEnabled());
        QVERIFY(control->findChild<QAbstractButton*>(QStringLiteral("zoomOutButton"))->isEnabled());
        QSignalSpy changes(control, &BoardZoomControl::percentChanged);
        press(QKeySequence(Qt::CTRL | Qt::Key_Equal));
        // A retrying comparison would pass immediately when nothing is expected to change, so
        // pending events are run first to give a wrong change time to show up.
        drainEvents();
        QTest::mouseClick(control->findChild<QAbstractButton*>(QStringLiteral("zoomInButton")),
                          Qt::LeftButton);
        QCOMPARE(control->percent(), 200);
        QCOMPARE(changes.size(), 0);

        control->setPercent(50);
        QVERIFY(!control->findChild<QAbstractButton*>(QStringLiteral("zoomOutButton"))->isEnabled());
        QVERIFY(control->findChild<QAbstractButton*>(QStringLiteral("zoomInButton"))->isEnabled());
        QVERIFY(control->findChild<QAbstractButton*>(QStringLiteral("resetButton"))->isEnabled());
        // Drops whatever setPercent() may have emitted, so the count below covers the key press
        // alone.
        changes.clear();
        press(QKeySequence(Qt::CTRL | Qt::Key_Minus));
        drainEvents();
        QCOMPARE(control->percent(), 50);
        QCOMPARE(changes.size(), 0);
        // Beyond the range (a value handed in unclamped) the limits still hold.
        control->setPercent(40);
        // 40 lies below the bottom of 50, so a check for equality with the limit would wrongly
        // leave this button enabled.
        QVERIFY(!control->findChild<QAbstractButton*>(QStringLiteral("zoomOutButton"))->isEnabled());
    }

    // Set ZELVANE_SCREENSHOT_DIR to a folder to look at the control.
    void screenshot()
    {
        const QString folder = screenshotFolder();
        // Skips before any window is made, so ordinary runs write no image.
        if (folder.isEmpty())
            QSKIP("ZELVANE_SCREENSHOT_DIR is not set");
        show(120);
        window->resize(160, 60);
        control->move(14, 14);
        // Twice the window's size in pixels, 320 by 120 for 160 by 60. The device pixel ratio must
        // be set before rendering, or the window would fill only the top left quarter.
        QImage image(window->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        window->render(&image);
        QVERIFY(image.save(folder + QStringLiteral("/zoomcontrol.png")));
    }
};

} // namespace tst_BoardZoomControl

// The Q_OBJECT class is defined in a .cpp, so the .moc include that follows must stay: it supplies
// the meta-object through which QTest finds the private slots.
ZELVANE_TEST_MAIN(tst_BoardZoomControl::TestBoardZoomControl)
#include "tst_BoardZoomControl.moc"
