// Closing overlays with real hands: the whole app in a real window under an X
// server of its own, the pointer and keys driven by xdotool, so Qt itself
// decides where a click puts the focus and which widget a key reaches.
// "Close" and Escape with a comment draft ask before throwing it away; Escape
// closes Settings after a press on the page's background or on a button.

#include "RealInput.h"
#include "SoftwareAuthenticator.h"
#include "TestMain.h"
#include "WholeAppFixture.h"
#include "ui/account/PasskeysSection.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <utility>

using namespace zelvane;

namespace tst_RealOverlayKeys {
namespace input = zelvane::realinput;

namespace {

// The whole app, signed in with its board open, the window at the screen's
// corner with the X input focus.
struct RealApp : WholeAppFixture {
    RealApp() { showBoard(QSize(1200, 760)); }

    // The "Discard your changes?" question on show, if any.
    QWidget* question() const
    {
        for (QWidget* box : window()->findChildren<QWidget*>(QStringLiteral("discardDialog")))
            if (box->isVisible())
                return box;
        return nullptr;
    }
    // The widget of that name on show, if any.
    QWidget* shown(const QString& name) const
    {
        for (QWidget* widget : window()->findChildren<QWidget*>(name))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
    bool clickOn(const QString& name) const
    {
        QWidget* widget = shown(name);
        return widget && input::click(input::centreOf(widget));
    }
};

} // namespace

class TestRealOverlayKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZELVANE_REQUIRE_REAL_INPUT();
        useTemporarySettings();
    }

    // A comment draft in the full task view: Escape and the toolbar's
    // "Close" both ask; "Keep Editing" (Return, its keyboard default, or a
    // click) keeps the view and the draft; "Discard Changes" closes it.
    void closingAsksAboutTheCommentDraft()
    {
        RealApp a;
        Task task;
        for (const Task& t : a.state().activeStore()->tasks())
            if (t.id == a.firstTask)
                task = t;
        a.state().navigator().setFullTask(
            FullTaskRequest{BoardStoreRef(*a.state().activeStore()), task, QStringLiteral("Launch"), {}});
        QWidget* editor = nullptr;
        QTRY_VERIFY((editor = a.shown(QStringLiteral("commentEditor"))));
        auto* text = editor->findChild<QPlainTextEdit*>();
        QTRY_VERIFY(text->isEnabled());
        // The cards grow as the task's details arrive; once they stand still
        // the discussion, last of them, is scrolled to, as a user would.
        auto* scroll = static_cast<QScrollArea*>(a.shown(QStringLiteral("cardScroll")));
        int lastHeight = -1;
        int unchanged = 0;
        QTRY_VERIFY([&] {
            const int height = scroll->widget()->height();
            unchanged = std::exchange(lastHeight, height) == height ? unchanged + 1 : 0;
            return unchanged >= 3;
        }());
        scroll->ensureWidgetVisible(text);
        // Near the top of the box: its first line.
        const QPoint inBox = input::onScreen(text->viewport(), QPoint(40, 12));
        QTRY_COMPARE(QApplication::widgetAt(inBox), text->viewport());
        QVERIFY(input::click(inBox));
        QTRY_VERIFY(text->hasFocus());
        QVERIFY(input::type(QStringLiteral("Half a thought")));
        QTRY_COMPARE(text->toPlainText(), QStringLiteral("Half a thought"));

        QVERIFY(input::key(QStringLiteral("Escape")));
        QTRY_VERIFY(a.question());
        QVERIFY(input::key(QStringLiteral("Return")));
        QTRY_VERIFY(!a.question());
        QVERIFY(a.state().navigator().fullTask());
        QCOMPARE(text->toPlainText(), QStringLiteral("Half a thought"));

        QVERIFY(a.clickOn(QStringLiteral("closeButton")));
        QTRY_VERIFY(a.question());
        QVERIFY(a.state().navigator().fullTask());
        QVERIFY(a.clickOn(QStringLiteral("keepEditing")));
        QTRY_VERIFY(!a.question());
        QVERIFY(a.state().navigator().fullTask());
        QCOMPARE(text->toPlainText(), QStringLiteral("Half a thought"));

        QVERIFY(a.clickOn(QStringLiteral("closeButton")));
        QTRY_VERIFY(a.question());
        QVERIFY(a.clickOn(QStringLiteral("discardChanges")));
        QTRY_VERIFY(!a.state().navigator().fullTask());
        QVERIFY(!a.question());
    }

    // Escape closes Settings wherever the pointer left the focus: after a
    // press on the page's background, after pressing one of its buttons.
    void escapeClosesSettings_data()
    {
        QTest::addColumn<QString>("press");
        QTest::newRow("page background") << "background";
        QTest::newRow("Add Passkey") << "addPasskey";
    }
    void escapeClosesSettings()
    {
        QFETCH(QString, press);
        // A security key of the test's own, given back however the case ends.
        struct SoftwareKey {
            std::shared_ptr<SoftwareAuthenticator> key = std::make_shared<SoftwareAuthenticator>();
            PasskeysSection::AuthenticatorFactory previous = PasskeysSection::setAuthenticatorFactory(
                [k = key]() -> std::shared_ptr<Authenticator> { return k; });
            ~SoftwareKey() { PasskeysSection::setAuthenticatorFactory(previous); }
        } softwareKey;
        RealApp a;
        a.state().navigator().setBoardPane(BoardPane::security);
        QWidget* add = nullptr;
        QTRY_VERIFY((add = a.shown(QStringLiteral("addPasskey"))));
        QWidget* panel = a.shown(QStringLiteral("settingsPanel"));
        QTRY_VERIFY(panel->isAncestorOf(QApplication::focusWidget())); // it has taken the keyboard
        if (press == u"background") {
            // The bottom corner of the page, below its last control.
            QWidget* detail = a.shown(QStringLiteral("settingsDetail"));
            QVERIFY(detail);
            QVERIFY(
                input::click(input::onScreen(detail, QPoint(detail->width() - 30, detail->height() - 30))));
        } else {
            QVERIFY(input::click(input::centreOf(add)));
            // The registration has run its course (its outcome says so).
            QTRY_VERIFY(add->isEnabled() && a.shown(QStringLiteral("passkeyMessage")));
        }
        QVERIFY(panel->isVisible());
        QVERIFY(input::key(QStringLiteral("Escape")));
        QTRY_VERIFY(!a.shown(QStringLiteral("settingsPanel")));
    }
};

} // namespace tst_RealOverlayKeys

ZELVANE_TEST_MAIN(tst_RealOverlayKeys::TestRealOverlayKeys)
#include "tst_RealOverlayKeys.moc"
