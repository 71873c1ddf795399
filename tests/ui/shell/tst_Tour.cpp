/*
 * Drives the guided tour at two levels: alone, as a sheet on a bare window, and inside the running
 * app with its sign-in state and menus. The bare-window tests press buttons and keys, then read
 * back the step, the announcements, the close count and the stored flag. The app tests check when
 * the tour appears without being asked for. All of them share one stored flag in the settings, so
 * it is removed before each test, and the settings have to be redirected before the first one
 * runs.
 */
#include "AnnouncementLog.h"
#include "AppStateFixture.h"
#include "QuietWaits.h"
#include "StandInMakers.h"
#include "TabWalk.h"
#include "TestMain.h"
#include "core/platform/Settings.h"
#include "ui/kit/Button.h"
#include "ui/kit/OverlayHost.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/shell/AppMenus.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Tour.h"
#include "ui/shell/ZelvaneApp.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSettings>

using namespace zelvane;

namespace tst_Tour {

// The guided tour: its six steps and buttons, the seen flag written by Skip,
// Escape and Done only, shown by itself after the first sign-in and again by
// "Replay Tutorial".
class TestTour : public QObject {
    Q_OBJECT

    static Button* button(QWidget* tour, const QString& text)
    {
        // A hidden button counts as absent, so a null result means "not on show". Tests use that
        // directly for Back on the first step, while those that click the result depend on the
        // button being visible at that step.
        for (auto* b : tour->findChildren<Button*>()) {
            if (b->text() == text && b->isVisible())
                return b;
        }
        return nullptr;
    }
    // Reads through a new QSettings each time; a missing key gives an invalid QVariant, which
    // toBool() turns into false.
    static bool flagStored() { return QSettings().value(GuidedTour::seenKey).toBool(); }

    // A window with an overlay host and a tour on it.
    struct Presented {
        // Declared before the host, which takes it as parent in its own initialiser; members are
        // built in declaration order.
        QWidget window;
        OverlayHost* host = new OverlayHost(&window);
        GuidedTour* tour = new GuidedTour;
        int closed = 0;
        Presented()
        {
            window.resize(900, 700);
            window.show();
            OverlayOptions options;
            // A count and not a bool, so that a second close report for the same tour would show.
            // The lambda holds this, so a Presented has to stay where it was made.
            options.onClosed = [this] { ++closed; };
            host->presentSheet(tour, options);
        }
    };

private slots:
    void initTestCase() { useTemporarySettings(); }
    // Qt Test calls this before each data row too, so one row's stored flag can't make the next
    // row pass.
    void init() { QSettings().remove(GuidedTour::seenKey); }

    void stepsCountersAndButtons()
    {
        // The key is spelled out because it names a value kept between runs: under another key,
        // flags stored earlier would no longer be found.
        QCOMPARE(GuidedTour::seenKey, QStringLiteral("zelvane.tourSeen"));
        Presented p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        GuidedTour* tour = p.tour;
        QCOMPARE(GuidedTour::steps().size(), 6);
        // Steps count from 0 and the counter from 1: i = 0 expects "1 of 6" without Back, i = 5
        // expects "6 of 6" with Done in place of Next. Only five clicks are made, as the last step
        // has no Next.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(tour->step(), i);
            const QString counter = QStringLiteral("%1 of 6").arg(i + 1);
            QCOMPARE(tour->findChild<QLabel*>(QStringLiteral("tourCounter"))->text(), counter);
            QVERIFY(button(tour, QStringLiteral("Skip")));
            QCOMPARE(button(tour, QStringLiteral("Back")) != nullptr, i > 0);
            QVERIFY(button(tour, i == 5 ? QStringLiteral("Done") : QStringLiteral("Next")));
            QVERIFY(!button(tour, i == 5 ? QStringLiteral("Next") : QStringLiteral("Done")));
            if (i < 5)
                QTest::mouseClick(button(tour, QStringLiteral("Next")), Qt::LeftButton);
        }
        QCOMPARE(GuidedTour::steps().first().title, QStringLiteral("Your board"));
        QCOMPARE(GuidedTour::steps().last().title, QStringLiteral("Reviews"));

        // Back from the second step returns to the first and hides Back again.
        while (tour->step() > 1)
            QTest::mouseClick(button(tour, QStringLiteral("Back")), Qt::LeftButton);
        // The loop stops at step 1 after four clicks from step 5, so this click is the one that
        // reaches step 0.
        QTest::mouseClick(button(tour, QStringLiteral("Back")), Qt::LeftButton);
        QCOMPARE(tour->step(), 0);
        QVERIFY(!button(tour, QStringLiteral("Back")));
        QVERIFY(!flagStored());
        QCOMPARE(p.closed, 0);
    }

    // The keyboard stays on Next or Back while the step changes: the new
    // step is announced once each time (nothing the reader is on changed),
    // and Back going away on the first step hands the keyboard to Next, not
    // to a control of the window behind.
    void eachStepIsHeardWhereTheKeyboardIs()
    {
        Presented p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        // QApplication::focusWidget() reports a widget only in the active window, so being exposed
        // is not enough here.
        p.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.window));
        GuidedTour* tour = p.tour;
        // Builds the expected announcement; index 1 gives the second step's title and text, ending
        // in " 2 of 6".
        const auto step = [](int index) -> QString {
            const GuidedTour::Step& s = GuidedTour::steps().at(index);
            return s.title + QStringLiteral(". ") + s.text + QStringLiteral(" %1 of 6").arg(index + 1);
        };
        AnnouncementLog log;

        // The same pointer is pressed twice and compared with the focus widget, so the tour has to
        // keep this button across steps and not replace it.
        Button* next = button(tour, QStringLiteral("Next"));
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(next, Qt::Key_Space);
        QCOMPARE(tour->step(), 1);
        QCOMPARE(QApplication::focusWidget(), next);
        QTest::keyClick(next, Qt::Key_Space);
        QCOMPARE(log.announced(), (QStringList{step(1), step(2)}));

        log.clear();
        Button* back = button(tour, QStringLiteral("Back"));
        back->setFocus(Qt::BacktabFocusReason);
        QTest::keyClick(back, Qt::Key_Space);
        QCOMPARE(tour->step(), 1);
        QCOMPARE(QApplication::focusWidget(), back);
        // Started just before the press that hides Back. The final focus alone would not show a
        // detour through another widget; the trail must hold Next and nothing else.
        FocusTrail trail;
        QTest::keyClick(back, Qt::Key_Space);
        QCOMPARE(tour->step(), 0);
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(trail.reached(), QList<QWidget*>{next});
        QCOMPARE(log.announced(), (QStringList{step(1), step(0)}));
    }

    // The step's words are heard once as the tour opens: the dialog is named
    // by the step's title and its text and counter are labels of their own,
    // so neither the dialog nor its buttons repeat them as descriptions.
    void stepWordsAreSaidOnce()
    {
        Presented p;
        const GuidedTour::Step& s = GuidedTour::steps().at(0);
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(p.tour);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), s.title);
        int labelsSaying = 0;
        // findChildren leaves out the tour itself, hence the separate check of the dialog's
        // description below. Matching with contains also catches the text inside a longer string.
        for (QWidget* w : p.tour->findChildren<QWidget*>()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(!face->text(QAccessible::Description).contains(s.text), qPrintable(w->objectName()));
            labelsSaying += face->text(QAccessible::Name).contains(s.text) ? 1 : 0;
        }
        QVERIFY(!dialog->text(QAccessible::Description).contains(s.text));
        QCOMPARE(labelsSaying, 1);
    }

    void whatWritesTheSeenFlag_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Skip on the first step") << "skip" << true << true;
        QTest::newRow("Escape") << "escape" << true << true;
        QTest::newRow("Done on the last step") << "done" << true << true;
        QTest::newRow("Return through all steps") << "return" << true << true;
        QTest::newRow("Next and Back") << "nextback" << false << false;
        // The row that separates closing from dismissing: the sheet goes away, yet no flag is
        // stored.
        QTest::newRow("closed by other means") << "close" << false << true;
    }
    void whatWritesTheSeenFlag()
    {
        QFETCH(QString, action);
        QFETCH(bool, stored);
        QFETCH(bool, closes);
        Presented p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        // Becomes null by itself if closing deletes the tour.
        QPointer<GuidedTour> tour = p.tour;
        if (action == QStringLiteral("skip")) {
            QTest::mouseClick(button(tour, QStringLiteral("Skip")), Qt::LeftButton);
        } else if (action == QStringLiteral("escape")) {
            // Sent to the focused widget, as a real key press would be; the tour is the fallback
            // because this test doesn't wait for the window to be active.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : tour.data(),
                            Qt::Key_Escape);
        } else if (action == QStringLiteral("done")) {
            // Done is visible only on the last step, so five moves from step 0 to step 5 come
            // first.
            for (int i = 0; i < 5; ++i)
                tour->forward();
            QTest::mouseClick(button(tour, QStringLiteral("Done")), Qt::LeftButton);
        } else if (action == QStringLiteral("return")) {
            // Five presses advance to step 5 and the sixth acts as Done.
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(tour, Qt::Key_Return);
        } else if (action == QStringLiteral("nextback")) {
            tour->forward();
            tour->back();
        } else {
            // Goes through the host, passing by the tour's own skip and finish handling.
            p.host->close(tour);
        }
        // Checked without waiting, so the flag, the close report and the host's count must all be
        // settled when the action returns.
        QCOMPARE(flagStored(), stored);
        QCOMPARE(p.closed, closes ? 1 : 0);
        QCOMPARE(p.host->count(), closes ? 0 : 1);
    }

    void shownAfterFirstSignInAndReplayed()
    {
        AppStateFixture f; // the state reads the (unset) flag when it is made
        QVERIFY(f.state->navigator().showTour());
        const ScreenMakers makers = standInMakers();
        ZelvaneApp app(*f.state, makers);
        // Stored before show(), as the test never signs in by hand and only waits for the state to
        // become signedIn.
        f.storeSession();
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QTRY_COMPARE(f.state->authState(), AppState::AuthState::signedIn);
        OverlayHost* host = app.window()->findChild<OverlayHost*>(QStringLiteral("overlayHost"));
        QTRY_VERIFY(qobject_cast<GuidedTour*>(host->topContent()));
        QTest::mouseClick(button(host->topContent(), QStringLiteral("Skip")), Qt::LeftButton);
        QVERIFY(flagStored());
        QTRY_COMPARE(host->count(), 0);
        // The running state must drop its wish to show the tour as well, not just the stored flag.
        QVERIFY(!f.state->navigator().showTour());

        // "Replay Tutorial" shows a new tour from the first step.
        app.window()
            ->findChild<AppMenus*>(QStringLiteral("menus"))
            ->action(QStringLiteral("Replay Tutorial"))
            ->trigger();
        // No wait here: the menu action has to present the tour before trigger() returns.
        auto* replay = qobject_cast<GuidedTour*>(host->topContent());
        QVERIFY(replay);
        QCOMPARE(replay->step(), 0);
        replay->skip();
        QTRY_COMPARE(host->count(), 0);

        // The next start shows no tour by itself.
        AppStateFixture again;
        // A new state reads the flag that Skip stored above; init() doesn't run within a test, so
        // it is still there.
        QVERIFY(!again.state->navigator().showTour());
    }

    void notShownWhileSignedOut()
    {
        AppStateFixture f;
        const ScreenMakers makers = standInMakers();
        ZelvaneApp app(*f.state, makers);
        app.show();
        QTRY_COMPARE(f.state->authState(), AppState::AuthState::signedOut);
        // The tour is still due, so the empty host below is down to being signed out and not to a
        // stored flag.
        QVERIFY(f.state->navigator().showTour());
        // Lets pending events run first, so that a tour presented late would be counted.
        drainEvents();
        QCOMPARE(app.window()->findChild<OverlayHost*>(QStringLiteral("overlayHost"))->count(), 0);
    }
};

} // namespace tst_Tour

ZELVANE_TEST_MAIN(tst_Tour::TestTour)
#include "tst_Tour.moc"
