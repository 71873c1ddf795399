// The members, board settings and Git Connect pages against the in-memory
// service, as the board's owner and as a plain member.

#include "AdminFixture.h"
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
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

namespace {

QString shownText(const QWidget* page, const QString& name)
{
    auto* label = page->findChild<QLabel*>(name);
    return label && label->isVisibleTo(page) ? label->text() : QString();
}

void triggerMenu(Menu* menu, const QString& value)
{
    for (QAction* action : menu->menu()->actions()) {
        if (action->objectName() == value || action->text() == value) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(u"no menu entry "_s + value));
}

} // namespace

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
        f.signIn(owner ? f.ownerId : f.memberId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        QCOMPARE(shownText(page, u"pageHeaderSubtitle"_s), QStringLiteral("People with access to Roadmap."));
        QCOMPARE(page->findChild<QWidget*>(u"inviteBar"_s)->isVisibleTo(page), owner);
        QCOMPARE(page->findChild<QWidget*>(u"inviteForm"_s)->isVisibleTo(page), owner);
        auto* ownerRow = page->findChild<MemberRow*>(u"memberRow-"_s + f.ownerId);
        auto* memberRow = page->findChild<MemberRow*>(u"memberRow-"_s + f.memberId);
        // The board owner's row is never editable; the others only for managers.
        QVERIFY(!ownerRow->findChild<Menu*>(u"roleMenu"_s));
        QVERIFY(ownerRow->findChild<QLabel*>(u"roleBadge"_s));
        QCOMPARE(bool(memberRow->findChild<Menu*>(u"roleMenu"_s)), owner);
        QCOMPARE(bool(memberRow->findChild<QToolButton*>(u"remove"_s)), owner);
        QCOMPARE(shownText(memberRow, u"name"_s), QStringLiteral("Bo"));
        QCOMPARE(shownText(memberRow, u"email"_s), QStringLiteral("bo@example.org"));
        QVERIFY(!shownText(memberRow, u"joined"_s).isEmpty());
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
        auto* row = page->findChild<MemberRow*>(u"memberRow-"_s + f.memberId);
        QAccessibleInterface* role =
            QAccessible::queryAccessibleInterface(row->findChild<Menu*>(u"roleMenu"_s));
        // A picker as a reader hears one: a combo box whose text is the role.
        QCOMPARE(role->role(), QAccessible::ComboBox);
        QCOMPARE(role->text(QAccessible::Name), QStringLiteral("Role for Bo"));
        QCOMPARE(role->text(QAccessible::Value), QStringLiteral("Member"));
        QCOMPARE(role->textInterface()->text(0, -1), QStringLiteral("Member"));
        QCOMPARE(QAccessible::queryAccessibleInterface(row->findChild<QToolButton*>(u"remove"_s))
                     ->text(QAccessible::Name),
                 QStringLiteral("Remove Bo from board"));

        auto* permission = page->findChild<Menu*>(u"invitePermission"_s);
        QAccessibleInterface* invite = QAccessible::queryAccessibleInterface(permission);
        QCOMPARE(invite->text(QAccessible::Name), QStringLiteral("Invite permission"));
        QCOMPARE(invite->text(QAccessible::Value), QStringLiteral("Member"));
        triggerMenu(permission, u"owner"_s);
        QCOMPARE(invite->text(QAccessible::Name), QStringLiteral("Invite permission"));
        QCOMPARE(invite->text(QAccessible::Value), QStringLiteral("Owner"));
        QCOMPARE(invite->textInterface()->text(0, -1), QStringLiteral("Owner"));
        // A screen reader can open it.
        QVERIFY(invite->actionInterface());
        invite->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(permission->menu()->isVisible());
        permission->menu()->close();
    }

    // A member promoted to owner manages the board too; the service agrees.
    void promotedMemberManages()
    {
        AdminFixture f;
        const QString cy = f.fake.addUser(u"Cy"_s, u"cy@example.org"_s);
        f.fake.addMember(f.boardId, cy);
        f.fake.state.board(f.boardId)->members[1].role = u"owner"_s; // Bo
        f.signIn(f.memberId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        QVERIFY(page->canManage());
        // A manager's own row is editable: Bo may step down.
        auto* own = page->findChild<MemberRow*>(u"memberRow-"_s + f.memberId);
        QCOMPARE(own->findChild<Menu*>(u"roleMenu"_s)->title(), QStringLiteral("Owner"));
        page->remove(cy);
        QTRY_COMPARE(shownText(page, u"message"_s), QStringLiteral("Member removed from this board."));
        QVERIFY(!f.fake.state.board(f.boardId)->member(cy));
        // The board owner cannot be removed: the service refuses and says so.
        page->remove(f.ownerId);
        QTRY_COMPARE(shownText(page, u"message"_s), QStringLiteral("The board owner cannot be removed"));
    }

    // A member list that never loaded is a failure, not a board without
    // members. The store stays silent; the list, and the controls of a
    // manager known only by role, come with the reload that brings it.
    void membersPageTellsAFailedListFromAnEmptyOne_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("failed");
        QTest::newRow("refused") << FakeService::errorReply(500, u"down"_s) << true;
        QTest::newRow("unreadable") << ScriptedReply::json(R"({"members":[{"role":"owner"}]})") << true;
        QTest::newRow("empty list") << ScriptedReply::json(R"({"members":[]})") << false;
    }
    void membersPageTellsAFailedListFromAnEmptyOne()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, failed);
        AdminFixture f;
        f.fake.state.board(f.boardId)->members[1].role = u"owner"_s; // Bo
        f.server.route("GET", f.membersPath(), reply);
        f.signIn(f.memberId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        auto* unavailable = page->findChild<UnavailableContentView*>(u"membersUnavailable"_s);
        auto* empty = page->findChild<UnavailableContentView*>(u"noMembers"_s);
        QVERIFY(unavailable && empty);
        QCOMPARE(unavailable->isVisibleTo(page), failed);
        QCOMPARE(unavailable->title(), QStringLiteral("Couldn't load the members."));
        QCOMPARE(empty->isVisibleTo(page), !failed);
        QVERIFY(!page->findChild<QWidget*>(u"inviteForm"_s)->isVisibleTo(page));
        QCOMPARE(f.store->error(), std::nullopt);

        f.server.clearRoutes();
        awaitTask(f.store->refresh());
        QVERIFY(!unavailable->isVisibleTo(page));
        QVERIFY(!empty->isVisibleTo(page));
        QCOMPARE(page->findChildren<MemberRow*>().size(), 2);
        QVERIFY(page->findChild<QWidget*>(u"inviteForm"_s)->isVisibleTo(page));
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
        f.fake.state.board(f.boardId)->members[1].role = u"owner"_s; // Bo
        f.signIn(f.memberId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        QVERIFY(page->findChild<QWidget*>(u"inviteForm"_s)->isVisibleTo(page));
        const auto listed = [&f] {
            return std::any_of(f.app->boards().cbegin(), f.app->boards().cend(),
                               [&f](const Board& b) { return b.id == f.boardId; });
        };
        if (!leaves) {
            page->updateRole(f.memberId, u"member"_s);
            QTRY_COMPARE(shownText(page, u"message"_s), QStringLiteral("Member permissions updated."));
            QTRY_VERIFY(!page->findChild<QWidget*>(u"inviteForm"_s)->isVisibleTo(page));
            QVERIFY(!page->findChild<QWidget*>(u"inviteBar"_s)->isVisibleTo(page));
            QVERIFY(
                !page->findChild<MemberRow*>(u"memberRow-"_s + f.memberId)->findChild<Menu*>(u"roleMenu"_s));
            QVERIFY(listed());
            return;
        }
        page->remove(f.memberId);
        QTRY_VERIFY(!listed());
        QCOMPARE(f.app->selectedBoardID(), std::optional<QString>(f.otherBoardId));
        QTRY_COMPARE(shownText(page, u"message"_s),
                     QStringLiteral("You no longer have access to this board."));
        QVERIFY(!page->findChild<MemberRow*>(u"memberRow-"_s + f.memberId));
        QVERIFY(page->findChild<MemberRow*>(u"memberRow-"_s + f.ownerId));
        QVERIFY(!page->findChild<QWidget*>(u"inviteForm"_s)->isVisibleTo(page));
        QVERIFY(!page->findChild<QWidget*>(u"inviteBar"_s)->isVisibleTo(page));
        QVERIFY(!page->holdsInput());
    }

    void inviteSendsTrimmedAddress()
    {
        AdminFixture f;
        f.signIn(f.ownerId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        auto* email = page->findChild<QLineEdit*>(u"inviteEmail"_s);
        auto* add = page->findChild<BusyButton*>(u"addMember"_s);
        email->setText(u"   "_s);
        QVERIFY(!add->isEnabled());
        email->setText(u"  cy@example.org "_s);
        triggerMenu(page->findChild<Menu*>(u"invitePermission"_s), u"owner"_s);
        QCOMPARE(page->findChild<Menu*>(u"invitePermission"_s)->title(), QStringLiteral("Owner"));
        add->click();
        QTRY_COMPARE(shownText(page, u"message"_s),
                     QStringLiteral("cy@example.org now has access to this board. No email was sent."));
        QCOMPARE(
            f.bodies("POST", f.membersPath()),
            QList<QJsonObject>{QJsonObject({{u"email"_s, u"cy@example.org"_s}, {u"role"_s, u"owner"_s}})});
        QCOMPARE(email->text(), QString());
        QCOMPARE(page->findChild<Menu*>(u"invitePermission"_s)->title(), QStringLiteral("Member"));
        QTRY_COMPARE(f.store->members().size(), 3);
        QVERIFY(page->findChild<MemberRow*>(u"memberRow-"_s + f.store->members().last().id));

        // A refusal keeps what was typed.
        email->setText(u"bo@example.org"_s);
        add->click();
        QTRY_COMPARE(shownText(page, u"message"_s),
                     QStringLiteral("That person is already a member of this board"));
        QCOMPARE(email->text(), QStringLiteral("bo@example.org"));
        QVERIFY(add->isEnabled());
    }

    // Each row is busy on its own until its own request ends.
    void severalRowsBusyAtOnce()
    {
        AdminFixture f;
        const QString cy = f.fake.addUser(u"Cy"_s, u"cy@example.org"_s);
        f.fake.addMember(f.boardId, cy);
        f.signIn(f.ownerId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        auto gate = f.hold("PUT", f.membersPath());
        auto menuOf = [&](const QString& id) {
            return page->findChild<MemberRow*>(u"memberRow-"_s + id)->findChild<Menu*>(u"roleMenu"_s);
        };
        triggerMenu(menuOf(f.memberId), u"owner"_s);
        triggerMenu(menuOf(cy), u"owner"_s);
        QTRY_COMPARE(f.sent("PUT", f.membersPath()).size(), 2);
        QVERIFY(!menuOf(f.memberId)->isEnabled());
        QVERIFY(!menuOf(cy)->isEnabled());
        gate->open();
        QTRY_COMPARE(shownText(page, u"message"_s), QStringLiteral("Member permissions updated."));
        QTRY_VERIFY(menuOf(f.memberId) && menuOf(f.memberId)->isEnabled() && menuOf(cy)->isEnabled());
        QCOMPARE(f.bodies("PUT", f.membersPath()),
                 QList<QJsonObject>({QJsonObject({{u"userId"_s, f.memberId}, {u"role"_s, u"owner"_s}}),
                                     QJsonObject({{u"userId"_s, cy}, {u"role"_s, u"owner"_s}})}));
    }

    void inviteLinkActions()
    {
        AdminFixture f;
        f.fake.state.board(f.boardId)->name = u"R&D = \"fun\"?"_s;
        f.signIn(f.ownerId);
        auto* page = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(page);
        const QUrl link = *f.app->shareURL(f.board());
        qobject_cast<QAbstractButton*>(page->findChild<QWidget*>(u"copyLink"_s))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), link.toString(QUrl::FullyEncoded));
        QCOMPARE(shownText(page, u"message"_s), QStringLiteral("Invite link copied."));

        qobject_cast<QAbstractButton*>(page->findChild<QWidget*>(u"emailLink"_s))->click();
        QCOMPARE(f.opened.size(), 1);
        const QUrlQuery mail(f.opened.first().query(QUrl::FullyEncoded));
        QCOMPARE(mail.queryItems().size(), 2);
        QCOMPARE(mail.queryItemValue(u"subject"_s, QUrl::FullyDecoded),
                 QStringLiteral("Join my board: R&D = \"fun\"?"));
        QCOMPARE(mail.queryItemValue(u"body"_s, QUrl::FullyDecoded),
                 QStringLiteral("You've been invited to join the board \"R&D = \"fun\"?\".\n\n") +
                     link.toString(QUrl::FullyEncoded));

        qobject_cast<QAbstractButton*>(page->findChild<QWidget*>(u"share"_s))->click();
        QCOMPARE(f.app->navigator().shareBoard(), std::optional(ShareBoardRequest{f.boardId}));

        // Reset: Cancel changes nothing; confirming issues a new link.
        qobject_cast<QAbstractButton*>(page->findChild<QWidget*>(u"resetLink"_s))->click();
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = f.window->findChild<QMessageBox*>(u"confirmation"_s)));
        QCOMPARE(box->text(), QStringLiteral("Reset the invite link for R&D = \"fun\"??"));
        box->button(QMessageBox::Cancel)->click();
        sendMarker(*f.api);
        QVERIFY(f.sent("POST", u"/api/brevant/boards/"_s + f.boardId + u"/share-token"_s).isEmpty());
        QCOMPARE(shownText(page, u"message"_s), QStringLiteral("Invite link copied."));
        page->resetLink();
        QTRY_COMPARE(shownText(page, u"message"_s),
                     QStringLiteral("Invite link reset. Copy the new link to share it."));
        QVERIFY(f.app->shareURL(f.board()) != link);
    }

    void inviteBarTurnsToIcons()
    {
        QWidget holder;
        auto* bar = new InviteLinkBar(&holder);
        holder.resize(900, 100);
        holder.show();
        bar->resize(bar->sizeHint());
        QVERIFY(!bar->isIconOnly());
        bar->resize(bar->minimumSizeHint());
        QVERIFY(bar->isIconOnly());
        QVERIFY(bar->minimumSizeHint().width() < bar->sizeHint().width() / 2);
        auto* copy = bar->findChild<Button*>(u"copyLink"_s);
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
        QCOMPARE(shownText(page, u"pageHeaderSubtitle"_s),
                 QStringLiteral("Only board owners can change these settings."));
        QVERIFY(page->findChild<QWidget*>(u"viewOnly"_s)->isVisibleTo(page));
        QVERIFY(!page->findChild<QWidget*>(u"settingsForm"_s)->isVisibleTo(page));
    }

    void settingsSaveSendsTheFields()
    {
        AdminFixture f;
        f.signIn(f.ownerId);
        auto* page = new BoardSettingsPage(*f.app, *f.store, f.board());
        f.showPage(page);
        auto* save = page->findChild<BusyButton*>(u"save"_s);
        QVERIFY(!save->isEnabled());
        QVERIFY(!page->findChild<QWidget*>(u"unsavedChanges"_s)->isVisibleTo(page));
        QTest::keyClicks(page->findChild<QLineEdit*>(u"name"_s), u" 2"_s);
        page->findChild<QPlainTextEdit*>(u"description"_s)->setPlainText(u"  typed  "_s);
        triggerMenu(page->findChild<Menu*>(u"visibility"_s), u"semi_public"_s);
        QCOMPARE(page->findChild<Menu*>(u"visibility"_s)->title(), QStringLiteral("Semi-Private"));
        page->findChild<QCheckBox*>(u"requireMergeVerification"_s)->setChecked(true);
        QVERIFY(page->findChild<QWidget*>(u"unsavedChanges"_s)->isVisibleTo(page));
        save->click();
        QTRY_COMPARE(shownText(page, u"message"_s), QStringLiteral("Settings saved."));
        QCOMPARE(f.bodies("PUT", u"/api/brevant/boards"_s),
                 QList<QJsonObject>{QJsonObject({{u"id"_s, f.boardId},
                                                 {u"name"_s, u"Roadmap 2"_s},
                                                 {u"description"_s, u"  typed  "_s},
                                                 {u"visibility"_s, u"semi_public"_s},
                                                 {u"githubRepo"_s, QJsonValue::Null},
                                                 {u"requireMergeVerification"_s, true},
                                                 {u"autoCreateTasksFromPRs"_s, false}})});
        // The rename came back through the list: the form is clean, the note stays.
        QCOMPARE(f.board().name, QStringLiteral("Roadmap 2"));
        QVERIFY(!save->isEnabled());
        QVERIFY(!page->findChild<QWidget*>(u"unsavedChanges"_s)->isVisibleTo(page));
        QCOMPARE(f.board().currentMemberRole, std::optional<QString>(u"owner"_s));
    }

    // Someone else's change reaches a clean form and never gets reverted by
    // a dirty one.
    void settingsNeverRevertOthersChanges()
    {
        AdminFixture f;
        f.signIn(f.ownerId);
        auto* page = new BoardSettingsPage(*f.app, *f.store, f.board());
        f.showPage(page);
        auto* name = page->findChild<QLineEdit*>(u"name"_s);
        // Elsewhere: renamed; the clean form follows.
        f.fake.state.board(f.boardId)->name = u"Renamed"_s;
        awaitTask(f.app->loadBoards());
        QCOMPARE(name->text(), QStringLiteral("Renamed"));
        // The user edits the description; elsewhere, verification goes on.
        page->findChild<QPlainTextEdit*>(u"description"_s)->setPlainText(u"Mine"_s);
        f.fake.state.board(f.boardId)->requireMergeVerification = true;
        awaitTask(f.app->loadBoards());
        QVERIFY(page->findChild<QCheckBox*>(u"requireMergeVerification"_s)->isChecked());
        page->save();
        QTRY_COMPARE(shownText(page, u"message"_s), QStringLiteral("Settings saved."));
        const QJsonObject sent = f.bodies("PUT", u"/api/brevant/boards"_s).first();
        QCOMPARE(sent[u"name"_s].toString(), QStringLiteral("Renamed"));
        QCOMPARE(sent[u"description"_s].toString(), QStringLiteral("Mine"));
        QCOMPARE(sent[u"requireMergeVerification"_s].toBool(), true);
    }

    void settingsRepositoryChoices()
    {
        AdminFixture f;
        FakeUser* ada = f.fake.state.user(f.ownerId);
        ada->github = {true, u"ada"_s, u"2026-01-01T00:00:00Z"_s, {{u"acme/app"_s}, {u"acme/r&d"_s}}};
        ada->gitlab = {true, u"ada"_s, u"2026-01-01T00:00:00Z"_s, {{u"group/tool"_s}}};
        f.signIn(f.ownerId);
        auto* page = new BoardSettingsPage(*f.app, *f.store, f.board());
        f.showPage(page);
        // GitHub is refreshed first, GitLab after it.
        QTRY_COMPARE(f.app->gitlabRepos().size(), 1);
        QStringList order;
        for (const RecordedRequest& r : f.server.requests())
            if (r.path.startsWith(u"/api/user/"_s))
                order.append(r.path);
        QCOMPARE(order, QStringList({u"/api/user/github/status"_s, u"/api/user/github/repos"_s,
                                     u"/api/user/gitlab/status"_s, u"/api/user/gitlab/repos"_s}));
        auto* repo = page->findChild<Menu*>(u"linkedRepository"_s);
        QCOMPARE(repo->title(), QStringLiteral("None"));
        emit repo->menu()->aboutToShow();
        QStringList entries;
        for (QAction* a : repo->menu()->actions())
            entries.append(a->iconText()); // as shown: an "&" is no mnemonic
        QCOMPARE(entries, QStringList({u"None"_s, u"acme/app"_s, u"acme/r&d"_s, u"gitlab:group/tool"_s}));
        triggerMenu(repo, u"gitlab:group/tool"_s);
        auto* autoCreate = page->findChild<QCheckBox*>(u"autoCreateTasksFromPRs"_s);
        QVERIFY(!autoCreate->isEnabled());
        QVERIFY(page->findChild<QWidget*>(u"gitlabNote"_s)->isVisibleTo(page));
        page->findChild<QLineEdit*>(u"repoSearch"_s)->setText(u"zzz"_s);
        QCOMPARE(shownText(page, u"repoNote"_s), QStringLiteral("No repositories match your search."));
        page->save();
        QTRY_COMPARE(shownText(page, u"message"_s), QStringLiteral("Settings saved."));
        QCOMPARE(f.fake.state.board(f.boardId)->githubRepo, std::optional<QString>(u"gitlab:group/tool"_s));
    }

    void deleteBoardRules()
    {
        AdminFixture f;
        f.fake.addTask(f.boardId, f.fake.addColumn(f.boardId, u"To Do"_s), u"One"_s);
        f.signIn(f.ownerId);
        auto* page = new BoardSettingsPage(*f.app, *f.store, f.board());
        f.showPage(page);
        QVERIFY(page->findChild<QWidget*>(u"deleteCard"_s)->isVisibleTo(page));
        QCOMPARE(shownText(page, u"deleteNote"_s),
                 QStringLiteral("Permanently remove this board and its tasks for everyone."));
        page->confirmDelete();
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = f.window->findChild<QMessageBox*>(u"confirmation"_s)));
        QCOMPARE(box->text(),
                 QStringLiteral("Delete Roadmap? Its columns, 1 task(s), comments and labels are "
                                "removed for everyone. This can't be undone."));
        box->findChild<QPushButton*>(u"confirmAction"_s)->click();
        QTRY_VERIFY(!f.fake.state.board(f.boardId));
        QTRY_COMPARE(f.app->boards().size(), 1);
        QCOMPARE(f.app->selectedBoardID(), std::optional(f.otherBoardId));
    }

    // A manager known only from the member list gets the form but no delete
    // card; with one board left, deletion is off.
    void deleteCardFollowsTheBoardRecord()
    {
        AdminFixture f;
        f.signIn(f.memberId);
        f.fake.state.board(f.boardId)->members[1].role = u"owner"_s;
        awaitTask(f.store->refresh());
        Board record = f.board();
        record.currentMemberRole = u"member"_s;
        auto* page = new BoardSettingsPage(*f.app, *f.store, record);
        f.showPage(page);
        QVERIFY(page->findChild<QWidget*>(u"settingsForm"_s)->isVisibleTo(page));
        QVERIFY(!page->findChild<QWidget*>(u"deleteCard"_s)->isVisibleTo(page));

        Board only = f.board();
        only.currentMemberRole = u"owner"_s;
        f.app->setBoards({only});
        auto* second = new BoardSettingsPage(*f.app, *f.store, only);
        f.showPage(second);
        QCOMPARE(shownText(second, u"deleteNote"_s), QStringLiteral("You need to keep at least one board."));
        QVERIFY(!second->findChild<QWidget*>(u"deleteBoard"_s)->isEnabled());
    }

    // --- Git Connect.

    void gitConnectRefreshesEachTimeItShows()
    {
        AdminFixture f;
        f.signIn(f.ownerId);
        auto* page = new GitConnectPage(*f.app);
        f.showPage(page);
        QTRY_COMPARE(f.sent("GET", u"/api/user/gitlab/status"_s).size(), 1);
        QCOMPARE(f.sent("GET", u"/api/user/github/status"_s).size(), 1);
        page->hide();
        page->show();
        QTRY_COMPARE(f.sent("GET", u"/api/user/gitlab/status"_s).size(), 2);
        QVERIFY(page->findChild<QWidget*>(u"providerCard-github"_s));
        QVERIFY(page->findChild<QWidget*>(u"providerCard-gitlab"_s));
    }
};

QTEST_MAIN(TestAdminPages)
#include "tst_AdminPages.moc"
