// Every field that sends what was typed as something new (a checklist entry,
// a comment, an invited address, a label) keeps the text when the service
// refuses it or answers with a redirect: trying again needs no retyping. The
// whole program on the real client and the in-memory service.

#include "TestMain.h"
#include "WholeAppFixture.h"
#include "core/session/FullTaskRequest.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace zelvane;

namespace tst_FailedAddKeepsTyping {

namespace {

// Every write the program sends from now on is answered with `status`.
void refuseWrites(WholeAppFixture& w, int status)
{
    // GET is left out, so the screens can go on reading while each write fails.
    for (const QByteArray& method : {QByteArray("POST"), QByteArray("PATCH"), QByteArray("PUT")})
        w.f.server.routePrefix(method, QStringLiteral("/api/"), [status](const RecordedRequest&) {
            // Integer division picks the kind of answer: 500 / 100 is 5 and gives an error reply,
            // 302 / 100 is 3 and gives the redirect below.
            if (status / 100 != 3)
                return FakeService::errorReply(status, QStringLiteral("The service is down"));
            ScriptedReply moved = ScriptedReply::empty(status);
            moved.headers.append(std::pair<QByteArray, QByteArray>("Location", "/moved-elsewhere"));
            return moved;
        });
}

QWidget* shown(WholeAppFixture& w, const QString& name)
{
    // Several widgets can share a name, so the first visible one is taken and hidden ones are
    // passed over.
    for (QWidget* widget : w.window()->findChildren<QWidget*>(name))
        if (widget->isVisible())
            return widget;
    return nullptr;
}

void openFullTask(WholeAppFixture& w)
{
    BoardStore& store = *w.state().activeStore();
    w.state().navigator().setFullTask(
        FullTaskRequest{BoardStoreRef(store), store.tasks().first(), QStringLiteral("Launch"), {}});
    // A failed wait returns from this helper only; the test itself runs on with the failure
    // recorded.
    QTRY_VERIFY(shown(w, QStringLiteral("fullTaskView")));
}

} // namespace

class TestFailedAddKeepsTyping : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    void failedAddKeepsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("status");
        // Four fields by two answers make eight rows, from "checklist, 500" to "label, 302".
        for (const char* field : {"checklist", "comment", "invite", "label"})
            for (const int status : {500, 302})
                QTest::addRow("%s, %d", field, status) << QString::fromLatin1(field) << status;
    }
    void failedAddKeepsWhatWasTyped()
    {
        QFETCH(QString, field);
        QFETCH(int, status);
        WholeAppFixture w;
        w.showBoard();
        // What the field holds now.
        std::function<QString()> typedText;
        // The invite field gets text in the form of an address, the other three get plain words.
        const QString typed =
            field == u"invite" ? QStringLiteral("sam@example.com") : QStringLiteral("Buy stamps");
        if (field == u"checklist") {
            openFullTask(w);
            QLineEdit* edit = nullptr;
            // Waits for the field to be enabled as well as visible, since a disabled one would
            // take no keys.
            QTRY_VERIFY((edit = qobject_cast<QLineEdit*>(shown(w, QStringLiteral("newChecklistItem")))) &&
                        edit->isEnabled());
            // Reads the very widget that was typed into, so the text has to stay there and not
            // merely turn up in a new field.
            typedText = [edit] { return edit->text(); };
            QTest::keyClicks(edit, typed);
            // Refusing starts only after the screen is open and the text typed, so everything
            // before this ran against the working service.
            refuseWrites(w, status);
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (field == u"comment") {
            openFullTask(w);
            QPlainTextEdit* edit = nullptr;
            // The named widget is a container; the text edit that takes the keys lies inside it.
            QTRY_VERIFY((edit = shown(w, QStringLiteral("commentEditor"))->findChild<QPlainTextEdit*>()) &&
                        edit->isEnabled());
            typedText = [edit] { return edit->toPlainText(); };
            QTest::keyClicks(edit, typed);
            refuseWrites(w, status);
            auto* send = qobject_cast<QAbstractButton*>(shown(w, QStringLiteral("sendComment")));
            // click() does nothing on a disabled button, so the test waits until the typed text
            // has enabled it.
            QTRY_VERIFY(send->isEnabled());
            send->click();
        } else {
            const bool invite = field == u"invite";
            // Members and labels are both board panes with a line edit, so they share this branch
            // and part only in how they send.
            w.state().navigator().setBoardPane(invite ? BoardPane::members : BoardPane::labels);
            QLineEdit* edit = nullptr;
            QTRY_VERIFY((edit = qobject_cast<QLineEdit*>(shown(w, invite ? QStringLiteral("inviteEmail")
                                                                         : QStringLiteral("labelName")))) &&
                        edit->isEnabled());
            typedText = [edit] { return edit->text(); };
            QTest::keyClicks(edit, typed);
            refuseWrites(w, status);
            if (invite) {
                auto* add = qobject_cast<QAbstractButton*>(shown(w, QStringLiteral("addMember")));
                QTRY_VERIFY(add->isEnabled());
                add->click();
            } else {
                // The label goes out by Return, where the invitation needs its button.
                QTest::keyClick(edit, Qt::Key_Return);
            }
        }
        // The write went out and its answer has landed.
        QTRY_VERIFY(std::any_of(w.f.server.requests().cbegin(), w.f.server.requests().cend(),
                                [](const RecordedRequest& r) { return r.method != "GET"; }));
        // The check above shows only that a write was received; this waits until its answer has
        // been dealt with.
        QVERIFY(w.f.settle());
        // Retried, so a field that is emptied during sending passes too, provided the text comes
        // back.
        QTRY_COMPARE(typedText(), typed);
    }
};

} // namespace tst_FailedAddKeepsTyping

ZELVANE_TEST_MAIN(tst_FailedAddKeepsTyping::TestFailedAddKeepsTyping)
#include "tst_FailedAddKeepsTyping.moc"
