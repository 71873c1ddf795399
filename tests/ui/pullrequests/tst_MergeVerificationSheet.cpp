/*
 * Checks the sheet that has a code emailed and lets a merge go on only when the service accepts
 * that code. The sheet uses one path with three methods: POST asks for a code, PUT checks the
 * typed one and DELETE gives the merge up. Building a SheetTest presents the sheet and so starts
 * the POST, whose reply must be in before a code can be verified. The tests weigh the number of
 * success callbacks against the requests the fake service received.
 */
#include "DiscardQuestion.h"
#include "PullRequestScreens.h"
#include "QuietWaits.h"
#include "TestMain.h"
#include "ui/pullrequests/MergeVerificationSheet.h"

#include <QLineEdit>

using namespace zelvane;

namespace tst_MergeVerificationSheet {

namespace {

const QString kPath = QStringLiteral("/api/brevant/tasks/merge-verify");

struct SheetTest : PullRequestScreens {
    int verified = 0;
    QPointer<MergeVerificationSheet> sheet;

    // The fixed code is set before the sheet is presented, because presenting it already asks for
    // one. The callback uses this object, so the fixture must not be copied or moved while the
    // sheet is up.
    SheetTest()
    {
        fake.fixedMergeCode = QStringLiteral("ABCD-1234");
        sheet = MergeVerificationSheet::present(
            window.centralWidget(), task(),
            [this] {
                // The sheet is closed before the merge goes on.
                QCOMPARE(host->count(), 0);
                // A failed QCOMPARE returns from the callback, so the count isn't raised if the
                // sheet is still open.
                ++verified;
            },
            *client);
    }
    QLineEdit* code() const { return child<QLineEdit>(sheet, "code"); }
    QAbstractButton* verify() const { return child<QAbstractButton>(sheet, "verify"); }
    QAbstractButton* resend() const { return child<QAbstractButton>(sheet, "resend"); }
    // Narrowed to int because QCOMPARE wants both sides to be of one type, and the tests compare
    // with plain int numbers.
    int count(const QByteArray& method) const { return int(sent(method, kPath).size()); }
    // The resend button comes back once the POST is answered, accepted or refused. The test for a
    // missing sheet comes first so that a closed one ends the wait instead of being looked into.
    void waitSent() { QTRY_VERIFY(!sheet || resend()->isEnabled()); }
};

} // namespace

class TestMergeVerificationSheet : public QObject {
    Q_OBJECT
private slots:
    void sendsOnAppearingThenVerifies()
    {
        SheetTest t;
        // No events have run since the sheet was presented, so the request for a code is still
        // open and both buttons are off.
        QCOMPARE(t.text(t.sheet, "instruction"), QStringLiteral("Sending a code to your email\u2026"));
        QVERIFY(!t.resend()->isEnabled() && !t.verify()->isEnabled());
        t.waitSent();
        QCOMPARE(t.text(t.sheet, "instruction"),
                 QStringLiteral("Enter the code we emailed you. It expires in 10 minutes."));
        QCOMPARE(t.bodies("POST", kPath),
                 (QList<QJsonObject>{{{QStringLiteral("taskId"), t.taskId},
                                      {QStringLiteral("taskTitle"), QStringLiteral("Banner")}}}));

        t.code()->setText(QStringLiteral(" \t "));
        QVERIFY(!t.verify()->isEnabled());
        t.code()->setText(QStringLiteral(" ABCD-1234 "));
        QVERIFY(t.verify()->isEnabled());
        QTest::keyClick(t.code(), Qt::Key_Return);
        QTRY_COMPARE(t.verified, 1);
        QTRY_VERIFY(!t.sheet);
        // Blanks around the code matter only for enabling the button: the code goes out as typed,
        // and the service accepts it with them.
        QCOMPARE(t.bodies("PUT", kPath).last(),
                 (QJsonObject{{QStringLiteral("code"), QStringLiteral(" ABCD-1234 ")},
                              {QStringLiteral("taskId"), t.taskId}}));
        // The sheet also closes after success, and that closing must not be sent as a cancelled
        // merge.
        QCOMPARE(t.count("DELETE"), 0);
    }

    void refusals()
    {
        SheetTest t;
        // The POST started by the constructor reaches the fake only once events run, so a fault
        // set here still applies to it.
        t.fake.state.git.faults.insert(kPath, {429, QStringLiteral("Too many codes, wait a minute"), 1});
        QTRY_VERIFY(t.resend()->isEnabled());
        QCOMPARE(t.text(t.sheet, "error"), QStringLiteral("Too many codes, wait a minute"));
        // No code was sent, so the instruction must not yet ask for one.
        QCOMPARE(t.text(t.sheet, "instruction"), QStringLiteral("Sending a code to your email\u2026"));

        t.resend()->click();
        t.waitSent();
        QVERIFY(!t.shown(t.sheet, "error"));
        t.code()->setText(QStringLiteral("WRONG-CODE"));
        t.verify()->click();
        QTRY_COMPARE(t.text(t.sheet, "error"), QStringLiteral("Invalid or expired code"));
        QVERIFY(t.verify()->isEnabled());
        QCOMPARE(t.code()->text(), QStringLiteral("WRONG-CODE"));
        QCOMPARE(t.verified, 0);
        QCOMPARE(t.host->topContent(), static_cast<QWidget*>(t.sheet));
    }

    void returnOnlyWhileVerifyIsEnabled()
    {
        SheetTest t;
        t.waitSent();
        QTest::keyClick(t.code(), Qt::Key_Return);
        // Gives a PUT sent by mistake the time to arrive before the count is compared with 0.
        sendMarker(*t.client);
        QCOMPARE(t.count("PUT"), 0);
        QCOMPARE(t.host->topContent(), static_cast<QWidget*>(t.sheet));
    }

    void cancelNeverMerges_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("cancelFails");
        QTest::newRow("button") << false << false;
        QTest::newRow("escape") << true << false;
        QTest::newRow("cancel request refused") << false << true;
    }
    void cancelNeverMerges()
    {
        QFETCH(bool, escape);
        QFETCH(bool, cancelFails);
        SheetTest t;
        t.waitSent();
        // The code is accepted, but only after the user gave up.
        auto gate = t.hold("PUT", kPath);
        if (cancelFails)
            t.server.route("DELETE", kPath, ScriptedReply::json(R"({"error":"nope"})", 500));
        t.code()->setText(QStringLiteral("ABCD-1234"));
        t.verify()->click();
        // The two requests are the POST from appearing and the PUT from the click. Once both have
        // arrived, the check is truly under way when the user cancels.
        QVERIFY(t.server.waitForRequests(2));
        if (escape) {
            // The typed code is asked about first.
            QTest::keyClick(t.code(), Qt::Key_Escape);
            answerDiscardQuestion(&t.window, QStringLiteral("discardChanges"));
        } else {
            t.click(t.sheet, "cancel");
        }
        // The sheet closes at once, without waiting for the DELETE, so a refused cancel request
        // makes no difference to the user.
        QCOMPARE(t.host->count(), 0);
        gate->open(); // the service's "accepted" reaches a sheet that was cancelled
        QTRY_COMPARE(t.count("DELETE"), 1);
        sendMarker(*t.client); // the "accepted" reply has come back meanwhile
        QCOMPARE(t.verified, 0);
        // Counted again after the late reply, which must lead neither to a merge nor to a second
        // DELETE.
        QCOMPARE(t.count("DELETE"), 1);
        QCOMPARE(t.sent("DELETE", kPath).first().queryValue(QStringLiteral("taskId")), t.taskId);
    }

    // Escape with a code typed asks before it gives the merge up: "Keep
    // Editing" keeps the sheet and the code, and the service hears nothing.
    // Without a code, Escape cancels at once, as "Cancel" always does.
    void escapeAsksAboutATypedCode()
    {
        SheetTest t;
        t.waitSent();
        t.code()->setText(QStringLiteral("ABCD"));
        QTest::keyClick(t.code(), Qt::Key_Escape);
        QVERIFY(discardQuestion(&t.window));
        answerDiscardQuestion(&t.window, QStringLiteral("keepEditing"));
        QTRY_VERIFY(!discardQuestion(&t.window));
        sendMarker(*t.client);
        QCOMPARE(t.count("DELETE"), 0);
        QCOMPARE(t.host->topContent(), static_cast<QWidget*>(t.sheet));
        QCOMPARE(t.code()->text(), QStringLiteral("ABCD"));

        // With the field empty there is nothing to lose, so the same key now closes the sheet
        // without a question and the DELETE follows.
        t.code()->clear();
        QTest::keyClick(t.code(), Qt::Key_Escape);
        QVERIFY(!discardQuestion(&t.window));
        QCOMPARE(t.host->count(), 0);
        QTRY_COMPARE(t.count("DELETE"), 1);
    }

    // A click beside the card neither closes the sheet nor asks about the typed code. The code can
    // be typed while the first request is still open, so there is no wait here.
    void outsideClickKeepsTheSheet()
    {
        SheetTest t;
        t.code()->setText(QStringLiteral("ABCD"));
        // On the backdrop, beside the card.
        QTest::mouseClick(t.host->findChild<QWidget*>(QStringLiteral("overlayLayer")), Qt::LeftButton, {},
                          QPoint(5, 5));
        QCOMPARE(t.host->topContent(), static_cast<QWidget*>(t.sheet));
        QVERIFY(!discardQuestion(&t.window));
    }
};

} // namespace tst_MergeVerificationSheet

ZELVANE_TEST_MAIN(tst_MergeVerificationSheet::TestMergeVerificationSheet)
#include "tst_MergeVerificationSheet.moc"
