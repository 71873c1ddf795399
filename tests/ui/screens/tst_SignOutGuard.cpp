// Signing out while attachments upload: every way to sign out asks first,
// "Keep Uploading" changes nothing, and signing out cancels the files still
// waiting and says how many. The whole program on the real client and the
// in-memory service.

#include "WholeAppFixture.h"
#include "core/files/AttachmentUploadQueue.h"
#include "ui/shell/AppMenus.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

namespace {

// Five files on the board's first task, their replies held back: three
// sending, two waiting.
std::shared_ptr<ReplyGate> uploadFive(WholeAppFixture& w)
{
    auto gate = std::make_shared<ReplyGate>();
    w.f.server.routePrefix("POST", u"/api/brevant/tasks/"_s, [&w, gate](const RecordedRequest& r) {
        ScriptedReply reply = w.f.service.handle(r);
        reply.gate = gate;
        return reply;
    });
    QList<PendingUpload> files;
    for (int i = 1; i <= 5; ++i)
        files << PendingUpload::make(QStringLiteral("scan-%1.png").arg(i), u"image/png"_s, "png");
    w.state().attachmentUploads().add(w.board, w.state().activeStore(), w.firstTask, files);
    [&] {
        QTRY_COMPARE(w.f.server.requestsTo(u"/api/brevant/tasks/"_s + w.firstTask + u"/attachments"_s).size(),
                     3);
    }();
    return gate;
}

// The question of that name on show, if any.
QWidget* question(WholeAppFixture& w, const QString& name)
{
    for (QWidget* box : w.window()->findChildren<QWidget*>(name))
        if (box->isVisible())
            return box;
    return nullptr;
}

void answer(WholeAppFixture& w, const QString& dialog, const QString& button)
{
    QWidget* box = nullptr;
    QTRY_VERIFY((box = question(w, dialog)));
    box->findChild<QAbstractButton*>(button)->click();
    QTRY_VERIFY(!question(w, dialog));
}

// Starts a sign-out the way the user chose.
void signOutBy(WholeAppFixture& w, const QString& way)
{
    if (way == u"Zelvane menu") {
        w.find<AppMenus>(u"menus"_s)->action(u"Sign Out"_s)->trigger();
    } else if (way == u"account menu") {
        auto* menu = w.find<QMenu>(u"accountMenu"_s);
        QVERIFY(menu);
        menu->actions().constLast()->trigger();
    } else {
        w.state().navigator().setBoardPane(BoardPane::security);
        QAbstractButton* button = nullptr;
        QTRY_VERIFY((button = w.find<QAbstractButton>(u"signOutButton"_s)) && button->isVisible());
        button->click();
    }
}

} // namespace

class TestSignOutGuard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    void everyWayOutAsksAboutUploads_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"Zelvane menu", "account menu", "security page"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void everyWayOutAsksAboutUploads()
    {
        QFETCH(QString, way);
        WholeAppFixture w;
        w.showBoard();
        const auto gate = uploadFive(w);

        signOutBy(w, way);
        QWidget* box = nullptr;
        QTRY_VERIFY((box = question(w, u"uploadsDialog"_s)));
        QCOMPARE(box->findChild<QLabel*>(u"uploadsTitle"_s)->text(),
                 u"Uploads are still sending. Sign out and cancel them?"_s);
        QCOMPARE(box->findChild<QLabel*>(u"uploadsDetail"_s)->text(),
                 u"2 files waiting to start will not be sent. 3 files already sending will finish."_s);
        // The keyboard is on the answer that keeps them.
        QTRY_VERIFY(box->findChild<QWidget*>(u"keepUploading"_s)->hasFocus());
        answer(w, u"uploadsDialog"_s, u"keepUploading"_s);
        QCOMPARE(w.state().authState(), AppState::AuthState::signedIn);
        QCOMPARE(w.state().attachmentUploads().waiting(), 2);

        signOutBy(w, way);
        answer(w, u"uploadsDialog"_s, u"signOutAnyway"_s);
        QTRY_COMPARE(w.state().authState(), AppState::AuthState::signedOut);
        QCOMPARE(w.state().globalBanner(),
                 std::optional(u"2 uploads that had not started were cancelled."_s));
        gate->open();
        QTRY_COMPARE(w.state().attachmentUploads().pending(), 0);
        QCOMPARE(w.f.service.state.task(w.firstTask)->attachments.size(), 3);
    }

    // Typed input and uploads: the typing is asked about first, then the
    // uploads; keeping either keeps everything.
    void questionsComeOneAfterAnother()
    {
        WholeAppFixture w;
        w.showBoard();
        const auto gate = uploadFive(w);
        w.state().navigator().sendBoardCommand(BoardCommand::newTask);
        QLineEdit* title = nullptr;
        QTRY_VERIFY((title = w.find<QLineEdit>(u"titleField"_s)) && title->isVisible());
        QTest::keyClicks(title, u"Half-written"_s);

        signOutBy(w, u"Zelvane menu"_s);
        QVERIFY(!question(w, u"uploadsDialog"_s));
        answer(w, u"discardDialog"_s, u"discardChanges"_s);
        answer(w, u"uploadsDialog"_s, u"keepUploading"_s);
        QCOMPARE(w.state().authState(), AppState::AuthState::signedIn);
        QCOMPARE(title->text(), u"Half-written"_s);

        signOutBy(w, u"Zelvane menu"_s);
        answer(w, u"discardDialog"_s, u"discardChanges"_s);
        answer(w, u"uploadsDialog"_s, u"signOutAnyway"_s);
        QTRY_COMPARE(w.state().authState(), AppState::AuthState::signedOut);
        gate->open();
        QTRY_COMPARE(w.state().attachmentUploads().pending(), 0);
    }
};

QTEST_MAIN(TestSignOutGuard)
#include "tst_SignOutGuard.moc"
