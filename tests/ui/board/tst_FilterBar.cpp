// The filter bar as the user works it: real widgets on the offscreen
// platform, menus opened and items clicked, over a board loaded from the
// in-process service.

#include "BoardFixture.h"
#include "ChoiceRows.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "core/platform/Settings.h"
#include "ui/board/FilterBar.h"
#include "ui/kit/ThemedControls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidgetAction>

using namespace zelvane;

namespace tst_FilterBar {

// Drives one filter bar through its visible controls and checks three things against each other:
// the filters it holds, the filtersChanged signals it sends, and what its buttons and menus show.
// Each test starts from cleared settings and a new board fixture, may put labels and members into
// the fixture's fake service and load them, then calls makeBar() and works the bar. The helpers
// open(), items() and choose() go through real clicks, so a menu is read and used in its opened
// state. Tests that count signals attach their spy after makeBar(), because the spy is tied to
// that particular bar.
class TestFilterBar : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    // Declared before the bar so that it outlives it: members are destroyed in reverse order, and
    // the bar works on this fixture's store.
    std::unique_ptr<BoardFixture> board;
    std::unique_ptr<FilterBar> bar;

    // Builds and shows a bar on the current store. A test may call it again: the new bar is
    // complete before the assignment destroys the old one, so child widgets and spies taken from
    // the old bar must not be used afterwards. A failed QVERIFY here, as in the other helpers,
    // returns from the helper alone; the calling test carries on with its next line.
    void makeBar(const BoardFilters& filters = BoardFilters())
    {
        bar = std::make_unique<FilterBar>(*board->store, filters);
        bar->resize(900, bar->sizeHint().height());
        bar->show();
        // The tests ask children for isVisible(), which is false for a child of a window that
        // isn't shown, whatever the child's own state. Without a shown bar the checks for a hidden
        // "clear all" button would pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
    }

    // The member or label list inside a menu.
    static ChoiceList* choices(Menu* menu) { return menu->menu()->findChild<ChoiceList*>(); }

    // Clicks the middle of the button and waits for the popup window itself, since the item
    // positions that choose() clicks next depend on a popup that has been laid out.
    static void open(Menu* menu)
    {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->rect().center());
        QVERIFY(QTest::qWaitForWindowExposed(menu->menu()));
    }

    // The texts of a menu's items as it opens, disabled ones in brackets,
    // chosen ones marked with a "*": its actions, or the rows of its list.
    static QStringList items(Menu* menu)
    {
        open(menu);
        QStringList out;
        for (QAction* a : menu->menu()->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            // A list of members or labels sits in the menu as a single widget action, so its rows
            // are put in here in place of an action text. The check must come before the text is
            // read, as a QWidgetAction is a QAction too.
            if (qobject_cast<QWidgetAction*>(a)) {
                out << choiceTexts(choices(menu));
                continue;
            }
            QString text = a->text();
            // Brackets go on before the star, so an item both disabled and chosen would read
            // "[Text]*".
            if (!a->isEnabled())
                text = QLatin1Char('[') + text + QLatin1Char(']');
            if (a->isChecked())
                text += QLatin1Char('*');
            out << text;
        }
        // Closed again so that reading a menu leaves it as it was found, and a later open() starts
        // from a closed popup.
        menu->menu()->close();
        return out;
    }

    // Opens the menu by clicking its button and clicks the item with the
    // text: a row of its list (the menu stays open for more; it is closed
    // here) or an action.
    static void choose(Menu* menu, const QString& text)
    {
        open(menu);
        QMenu* popup = menu->menu();
        // The list is tried first. A menu without one, such as the pull request menu, goes on to
        // the actions below.
        if (ChoiceList* list = choices(menu); list && list->isVisible()) {
            // Looks for the plain text, then for the chosen form: once Grace is chosen her row
            // reads "Grace*", and asking for "Grace" must still find it so that she can be taken
            // out again. indexOf gives -1 when neither is there, and the search moves on to the
            // actions, where a missing text fails with its name.
            const int row = int(choiceTexts(list).indexOf(text)) >= 0
                                ? int(choiceTexts(list).indexOf(text))
                                : int(choiceTexts(list).indexOf(text + QLatin1Char('*')));
            if (row >= 0) {
                const QModelIndex index = list->model()->index(row, 0);
                // visualRect() is relative to the viewport, so a row scrolled out of sight would
                // have its centre outside it and the click would miss.
                list->scrollTo(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
                // Clicking a row must leave the popup open, while clicking an action must close
                // it; both are part of what choose() checks.
                QVERIFY(popup->isVisible());
                popup->close();
                return;
            }
        }
        QAction* item = nullptr;
        // The loop doesn't stop at a match, so with two actions of the same text the last one
        // would be clicked.
        for (QAction* a : popup->actions())
            if (a->text() == text)
                item = a;
        QVERIFY2(item, qPrintable(text));
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
        QTRY_VERIFY(!popup->isVisible());
    }

private slots:
    // Runs once, ahead of the first init(), so the temporary folder is set before any QSettings
    // object is made here.
    void initTestCase() { Settings::useFolder(m_settingsDir.path()); }
    void init()
    {
        // The reviewers toggle writes a lasting setting; clearing it keeps one test's choice out
        // of the next.
        QSettings().clear();
        board = std::make_unique<BoardFixture>();
    }
    void cleanup()
    {
        // The bar goes first because it is still attached to the store that the board fixture
        // owns.
        bar.reset();
        board.reset();
    }

    void emptyBoardOffersNothingToChoose()
    {
        // The board is deliberately not loaded: after a load the members menu would list Ada, as
        // menusFollowTheStore() shows, and "[No members]" would not appear.
        makeBar();
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("membersMenu"))),
                 QStringList{QStringLiteral("[No members]")});
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))),
                 QStringList{QStringLiteral("[No labels]")});
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("membersMenu"))->title(), QStringLiteral("Members"));
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))->title(), QStringLiteral("Labels"));
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu"))->title(),
                 QStringLiteral("Any PR state"));
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu"))),
                 (QStringList{QStringLiteral("Any PR state*"), QStringLiteral("Has PR"),
                              QStringLiteral("No PR")}));
        QVERIFY(!bar->findChild<Button*>(QStringLiteral("clearAllButton"))->isVisible());
        QCOMPARE(bar->findChild<TextField*>(QStringLiteral("prNumberField"))->placeholderText(),
                 QStringLiteral("PR #"));
        QCOMPARE(bar->findChild<TextField*>(QStringLiteral("prNumberField"))->width(), 70);
        QCOMPARE(bar->findChild<TextField*>(QStringLiteral("prNumberField"))->accessibleName(),
                 QStringLiteral("Filter by pull request number"));
    }

    void choosingMembersAndLabelsFiltersAndCounts()
    {
        const QString grace =
            board->fake.addUser(QStringLiteral("Grace"), QStringLiteral("grace@example.org"));
        // A user with an empty name, to check that the menu falls back to the mail address.
        const QString mailOnly = board->fake.addUser(QString(), QStringLiteral("anon@example.org"));
        board->fake.addMember(board->boardId, grace);
        board->fake.addMember(board->boardId, mailOnly);
        const QString bug =
            board->fake.addLabel(board->boardId, QStringLiteral("Bug"), QStringLiteral("#ff0000"));
        // Qt reads "&" in an action's text as a shortcut mark; this label checks that the name
        // reaches the list unaltered and can be found by it.
        const QString rnd =
            board->fake.addLabel(board->boardId, QStringLiteral("R&D"), QStringLiteral("#00ff00"));
        board->load();
        makeBar();
        QSignalSpy changes(bar.get(), &FilterBar::filtersChanged);

        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("membersMenu"))),
                 (QStringList{QStringLiteral("Ada"), QStringLiteral("Grace"),
                              QStringLiteral("anon@example.org")}));
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))),
                 (QStringList{QStringLiteral("Bug"), QStringLiteral("R&D")}));

        choose(bar->findChild<Menu*>(QStringLiteral("membersMenu")), QStringLiteral("Grace"));
        choose(bar->findChild<Menu*>(QStringLiteral("membersMenu")), QStringLiteral("anon@example.org"));
        QCOMPARE(changes.size(), 2);
        // Filters hold ids, while the menu shows names, so the expected sets are built from what
        // addUser() and addLabel() returned.
        QCOMPARE(bar->filters().assignees, (QSet<QString>{grace, mailOnly}));
        QCOMPARE(changes.last().first().value<BoardFilters>().assignees, (QSet<QString>{grace, mailOnly}));
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("membersMenu"))->title(),
                 QStringLiteral("Members (2)"));
        QVERIFY(bar->findChild<Menu*>(QStringLiteral("membersMenu"))->isSelected());
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("membersMenu"))),
                 (QStringList{QStringLiteral("Ada"), QStringLiteral("Grace*"),
                              QStringLiteral("anon@example.org*")}));
        QVERIFY(bar->findChild<Button*>(QStringLiteral("clearAllButton"))->isVisible());

        choose(bar->findChild<Menu*>(QStringLiteral("labelsMenu")), QStringLiteral("R&D"));
        QCOMPARE(bar->filters().labels, QSet<QString>{rnd});
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))->title(), QStringLiteral("Labels (1)"));

        // Choosing a chosen member again takes it out.
        choose(bar->findChild<Menu*>(QStringLiteral("membersMenu")), QStringLiteral("Grace"));
        QCOMPARE(bar->filters().assignees, QSet<QString>{mailOnly});
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("membersMenu"))->title(),
                 QStringLiteral("Members (1)"));
        // Four choices, four signals: Grace, the mail address, R&D and Grace again. Opening the
        // menus to read them in between adds none.
        QCOMPARE(changes.size(), 4);
        Q_UNUSED(bug);
    }

    void pullRequestStateAndNumber()
    {
        makeBar();
        QSignalSpy changes(bar.get(), &FilterBar::filtersChanged);

        choose(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu")), QStringLiteral("Has PR"));
        // hasPR has three states: true, false, and no value for "Any PR state". False is a filter
        // of its own and must not be taken for no filter.
        QCOMPARE(bar->filters().hasPR, std::optional<bool>(true));
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu"))->title(), QStringLiteral("Has PR"));
        QVERIFY(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu"))->isSelected());
        choose(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu")), QStringLiteral("No PR"));
        QCOMPARE(bar->filters().hasPR, std::optional<bool>(false));
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu"))),
                 (QStringList{QStringLiteral("Any PR state"), QStringLiteral("Has PR"),
                              QStringLiteral("No PR*")}));
        choose(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu")), QStringLiteral("Any PR state"));
        QCOMPARE(bar->filters().hasPR, std::nullopt);
        QVERIFY(!bar->findChild<Menu*>(QStringLiteral("pullRequestMenu"))->isSelected());
        QVERIFY(!bar->findChild<Button*>(QStringLiteral("clearAllButton"))->isVisible());

        // Every keystroke is a change; nothing waits for Return.
        changes.clear();
        QTest::keyClicks(bar->findChild<TextField*>(QStringLiteral("prNumberField")), QStringLiteral("#12"));
        QCOMPARE(changes.size(), 3);
        QCOMPARE(bar->filters().prNumber, QStringLiteral("#12"));
        QVERIFY(bar->findChild<Button*>(QStringLiteral("clearAllButton"))->isVisible());
    }

    void clearAllResetsEveryFieldIncludingSearch()
    {
        // Sets all five fields, so a field left out of the reset would show in the comparison with
        // BoardFilters() below. No board is loaded, so none of these ids has a menu item.
        BoardFilters set;
        set.search = QStringLiteral("login");
        set.labels = {QStringLiteral("gone-label"), QStringLiteral("l2"), QStringLiteral("l3")};
        set.assignees = {QStringLiteral("gone-member")};
        set.hasPR = false;
        set.prNumber = QStringLiteral("7");
        makeBar(set);
        // Ids without a menu item still count and still filter.
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))->title(), QStringLiteral("Labels (3)"));
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("membersMenu"))->title(),
                 QStringLiteral("Members (1)"));
        QCOMPARE(bar->findChild<TextField*>(QStringLiteral("prNumberField"))->text(), QStringLiteral("7"));
        QSignalSpy changes(bar.get(), &FilterBar::filtersChanged);

        QTest::mouseClick(bar->findChild<Button*>(QStringLiteral("clearAllButton")), Qt::LeftButton);
        // One signal for the whole reset: emptying the number field, which reports each change
        // while typing, must not add a second.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().value<BoardFilters>(), BoardFilters());
        QCOMPARE(bar->findChild<TextField*>(QStringLiteral("prNumberField"))->text(), QString());
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))->title(), QStringLiteral("Labels"));
        QVERIFY(!bar->findChild<Button*>(QStringLiteral("clearAllButton"))->isVisible());
    }

    void filtersFromTheScreenRedrawWithoutEcho()
    {
        makeBar();
        QSignalSpy changes(bar.get(), &FilterBar::filtersChanged);
        BoardFilters searched;
        // A single space is enough to count as a search here: the "clear all" button must appear
        // for it.
        searched.search = QStringLiteral(" ");
        bar->setFilters(searched);
        QVERIFY(bar->findChild<Button*>(QStringLiteral("clearAllButton"))->isVisible());
        // Filters set from outside are not reported back; a screen that answers filtersChanged
        // with setFilters() would otherwise be called again for its own change.
        QCOMPARE(changes.size(), 0);
    }

    void menusFollowTheStore()
    {
        makeBar();
        // The menu is opened and read once before the load, so the second reading proves that an
        // already used menu of the same bar is filled anew.
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))),
                 QStringList{QStringLiteral("[No labels]")});
        board->fake.addLabel(board->boardId, QStringLiteral("Docs"), QStringLiteral("#0000ff"));
        board->load();
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))),
                 QStringList{QStringLiteral("Docs")});
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("membersMenu"))),
                 QStringList{QStringLiteral("Ada")});
    }

    void reviewersPreferenceIsStoredAtOnce()
    {
        makeBar();
        QVERIFY(!bar->findChild<QCheckBox*>(QStringLiteral("reviewersToggle"))->isChecked());
        QCOMPARE(bar->findChild<QCheckBox*>(QStringLiteral("reviewersToggle"))->text(),
                 QStringLiteral("Show reviewers on cards"));
        QTest::mouseClick(bar->findChild<QCheckBox*>(QStringLiteral("reviewersToggle")), Qt::LeftButton);
        // Read straight after the click, with no wait, so a delayed write would fail here. The
        // second bar then has to pick the stored value up when it is built.
        QCOMPARE(QSettings().value(Settings::showReviewersOnCardsKey).toBool(), true);
        makeBar();
        QVERIFY(bar->showReviewersOnCards());
        QTest::mouseClick(bar->findChild<QCheckBox*>(QStringLiteral("reviewersToggle")), Qt::LeftButton);
        QCOMPARE(QSettings().value(Settings::showReviewersOnCardsKey).toBool(), false);
    }

    // The number field lines up with the menu buttons beside it.
    void numberFieldStandsInLineWithTheMenus()
    {
        makeBar();
        auto* field = bar->findChild<QLineEdit*>(QStringLiteral("prNumberField"));
        for (const char* name : {"membersMenu", "labelsMenu", "pullRequestMenu"}) {
            auto* menu = bar->findChild<Menu*>(QLatin1String(name));
            // geometry() is in the parent's coordinates, so the comparison holds for widgets that
            // share a parent. Equal top and bottom also mean equal height.
            QCOMPARE(field->geometry().top(), menu->geometry().top());
            QCOMPARE(field->geometry().bottom(), menu->geometry().bottom());
        }
    }

    // Set ZELVANE_SCREENSHOT_DIR to a folder to look at the bar.
    void screenshot()
    {
        const QString folder = screenshotFolder();
        if (folder.isEmpty())
            QSKIP("ZELVANE_SCREENSHOT_DIR is not set");
        board->fake.addMember(board->boardId, board->fake.addUser(QStringLiteral("Grace"),
                                                                  QStringLiteral("grace@example.org")));
        board->fake.addLabel(board->boardId, QStringLiteral("Bug"), QStringLiteral("#ff0000"));
        board->load();
        BoardFilters set;
        set.assignees = {board->userId};
        set.hasPR = true;
        set.prNumber = QStringLiteral("12");
        makeBar(set);
        // Twice the bar's size with a pixel ratio of 2 gives a sharp picture: the bar, 900 wide,
        // fills 1800 pixels. The ratio must be set before rendering, or the bar would be drawn at
        // single size in one corner.
        QImage image(bar->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        // A new QImage holds uninitialised pixels, so it is filled with the window colour before
        // the bar is drawn over it.
        image.fill(bar->palette().window().color());
        bar->render(&image);
        QVERIFY(image.save(folder + QStringLiteral("/filterbar.png")));
    }
};

} // namespace tst_FilterBar

// The test class is declared in this .cpp with Q_OBJECT, so the .moc include after this line has
// to stay for its meta-object code to be built.
ZELVANE_TEST_MAIN(tst_FilterBar::TestFilterBar)
#include "tst_FilterBar.moc"
