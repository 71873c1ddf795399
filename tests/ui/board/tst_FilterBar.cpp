// The filter bar as the user works it: real widgets on the offscreen
// platform, menus opened and items clicked, over a board loaded from the
// in-process service.

#include "BoardFixture.h"
#include "ChoiceRows.h"
#include "Screenshots.h"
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

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

class TestFilterBar : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    std::unique_ptr<BoardFixture> board;
    std::unique_ptr<FilterBar> bar;

    void makeBar(const BoardFilters& filters = BoardFilters())
    {
        bar = std::make_unique<FilterBar>(*board->store, filters);
        bar->resize(900, bar->sizeHint().height());
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
    }

    // The member or label list inside a menu.
    static ChoiceList* choices(Menu* menu) { return menu->menu()->findChild<ChoiceList*>(); }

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
            if (qobject_cast<QWidgetAction*>(a)) {
                out << choiceTexts(choices(menu));
                continue;
            }
            QString text = a->text();
            if (!a->isEnabled())
                text = QLatin1Char('[') + text + QLatin1Char(']');
            if (a->isChecked())
                text += QLatin1Char('*');
            out << text;
        }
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
        if (ChoiceList* list = choices(menu); list && list->isVisible()) {
            const int row = int(choiceTexts(list).indexOf(text)) >= 0
                                ? int(choiceTexts(list).indexOf(text))
                                : int(choiceTexts(list).indexOf(text + QLatin1Char('*')));
            if (row >= 0) {
                const QModelIndex index = list->model()->index(row, 0);
                list->scrollTo(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
                QVERIFY(popup->isVisible());
                popup->close();
                return;
            }
        }
        QAction* item = nullptr;
        for (QAction* a : popup->actions())
            if (a->text() == text)
                item = a;
        QVERIFY2(item, qPrintable(text));
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
        QTRY_VERIFY(!popup->isVisible());
    }

private slots:
    void initTestCase() { Settings::useFolder(m_settingsDir.path()); }
    void init()
    {
        QSettings().clear();
        board = std::make_unique<BoardFixture>();
    }
    void cleanup()
    {
        bar.reset();
        board.reset();
    }

    void emptyBoardOffersNothingToChoose()
    {
        makeBar();
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("membersMenu"))), QStringList{u"[No members]"_s});
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))), QStringList{u"[No labels]"_s});
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("membersMenu"))->title(), u"Members"_s);
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))->title(), u"Labels"_s);
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu"))->title(), u"Any PR state"_s);
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu"))),
                 (QStringList{u"Any PR state*"_s, u"Has PR"_s, u"No PR"_s}));
        QVERIFY(!bar->findChild<Button*>(QStringLiteral("clearAllButton"))->isVisible());
        QCOMPARE(bar->findChild<TextField*>(QStringLiteral("prNumberField"))->placeholderText(), u"PR #"_s);
        QCOMPARE(bar->findChild<TextField*>(QStringLiteral("prNumberField"))->width(), 70);
        QCOMPARE(bar->findChild<TextField*>(QStringLiteral("prNumberField"))->accessibleName(),
                 u"Filter by pull request number"_s);
    }

    void choosingMembersAndLabelsFiltersAndCounts()
    {
        const QString grace = board->fake.addUser(u"Grace"_s, u"grace@example.org"_s);
        const QString mailOnly = board->fake.addUser(QString(), u"anon@example.org"_s);
        board->fake.addMember(board->boardId, grace);
        board->fake.addMember(board->boardId, mailOnly);
        const QString bug = board->fake.addLabel(board->boardId, u"Bug"_s, u"#ff0000"_s);
        const QString rnd = board->fake.addLabel(board->boardId, u"R&D"_s, u"#00ff00"_s);
        board->load();
        makeBar();
        QSignalSpy changes(bar.get(), &FilterBar::filtersChanged);

        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("membersMenu"))),
                 (QStringList{u"Ada"_s, u"Grace"_s, u"anon@example.org"_s}));
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))),
                 (QStringList{u"Bug"_s, u"R&D"_s}));

        choose(bar->findChild<Menu*>(QStringLiteral("membersMenu")), u"Grace"_s);
        choose(bar->findChild<Menu*>(QStringLiteral("membersMenu")), u"anon@example.org"_s);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(bar->filters().assignees, (QSet<QString>{grace, mailOnly}));
        QCOMPARE(changes.last().first().value<BoardFilters>().assignees, (QSet<QString>{grace, mailOnly}));
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("membersMenu"))->title(), u"Members (2)"_s);
        QVERIFY(bar->findChild<Menu*>(QStringLiteral("membersMenu"))->isSelected());
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("membersMenu"))),
                 (QStringList{u"Ada"_s, u"Grace*"_s, u"anon@example.org*"_s}));
        QVERIFY(bar->findChild<Button*>(QStringLiteral("clearAllButton"))->isVisible());

        choose(bar->findChild<Menu*>(QStringLiteral("labelsMenu")), u"R&D"_s);
        QCOMPARE(bar->filters().labels, QSet<QString>{rnd});
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))->title(), u"Labels (1)"_s);

        // Choosing a chosen member again takes it out.
        choose(bar->findChild<Menu*>(QStringLiteral("membersMenu")), u"Grace"_s);
        QCOMPARE(bar->filters().assignees, QSet<QString>{mailOnly});
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("membersMenu"))->title(), u"Members (1)"_s);
        QCOMPARE(changes.size(), 4);
        Q_UNUSED(bug);
    }

    void pullRequestStateAndNumber()
    {
        makeBar();
        QSignalSpy changes(bar.get(), &FilterBar::filtersChanged);

        choose(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu")), u"Has PR"_s);
        QCOMPARE(bar->filters().hasPR, std::optional<bool>(true));
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu"))->title(), u"Has PR"_s);
        QVERIFY(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu"))->isSelected());
        choose(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu")), u"No PR"_s);
        QCOMPARE(bar->filters().hasPR, std::optional<bool>(false));
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu"))),
                 (QStringList{u"Any PR state"_s, u"Has PR"_s, u"No PR*"_s}));
        choose(bar->findChild<Menu*>(QStringLiteral("pullRequestMenu")), u"Any PR state"_s);
        QCOMPARE(bar->filters().hasPR, std::nullopt);
        QVERIFY(!bar->findChild<Menu*>(QStringLiteral("pullRequestMenu"))->isSelected());
        QVERIFY(!bar->findChild<Button*>(QStringLiteral("clearAllButton"))->isVisible());

        // Every keystroke is a change; nothing waits for Return.
        changes.clear();
        QTest::keyClicks(bar->findChild<TextField*>(QStringLiteral("prNumberField")), u"#12"_s);
        QCOMPARE(changes.size(), 3);
        QCOMPARE(bar->filters().prNumber, u"#12"_s);
        QVERIFY(bar->findChild<Button*>(QStringLiteral("clearAllButton"))->isVisible());
    }

    void clearAllResetsEveryFieldIncludingSearch()
    {
        BoardFilters set;
        set.search = u"login"_s;
        set.labels = {u"gone-label"_s, u"l2"_s, u"l3"_s};
        set.assignees = {u"gone-member"_s};
        set.hasPR = false;
        set.prNumber = u"7"_s;
        makeBar(set);
        // Ids without a menu item still count and still filter.
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))->title(), u"Labels (3)"_s);
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("membersMenu"))->title(), u"Members (1)"_s);
        QCOMPARE(bar->findChild<TextField*>(QStringLiteral("prNumberField"))->text(), u"7"_s);
        QSignalSpy changes(bar.get(), &FilterBar::filtersChanged);

        QTest::mouseClick(bar->findChild<Button*>(QStringLiteral("clearAllButton")), Qt::LeftButton);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().value<BoardFilters>(), BoardFilters());
        QCOMPARE(bar->findChild<TextField*>(QStringLiteral("prNumberField"))->text(), QString());
        QCOMPARE(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))->title(), u"Labels"_s);
        QVERIFY(!bar->findChild<Button*>(QStringLiteral("clearAllButton"))->isVisible());
    }

    void filtersFromTheScreenRedrawWithoutEcho()
    {
        makeBar();
        QSignalSpy changes(bar.get(), &FilterBar::filtersChanged);
        BoardFilters searched;
        searched.search = u" "_s;
        bar->setFilters(searched);
        QVERIFY(bar->findChild<Button*>(QStringLiteral("clearAllButton"))->isVisible());
        QCOMPARE(changes.size(), 0);
    }

    void menusFollowTheStore()
    {
        makeBar();
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))), QStringList{u"[No labels]"_s});
        board->fake.addLabel(board->boardId, u"Docs"_s, u"#0000ff"_s);
        board->load();
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("labelsMenu"))), QStringList{u"Docs"_s});
        QCOMPARE(items(bar->findChild<Menu*>(QStringLiteral("membersMenu"))), QStringList{u"Ada"_s});
    }

    void reviewersPreferenceIsStoredAtOnce()
    {
        makeBar();
        QVERIFY(!bar->findChild<QCheckBox*>(QStringLiteral("reviewersToggle"))->isChecked());
        QCOMPARE(bar->findChild<QCheckBox*>(QStringLiteral("reviewersToggle"))->text(),
                 u"Show reviewers on cards"_s);
        QTest::mouseClick(bar->findChild<QCheckBox*>(QStringLiteral("reviewersToggle")), Qt::LeftButton);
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
        board->fake.addMember(board->boardId, board->fake.addUser(u"Grace"_s, u"grace@example.org"_s));
        board->fake.addLabel(board->boardId, u"Bug"_s, u"#ff0000"_s);
        board->load();
        BoardFilters set;
        set.assignees = {board->userId};
        set.hasPR = true;
        set.prNumber = u"12"_s;
        makeBar(set);
        QImage image(bar->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(bar->palette().window().color());
        bar->render(&image);
        QVERIFY(image.save(folder + u"/filterbar.png"_s));
    }
};

QTEST_MAIN(TestFilterBar)
#include "tst_FilterBar.moc"
