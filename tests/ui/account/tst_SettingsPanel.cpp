#include "AccountFixture.h"
#include "ui/account/SettingsPanel.h"
#include "ui/account/SettingsSidebarRow.h"
#include "ui/shell/UnavailableContentView.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>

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
        const QStringList all{"profile", "gitConnect", "security", "legal", "boardSettings", "members"};
        const QStringList groups{"Account", "About", "This Board"};
        QTest::newRow("empty") << "" << all << groups;
        QTest::newRow("capitals") << "GIT" << QStringList{"gitConnect"} << QStringList{"Account"};
        QTest::newRow("keywords") << "sign out" << QStringList{"security"} << QStringList{"Account"};
        QTest::newRow("share") << "share" << QStringList{"members"} << QStringList{"This Board"};
        QTest::newRow("eula") << "eula" << QStringList{"legal"} << QStringList{"About"};
        QTest::newRow("title") << "board" << QStringList{"boardSettings"} << QStringList{"This Board"};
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
        f.find<QLineEdit>("settingsSearch")->setText(search);
        QCOMPARE(TestSettingsPanel::rows(panel), rows);
        QCOMPARE(TestSettingsPanel::headings(panel), headings);
        // The filter never changes the pane shown.
        QCOMPARE(f.settingsPane(), std::optional<BoardPane>(BoardPane::profile));
        QCOMPARE(detailPage(panel)->findChild<QWidget*>("profilePage") != nullptr, true);
    }

    // Choosing another pane rebuilds the page only: the panel, its search
    // text and its sidebar stay.
    void paneChangeKeepsPanel()
    {
        AccountFixture f;
        f.showSignedIn();
        f.state->navigator().setBoardPane(BoardPane::profile);
        QPointer<QWidget> panel = f.panel();
        QPointer<QWidget> profile = panel->findChild<QWidget*>("profilePage");
        QVERIFY(profile);
        f.find<QLineEdit>("settingsSearch")->setText("l");
        AccountFixture::click(f.find("settingsRow-legal"));
        QCOMPARE(f.settingsPane(), std::optional<BoardPane>(BoardPane::legal));
        QCOMPARE(f.panel(), panel.data());
        QCOMPARE(f.find<QLineEdit>("settingsSearch")->text(), QStringLiteral("l"));
        QVERIFY(f.find("legalPage"));
        QTRY_VERIFY(!profile);
        QVERIFY(f.find<QAbstractButton>("settingsRow-legal")->isChecked());
        // The rows are heard as page tabs, the pane on show the selected one.
        QAccessibleInterface* legal = QAccessible::queryAccessibleInterface(f.find("settingsRow-legal"));
        QCOMPARE(legal->role(), QAccessible::PageTab);
        QVERIFY(legal->state().selected);
        QVERIFY(!legal->state().checkable);
        QCOMPARE(legal->parent()->role(), QAccessible::PageTabList);
        // A pane asked for from outside (a menu) goes to the same panel.
        f.state->navigator().setBoardPane(BoardPane::security);
        QCOMPARE(f.panel(), panel.data());
        QVERIFY(f.find("securityPage"));
        QCOMPARE(f.state->navigator().boardPane(), BoardPane(BoardPane::workspace));
    }

    void compactLayout()
    {
        AccountFixture f;
        f.showSignedIn({1100, 700});
        f.state->navigator().setBoardPane(BoardPane::legal);
        auto* panel = qobject_cast<SettingsPanel*>(f.panel());
        QVERIFY(panel);
        // Compact shows as the sidebar's width.
        const auto sidebarWidth = [&] { return f.find("settingsSidebar")->width(); };
        QCOMPARE(sidebarWidth(), SettingsPanel::sidebarWidth);
        f.find<QLineEdit>("settingsSearch")->setText("git");
        QCOMPARE(rows(panel), QStringList{"gitConnect"});
        // The content row is the panel (window − 48) less its 1-pixel border
        // on each side: 689 → 639, just compact; 690 → 640, not.
        f.window->resize(689, 700);
        QTRY_COMPARE(sidebarWidth(), SettingsPanel::compactSidebarWidth);
        QVERIFY(f.find("settingsSearch")->isHidden());
        QCOMPARE(rows(panel).size(), 6);
        QVERIFY(headings(panel).isEmpty());
        f.window->resize(690, 700);
        QTRY_COMPARE(sidebarWidth(), SettingsPanel::sidebarWidth);
        QCOMPARE(f.find("settingsContent")->width(), SettingsPanel::compactBelow);
        QCOMPARE(f.find<QLineEdit>("settingsSearch")->text(), QStringLiteral("git"));
        QCOMPARE(rows(panel), QStringList{"gitConnect"});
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
        const QString first = f.openBoard("Roadmap");
        QVERIFY(f.find("membersPage-" + first));
        QCOMPARE(built, 1);
        // The store still belongs to the first board while the second is selected.
        const QString second = f.service.addBoard("Launch", f.userId);
        awaitTask(f.state->loadBoards());
        f.state->setSelectedBoardID(second);
        QTRY_COMPARE(title(), QStringLiteral("Select a board first"));
        auto secondStore = std::make_unique<BoardStore>(second, *f.api);
        f.state->setActiveStore(secondStore.get());
        QTRY_VERIFY(f.find("membersPage-" + second));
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
            QLineEdit* search = f.find<QLineEdit>("settingsSearch");
            search->setFocus();
            QTest::keyClick(search, Qt::Key_Escape);
        } else {
            QCOMPARE(f.find("closeSettings")->accessibleName(), QStringLiteral("Close Settings"));
            AccountFixture::click(f.find("closeSettings"));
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
        QCOMPARE(f.find<QLabel>("userEmail")->text(), QStringLiteral("ada@example.org"));
        AccountFixture::click(f.find("signOutButton"));
        QCOMPARE(f.shownPanel(), ContentView::Panel::none);
        QTRY_COMPARE(f.state->authState(), AppState::AuthState::signedOut);
        QVERIFY(!f.service.hasSession(f.token));
    }
};

QTEST_MAIN(TestSettingsPanel)
#include "tst_SettingsPanel.moc"
