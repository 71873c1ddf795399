// Quitting with real keys: the whole app in a real window under an X server
// of its own, keys and pointer driven by xdotool, so Ctrl+Q goes the way a
// user's does (typed into a text field that has the keyboard).

#include "EventQueue.h"
#include "RealInput.h"
#include "TestMain.h"
#include "WholeAppFixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

using namespace zelvane;

namespace tst_RealQuit {
namespace input = zelvane::realinput;

namespace {

struct RealApp : WholeAppFixture {
    RealApp() { showBoard(QSize(1200, 760)); }

    QWidget* shown(const QString& name) const
    {
        for (QWidget* widget : window()->findChildren<QWidget*>(name))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
};

} // namespace

class TestRealQuit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZELVANE_REQUIRE_REAL_INPUT();
        useTemporarySettings();
    }

    // A title typed into the new-task panel: Ctrl+Q asks; Return (the
    // question's default, "Keep Editing") keeps the app and the title;
    // Ctrl+Q again and a click on "Discard Changes" end the app.
    void ctrlQAsksAboutATypedTitle()
    {
        RealApp a;
        a.state().navigator().sendBoardCommand(BoardCommand::newTask);
        QWidget* panel = nullptr;
        QTRY_VERIFY((panel = a.shown(QStringLiteral("newTaskView"))));
        auto* title = panel->findChild<QLineEdit*>(QStringLiteral("titleField"));
        QVERIFY(title);
        QVERIFY(input::click(input::centreOf(title)));
        QTRY_VERIFY(title->hasFocus());
        QVERIFY(input::type(QStringLiteral("Call the printer")));
        QTRY_COMPARE(title->text(), QStringLiteral("Call the printer"));

        QVERIFY(input::key(QStringLiteral("ctrl+q")));
        QTRY_VERIFY(a.shown(QStringLiteral("discardDialog")));
        QVERIFY(input::key(QStringLiteral("Return")));
        QTRY_VERIFY(!a.shown(QStringLiteral("discardDialog")));
        // Whatever the answer set going has run.
        QVERIFY(drainEventQueue());
        QVERIFY(a.window()->isVisible());
        QCOMPARE(title->text(), QStringLiteral("Call the printer"));

        QVERIFY(input::key(QStringLiteral("ctrl+q")));
        QTRY_VERIFY(a.shown(QStringLiteral("discardDialog")));
        QVERIFY(input::click(input::centreOf(a.shown(QStringLiteral("discardChanges")))));
        QTRY_VERIFY(!a.window()->isVisible());
    }

    // Nothing typed: Ctrl+Q ends the app at once.
    void ctrlQWithNothingTypedQuits()
    {
        RealApp a;
        QVERIFY(input::key(QStringLiteral("ctrl+q")));
        QTRY_VERIFY(!a.window()->isVisible());
        QVERIFY(!a.shown(QStringLiteral("discardDialog")));
    }
};

} // namespace tst_RealQuit

ZELVANE_TEST_MAIN(tst_RealQuit::TestRealQuit)
#include "tst_RealQuit.moc"
