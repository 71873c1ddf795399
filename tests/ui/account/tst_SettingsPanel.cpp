#include "AccountFixture.h"
#include "AnnouncementLog.h"
#include "DiscardQuestion.h"
#include "ui/account/SettingsPanel.h"
#include "ui/account/SettingsSidebarRow.h"
#include "ui/kit/UnavailableContentView.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

class TestSettingsPanel : public QObject {
    Q_OBJECT

    // The panes of the sidebar's visible rows, in order.
    static QStringList rows(QWidget* panel)
    {
        QStringList out;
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
            if (!label->parentWidget()->isHidden())
                out << label->text();
        }
        return out;
    }
    static QWidget* detailPage(QWidget* panel)
    {
        auto* detail = panel->findChild<QWidget*>(QStringLiteral("settingsDetail"));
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
        const QStringList all{u"profile"_s, u"gitConnect"_s,    u"security"_s,
                              u"legal"_s,   u"boardSettings"_s, u"members"_s};
        const QStringList groups{u"Account"_s, u"About"_s, u"This Board"_s};
        QTest::newRow("empty") << "" << all << groups;
        QTest::newRow("capitals") << u"GIT"_s << QStringList{u"gitConnect"_s} << QStringList{u"Account"_s};
        QTest::newRow("keywords") << u"sign out"_s << QStringList{u"security"_s} << QStringList{u"Account"_s};
        QTest::newRow("share") << u"share"_s << QStringList{u"members"_s} << QStringList{u"This Board"_s};
        QTest::newRow("eula") << u"eula"_s << QStringList{u"legal"_s} << QStringList{u"About"_s};
        QTest::newRow("title") << u"board"_s << QStringList{u"boardSettings"_s}
                               << QStringList{u"This Board"_s};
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
        AnnouncementLog log;
        f.find<QLineEdit>(u"settingsSearch"_s)->setText(search);
        QCOMPARE(TestSettingsPanel::rows(panel), rows);
        // How many pages the search leaves is told once the keys pause.
        if (!search.isEmpty())
            QTRY_COMPARE(log.announced(), QStringList{u"%1 of 6 pages"_s.arg(rows.size())});
        QCOMPARE(TestSettingsPanel::headings(panel), headings);
        // The filter never changes the pane shown.
        QCOMPARE(f.settingsPane(), std::optional<BoardPane>(BoardPane::profile));
        QCOMPARE(detailPage(panel)->findChild<QWidget*>(u"profilePage"_s) != nullptr, true);
    }

    // Choosing another pane rebuilds the page only: the panel, its search
    // text and its sidebar stay.
    void paneChangeKeepsPanel()
    {
        AccountFixture f;
        f.showSignedIn();
        f.state->navigator().setBoardPane(BoardPane::profile);
        QPointer<QWidget> panel = f.panel();
        QPointer<QWidget> profile = panel->findChild<QWidget*>(u"profilePage"_s);
        QVERIFY(profile);
        f.find<QLineEdit>(u"settingsSearch"_s)->setText(u"l"_s);
        AccountFixture::click(f.find(u"settingsRow-legal"_s));
        QCOMPARE(f.settingsPane(), std::optional<BoardPane>(BoardPane::legal));
        QCOMPARE(f.panel(), panel.data());
        QCOMPARE(f.find<QLineEdit>(u"settingsSearch"_s)->text(), QStringLiteral("l"));
        QVERIFY(f.find(u"legalPage"_s));
        QTRY_VERIFY(!profile);
        QVERIFY(f.find<QAbstractButton>(u"settingsRow-legal"_s)->isChecked());
        // The rows are heard as page tabs, the pane on show the selected one.
        QAccessibleInterface* legal = QAccessible::queryAccessibleInterface(f.find(u"settingsRow-legal"_s));
        QCOMPARE(legal->role(), QAccessible::PageTab);
        QVERIFY(legal->state().selected);
        QVERIFY(!legal->state().checkable);
        QCOMPARE(legal->parent()->role(), QAccessible::PageTabList);
        // A pane asked for from outside (a menu) goes to the same panel.
        f.state->navigator().setBoardPane(BoardPane::security);
        QCOMPARE(f.panel(), panel.data());
        QVERIFY(f.find(u"securityPage"_s));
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
        QTest::keyClicks(f.find<QLineEdit>(u"nameField"_s), u" Jr"_s);
        auto* profile = f.find<QAbstractButton>(u"settingsRow-profile"_s);
        auto* legal = f.find<QAbstractButton>(u"settingsRow-legal"_s);
        AccountFixture::click(legal);
        QTRY_VERIFY(discardQuestion(f.window.get()));
        QVERIFY(profile->isChecked());
        QVERIFY(!legal->isChecked());
        answerDiscardQuestion(f.window.get(), u"keepEditing"_s);
        QTRY_VERIFY(!discardQuestion(f.window.get()));
        QCOMPARE(f.settingsPane(), std::optional<BoardPane>(BoardPane::profile));
        QVERIFY(profile->isChecked());
        QVERIFY(!legal->isChecked());

        AccountFixture::click(legal);
        QTRY_VERIFY(discardQuestion(f.window.get()));
        answerDiscardQuestion(f.window.get(), u"discardChanges"_s);
        QTRY_COMPARE(f.settingsPane(), std::optional<BoardPane>(BoardPane::legal));
        // The rows are built anew; the old ones go at the next turn.
        QTRY_VERIFY(f.find<QAbstractButton>(u"settingsRow-legal"_s)->isChecked());
    }

    void compactLayout()
    {
        AccountFixture f;
        f.showSignedIn({1100, 700});
        f.state->navigator().setBoardPane(BoardPane::legal);
        auto* panel = qobject_cast<SettingsPanel*>(f.panel());
        QVERIFY(panel);
        // Compact shows as the sidebar's width.
        const auto sidebarWidth = [&] { return f.find(u"settingsSidebar"_s)->width(); };
        QCOMPARE(sidebarWidth(), SettingsPanel::sidebarWidth);
        f.find<QLineEdit>(u"settingsSearch"_s)->setText(u"git"_s);
        QCOMPARE(rows(panel), QStringList{u"gitConnect"_s});
        // The content row is the panel (window − 48) less its 1-pixel border
        // on each side: 689 → 639, just compact; 690 → 640, not.
        f.window->resize(689, 700);
        QTRY_COMPARE(sidebarWidth(), SettingsPanel::compactSidebarWidth);
        QVERIFY(f.find(u"settingsSearch"_s)->isHidden());
        QCOMPARE(rows(panel).size(), 6);
        QVERIFY(headings(panel).isEmpty());
        f.window->resize(690, 700);
        QTRY_COMPARE(sidebarWidth(), SettingsPanel::sidebarWidth);
        QCOMPARE(f.find(u"settingsContent"_s)->width(), SettingsPanel::compactBelow);
        QCOMPARE(f.find<QLineEdit>(u"settingsSearch"_s)->text(), QStringLiteral("git"));
        QCOMPARE(rows(panel), QStringList{u"gitConnect"_s});
    }

    void boardPages()
    {
        AccountFixture f;
        int built = 0;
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
            return empty && !empty->isHidden() ? empty->title() : QString();
        };
        QCOMPARE(title(), QStringLiteral("Select a board first"));
        const QString first = f.openBoard(u"Roadmap"_s);
        QVERIFY(f.find(u"membersPage-"_s + first));
        QCOMPARE(built, 1);
        // The store still belongs to the first board while the second is selected.
        const QString second = f.service.addBoard(u"Launch"_s, f.userId);
        awaitTask(f.state->loadBoards());
        f.state->setSelectedBoardID(second);
        QTRY_COMPARE(title(), QStringLiteral("Select a board first"));
        auto secondStore = std::make_unique<BoardStore>(second, *f.api);
        f.state->setActiveStore(secondStore.get());
        QTRY_VERIFY(f.find(u"membersPage-"_s + second));
        QCOMPARE(built, 2);
        // A board-list reload keeps the page.
        awaitTask(f.state->loadBoards());
        QCOMPARE(built, 2);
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
            QLineEdit* search = f.find<QLineEdit>(u"settingsSearch"_s);
            search->setFocus();
            QTest::keyClick(search, Qt::Key_Escape);
        } else {
            QCOMPARE(f.find(u"closeSettings"_s)->accessibleName(), QStringLiteral("Close Settings"));
            AccountFixture::click(f.find(u"closeSettings"_s));
        }
        QCOMPARE(f.settingsPane(), std::nullopt);
        QCOMPARE(f.shownPanel(), ContentView::Panel::none);
        QCOMPARE(f.host->count(), 0);
    }

    void signOutClosesFirst()
    {
        AccountFixture f;
        f.showSignedIn();
        f.state->navigator().setBoardPane(BoardPane::security);
        QCOMPARE(f.find<QLabel>(u"userEmail"_s)->text(), QStringLiteral("ada@example.org"));
        AccountFixture::click(f.find(u"signOutButton"_s));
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
        f.view = nullptr;
        QVERIFY(panel);
        f.state->setBoards(f.state->boards());
        QTRY_VERIFY(!panel);
    }
};

QTEST_MAIN(TestSettingsPanel)
#include "tst_SettingsPanel.moc"
