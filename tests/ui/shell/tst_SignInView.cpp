/*
 * Drives a SignInView built on the fixture's app state and reads the outcome back from what a user
 * would meet: the visible texts, the accessible names and roles, and the URLs that collect in the
 * fixture's opened list. Each test builds its own Screen, so a banner, a started sign-in or an
 * opened page never reaches the next test. Tests push from two sides, by acting on the view or by
 * changing the app state under it, and then check the other side. Cancel can be found only after a
 * sign-in has been started.
 */
#include "AppStateFixture.h"
#include "ErrorLineCheck.h"
#include "TestMain.h"
#include "core/session/AppLinks.h"
#include "ui/kit/Button.h"
#include "ui/kit/Card.h"
#include "ui/kit/LinkButton.h"
#include "ui/shell/SignInView.h"

#include <QAccessible>
#include <QLabel>
#include <QUrlQuery>

using namespace zelvane;

namespace tst_SignInView {

// The sign-in screen on a real app state: both card states with their texts,
// starting and cancelling a browser sign-in, the error line, and the pages it
// opens.
class TestSignInView : public QObject {
    Q_OBJECT

    struct Screen {
        AppStateFixture f;
        std::unique_ptr<SignInView> view;
        Screen()
        {
            // Set before the view is built, so the view finds the signed-out state from its first
            // look.
            f.state->setAuthState(AppState::AuthState::signedOut);
            view = std::make_unique<SignInView>(*f.state);
            view->resize(800, 760);
            view->show();
        }
        // The view was built on *f.state, so it goes first, while f is still alive. The explicit
        // reset keeps that order even if the two members are swapped.
        ~Screen() { view.reset(); }
        // Gathers texts by widget type, not by place on the screen, so callers sort before
        // comparing. isVisible() also needs visible parents, which is why the view must be shown
        // first. findChildren matches subclasses too: a widget matching two of the three searches
        // would be listed twice and fail the exact comparisons.
        QStringList visibleTexts() const
        {
            QStringList texts;
            for (auto* l : view->findChildren<QLabel*>())
                if (l->isVisible() && !l->text().isEmpty())
                    texts << l->text();
            for (auto* b : view->findChildren<Button*>())
                if (b->isVisible())
                    texts << b->text();
            for (auto* b : view->findChildren<LinkButton*>())
                if (b->isVisible())
                    texts << b->text();
            return texts;
        }
        // Matches the whole text exactly and skips hidden widgets. Null means that no such widget
        // is showing, so a bare QVERIFY on the result checks that a button is there.
        template <typename T> T* visible(const QString& text) const
        {
            for (auto* w : view->findChildren<T*>())
                if (w->isVisible() && w->text() == text)
                    return w;
            return nullptr;
        }
        // Finds the label by object name whether or not it is showing, so tests can also check
        // that it is hidden.
        QLabel* errorLabel() const { return view->findChild<QLabel*>(QStringLiteral("signInError")); }
        // Takes the height the content asks for, not the height the layout gave the card, so spare
        // room in the window does not hide a change.
        int cardHeight() const
        {
            auto* card = view->findChild<Card*>(QStringLiteral("signInCard"));
            return card->sizeHint().height();
        }
    };

private slots:
    void initTestCase() { useTemporarySettings(); }

    void bothStatesWithTheirTexts()
    {
        Screen s;
        QVERIFY(QTest::qWaitForWindowExposed(s.view.get()));
        // The texts name the service in use, where the pages open.
        const QString host = s.f.server.baseUrl().host();
        // host() leaves out the port, so the texts below are expected to show the bare address.
        QCOMPARE(host, QStringLiteral("127.0.0.1"));
        const QStringList common = {
            QStringLiteral("Zelvane"),
            QStringLiteral("Plan the work. Review the PR."),
            QStringLiteral("Kanban boards synced to your GitHub pull requests"),
            QStringLiteral("Your session is stored in the system keyring. Nothing is sent from this app "
                           "except the sign-in "
                           "request."),
            QStringLiteral("Terms and Conditions"),
            QStringLiteral("Privacy Policy"),
        };
        QStringList signIn = common;
        signIn << QStringLiteral("Sign in with your existing Zelvane account")
               << QStringLiteral("This opens ") + host +
                      QStringLiteral(" in your browser. After you sign in, your browser returns you to the "
                                     "app with the same "
                                     "session as the website.")
               << QStringLiteral("Continue with GitHub or browser sign-in")
               << QStringLiteral("Create an account on ") + host + QChar(0x2026) << QStringLiteral("Support");
        QStringList shown = s.visibleTexts();
        shown.sort();
        signIn.sort();
        // Comparing whole lists catches an extra text as well as a missing one. Here that is the 6
        // common texts plus 5, so 11, which leaves no room for an error line.
        QCOMPARE(shown, signIn);
        QCOMPARE(s.view->minimumSize(), QSize(560, 520));

        QTest::mouseClick(s.visible<Button>(QStringLiteral("Continue with GitHub or browser sign-in")),
                          Qt::LeftButton);
        // Checked with no wait in between: the click itself must switch the state, and the texts
        // read below must have followed already.
        QVERIFY(s.f.state->waitingForBrowserSignIn());
        QStringList waiting = common;
        waiting
            << QStringLiteral("Finish signing in in your browser")
            << QStringLiteral("Complete GitHub or email sign-in on ") + host +
                   QStringLiteral(
                       ", then click Open Zelvane if you are asked. This window will update automatically.")
            << QStringLiteral("Open sign-in page again") << QStringLiteral("Cancel");
        shown = s.visibleTexts();
        shown.sort();
        waiting.sort();
        // The 6 common texts plus 4 make 10. The sign-up link, Support and the first button must
        // be gone, not just joined by the new texts.
        QCOMPARE(shown, waiting);
    }

    void startAgainAndCancel()
    {
        Screen s;
        QVERIFY(QTest::qWaitForWindowExposed(s.view.get()));
        QTest::mouseClick(s.visible<Button>(QStringLiteral("Continue with GitHub or browser sign-in")),
                          Qt::LeftButton);
        QCOMPARE(s.f.opened.size(), 1);
        const QUrl first = s.f.opened[0];
        QCOMPARE(first.path(), QStringLiteral("/api/auth/desktop/handoff"));
        // Decoded fully, because the "://" of the redirect may be percent-encoded inside the
        // query.
        QCOMPARE(QUrlQuery(first).queryItemValue(QStringLiteral("redirect"), QUrl::FullyDecoded),
                 QStringLiteral("zelvane://auth"));

        // Each start draws a new state value.
        QTest::mouseClick(s.visible<Button>(QStringLiteral("Open sign-in page again")), Qt::LeftButton);
        QCOMPARE(s.f.opened.size(), 2);
        // A state missing from both URLs would read as empty twice and fail here too.
        QVERIFY(QUrlQuery(s.f.opened[1]).queryItemValue(QStringLiteral("state")) !=
                QUrlQuery(first).queryItemValue(QStringLiteral("state")));

        QTest::mouseClick(s.visible<LinkButton>(QStringLiteral("Cancel")), Qt::LeftButton);
        QVERIFY(!s.f.state->waitingForBrowserSignIn());
        QVERIFY(s.visible<Button>(QStringLiteral("Continue with GitHub or browser sign-in")));
    }

    void errorLineShowsTheBannerAndTakesNoSpaceWithout()
    {
        Screen s;
        QVERIFY(QTest::qWaitForWindowExposed(s.view.get()));
        QVERIFY(!s.errorLabel()->isVisible());
        // The baseline for both height checks below, taken while the error line is hidden.
        const int without = s.cardHeight();

        s.f.state->setGlobalBanner(QStringLiteral("Your session expired. Please sign in again."));
        QVERIFY(s.errorLabel()->isVisible());
        QCOMPARE(s.errorLabel()->text(), QStringLiteral("Your session expired. Please sign in again."));
        // Plain text keeps markup in a banner from being interpreted; it shows as typed.
        QCOMPARE(s.errorLabel()->textFormat(), Qt::PlainText);
        QVERIFY(showsErrorLine(s.errorLabel(), s.view.get()));
        QVERIFY(s.cardHeight() > without);

        // Cancel leaves a banner in place; the next start clears it.
        s.view->cancel();
        // No sign-in has been started at this point, so this also covers a cancel with nothing to
        // cancel.
        QVERIFY(s.errorLabel()->isVisible());
        s.view->startBrowserSignIn();
        QVERIFY(!s.f.state->globalBanner().has_value());
        QVERIFY(!s.errorLabel()->isVisible());
        // Heights are whole numbers, so this means "at most the baseline": with 300 before, 300
        // passes and 301 fails. Equality is not asked for, since the card now shows the waiting
        // texts.
        QCOMPARE(s.cardHeight() < without + 1, true);
        QCOMPARE(s.view->errorLine(), QString());

        // A refused callback reaches the screen as the banner, back in the sign-in state.
        s.f.state->handleDeepLink(QUrl(QStringLiteral("zelvane://auth?code=abc&state=stale")));
        // The start above left the app waiting, so this wait ends only once the callback has been
        // dealt with.
        QTRY_VERIFY(!s.f.state->waitingForBrowserSignIn());
        QVERIFY(s.errorLabel()->isVisible());
        QVERIFY(s.visible<Button>(QStringLiteral("Continue with GitHub or browser sign-in")));
    }

    void pagesOpenInTheBrowser()
    {
        Screen s;
        QVERIFY(QTest::qWaitForWindowExposed(s.view.get()));
        const QString host = s.f.server.baseUrl().host();
        QTest::mouseClick(
            s.visible<LinkButton>(QStringLiteral("Create an account on ") + host + QChar(0x2026)),
            Qt::LeftButton);
        QTest::mouseClick(s.visible<LinkButton>(QStringLiteral("Support")), Qt::LeftButton);
        QTest::mouseClick(s.visible<LinkButton>(QStringLiteral("Terms and Conditions")), Qt::LeftButton);
        QTest::mouseClick(s.visible<LinkButton>(QStringLiteral("Privacy Policy")), Qt::LeftButton);
        // The list keeps the order of the clicks, which the index checks below rely on.
        QCOMPARE(s.f.opened.size(), 4);
        // The account page follows the address in use, not the built-in one.
        QCOMPARE(s.f.opened[0], QUrl(s.f.server.baseUrl().toString() + QStringLiteral("/signup")));
        QCOMPARE(s.f.opened[1], AppLinks::support());
        QCOMPARE(s.f.opened[2], AppLinks::terms());
        QCOMPARE(s.f.opened[3], AppLinks::privacy());

        // Screen readers hear the four as links, named by their words, and
        // can follow them; Cancel, which acts in the app, stays a button.
        for (const QString& text : {QString(QStringLiteral("Create an account on ") + host + QChar(0x2026)),
                                    QStringLiteral("Support"), QStringLiteral("Terms and Conditions"),
                                    QStringLiteral("Privacy Policy")}) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(s.visible<LinkButton>(text));
            QCOMPARE(face->role(), QAccessible::Link);
            QCOMPARE(face->text(QAccessible::Name), text);
            QVERIFY(
                face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
        // Follows the link through the accessibility interface with no mouse event, and must open
        // the same page as the click did: a fifth entry, equal to the second.
        QAccessible::queryAccessibleInterface(s.visible<LinkButton>(QStringLiteral("Support")))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(s.f.opened.size(), 5);
        QCOMPARE(s.f.opened[4], AppLinks::support());
        // Cancel shows only while a sign-in is waiting, so one is started before looking it up.
        s.view->startBrowserSignIn();
        QAccessibleInterface* cancel =
            QAccessible::queryAccessibleInterface(s.visible<LinkButton>(QStringLiteral("Cancel")));
        QCOMPARE(cancel->role(), QAccessible::Button);
        QCOMPARE(cancel->text(QAccessible::Name), QStringLiteral("Cancel"));
    }
};

} // namespace tst_SignInView

ZELVANE_TEST_MAIN(tst_SignInView::TestSignInView)
#include "tst_SignInView.moc"
