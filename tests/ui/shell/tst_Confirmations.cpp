// Every confirmation the program asks, on the whole program against the
// in-memory service: an in-window question over the screen it is about (no
// window of its own), with its texts, Cancel holding the keyboard, Escape
// keeping everything as it was, and the action doing what it says.

#include "Confirmations.h"
#include "DarkPalette.h"
#include "HeldApp.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "ui/kit/Button.h"

#include <QDialog>
#include <QMenu>

using namespace zelvane;

namespace tst_Confirmations {

namespace {

// What a confirmation asks, how a user gets to it and what its action did.
struct Asked {
    // The object name the question is found by: the test passes it to shownConfirmation and
    // answerConfirmation. Three rows share "confirmation", which works because each row runs on an
    // app of its own.
    QString name;
    QString question;
    // The smaller text under the question. Rows without one hold an empty QString, and the test
    // compares that too, so a detail that turns up where none is expected fails the row.
    QString detail;
    QString action;
    // Compared for equality with the action button's emphasis, so false is a demand as well: a row
    // that sets it fails if its button is drawn as destructive.
    bool destructive = true;
    // Readies the service and opens the screen; returns it.
    std::function<QWidget*(HeldApp&)> open;
    // Asks the question from that screen.
    std::function<void(HeldApp&, QWidget*)> ask;
    // Whether the action has been done.
    std::function<bool(HeldApp&)> done;
};

// The widget of that name on show in `in`, once it is there (null after a
// few seconds without it).
QWidget* waitShown(const QWidget* in, const QString& name)
{
    // The condition stores what it finds on each poll, so the pointer returned is the one that
    // ended the wait and no second lookup is needed.
    QWidget* shown = nullptr;
    if (!waitFor([&] { return (shown = HeldApp::shownIn(in, name)) != nullptr; }, 5000))
        return nullptr;
    return shown;
}

// Goes to the pane by way of the navigator, as the program does, then waits for its page by object
// name. If the page doesn't come the result is null, which stops the test at its check of the
// opened screen.
QWidget* openPane(HeldApp& a, BoardPane pane, const QString& screen)
{
    a.state().navigator().setBoardPane(pane);
    return waitShown(a.window(), screen);
}

// Clicks the button as soon as it is both on show and enabled. A failed check returns from this
// helper alone, without the click; the caller then fails at its own wait for the question.
void press(QWidget* screen, const QString& button)
{
    QWidget* shown = nullptr;
    // The assignment comes first in the condition, so isEnabled() is reached only with a widget in
    // hand. The button may appear before it can be used, which is why both are waited for
    // together.
    QTRY_VERIFY2((shown = HeldApp::shownIn(screen, button)) && shown->isEnabled(), qPrintable(button));
    QTest::mouseClick(shown, Qt::LeftButton);
}

// Searches everything the server has recorded for the path, not just the latest request, so one
// match at any time since the app started counts as done. That suits a row whose request must not
// be sent before the action is chosen.
bool posted(HeldApp& a, const QString& method, const QString& path)
{
    const QList<RecordedRequest> sent = a.f.server.requestsTo(path);
    return std::any_of(sent.cbegin(), sent.cend(),
                       [&](const RecordedRequest& r) { return r.method == method.toLatin1(); });
}

// Alpha's invite link, which a reset replaces.
void giveInviteLink(HeldApp& a)
{
    // The token is written straight into the service's state, behind the program's back, so the
    // boards are loaded again and awaited before any screen that shows the link is opened.
    a.f.service.state.board(a.alpha)->shareToken = QStringLiteral("old-token");
    awaitTask(a.state().loadBoards());
}
bool inviteLinkReset(HeldApp& a)
{
    // Judged on the service's side: whatever token differs from the one given above counts as a
    // reset, since the new value can't be known beforehand.
    return a.f.service.state.board(a.alpha)->shareToken != QStringLiteral("old-token");
}

// Shared by the members page and the share sheet, which must ask in the same words; a change to
// one of them alone fails its row.
const QString resetQuestion = QStringLiteral("Reset the invite link for Alpha?");
const QString resetDetail = QStringLiteral(
    "Anyone holding the current link will no longer be able to join. People already on the board keep "
    "their access.");

// One entry for each question, keyed by the row name the test reports. To cover a new
// confirmation, add an entry here: the data function takes its rows from the keys, and the test
// body has no case of its own for any of them.
const QHash<QString, Asked>& everyConfirmation()
{
    static const QHash<QString, Asked> asked{
        {QStringLiteral("join link"),
         {QStringLiteral("joinLinkQuestion"), QStringLiteral("Join board?"),
          QStringLiteral("An invite link asks to add you to a board. You'll see it in your sidebar once you "
                         "join."),
          QStringLiteral("Join Board"), false,
          [](HeldApp& a) {
              // The board belongs to another user, so the signed-in one has something to join. Its
              // share token must be the one in the link opened below.
              FakeBoard board;
              board.name = QStringLiteral("Invited board");
              board.ownerUserId =
                  a.f.service.addUser(QStringLiteral("Grace"), QStringLiteral("grace@example.org"));
              board.shareToken = QStringLiteral("invite-123");
              a.f.service.addBoard(board);
              // The link comes from outside and belongs to no page, so the window itself stands as
              // the screen the question is asked over.
              return static_cast<QWidget*>(a.window());
          },
          [](HeldApp& a, QWidget*) {
              a.app->openURL(QUrl(QStringLiteral("zelvane://join?token=invite-123")));
          },
          [](HeldApp& a) {
              // Done means that the request went out; the members of the invited board are not
              // looked at.
              return posted(a, QStringLiteral("POST"), QStringLiteral("/api/brevant/boards/invite"));
          }}},
        {QStringLiteral("sidebar folder"),
         {QStringLiteral("deleteFolderConfirmation"), QStringLiteral("Delete folder?"),
          QStringLiteral("Its boards will return to Ungrouped."), QStringLiteral("Delete Folder"), true,
          [](HeldApp& a) {
              // The folder is made through the list's own arrangement and is the only one this row
              // creates, so afterwards "no folders left" is enough to show that it was deleted.
              auto* list = a.content()->findChild<OrganizedBoardList*>();
              list->arrangement().createFolder(QStringLiteral("Later"));
              return static_cast<QWidget*>(list);
          },
          [](HeldApp&, QWidget* list) {
              QMenu* menu = nullptr;
              QTRY_VERIFY((menu = list->findChild<QMenu*>(QStringLiteral("optionsMenu"))));
              // Picked by position: the second entry of the folder's menu asks the question. A new
              // entry put before it would make this row trigger something else.
              menu->actions().at(1)->trigger();
          },
          [](HeldApp& a) {
              return a.content()->findChild<OrganizedBoardList*>()->organization().folders.isEmpty();
          }}},
        {QStringLiteral("full task view"),
         {QStringLiteral("deleteConfirmation"), QStringLiteral("Delete this task permanently?"), QString(),
          QStringLiteral("Delete Task"), true,
          [](HeldApp& a) {
              a.openHost(QStringLiteral("fullTask"));
              return static_cast<QWidget*>(a.host);
          },
          [](HeldApp&, QWidget* view) { press(view, QStringLiteral("deleteButton")); },
          [](HeldApp& a) { return !a.f.service.state.task(a.alphaTask); }}},
        {QStringLiteral("board settings"),
         {QStringLiteral("confirmation"),
          QStringLiteral("Delete Alpha? Its columns, 1 task(s), comments and labels are removed for "
                         "everyone. This can't be undone."),
          QString(), QStringLiteral("Delete Board"), true,
          [](HeldApp& a) {
              // The question above states "1 task(s)", so it depends on Alpha holding exactly one
              // task when the row runs.
              return openPane(a, BoardPane::boardSettings, QStringLiteral("boardSettingsPage"));
          },
          [](HeldApp&, QWidget* page) { press(page, QStringLiteral("deleteBoard")); },
          [](HeldApp& a) { return !a.f.service.state.board(a.alpha); }}},
        {QStringLiteral("members page"),
         {QStringLiteral("confirmation"), resetQuestion, resetDetail, QStringLiteral("Reset Invite Link"),
          true,
          [](HeldApp& a) {
              // The link is given before the page opens, so the page already has one to reset when
              // it is built.
              giveInviteLink(a);
              return openPane(a, BoardPane::members, QStringLiteral("boardMembersPage"));
          },
          [](HeldApp&, QWidget* page) { press(page, QStringLiteral("resetLink")); }, inviteLinkReset}},
        {QStringLiteral("share sheet"),
         {QStringLiteral("confirmation"), resetQuestion, resetDetail, QStringLiteral("Reset Invite Link"),
          true,
          [](HeldApp& a) {
              giveInviteLink(a);
              a.state().navigator().setShareBoard(ShareBoardRequest{a.alpha});
              return waitShown(a.window(), QStringLiteral("shareBoardSheet"));
          },
          [](HeldApp&, QWidget* sheet) { press(sheet, QStringLiteral("resetLink")); }, inviteLinkReset}},
        {QStringLiteral("git connection"),
         {QStringLiteral("disconnectConfirmation"),
          QStringLiteral("Disconnect GitHub? PR actions stop working until you reconnect."), QString(),
          QStringLiteral("Disconnect"), true,
          [](HeldApp& a) { return openPane(a, BoardPane::gitConnect, QStringLiteral("gitConnectPage")); },
          [](HeldApp&, QWidget* page) { press(page, QStringLiteral("disconnectButton")); },
          [](HeldApp& a) {
              return posted(a, QStringLiteral("POST"), QStringLiteral("/api/user/github/disconnect"));
          }}},
        {QStringLiteral("passkeys"),
         {QStringLiteral("removeConfirmation"),
          QStringLiteral("Remove this passkey? You won't be able to sign in with it any more."), QString(),
          QStringLiteral("Remove Passkey"), true,
          [](HeldApp& a) {
              // The key carries the signed-in user's id and is stored before the pane is opened,
              // so the page has one key to offer for removal. It is the only one added here, and
              // an empty list later means it was removed.
              FakePasskey key;
              key.id = QStringLiteral("pk-1");
              key.userId = a.f.userId;
              key.friendlyName = QStringLiteral("Desk key");
              key.createdAt = QStringLiteral("2026-03-14T10:00:00Z");
              a.f.service.passkeys.list.append(key);
              return openPane(a, BoardPane::security, QStringLiteral("passkeysSection"));
          },
          [](HeldApp&, QWidget* section) { press(section, QStringLiteral("removePasskey")); },
          [](HeldApp& a) { return a.f.service.passkeys.list.isEmpty(); }}},
    };
    return asked;
}

// A picture of the window with the question on show, light and dark.
void keepPictures(QWidget* window, const QString& row)
{
    // No folder means that no pictures were asked for; the row then goes on without touching the
    // palette.
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        return;
    // Spaces become hyphens: the row "git connection" gives
    // "confirmation-git-connection-light.png" and the same with "-dark.png".
    const QString name = folder + QStringLiteral("/confirmation-") + QString(row).replace(u' ', u'-');
    // The palette belongs to the whole application, not to this window, so it is kept here and put
    // back at the end; the steps and rows that follow would otherwise run in dark colours.
    const QPalette light = QApplication::palette();
    QVERIFY(window->grab().save(name + QStringLiteral("-light.png")));
    QApplication::setPalette(darkPalette());
    // Lets the widgets take in the palette change before the picture is taken.
    QApplication::processEvents();
    QVERIFY(window->grab().save(name + QStringLiteral("-dark.png")));
    QApplication::setPalette(light);
    QApplication::processEvents();
}

} // namespace

class TestConfirmations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    void askedInTheWindow_data()
    {
        QTest::addColumn<QString>("row");
        QStringList rows = everyConfirmation().keys();
        // A QHash has no fixed order and may list its keys differently from run to run; sorting
        // keeps the rows in the same order in each report.
        rows.sort();
        for (const QString& row : rows)
            QTest::newRow(qPrintable(row)) << row;
    }
    // Asks the same question three times on one app: left with Escape, left with Return on Cancel,
    // then accepted. The accepting round has to be last, because it removes or changes the very
    // thing the question is about.
    void askedInTheWindow()
    {
        QFETCH(QString, row);
        // The const operator[] of QHash returns a value, so this reference keeps a copy alive
        // until the end of the test. The row names come from the same table, so the key is
        // present.
        const Asked& asked = everyConfirmation()[row];
        HeldApp a;
        a.window()->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and the keyboard checks
        // below have nothing to look at.
        QVERIFY(QTest::qWaitForWindowActive(a.window()));
        // A QPointer, because part of the test is that the screen outlives the question: it turns
        // null if Escape takes the screen down as well.
        const QPointer<QWidget> screen = asked.open(a);
        QVERIFY(screen);

        // Asked: in the window, over the screen, with its texts; the
        // keyboard on Cancel.
        asked.ask(a, screen);
        QWidget* question = nullptr;
        QTRY_VERIFY((question = shownConfirmation(a.window(), asked.name)));
        QVERIFY(!question->isWindow());
        QVERIFY(OverlayHost::of(a.window())->contents().contains(question));
        // Clear of the window's edges, also over a narrow screen.
        const QRect card(question->mapTo(a.window(), QPoint(0, 0)), question->size());
        // QRect::right() is the last pixel inside, left plus width minus one. In a window 400
        // wide, a card from 16 with width 368 ends at 383, within the limit of 384.
        QVERIFY2(card.left() >= 16 && card.right() <= a.window()->width() - 16,
                 qPrintable(QStringLiteral("%1..%2").arg(card.left()).arg(card.right())));
        // A visible QDialog at the top level would mean that the question, or something beside it,
        // opened a window of its own.
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(!(qobject_cast<QDialog*>(top) && top->isVisible()), top->metaObject()->className());
        QCOMPARE(confirmationText(question), asked.question);
        QCOMPARE(confirmationText(question, QStringLiteral("Detail")), asked.detail);
        auto* cancel = question->findChild<Button*>(cancelAnswer());
        auto* action = question->findChild<Button*>(confirmAnswer());
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(action->text(), asked.action);
        QCOMPARE(action->surfaceState().emphasis == ControlEmphasis::destructive, asked.destructive);
        // Waited for, as the focus may move only after the card is on show. Return must land on
        // the harmless answer, so this has to be Cancel and not the action.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(cancel));
        keepPictures(a.window(), row);

        // Escape keeps everything as it was, the screen below included.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!shownConfirmation(a.window(), asked.name));
        sendMarker(*a.f.api);
        QVERIFY(!asked.done(a));
        QVERIFY(screen && screen->isVisible());

        // Return on Cancel keeps things too.
        asked.ask(a, screen);
        // Looked up afresh: the pointer from the first round belongs to a question that has been
        // dismissed.
        QTRY_VERIFY((question = shownConfirmation(a.window(), asked.name)));
        QTRY_COMPARE(QApplication::focusWidget(), question->findChild<QWidget*>(cancelAnswer()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!shownConfirmation(a.window(), asked.name));
        sendMarker(*a.f.api);
        QVERIFY(!asked.done(a));

        // The action does what it says.
        asked.ask(a, screen);
        answerConfirmation(a.window(), asked.name, confirmAnswer(), asked.question);
        // The action may need a round trip to the service, so its effect is waited for, up to five
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(asked.done(a), 5000);
    }
};

} // namespace tst_Confirmations

ZELVANE_TEST_MAIN(tst_Confirmations::TestConfirmations)
#include "tst_Confirmations.moc"
