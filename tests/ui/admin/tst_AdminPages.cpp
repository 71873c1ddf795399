// The members, board settings and Git Connect pages against the in-memory
// service, as the board's owner and as a plain member.

#include "AdminFixture.h"
#include "Confirmations.h"
#include "TestMain.h"
#include "ui/admin/BoardMembersPage.h"
#include "ui/admin/BoardSettingsPage.h"
#include "ui/admin/BusyButton.h"
#include "ui/admin/GitConnectPage.h"
#include "ui/admin/InviteLinkBar.h"
#include "ui/admin/MemberRow.h"
#include "ui/kit/Menu.h"
#include "ui/kit/UnavailableContentView.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QUrlQuery>

using namespace zelvane;

namespace tst_AdminPages {

namespace {

// Gives an empty string for a missing label, a hidden one and a blank one alike, so comparing with
// a real text also proves the label is on show. Visibility is judged relative to the widget passed
// in, which may be a single member row as well as a page.
QString shownText(const QWidget* page, const QString& name)
{
    auto* label = page->findChild<QLabel*>(name);
    return label && label->isVisibleTo(page) ? label->text() : QString();
}

// Finds the first entry whose object name or text equals the value, so both "owner" and
// "gitlab:group/tool" work. The action is triggered without opening the menu, so aboutToShow is
// not emitted. It returns straight after the trigger, because the handler may rebuild the entries.
void triggerMenu(Menu* menu, const QString& value)
{
    for (QAction* action : menu->menu()->actions()) {
        if (action->objectName() == value || action->text() == value) {
            action->trigger();
            return;
        }
    }
    // QFAIL records the failure and returns from this helper; the calling test carries on with its
    // next line.
    QFAIL(qPrintable(QStringLiteral("no menu entry ") + value));
}

} // namespace

// Each slot builds its own AdminFixture on the stack, so no test sees another's data. Pages are
// created with plain new and handed to showPage, whose layout makes them children of the fixture's
// window; the fixture destroys that window before the store and app state the pages refer to.
class TestAdminPages : public QObject {
    Q_OBJECT

private slots:
    // --- Members.

    void membersPageForOwnersAndMembers_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::newRow("owner") << true;
        QTest::newRow("member") << false;
    }
    void membersPageForOwnersAndMembers()
    {
        QFETCH(bool, owner);
        AdminFixture f;
        // The page is the same for both rows; what differs is who signed in, and that must be
        // settled before the page is built from the store and the board record.
        f.signIn(owner ? f.ownerId : f.memberId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        QCOMPARE(shownText(page, QStringLiteral("pageHeaderSubtitle")),
                 QStringLiteral("People with access to Roadmap."));
        QCOMPARE(page->findChild<QWidget*>(QStringLiteral("inviteBar"))->isVisibleTo(page), owner);
        QCOMPARE(page->findChild<QWidget*>(QStringLiteral("inviteForm"))->isVisibleTo(page), owner);
        // Rows are found by object name, "memberRow-" followed by the user's id.
        auto* ownerRow = page->findChild<MemberRow*>(QStringLiteral("memberRow-") + f.ownerId);
        auto* memberRow = page->findChild<MemberRow*>(QStringLiteral("memberRow-") + f.memberId);
        // The board owner's row is never editable; the others only for managers.
        QVERIFY(!ownerRow->findChild<Menu*>(QStringLiteral("roleMenu")));
        QVERIFY(ownerRow->findChild<QLabel*>(QStringLiteral("roleBadge")));
        // A missing child turns into false, so this asks whether the controls exist at all in the
        // row, not whether they are hidden.
        QCOMPARE(bool(memberRow->findChild<Menu*>(QStringLiteral("roleMenu"))), owner);
        QCOMPARE(bool(memberRow->findChild<QToolButton*>(QStringLiteral("remove"))), owner);
        QCOMPARE(shownText(memberRow, QStringLiteral("name")), QStringLiteral("Bo"));
        QCOMPARE(shownText(memberRow, QStringLiteral("email")), QStringLiteral("bo@example.org"));
        QVERIFY(!shownText(memberRow, QStringLiteral("joined")).isEmpty());
    }

    // What a screen reader hears of a member's controls: the role menu by
    // whose role it sets, with the role as its value; the remove button by
    // whom it removes; the invite's permission with the role chosen.
    void memberControlsSayWhatTheySet()
    {
        AdminFixture f;
        f.signIn(f.ownerId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        auto* row = page->findChild<MemberRow*>(QStringLiteral("memberRow-") + f.memberId);
        // Qt owns the interface and ties it to the widget, so it is not deleted here.
        QAccessibleInterface* role =
            QAccessible::queryAccessibleInterface(row->findChild<Menu*>(QStringLiteral("roleMenu")));
        // A picker as a reader hears one: a combo box whose text is the role.
        QCOMPARE(role->role(), QAccessible::ComboBox);
        QCOMPARE(role->text(QAccessible::Name), QStringLiteral("Role for Bo"));
        QCOMPARE(role->text(QAccessible::Value), QStringLiteral("Member"));
        // The range from 0 to -1 stands for the whole text, which has to agree with the value read
        // above.
        QCOMPARE(role->textInterface()->text(0, -1), QStringLiteral("Member"));
        QCOMPARE(QAccessible::queryAccessibleInterface(row->findChild<QToolButton*>(QStringLiteral("remove")))
                     ->text(QAccessible::Name),
                 QStringLiteral("Remove Bo from board"));

        auto* permission = page->findChild<Menu*>(QStringLiteral("invitePermission"));
        QAccessibleInterface* invite = QAccessible::queryAccessibleInterface(permission);
        QCOMPARE(invite->text(QAccessible::Name), QStringLiteral("Invite permission"));
        QCOMPARE(invite->text(QAccessible::Value), QStringLiteral("Member"));
        // The interface obtained before the choice is asked again afterwards: the name must stay
        // while the value goes from "Member" to "Owner", so the value has to be read live from the
        // menu.
        triggerMenu(permission, QStringLiteral("owner"));
        QCOMPARE(invite->text(QAccessible::Name), QStringLiteral("Invite permission"));
        QCOMPARE(invite->text(QAccessible::Value), QStringLiteral("Owner"));
        QCOMPARE(invite->textInterface()->text(0, -1), QStringLiteral("Owner"));
        // A screen reader can open it.
        QVERIFY(invite->actionInterface());
        // Opens the menu the way assistive software does, without a mouse press. The popup may
        // appear after the call returns, hence the polling, and it is closed so that it does not
        // hold the input.
        invite->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(permission->menu()->isVisible());
        permission->menu()->close();
    }

    // A member promoted to owner manages the board too; the service agrees.
    void promotedMemberManages()
    {
        AdminFixture f;
        const QString cy = f.fake.addUser(QStringLiteral("Cy"), QStringLiteral("cy@example.org"));
        f.fake.addMember(f.boardId, cy);
        // Index 1 is Bo because the fixture added him right after the board's owner, and Cy was
        // appended after him. The role changes before signIn so that the loads there already carry
        // it.
        f.fake.state.board(f.boardId)->members[1].role = QStringLiteral("owner"); // Bo
        f.signIn(f.memberId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        // Ada is still the board's ownerUserId; Bo may manage through his role in the member list
        // alone.
        QVERIFY(page->canManage());
        // A manager's own row is editable: Bo may step down.
        auto* own = page->findChild<MemberRow*>(QStringLiteral("memberRow-") + f.memberId);
        QCOMPARE(own->findChild<Menu*>(QStringLiteral("roleMenu"))->title(), QStringLiteral("Owner"));
        // Called on the page directly, so no confirmation has to be answered. The message is
        // awaited first, because the service's state can be trusted to have changed once its reply
        // has been shown.
        page->remove(cy);
        QTRY_COMPARE(shownText(page, QStringLiteral("message")),
                     QStringLiteral("Member removed from this board."));
        QVERIFY(!f.fake.state.board(f.boardId)->member(cy));
        // The board owner cannot be removed: the service refuses and says so.
        page->remove(f.ownerId);
        QTRY_COMPARE(shownText(page, QStringLiteral("message")),
                     QStringLiteral("The board owner cannot be removed"));
    }

    // A member list that never loaded is a failure, not a board without
    // members. The store stays silent; the list, and the controls of a
    // manager known only by role, come with the reload that brings it.
    void membersPageTellsAFailedListFromAnEmptyOne_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("failed");
        QTest::newRow("refused") << FakeService::errorReply(500, QStringLiteral("down")) << true;
        // Well-formed JSON, but the entry holds nothing except a role. A member that cannot be
        // identified makes the whole list count as not loaded, just like the 500.
        QTest::newRow("unreadable") << ScriptedReply::json(R"({"members":[{"role":"owner"}]})") << true;
        QTest::newRow("empty list") << ScriptedReply::json(R"({"members":[]})") << false;
    }
    void membersPageTellsAFailedListFromAnEmptyOne()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, failed);
        AdminFixture f;
        f.fake.state.board(f.boardId)->members[1].role = QStringLiteral("owner"); // Bo
        // Scripted before signIn, since the store's first member load happens in the refresh
        // there.
        f.server.route("GET", f.membersPath(), reply);
        f.signIn(f.memberId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        auto* unavailable = page->findChild<UnavailableContentView*>(QStringLiteral("membersUnavailable"));
        auto* empty = page->findChild<UnavailableContentView*>(QStringLiteral("noMembers"));
        QVERIFY(unavailable && empty);
        // Exactly one of the two views shows: "refused" and "unreadable" give the failure view,
        // "empty list" gives the one for no members.
        QCOMPARE(unavailable->isVisibleTo(page), failed);
        QCOMPARE(unavailable->title(), QStringLiteral("Couldn't load the members."));
        QCOMPARE(empty->isVisibleTo(page), !failed);
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("inviteForm"))->isVisibleTo(page));
        // The store reports no error even when the member list failed, so code that looks at
        // error() alone would miss it.
        QCOMPARE(f.store->error(), std::nullopt);

        // Dropping the scripted route lets the service answer again. The page is not rebuilt: the
        // same two views must hide, and the rows for Ada and Bo must appear, once the store has
        // refreshed.
        f.server.clearRoutes();
        awaitTask(f.store->refresh());
        QVERIFY(!unavailable->isVisibleTo(page));
        QVERIFY(!empty->isVisibleTo(page));
        QCOMPARE(page->findChildren<MemberRow*>().size(), 2);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("inviteForm"))->isVisibleTo(page));
    }

    // A manager by role who steps down sees the page turn view-only; one who
    // removes themself loses the board: the board list is read again and the
    // board leaves it, the selection with it, and the page still on show
    // follows the service: they are off the list, with nothing to manage.
    void managerStepsDownOrLeaves_data()
    {
        QTest::addColumn<bool>("leaves");
        QTest::newRow("steps down") << false;
        QTest::newRow("leaves") << true;
    }
    void managerStepsDownOrLeaves()
    {
        QFETCH(bool, leaves);
        AdminFixture f;
        f.fake.state.board(f.boardId)->members[1].role = QStringLiteral("owner"); // Bo
        f.signIn(f.memberId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("inviteForm"))->isVisibleTo(page));
        // Reads the board list afresh at each call, since loading replaces its content while the
        // test waits.
        const auto listed = [&f] {
            return std::any_of(f.app->boards().cbegin(), f.app->boards().cend(),
                               [&f](const Board& b) { return b.id == f.boardId; });
        };
        if (!leaves) {
            // The message and the loss of the controls are awaited separately, because the
            // controls depend on the member list being up to date. Once the invite form has gone,
            // the bar and the role menu are checked without waiting: they change in the same step.
            page->updateRole(f.memberId, QStringLiteral("member"));
            QTRY_COMPARE(shownText(page, QStringLiteral("message")),
                         QStringLiteral("Member permissions updated."));
            QTRY_VERIFY(!page->findChild<QWidget*>(QStringLiteral("inviteForm"))->isVisibleTo(page));
            QVERIFY(!page->findChild<QWidget*>(QStringLiteral("inviteBar"))->isVisibleTo(page));
            QVERIFY(!page->findChild<MemberRow*>(QStringLiteral("memberRow-") + f.memberId)
                         ->findChild<Menu*>(QStringLiteral("roleMenu")));
            // Stepping down ends the managing, not the membership, so the board stays in the list.
            QVERIFY(listed());
            return;
        }
        page->remove(f.memberId);
        QTRY_VERIFY(!listed());
        // The selection falls to "Second", which the fixture also shares with Bo; without another
        // board there would be nothing to move to.
        QCOMPARE(f.app->selectedBoardID(), std::optional<QString>(f.otherBoardId));
        QTRY_COMPARE(shownText(page, QStringLiteral("message")),
                     QStringLiteral("You no longer have access to this board."));
        QVERIFY(!page->findChild<MemberRow*>(QStringLiteral("memberRow-") + f.memberId));
        // Ada's row proves that the list was read again and not just emptied.
        QVERIFY(page->findChild<MemberRow*>(QStringLiteral("memberRow-") + f.ownerId));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("inviteForm"))->isVisibleTo(page));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("inviteBar"))->isVisibleTo(page));
        QVERIFY(!page->holdsInput());
    }

    // Follows one invitation from typing to the new row, then a refused one. A success clears the
    // form; a refusal leaves it filled so that the user can correct it.
    void inviteSendsTrimmedAddress()
    {
        AdminFixture f;
        f.signIn(f.ownerId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        auto* email = page->findChild<QLineEdit*>(QStringLiteral("inviteEmail"));
        auto* add = page->findChild<BusyButton*>(QStringLiteral("addMember"));
        // Three spaces trim to nothing, so the button must stay off even though the field is not
        // empty.
        email->setText(QStringLiteral("   "));
        QVERIFY(!add->isEnabled());
        email->setText(QStringLiteral("  cy@example.org "));
        triggerMenu(page->findChild<Menu*>(QStringLiteral("invitePermission")), QStringLiteral("owner"));
        QCOMPARE(page->findChild<Menu*>(QStringLiteral("invitePermission"))->title(),
                 QStringLiteral("Owner"));
        add->click();
        QTRY_COMPARE(shownText(page, QStringLiteral("message")),
                     QStringLiteral("cy@example.org now has access to this board. No email was sent."));
        QCOMPARE(f.bodies("POST", f.membersPath()),
                 QList<QJsonObject>{QJsonObject({{QStringLiteral("email"), QStringLiteral("cy@example.org")},
                                                 {QStringLiteral("role"), QStringLiteral("owner")}})});
        // The form returns to its starting state, role included, so the next invitation does not
        // silently give owner rights.
        QCOMPARE(email->text(), QString());
        QCOMPARE(page->findChild<Menu*>(QStringLiteral("invitePermission"))->title(),
                 QStringLiteral("Member"));
        // The message can come before the reloaded list, so the growth from two members to three
        // is awaited. The new member is taken to be last in the list.
        QTRY_COMPARE(f.store->members().size(), 3);
        QVERIFY(page->findChild<MemberRow*>(QStringLiteral("memberRow-") + f.store->members().last().id));

        // A refusal keeps what was typed.
        email->setText(QStringLiteral("bo@example.org"));
        add->click();
        QTRY_COMPARE(shownText(page, QStringLiteral("message")),
                     QStringLiteral("That person is already a member of this board"));
        QCOMPARE(email->text(), QStringLiteral("bo@example.org"));
        QVERIFY(add->isEnabled());
    }

    // Each row is busy on its own until its own request ends.
    void severalRowsBusyAtOnce()
    {
        AdminFixture f;
        const QString cy = f.fake.addUser(QStringLiteral("Cy"), QStringLiteral("cy@example.org"));
        f.fake.addMember(f.boardId, cy);
        f.signIn(f.ownerId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        // The gate must be in place before the roles are chosen. The service handles each request
        // as it arrives and has its roles changed already; just the replies wait, which keeps both
        // rows in their busy state for as long as the checks need.
        auto gate = f.hold("PUT", f.membersPath());
        // Looks the menu up again on each call, because the reload after a change may replace the
        // rows and leave an older pointer dangling.
        auto menuOf = [&](const QString& id) {
            return page->findChild<MemberRow*>(QStringLiteral("memberRow-") + id)
                ->findChild<Menu*>(QStringLiteral("roleMenu"));
        };
        triggerMenu(menuOf(f.memberId), QStringLiteral("owner"));
        triggerMenu(menuOf(cy), QStringLiteral("owner"));
        // Both requests are out while neither has been answered, so the second row did not wait
        // for the first.
        QTRY_COMPARE(f.sent("PUT", f.membersPath()).size(), 2);
        QVERIFY(!menuOf(f.memberId)->isEnabled());
        QVERIFY(!menuOf(cy)->isEnabled());
        // The two replies share this gate, so one call releases both.
        gate->open();
        QTRY_COMPARE(shownText(page, QStringLiteral("message")),
                     QStringLiteral("Member permissions updated."));
        QTRY_VERIFY(menuOf(f.memberId) && menuOf(f.memberId)->isEnabled() && menuOf(cy)->isEnabled());
        // The bodies are in the order of the choices, Bo first and then Cy, with one request for
        // each.
        QCOMPARE(f.bodies("PUT", f.membersPath()),
                 QList<QJsonObject>({QJsonObject({{QStringLiteral("userId"), f.memberId},
                                                  {QStringLiteral("role"), QStringLiteral("owner")}}),
                                     QJsonObject({{QStringLiteral("userId"), cy},
                                                  {QStringLiteral("role"), QStringLiteral("owner")}})}));
    }

    void inviteLinkActions()
    {
        AdminFixture f;
        // Characters that mean something in a URL query: left unencoded in the mail link, the "&"
        // would end the subject at "R" and begin another item.
        f.fake.state.board(f.boardId)->name = QStringLiteral("R&D = \"fun\"?");
        f.signIn(f.ownerId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        // Kept from before the reset, to be compared with the new link at the end.
        const QUrl link = *f.app->shareURL(f.board());
        qobject_cast<QAbstractButton*>(page->findChild<QWidget*>(QStringLiteral("copyLink")))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), link.toString(QUrl::FullyEncoded));
        QCOMPARE(shownText(page, QStringLiteral("message")), QStringLiteral("Invite link copied."));

        qobject_cast<QAbstractButton*>(page->findChild<QWidget*>(QStringLiteral("emailLink")))->click();
        QCOMPARE(f.opened.size(), 1);
        const QUrlQuery mail(f.opened.first().query(QUrl::FullyEncoded));
        // Exactly subject and body: the "&" in the board's name has not split off a third item.
        QCOMPARE(mail.queryItems().size(), 2);
        QCOMPARE(mail.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Join my board: R&D = \"fun\"?"));
        // The text puts the name in quotation marks of its own, so the name's quotes end up inside
        // them, and the link follows in encoded form after a blank line.
        QCOMPARE(mail.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 QStringLiteral("You've been invited to join the board \"R&D = \"fun\"?\".\n\n") +
                     link.toString(QUrl::FullyEncoded));

        qobject_cast<QAbstractButton*>(page->findChild<QWidget*>(QStringLiteral("share")))->click();
        // Pressing Share leaves a request with the navigator; no sheet is expected here, as the
        // fixture has no shell to open one.
        QCOMPARE(f.app->navigator().shareBoard(), std::optional(ShareBoardRequest{f.boardId}));

        // Reset: Cancel changes nothing; confirming issues a new link.
        qobject_cast<QAbstractButton*>(page->findChild<QWidget*>(QStringLiteral("resetLink")))->click();
        // The two question marks at the end are right: the first belongs to the board's name, the
        // second to the question.
        answerConfirmation(f.window.get(), QStringLiteral("confirmation"), cancelAnswer(),
                           QStringLiteral("Reset the invite link for R&D = \"fun\"??"));
        // Waits for a round trip to the server, so a reset wrongly sent after Cancel would have
        // been recorded by now. Checking at once could pass simply because the request was still
        // on its way.
        sendMarker(*f.api);
        QVERIFY(f.sent("POST",
                       QStringLiteral("/api/brevant/boards/") + f.boardId + QStringLiteral("/share-token"))
                    .isEmpty());
        QCOMPARE(shownText(page, QStringLiteral("message")), QStringLiteral("Invite link copied."));
        // Goes past the confirmation, whose Cancel was covered above, and performs the reset
        // itself.
        page->resetLink();
        QTRY_COMPARE(shownText(page, QStringLiteral("message")),
                     QStringLiteral("Invite link reset. Copy the new link to share it."));
        QVERIFY(f.app->shareURL(f.board()) != link);
    }

    // Needs no fixture: the bar gets a bare parent without a layout, so its size is exactly what
    // the test sets.
    void inviteBarTurnsToIcons()
    {
        QWidget holder;
        auto* bar = new InviteLinkBar(&holder);
        holder.resize(900, 100);
        // Qt holds back resize events of hidden widgets, so the holder is shown before the bar is
        // resized and asked for its mode.
        holder.show();
        bar->resize(bar->sizeHint());
        QVERIFY(!bar->isIconOnly());
        bar->resize(bar->minimumSizeHint());
        QVERIFY(bar->isIconOnly());
        // The minimum must be under half of the full width; a bar that kept its labels at the
        // minimum would hardly meet that.
        QVERIFY(bar->minimumSizeHint().width() < bar->sizeHint().width() / 2);
        auto* copy = bar->findChild<Button*>(QStringLiteral("copyLink"));
        // Without a label the button has to say what it does through its tooltip.
        QCOMPARE(copy->text(), QString());
        QCOMPARE(copy->toolTip(), QStringLiteral("Copy Link"));
    }

    // --- Settings.

    void settingsViewOnlyForMembers()
    {
        AdminFixture f;
        f.signIn(f.memberId);
        auto* page = new BoardSettingsPage(*f.app, *f.store, f.board());
        f.showPage(page);
        QCOMPARE(shownText(page, QStringLiteral("pageHeaderSubtitle")),
                 QStringLiteral("Only board owners can change these settings."));
        // The page contains both the view-only part and the form, so the test looks at visibility,
        // not existence.
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("viewOnly"))->isVisibleTo(page));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("settingsForm"))->isVisibleTo(page));
    }

    // Changes a text field, a long text, a menu and a check box, saves once, and compares the full
    // request. Starting from a clean form matters: the disabled button shows that loading the
    // values did not count as editing.
    void settingsSaveSendsTheFields()
    {
        AdminFixture f;
        f.signIn(f.ownerId);
        auto* page = new BoardSettingsPage(*f.app, *f.store, f.board());
        f.showPage(page);
        auto* save = page->findChild<BusyButton*>(QStringLiteral("save"));
        QVERIFY(!save->isEnabled());
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("unsavedChanges"))->isVisibleTo(page));
        // The keys are typed after the loaded name, so "Roadmap" becomes "Roadmap 2".
        QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("name")), QStringLiteral(" 2"));
        page->findChild<QPlainTextEdit*>(QStringLiteral("description"))
            ->setPlainText(QStringLiteral("  typed  "));
        // The entry is chosen by its stored value, "semi_public"; the title then shows its label,
        // "Semi-Private".
        triggerMenu(page->findChild<Menu*>(QStringLiteral("visibility")), QStringLiteral("semi_public"));
        QCOMPARE(page->findChild<Menu*>(QStringLiteral("visibility"))->title(),
                 QStringLiteral("Semi-Private"));
        page->findChild<QCheckBox*>(QStringLiteral("requireMergeVerification"))->setChecked(true);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("unsavedChanges"))->isVisibleTo(page));
        save->click();
        QTRY_COMPARE(shownText(page, QStringLiteral("message")), QStringLiteral("Settings saved."));
        // The request carries the untouched settings as well as the edited ones: the repository
        // goes out as an explicit null and automatic task creation as false. The description keeps
        // its outer spaces.
        QCOMPARE(
            f.bodies("PUT", QStringLiteral("/api/brevant/boards")),
            QList<QJsonObject>{QJsonObject({{QStringLiteral("id"), f.boardId},
                                            {QStringLiteral("name"), QStringLiteral("Roadmap 2")},
                                            {QStringLiteral("description"), QStringLiteral("  typed  ")},
                                            {QStringLiteral("visibility"), QStringLiteral("semi_public")},
                                            {QStringLiteral("githubRepo"), QJsonValue::Null},
                                            {QStringLiteral("requireMergeVerification"), true},
                                            {QStringLiteral("autoCreateTasksFromPRs"), false}})});
        // The rename came back through the list: the form is clean, the note stays.
        QCOMPARE(f.board().name, QStringLiteral("Roadmap 2"));
        QVERIFY(!save->isEnabled());
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("unsavedChanges"))->isVisibleTo(page));
        // The role must survive the save, since the page's right to manage could otherwise vanish
        // with the refreshed record.
        QCOMPARE(f.board().currentMemberRole, std::optional<QString>(QStringLiteral("owner")));
    }

    // Someone else's change reaches a clean form and never gets reverted by
    // a dirty one.
    void settingsNeverRevertOthersChanges()
    {
        AdminFixture f;
        f.signIn(f.ownerId);
        auto* page = new BoardSettingsPage(*f.app, *f.store, f.board());
        f.showPage(page);
        auto* name = page->findChild<QLineEdit*>(QStringLiteral("name"));
        // Elsewhere: renamed; the clean form follows.
        f.fake.state.board(f.boardId)->name = QStringLiteral("Renamed");
        // Nothing has been typed yet, so the reloaded name goes straight into the field.
        awaitTask(f.app->loadBoards());
        QCOMPARE(name->text(), QStringLiteral("Renamed"));
        // The user edits the description; elsewhere, verification goes on.
        page->findChild<QPlainTextEdit*>(QStringLiteral("description"))->setPlainText(QStringLiteral("Mine"));
        f.fake.state.board(f.boardId)->requireMergeVerification = true;
        awaitTask(f.app->loadBoards());
        // Following is decided field by field: the description now holds an edit, yet the
        // untouched check box still takes the value from the service.
        QVERIFY(page->findChild<QCheckBox*>(QStringLiteral("requireMergeVerification"))->isChecked());
        page->save();
        QTRY_COMPARE(shownText(page, QStringLiteral("message")), QStringLiteral("Settings saved."));
        // The save sends the whole form, so stale values would undo the other person's work: here
        // "Roadmap" would have replaced "Renamed", and false would have switched verification off
        // again.
        const QJsonObject sent = f.bodies("PUT", QStringLiteral("/api/brevant/boards")).first();
        QCOMPARE(sent[QStringLiteral("name")].toString(), QStringLiteral("Renamed"));
        QCOMPARE(sent[QStringLiteral("description")].toString(), QStringLiteral("Mine"));
        QCOMPARE(sent[QStringLiteral("requireMergeVerification")].toBool(), true);
    }

    void settingsRepositoryChoices()
    {
        AdminFixture f;
        FakeUser* ada = f.fake.state.user(f.ownerId);
        // Set before signing in, so the accounts are in place when the page asks for them. The "&"
        // in "acme/r&d" tests the menu's handling of mnemonics.
        ada->github = {true,
                       QStringLiteral("ada"),
                       QStringLiteral("2026-01-01T00:00:00Z"),
                       {{QStringLiteral("acme/app")}, {QStringLiteral("acme/r&d")}}};
        ada->gitlab = {true,
                       QStringLiteral("ada"),
                       QStringLiteral("2026-01-01T00:00:00Z"),
                       {{QStringLiteral("group/tool")}}};
        f.signIn(f.ownerId);
        auto* page = new BoardSettingsPage(*f.app, *f.store, f.board());
        f.showPage(page);
        // GitHub is refreshed first, GitLab after it.
        QTRY_COMPARE(f.app->gitlabRepos().size(), 1);
        QStringList order;
        // Keeps the account requests and drops those for boards, so the comparison shows that
        // GitLab's pair begins after GitHub's.
        for (const RecordedRequest& r : f.server.requests())
            if (r.path.startsWith(QStringLiteral("/api/user/")))
                order.append(r.path);
        QCOMPARE(order,
                 QStringList(
                     {QStringLiteral("/api/user/github/status"), QStringLiteral("/api/user/github/repos"),
                      QStringLiteral("/api/user/gitlab/status"), QStringLiteral("/api/user/gitlab/repos")}));
        auto* repo = page->findChild<Menu*>(QStringLiteral("linkedRepository"));
        QCOMPARE(repo->title(), QStringLiteral("None"));
        // Emitted by hand, so that what the menu does on opening happens without a popup on the
        // screen.
        emit repo->menu()->aboutToShow();
        QStringList entries;
        for (QAction* a : repo->menu()->actions())
            entries.append(a->iconText()); // as shown: an "&" is no mnemonic
        QCOMPARE(entries, QStringList({QStringLiteral("None"), QStringLiteral("acme/app"),
                                       QStringLiteral("acme/r&d"), QStringLiteral("gitlab:group/tool")}));
        // The prefix "gitlab:" tells the providers apart in one list. Choosing such a repository
        // switches off task creation from pull requests and shows the GitLab note.
        triggerMenu(repo, QStringLiteral("gitlab:group/tool"));
        auto* autoCreate = page->findChild<QCheckBox*>(QStringLiteral("autoCreateTasksFromPRs"));
        QVERIFY(!autoCreate->isEnabled());
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("gitlabNote"))->isVisibleTo(page));
        // Searching narrows what is offered but leaves the choice alone: the save below still
        // stores "gitlab:group/tool", although "zzz" matches nothing.
        page->findChild<QLineEdit*>(QStringLiteral("repoSearch"))->setText(QStringLiteral("zzz"));
        QCOMPARE(shownText(page, QStringLiteral("repoNote")),
                 QStringLiteral("No repositories match your search."));
        page->save();
        QTRY_COMPARE(shownText(page, QStringLiteral("message")), QStringLiteral("Settings saved."));
        // Despite its name, githubRepo also holds a GitLab repository, told apart by its prefix.
        QCOMPARE(f.fake.state.board(f.boardId)->githubRepo,
                 std::optional<QString>(QStringLiteral("gitlab:group/tool")));
    }

    void deleteBoardRules()
    {
        AdminFixture f;
        // The inner call runs first and gives the id of the column the task goes into; this one
        // task is the "1 task(s)" in the question below.
        f.fake.addTask(f.boardId, f.fake.addColumn(f.boardId, QStringLiteral("To Do")),
                       QStringLiteral("One"));
        f.signIn(f.ownerId);
        auto* page = new BoardSettingsPage(*f.app, *f.store, f.board());
        f.showPage(page);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("deleteCard"))->isVisibleTo(page));
        // The fixture has two boards, so deletion is on offer and the note describes what it does.
        QCOMPARE(shownText(page, QStringLiteral("deleteNote")),
                 QStringLiteral("Permanently remove this board and its tasks for everyone."));
        page->confirmDelete();
        answerConfirmation(f.window.get(), QStringLiteral("confirmation"), confirmAnswer(),
                           QStringLiteral("Delete Roadmap? Its columns, 1 task(s), comments and labels are "
                                          "removed for everyone. This can't be undone."));
        // The service loses the board first; the app's list follows from two boards to one, and
        // the selection passes to the one that is left.
        QTRY_VERIFY(!f.fake.state.board(f.boardId));
        QTRY_COMPARE(f.app->boards().size(), 1);
        QCOMPARE(f.app->selectedBoardID(), std::optional(f.otherBoardId));
    }

    // A manager known only from the member list gets the form but no delete
    // card; with one board left, deletion is off.
    void deleteCardFollowsTheBoardRecord()
    {
        AdminFixture f;
        // Bo signs in as a plain member and is promoted afterwards, so the new role reaches the
        // app through the store's refresh, not through the board list loaded here.
        f.signIn(f.memberId);
        f.fake.state.board(f.boardId)->members[1].role = QStringLiteral("owner");
        awaitTask(f.store->refresh());
        Board record = f.board();
        // States the difference outright: the record says member while the store's list says
        // owner. The form follows the list, the delete card follows the record.
        record.currentMemberRole = QStringLiteral("member");
        auto* page = new BoardSettingsPage(*f.app, *f.store, record);
        f.showPage(page);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("settingsForm"))->isVisibleTo(page));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("deleteCard"))->isVisibleTo(page));

        Board only = f.board();
        only.currentMemberRole = QStringLiteral("owner");
        // Replaces the app's list directly, without the service, to leave a single board. Its
        // record now says owner, so the card shows, with its button disabled.
        f.app->setBoards({only});
        auto* second = new BoardSettingsPage(*f.app, *f.store, only);
        f.showPage(second);
        QCOMPARE(shownText(second, QStringLiteral("deleteNote")),
                 QStringLiteral("You need to keep at least one board."));
        QVERIFY(!second->findChild<QWidget*>(QStringLiteral("deleteBoard"))->isEnabled());
    }

    // --- Git Connect.

    void gitConnectRefreshesEachTimeItShows()
    {
        AdminFixture f;
        f.signIn(f.ownerId);
        auto* page = new GitConnectPage(*f.app);
        f.showPage(page);
        // signIn cleared the recorded requests, so the count starts from zero. GitLab is asked
        // after GitHub, which is why GitHub's request can be checked next without waiting.
        QTRY_COMPARE(f.sent("GET", QStringLiteral("/api/user/gitlab/status")).size(), 1);
        QCOMPARE(f.sent("GET", QStringLiteral("/api/user/github/status")).size(), 1);
        // Hiding and showing the same page must start another refresh, taking the count from one
        // to two.
        page->hide();
        page->show();
        QTRY_COMPARE(f.sent("GET", QStringLiteral("/api/user/gitlab/status")).size(), 2);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("providerCard-github")));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("providerCard-gitlab")));
    }
};

} // namespace tst_AdminPages

ZELVANE_TEST_MAIN(tst_AdminPages::TestAdminPages)
#include "tst_AdminPages.moc"
