/*
 * Drives the settings panel through the main screen: searching its sidebar, changing and closing
 * panes, narrowing the window, and signing out. Each test signs in through the fixture, asks the
 * navigator for a pane and then inspects the widgets that appear. What must happen at once is
 * checked directly, while what may wait for the event loop, such as a deferred delete or a reply,
 * is checked with the QTRY macros. That difference is part of what is tested, so swapping one form
 * for the other changes a test's meaning.
 */
#include "AccountFixture.h"
#include "AnnouncementLog.h"
#include "DiscardQuestion.h"
#include "TestMain.h"
#include "core/media/PictureHosts.h"
#include "core/platform/Settings.h"
#include "ui/account/SettingsPanel.h"
#include "ui/account/SettingsSidebarRow.h"
#include "ui/kit/UnavailableContentView.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSettings>

using namespace zelvane;

namespace tst_SettingsPanel {

class TestSettingsPanel : public QObject {
    Q_OBJECT

    // The panes of the sidebar's visible rows, in order.
    static QStringList rows(QWidget* panel)
    {
        QStringList out;
        // findChildren searches the whole tree below the panel, so the parent's object name is
        // needed to keep out any row placed elsewhere. Visibility is taken relative to the panel,
        // which makes the result independent of whether the window is on screen.
        for (auto* row : panel->findChildren<SettingsSidebarRow*>()) {
            if (row->isVisibleTo(panel) &&
                row->parentWidget()->objectName() == QLatin1String("settingsRows") &&
                !row->parentWidget()->isHidden())
                out << row->pane().rawValue();
        }
        return out;
    }
    static QStringList headings(QWidget* panel)
    {
        QStringList out;
        for (auto* label : panel->findChildren<QLabel*>(QStringLiteral("settingsGroup"))) {
            // A heading counts as shown when the widget around it is not hidden; the label's own
            // state is not looked at.
            if (!label->parentWidget()->isHidden())
                out << label->text();
        }
        return out;
    }
    static QWidget* detailPage(QWidget* panel)
    {
        auto* detail = panel->findChild<QWidget*>(QStringLiteral("settingsDetail"));
        // Only direct children are candidates, so a widget inside a page is not mistaken for the
        // page. A page that has been hidden is passed over, and the result is null when none is
        // left.
        for (QWidget* child : detail->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isHidden())
                return child;
        }
        return nullptr;
    }

private slots:
    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("headings");
        const QStringList all{QStringLiteral("profile"),       QStringLiteral("gitConnect"),
                              QStringLiteral("security"),      QStringLiteral("legal"),
                              QStringLiteral("boardSettings"), QStringLiteral("members")};
        const QStringList groups{QStringLiteral("Account"), QStringLiteral("About"),
                                 QStringLiteral("This Board")};
        QTest::newRow("empty") << "" << all << groups;
        // Case is ignored: GIT finds the same row that "git" does. A heading stays only while its
        // group has a row left.
        QTest::newRow("capitals") << QStringLiteral("GIT") << QStringList{QStringLiteral("gitConnect")}
                                  << QStringList{QStringLiteral("Account")};
        QTest::newRow("keywords") << QStringLiteral("sign out") << QStringList{QStringLiteral("security")}
                                  << QStringList{QStringLiteral("Account")};
        QTest::newRow("share") << QStringLiteral("share") << QStringList{QStringLiteral("members")}
                               << QStringList{QStringLiteral("This Board")};
        QTest::newRow("eula") << QStringLiteral("eula") << QStringList{QStringLiteral("legal")}
                              << QStringList{QStringLiteral("About")};
        // Members also stands under the heading "This Board" but is not found by "board". The
        // heading's text is therefore not part of what is searched.
        QTest::newRow("title") << QStringLiteral("board") << QStringList{QStringLiteral("boardSettings")}
                               << QStringList{QStringLiteral("This Board")};
        QTest::newRow("pictures") << QStringLiteral("pictures") << QStringList{QStringLiteral("security")}
                                  << QStringList{QStringLiteral("Account")};
        // A lone blank filters nothing, but the field is not empty, so the announcement is still
        // expected and reads "6 of 6 pages".
        QTest::newRow("one blank") << " " << all << groups;
        QTest::newRow("nothing") << "zzz" << QStringList{} << QStringList{};
    }
    void search()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, headings);
        AccountFixture f;
        f.showSignedIn();
        f.state->navigator().setBoardPane(BoardPane::profile);
        QWidget* panel = f.panel();
        QVERIFY(panel);
        // Has to exist before the text is set, so that it is there to record the announcement the
        // search leads to.
        AnnouncementLog log;
        f.find<QLineEdit>(QStringLiteral("settingsSearch"))->setText(search);
        // QFETCH declares local variables called rows and headings, which hide the static
        // functions of the same names. The class name in front is what reaches the functions.
        QCOMPARE(TestSettingsPanel::rows(panel), rows);
        // How many pages the search leaves is told once the keys pause.
        if (!search.isEmpty())
            QTRY_COMPARE(log.announced(), QStringList{QStringLiteral("%1 of 6 pages").arg(rows.size())});
        QCOMPARE(TestSettingsPanel::headings(panel), headings);
        // The filter never changes the pane shown.
        QCOMPARE(f.settingsPane(), std::optional<BoardPane>(BoardPane::profile));
        QCOMPARE(detailPage(panel)->findChild<QWidget*>(QStringLiteral("profilePage")) != nullptr, true);
    }

    // Choosing another pane rebuilds the page only: the panel, its search
    // text and its sidebar stay.
    void paneChangeKeepsPanel()
    {
        AccountFixture f;
        f.showSignedIn();
        f.state->navigator().setBoardPane(BoardPane::profile);
        // A QPointer turns null when its widget is destroyed. It shows here that the panel stays
        // alive, and further down that the old page does not.
        QPointer<QWidget> panel = f.panel();
        QPointer<QWidget> profile = panel->findChild<QWidget*>(QStringLiteral("profilePage"));
        QVERIFY(profile);
        // Typed before the pane changes, so that a sidebar built anew would show itself by an
        // empty field.
        f.find<QLineEdit>(QStringLiteral("settingsSearch"))->setText(QStringLiteral("l"));
        AccountFixture::click(f.find(QStringLiteral("settingsRow-legal")));
        QCOMPARE(f.settingsPane(), std::optional<BoardPane>(BoardPane::legal));
        QCOMPARE(f.panel(), panel.data());
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("settingsSearch"))->text(), QStringLiteral("l"));
        QVERIFY(f.find(QStringLiteral("legalPage")));
        QTRY_VERIFY(!profile);
        QVERIFY(f.find<QAbstractButton>(QStringLiteral("settingsRow-legal"))->isChecked());
        // The rows are heard as page tabs, the pane on show the selected one.
        QAccessibleInterface* legal =
            QAccessible::queryAccessibleInterface(f.find(QStringLiteral("settingsRow-legal")));
        QCOMPARE(legal->role(), QAccessible::PageTab);
        QVERIFY(legal->state().selected);
        // The row is a checked button to Qt, but to a screen reader it must be a selected tab and
        // not something that can be ticked.
        QVERIFY(!legal->state().checkable);
        QCOMPARE(legal->parent()->role(), QAccessible::PageTabList);
        // A pane asked for from outside (a menu) goes to the same panel.
        f.state->navigator().setBoardPane(BoardPane::security);
        QCOMPARE(f.panel(), panel.data());
        QVERIFY(f.find(QStringLiteral("securityPage")));
        // The navigator does not keep the settings pane: it reads workspace again after the
        // request. The pane on show has to be asked for through settingsPane().
        QCOMPARE(f.state->navigator().boardPane(), BoardPane(BoardPane::workspace));
    }

    // Another pane asked for while the page holds unsaved input: the row of
    // the page on show stays the selected one until the input is let go.
    void keptPageKeepsItsRow()
    {
        AccountFixture f;
        f.showSignedIn();
        f.state->navigator().setBoardPane(BoardPane::profile);
        QVERIFY(f.panel());
        // Typing into the name field is what makes the input unsaved. The keys go straight to the
        // field, whichever widget has the focus.
        QTest::keyClicks(f.find<QLineEdit>(QStringLiteral("nameField")), QStringLiteral(" Jr"));
        auto* profile = f.find<QAbstractButton>(QStringLiteral("settingsRow-profile"));
        auto* legal = f.find<QAbstractButton>(QStringLiteral("settingsRow-legal"));
        AccountFixture::click(legal);
        QTRY_VERIFY(discardQuestion(f.window.get()));
        // The click has already happened, but the pane has not changed while the question is open.
        // A row that checked itself on the click would fail here.
        QVERIFY(profile->isChecked());
        QVERIFY(!legal->isChecked());
        answerDiscardQuestion(f.window.get(), QStringLiteral("keepEditing"));
        // The first question must be gone before the second click, or the next wait could find the
        // old question and answer that one.
        QTRY_VERIFY(!discardQuestion(f.window.get()));
        QCOMPARE(f.settingsPane(), std::optional<BoardPane>(BoardPane::profile));
        QVERIFY(profile->isChecked());
        QVERIFY(!legal->isChecked());

        AccountFixture::click(legal);
        QTRY_VERIFY(discardQuestion(f.window.get()));
        answerDiscardQuestion(f.window.get(), QStringLiteral("discardChanges"));
        QTRY_COMPARE(f.settingsPane(), std::optional<BoardPane>(BoardPane::legal));
        // The rows are built anew; the old ones go at the next turn.
        QTRY_VERIFY(f.find<QAbstractButton>(QStringLiteral("settingsRow-legal"))->isChecked());
    }

    void compactLayout()
    {
        AccountFixture f;
        f.showSignedIn({1100, 700});
        f.state->navigator().setBoardPane(BoardPane::legal);
        auto* panel = qobject_cast<SettingsPanel*>(f.panel());
        QVERIFY(panel);
        // Compact shows as the sidebar's width.
        const auto sidebarWidth = [&] { return f.find(QStringLiteral("settingsSidebar"))->width(); };
        QCOMPARE(sidebarWidth(), SettingsPanel::sidebarWidth);
        f.find<QLineEdit>(QStringLiteral("settingsSearch"))->setText(QStringLiteral("git"));
        QCOMPARE(rows(panel), QStringList{QStringLiteral("gitConnect")});
        // The content row is the panel (window − 48) less its 1-pixel border
        // on each side: 689 → 639, just compact; 690 → 640, not.
        f.window->resize(689, 700);
        QTRY_COMPARE(sidebarWidth(), SettingsPanel::compactSidebarWidth);
        QVERIFY(f.find(QStringLiteral("settingsSearch"))->isHidden());
        // All six rows are back although "git" is still in the field. While the field is hidden
        // its text must not filter, as the user could neither see nor clear it.
        QCOMPARE(rows(panel).size(), 6);
        QVERIFY(headings(panel).isEmpty());
        f.window->resize(690, 700);
        QTRY_COMPARE(sidebarWidth(), SettingsPanel::sidebarWidth);
        QCOMPARE(f.find(QStringLiteral("settingsContent"))->width(), SettingsPanel::compactBelow);
        // Widening the window brings back the field with its old text, and the filter applies
        // again without any typing.
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("settingsSearch"))->text(), QStringLiteral("git"));
        QCOMPARE(rows(panel), QStringList{QStringLiteral("gitConnect")});
    }

    void boardPages()
    {
        AccountFixture f;
        int built = 0;
        // The page maker is replaced by one that counts its calls and puts the store's board id
        // into the page's object name. This shows both how often a page was built and for which
        // store.
        f.makers.boardMembersPage = [&](AppState&, BoardStore& store, const Board& board) {
            ++built;
            auto* page = new QLabel(QStringLiteral("members of ") + board.name);
            page->setObjectName(QStringLiteral("membersPage-") + store.boardId());
            return page;
        };
        f.showSignedIn();
        f.state->navigator().setBoardPane(BoardPane::members);
        auto title = [&] {
            auto* empty = f.panel()->findChild<UnavailableContentView*>();
            // The placeholder may exist while hidden, so its title counts only when it is shown.
            // An empty text means that some page is there instead.
            return empty && !empty->isHidden() ? empty->title() : QString();
        };
        // The members pane needs a board and its store. With neither there is a placeholder, and
        // the counter proves below that the maker was not called for it.
        QCOMPARE(title(), QStringLiteral("Select a board first"));
        const QString first = f.openBoard(QStringLiteral("Roadmap"));
        QVERIFY(f.find(QStringLiteral("membersPage-") + first));
        QCOMPARE(built, 1);
        // The store still belongs to the first board while the second is selected.
        const QString second = f.service.addBoard(QStringLiteral("Launch"), f.userId);
        awaitTask(f.state->loadBoards());
        f.state->setSelectedBoardID(second);
        QTRY_COMPARE(title(), QStringLiteral("Select a board first"));
        auto secondStore = std::make_unique<BoardStore>(second, *f.api);
        // Only now do the selected board and the store agree, so the page is built for the second
        // time. The state is given a plain pointer and the store stays owned by the test.
        f.state->setActiveStore(secondStore.get());
        QTRY_VERIFY(f.find(QStringLiteral("membersPage-") + second));
        QCOMPARE(built, 2);
        // A board-list reload keeps the page.
        awaitTask(f.state->loadBoards());
        QCOMPARE(built, 2);
        // The state must let go of the store before it is destroyed in the next line, or it would
        // be left with a dangling pointer.
        f.state->setActiveStore(nullptr);
        secondStore.reset();
        QTRY_COMPARE(title(), QStringLiteral("Select a board first"));
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("escape") << "escape";
        QTest::newRow("close button") << "button";
    }
    void closing()
    {
        QFETCH(QString, how);
        AccountFixture f;
        f.showSignedIn();
        f.state->navigator().setBoardPane(BoardPane::gitConnect);
        QVERIFY(f.panel());
        if (how == QLatin1String("escape")) {
            QLineEdit* search = f.find<QLineEdit>(QStringLiteral("settingsSearch"));
            search->setFocus();
            // Escape is pressed inside the search field, so the key has to close the panel even
            // while a text field has the focus.
            QTest::keyClick(search, Qt::Key_Escape);
        } else {
            QCOMPARE(f.find(QStringLiteral("closeSettings"))->accessibleName(),
                     QStringLiteral("Close Settings"));
            AccountFixture::click(f.find(QStringLiteral("closeSettings")));
        }
        // No waiting here: the pane, the panel and the host's count must all be cleared by the
        // time the key press or click returns.
        QCOMPARE(f.settingsPane(), std::nullopt);
        QCOMPARE(f.shownPanel(), ContentView::Panel::none);
        QCOMPARE(f.host->count(), 0);
    }

    // The security page lists the sites the user trusts with pictures, each
    // removable by keyboard, and the switch for every site; both are kept
    // for the service in use and follow choices made on a picture.
    void pictureSites()
    {
        AccountFixture f;
        f.showSignedIn();
        const QUrl service = f.api->baseURL();
        PictureHosts& hosts = PictureHosts::shared();
        // The trusted sites live in QSettings and in one object shared by the whole process. Both
        // keys are removed first so that earlier choices cannot show up in the list.
        QSettings().remove(Settings::trustedPictureHostsKey);
        QSettings().remove(Settings::picturesFromEverySiteKey);
        hosts.trust(service, QStringLiteral("pics.example"));
        hosts.trust(service, QStringLiteral("art.example"));
        // Trusted for another service, so it must not appear among the two sites listed for the
        // one in use.
        hosts.trust(QUrl(QStringLiteral("https://other.example")), QStringLiteral("elsewhere.example"));
        f.state->navigator().setBoardPane(BoardPane::security);
        QWidget* section = f.find(QStringLiteral("pictureHostsSection"));
        QVERIFY(section && section->isVisible());
        const auto shownHosts = [section] {
            QStringList out;
            for (auto* label : section->findChildren<QLabel*>(QStringLiteral("pictureHost")))
                if (label->isVisible())
                    out << label->text();
            return out;
        };
        const auto removeButtons = [section] {
            QList<QAbstractButton*> out;
            for (auto* button : section->findChildren<QAbstractButton*>(QStringLiteral("removePictureHost")))
                if (button->isVisible())
                    out << button;
            return out;
        };
        // The sites were added as pics, then art, and are listed by name rather than by age. Later
        // new.example is added last but again comes first.
        QCOMPARE(shownHosts(), (QStringList{QStringLiteral("art.example"), QStringLiteral("pics.example")}));
        // Every row has the same kind of button, so its accessible name has to include the site it
        // removes.
        QCOMPARE(QAccessible::queryAccessibleInterface(removeButtons().first())->text(QAccessible::Name),
                 QStringLiteral("Remove art.example"));
        auto* everySite = f.find<QAbstractButton>(QStringLiteral("picturesFromEverySite"));
        QCOMPARE(everySite->text(), QStringLiteral("Load pictures from every site"));
        QVERIFY(!everySite->isChecked());

        removeButtons().first()->setFocus(Qt::TabFocusReason);
        // The key goes to whatever has the focus, so the removal also proves that the button can
        // take it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_COMPARE(shownHosts(), QStringList{QStringLiteral("pics.example")});
        QCOMPARE(hosts.trustedHosts(service), QStringList{QStringLiteral("pics.example")});
        // The keyboard stays in the list, on the row that took its place.
        QCOMPARE(QApplication::focusWidget(), removeButtons().first());

        everySite->setFocus(Qt::TabFocusReason);
        QTest::keyClick(everySite, Qt::Key_Space);
        QVERIFY(hosts.loadsEverySite(service));
        // The switch is kept for each service separately: turning it on for one must leave the
        // other off.
        QVERIFY(!hosts.loadsEverySite(QUrl(QStringLiteral("https://other.example"))));

        // "Always Load from" on a picture meanwhile: the list shows it.
        hosts.trust(service, QStringLiteral("new.example"));
        QTRY_COMPARE(shownHosts(),
                     (QStringList{QStringLiteral("new.example"), QStringLiteral("pics.example")}));
        // Changed from outside, not by the switch. The switch must follow at once, whereas the
        // list above is given time to catch up.
        hosts.setLoadsEverySite(service, false);
        QVERIFY(!everySite->isChecked());
    }

    void signOutClosesFirst()
    {
        AccountFixture f;
        f.showSignedIn();
        f.state->navigator().setBoardPane(BoardPane::security);
        QCOMPARE(f.find<QLabel>(QStringLiteral("userEmail"))->text(), QStringLiteral("ada@example.org"));
        AccountFixture::click(f.find(QStringLiteral("signOutButton")));
        // Checked without waiting, right after the click: the panel has to be closed before the
        // sign-out itself is finished. The lines below then wait for the new state and make sure
        // the service has dropped the session too.
        QCOMPARE(f.shownPanel(), ContentView::Panel::none);
        QTRY_COMPARE(f.state->authState(), AppState::AuthState::signedOut);
        QVERIFY(!f.service.hasSession(f.token));
    }

    // The main screen, and the selection it shares with the panel, go at
    // once when the session ends; the closed panel's own delete waits its
    // turn. A board list arriving meanwhile leaves the panel be.
    void outlivesItsSelection()
    {
        AccountFixture f;
        f.showSignedIn();
        f.openBoard();
        f.state->navigator().setBoardPane(BoardPane::boardSettings);
        const QPointer<QWidget> panel = f.panel();
        QVERIFY(panel);
        delete f.view;
        // The fixture's pointer is cleared so that it does not refer to the view just deleted.
        f.view = nullptr;
        // No events are handled between the delete and this line, so the panel, whose own delete
        // is only queued, must still exist.
        QVERIFY(panel);
        // Setting the same boards again stands for a list that arrives in that gap. A panel still
        // listening would reach for a selection that is already gone. The wait below then runs the
        // event loop, which carries out the queued delete.
        f.state->setBoards(f.state->boards());
        QTRY_VERIFY(!panel);
    }
};

} // namespace tst_SettingsPanel

ZELVANE_TEST_MAIN(tst_SettingsPanel::TestSettingsPanel)
#include "tst_SettingsPanel.moc"
