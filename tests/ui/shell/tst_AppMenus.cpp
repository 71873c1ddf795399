// The menu bar as a Linux user expects it: a mnemonic on every menu and item,
// an Edit menu acting on the focused text, Find reaching the board's search,
// and About with the version and the way to the legal page.

#include "StandInMakers.h"
#include "TestMain.h"
#include "WholeAppFixture.h"
#include "core/platform/AppVersion.h"
#include "ui/shell/AppMenus.h"
#include "ui/shell/MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace zelvane;

namespace tst_AppMenus {

namespace {

// A focusable view that takes its copy and select-all keys in keyPressEvent,
// as the markdown code blocks do, without claiming them beforehand.
class KeyTaker : public QWidget {
public:
    // The keys this view got, in the order they came. A key that a menu shortcut took first would
    // be missing here.
    QList<QKeySequence::StandardKey> taken;
    KeyTaker() { setFocusPolicy(Qt::StrongFocus); }

protected:
    // Qt offers a key to the shortcuts before it reaches this handler, unless the focused widget
    // accepts the ShortcutOverride event. This class does not, so it sees Ctrl+C only when no
    // enabled shortcut has taken it.
    void keyPressEvent(QKeyEvent* event) override
    {
        for (const auto key : {QKeySequence::Copy, QKeySequence::SelectAll})
            if (event->matches(key)) {
                taken.append(key);
                return;
            }
        // Other keys are passed on to the parent widget; returning early above leaves a taken key
        // accepted.
        event->ignore();
    }
};

// The text of any of the text widgets the Edit menu knows.
QString textIn(QWidget* w)
{
    // The casts are tried in turn, and what is left is taken to be a QTextEdit without a check, so
    // pass one of these four kinds only. QPlainTextEdit does not derive from QTextEdit and needs
    // its own branch.
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    return qobject_cast<QTextEdit*>(w)->toPlainText();
}

// The selected part of the same four kinds of widget, empty when nothing is selected. Like textIn
// it dereferences the last cast unchecked.
QString selectionIn(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->selectedText();
    // A combo box has a line edit only while it is editable, so a caller must have called
    // setEditable(true) on it.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit()->selectedText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->textCursor().selectedText();
    return qobject_cast<QTextEdit*>(w)->textCursor().selectedText();
}

// Calls `seen` at the first paint of `window`, before the window system
// shows it.
class PaintWatch : public QObject {
public:
    // Create the watch before the window is shown, or its first paint goes by unseen. The filter
    // goes away with this object, which must not outlive what `seen` refers to.
    PaintWatch(QWidget* window, std::function<void()> seen) : m_window(window), m_seen(std::move(seen))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An event filter runs ahead of the window's own handling, so `seen` finds the window as
        // it is just before it draws itself. Emptying m_seen before the call makes it run once,
        // even if the callback were to cause another paint.
        if (event->type() == QEvent::Paint && watched == m_window && m_seen)
            std::exchange(m_seen, nullptr)();
        // The paint itself is never held back, only observed.
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_seen;
};

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data fills a table. Most tests use the bare Window below. Those that need the real search field
// or settings panel use WholeAppFixture, and those that look at the moment around show() build a
// ZelvaneApp by hand, since both fixtures wait in the event loop until the window is active.
class TestAppMenus : public QObject {
    Q_OBJECT

    // The window signed in over a bare main screen that the test fills.
    struct Window {
        // The app is built on the state and the makers, so both are declared before it and outlive
        // it.
        AppStateFixture f;
        ScreenMakers makers = standInMakers();
        std::unique_ptr<ZelvaneApp> app;
        // Null until the app calls the maker given in the constructor. It belongs to the parent
        // that the app passes in, not to this struct.
        QWidget* screen = nullptr;

        // The session is stored before the app exists, so that the app signs in by itself once it
        // is shown.
        Window()
        {
            f.storeSession();
            // The maker keeps `this` to hand the widget back, so the Window must stay at its
            // address for as long as the app lives.
            app = std::make_unique<ZelvaneApp>(*f.state, makers, [this](AppState&, QWidget* parent) {
                screen = new QWidget(parent);
                screen->setObjectName(QStringLiteral("mainScreen"));
                // Given the widget as parent, the layout installs itself on it; add() fetches it
                // again through screen->layout().
                new QVBoxLayout(screen);
                return screen;
            });
            app->show();
            QVERIFY(QTest::qWaitForWindowActive(app->window()));
            QTRY_COMPARE(f.state->authState(), AppState::AuthState::signedIn);
            // Being signed in does not yet say that the maker has run, and add() needs the widget.
            QTRY_VERIFY(screen);
        }
        ~Window() { app.reset(); }
        // The layout makes the widget a child of the screen, which then owns it. It is shown at
        // once so that the caller can give it the focus without a turn of the event loop in
        // between.
        template <typename W> W* add(W* widget)
        {
            screen->layout()->addWidget(widget);
            widget->show();
            return widget;
        }
        AppMenus* menus() const { return app->window()->findChild<AppMenus*>(QStringLiteral("menus")); }
        // Looks the item up by its plain title, without the mnemonic's ampersand. The title is
        // read as UTF-8, so one with "…" would work too.
        QAction* item(const char* title) const { return menus()->action(QString::fromUtf8(title)); }
        // Which of Undo, Redo, Cut, Copy, Paste and Select All are enabled.
        QString enabled() const
        {
            // The titles come in the fixed order of the list and are joined to one string, such as
            // "Undo, Select All", empty when all six are disabled. One comparison thus catches
            // both an item wrongly on and one wrongly off.
            QStringList on;
            for (const char* title : {"Undo", "Redo", "Cut", "Copy", "Paste", "Select All"})
                if (item(title)->isEnabled())
                    on << QString::fromLatin1(title);
            return on.join(QLatin1String(", "));
        }
    };

private slots:
    void initTestCase() { useTemporarySettings(); }
    // The clipboard is shared by all tests and rows, and Paste depends on it. Text left by one row
    // of editItemsActOnTheFocusedText would enable Paste in the next, whose first check expects no
    // enabled item at all.
    void init() { QGuiApplication::clipboard()->clear(); }

    // The menus as a Linux desktop lays them out: File ends with Sign Out and
    // Quit, Edit with Git Connect and Settings…; no menu named after the app.
    // Each row is one menu, its items with their keys ("---" a separator).
    void menuLayout_data()
    {
        // The index of the menu in the bar, counted from 0.
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("File") << 0
                              << QStringList{QStringLiteral("New Task\tCtrl+N"),
                                             QStringLiteral("New Column…\tCtrl+Alt+N"),
                                             QStringLiteral("New Board…\tCtrl+Shift+N"),
                                             QStringLiteral("Join a Board…"),
                                             QStringLiteral("---"),
                                             QStringLiteral("Open Pull Request…\tCtrl+Shift+P"),
                                             QStringLiteral("---"),
                                             QStringLiteral("Export as PNG…"),
                                             QStringLiteral("Export as PDF…"),
                                             QStringLiteral("---"),
                                             QStringLiteral("Sign Out"),
                                             QStringLiteral("---"),
                                             QStringLiteral("Quit\tCtrl+Q")};
        // The editing items and Find take the platform's own keys.
        const auto standard = [](const QString& title, QKeySequence::StandardKey key) -> QString {
            // The expected key is worked out at run time, because the same standard key can differ
            // between desktops. Where Copy is Ctrl+C the row reads "Copy", a tab, "Ctrl+C". Only
            // the first binding is used, which is also what shortcut() returns in menuLayout;
            // everyMenuAndItemHasAMnemonic compares the full set.
            return title + QStringLiteral("\t") + QKeySequence(key).toString(QKeySequence::PortableText);
        };
        QTest::newRow("Edit") << 1
                              << QStringList{standard(QStringLiteral("Undo"), QKeySequence::Undo),
                                             standard(QStringLiteral("Redo"), QKeySequence::Redo),
                                             QStringLiteral("---"),
                                             standard(QStringLiteral("Cut"), QKeySequence::Cut),
                                             standard(QStringLiteral("Copy"), QKeySequence::Copy),
                                             standard(QStringLiteral("Paste"), QKeySequence::Paste),
                                             QStringLiteral("---"),
                                             standard(QStringLiteral("Select All"), QKeySequence::SelectAll),
                                             QStringLiteral("---"),
                                             standard(QStringLiteral("Find"), QKeySequence::Find),
                                             QStringLiteral("---"),
                                             QStringLiteral("Git Connect\tCtrl+4"),
                                             QStringLiteral("Settings…\tCtrl+,")};
        QTest::newRow("View") << 2
                              << QStringList{QStringLiteral("Workspace\tCtrl+1"),
                                             QStringLiteral("Show Filters\tCtrl+Alt+F"),
                                             QStringLiteral("---"),
                                             QStringLiteral("Show Sidebar\tCtrl+Alt+S")};
        QTest::newRow("Board") << 3
                               << QStringList{QStringLiteral("Members\tCtrl+2"),
                                              QStringLiteral("Board Settings\tCtrl+3"),
                                              QStringLiteral("Manage Labels…"),
                                              QStringLiteral("---"),
                                              QStringLiteral("Reload Boards\tCtrl+Shift+R"),
                                              QStringLiteral("Open Current Board on Website")};
        // No item here has a key, which is why shortcutsWorkStraightAfterShow has no row for this
        // menu.
        QTest::newRow("Help") << 4
                              << QStringList{QStringLiteral("Replay Tutorial"),
                                             QStringLiteral("Zelvane Help"),
                                             QStringLiteral("Zelvane Support"),
                                             QStringLiteral("---"),
                                             QStringLiteral("Terms and Conditions"),
                                             QStringLiteral("Privacy Policy"),
                                             QStringLiteral("---"),
                                             QStringLiteral("About Zelvane")};
    }
    void menuLayout()
    {
        QFETCH(int, position);
        QFETCH(QStringList, items);
        Window w;
        const QList<QAction*> bar = w.app->window()->menuBar()->actions();
        QStringList titles;
        // Ampersands are dropped here and below, so this test does not depend on which letter is
        // the mnemonic; everyMenuAndItemHasAMnemonic looks at those.
        for (QAction* a : bar)
            titles << a->text().remove(QLatin1Char('&'));
        // Comparing the titles first also guards the index below: with a menu missing, the test
        // ends here before bar[position] is read.
        QCOMPARE(titles, (QStringList{QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("View"),
                                      QStringLiteral("Board"), QStringLiteral("Help")}));
        QStringList shown;
        for (QAction* a : bar[position]->menu()->actions()) {
            // A separator has no text of its own to compare, so it gets the mark that the rows
            // use.
            if (a->isSeparator()) {
                shown << QStringLiteral("---");
                continue;
            }
            QString row = a->text().remove(QLatin1Char('&'));
            // The tab is added only when there is a key, so "Sign Out" stays bare while "Quit"
            // becomes "Quit", a tab, "Ctrl+Q". PortableText keeps the key names the same in every
            // language.
            if (!a->shortcut().isEmpty())
                row += QLatin1Char('\t') + a->shortcut().toString(QKeySequence::PortableText);
            shown << row;
        }
        QCOMPARE(shown, items);
    }

    // The first paint shows the five titles; the items follow right after it
    // with no input needed.
    void firstPaintShowsTheTitlesAndTheItemsFollow()
    {
        // Built by hand, because Window's constructor runs the event loop well past the first
        // paint.
        AppStateFixture f;
        ScreenMakers makers = standInMakers();
        ZelvaneApp app(*f.state, makers);
        MainWindow* window = app.window();
        QStringList titlesAtFirstPaint;
        // -1 means not painted yet. It has to differ from 0, the count that the test expects at
        // the paint.
        int itemsAtFirstPaint = -1;
        // Installed before show(). It only records what it sees; the comparisons wait until the
        // test function is back in control, since a failed QCOMPARE in the callback would leave
        // just the callback.
        PaintWatch watch(window, [&] {
            int items = 0;
            for (QAction* title : window->menuBar()->actions()) {
                titlesAtFirstPaint << title->text();
                // Each title must already have its menu at this point, though the menu is still
                // empty.
                items += int(title->menu()->actions().size());
            }
            itemsAtFirstPaint = items;
        });
        app.show();
        QTRY_VERIFY(itemsAtFirstPaint >= 0);
        QCOMPARE(titlesAtFirstPaint,
                 (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"),
                              QStringLiteral("&Board"), QStringLiteral("&Help")}));
        QCOMPARE(itemsAtFirstPaint, 0);
        // QTRY_VERIFY only turns the event loop and sends no key or click, so whatever fills the
        // menu has to come by itself. Help is the last menu of the bar.
        QTRY_VERIFY(!window->findChild<QMenu*>(QStringLiteral("helpMenu"))->actions().isEmpty());
    }

    // A key that comes before the items were added still finds its item: one
    // shortcut of each menu that has any, and F10, pressed the moment the
    // window is active, before the event loop has turned once.
    void shortcutsWorkStraightAfterShow_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("effect");
        QTest::newRow("File: New Board") << (Qt::CTRL | Qt::SHIFT | Qt::Key_N) << QStringLiteral("new board");
        QTest::newRow("Edit: Settings") << (Qt::CTRL | Qt::Key_Comma) << QStringLiteral("settings");
        QTest::newRow("View: Show Sidebar") << (Qt::CTRL | Qt::ALT | Qt::Key_S) << QStringLiteral("sidebar");
        QTest::newRow("Board: Reload Boards")
            << (Qt::CTRL | Qt::SHIFT | Qt::Key_R) << QStringLiteral("reload");
        // A bare Qt::Key has to be wrapped, as the value must have exactly the type of its column.
        QTest::newRow("F10") << QKeyCombination(Qt::Key_F10) << QStringLiteral("first menu");
    }
    void shortcutsWorkStraightAfterShow()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(QString, effect);
        AppStateFixture f;
        // Signed in before the app is built, so that nothing after show() has to wait for it.
        f.signIn();
        Navigator& nav = f.state->navigator();
        // The shortcut toggles the sidebar, so the value before is kept and its opposite expected,
        // whichever it was at the start.
        const bool sidebar = nav.showSidebar();
        ScreenMakers makers = standInMakers();
        ZelvaneApp app(*f.state, makers, [](AppState&, QWidget* parent) { return new QWidget(parent); });
        MainWindow* window = app.window();
        app.show();
        // Makes the window active within Qt at once. Waiting for the window system, as the
        // fixtures do, would turn the event loop and give the items time to be added, and the test
        // would then prove nothing.
        QApplication::setActiveWindow(window);
        QCOMPARE(QApplication::activeWindow(), window);
        // The precondition of the whole test: the items are still not there when the key comes.
        QVERIFY(window->findChild<QMenu*>(QStringLiteral("fileMenu"))->actions().isEmpty());

        QTest::keyClick(window, key.key(), key.keyboardModifiers());
        // Each effect is checked with no waiting, so the item must be found and triggered within
        // the key press itself. For "reload" that means the load has begun and is still running.
        if (effect == QStringLiteral("new board"))
            QVERIFY(nav.showNewBoardSheet());
        else if (effect == QStringLiteral("settings"))
            QCOMPARE(nav.boardPane(), BoardPane::profile);
        else if (effect == QStringLiteral("sidebar"))
            QCOMPARE(nav.showSidebar(), !sidebar);
        else if (effect == QStringLiteral("reload"))
            QVERIFY(f.state->isLoadingBoards());
        else
            QCOMPARE(window->menuBar()->activeAction(), window->menuBar()->actions().constFirst());
    }

    // Each title and item carries one mnemonic, none twice in a bar or a
    // menu, and its text is otherwise the item's own.
    void everyMenuAndItemHasAMnemonic()
    {
        Window w;
        // A failed QVERIFY2 in a lambda leaves only the lambda. The test is marked as failed, but
        // the remaining menus are still checked, so one run can report several of them.
        auto checkMnemonics = [](const QStringList& texts, const QString& where) {
            QSet<QChar> keys;
            for (const QString& text : texts) {
                // Exactly one ampersand, which also rules out "&&", the way to write a literal
                // one.
                QVERIFY2(text.count(QLatin1Char('&')) == 1, qPrintable(where + QStringLiteral(": ") + text));
                // For "&File" the ampersand is at 0 and the key is "f". Lower case makes "F" and
                // "f" count as the same key, as they are when pressed with Alt.
                const QChar key = text.at(text.indexOf(QLatin1Char('&')) + 1).toLower();
                QVERIFY2(key.isLetterOrNumber(), qPrintable(where + QStringLiteral(": ") + text));
                QVERIFY2(!keys.contains(key), qPrintable(where + QStringLiteral(": ") + text +
                                                         QStringLiteral(" repeats a mnemonic")));
                keys.insert(key);
            }
        };
        const QList<QAction*> bar = w.app->window()->menuBar()->actions();
        QStringList titles;
        for (QAction* a : bar)
            titles << a->text();
        checkMnemonics(titles, QStringLiteral("menu bar"));
        // Each menu gets a fresh set of keys, so two menus may use the same letter, and an item
        // may use that of a title.
        for (QAction* menu : bar) {
            QStringList items;
            for (QAction* a : menu->menu()->actions())
                if (!a->isSeparator())
                    items << a->text();
            checkMnemonics(items, menu->text());
        }
        // The platform's own keys for the editing items and Find.
        const std::pair<const char*, QKeySequence::StandardKey> standard[] = {
            {"Undo", QKeySequence::Undo},   {"Redo", QKeySequence::Redo},
            {"Cut", QKeySequence::Cut},     {"Copy", QKeySequence::Copy},
            {"Paste", QKeySequence::Paste}, {"Select All", QKeySequence::SelectAll},
            {"Find", QKeySequence::Find}};
        // All bindings are compared, not only the first that menuLayout sees, so a second key of
        // the platform for the same item cannot get lost.
        for (const auto& [title, key] : standard)
            QCOMPARE(w.item(title)->shortcuts(), QKeySequence::keyBindings(key));
    }

    // Mnemonics are underlined as on GNOME and KDE: while Alt is held, while
    // the menu bar holds the keyboard and in a menu opened from the keyboard;
    // not in a menu opened with the pointer.
    void mnemonicsUnderlinedOnlyFromTheKeyboard()
    {
        Window w;
        QMenuBar* bar = w.app->window()->menuBar();
        // Asks the application's style on behalf of the menu bar, as widgets do when they draw
        // their text, instead of looking at pixels. Any value but 0 means underlined.
        const auto underlined = [bar] {
            return QApplication::style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, bar) != 0;
        };
        const auto shownMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
        // One Escape may close the menu and leave its title active in the bar, so a further one
        // goes to the bar. The limit of three keeps a menu that will not close from hanging the
        // test; the checks after each call notice it instead.
        const auto closeMenus = [&] {
            for (int i = 0; i < 3 && (shownMenu() || bar->activeAction()); ++i) {
                // An open menu takes the key; with none open, the bar does.
                QWidget* keys = shownMenu() ? shownMenu() : static_cast<QWidget*>(bar);
                QTest::keyClick(keys, Qt::Key_Escape);
                QApplication::processEvents();
            }
        };
        QWidget* window = w.app->window();
        QVERIFY(!underlined());

        QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
        // Read while Alt is still down, before the release below changes the state again.
        QVERIFY(underlined());
        QTest::keyRelease(window, Qt::Key_Alt, Qt::NoModifier);
        // Alt alone hands the keyboard to the menu bar.
        QTRY_VERIFY(bar->hasFocus());
        QTRY_VERIFY(underlined());
        closeMenus();
        QTRY_VERIFY(!underlined());

        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().constFirst()).center());
        QTRY_VERIFY(shownMenu());
        // Lets events still under way arrive before the check. A QTRY_VERIFY of "not underlined"
        // would not do here, as it passes on its first try.
        QApplication::processEvents();
        QVERIFY(!underlined());
        closeMenus();
        QTRY_VERIFY(!shownMenu());

        // Alt held, F pressed, Alt let go, as hands do it.
        QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
        // F is the mnemonic of "&File". The menu must stay open, and stay underlined, after Alt is
        // let go.
        QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
        QTest::keyRelease(window, Qt::Key_Alt, Qt::NoModifier);
        QTRY_VERIFY(shownMenu());
        QTRY_VERIFY(underlined());
        closeMenus();
        QTRY_VERIFY(!shownMenu());
        // Ends as it began, with no underlines, so closing a menu opened by key must reset the
        // state too.
        QTRY_VERIFY(!underlined());
    }

    void editItemsActOnTheFocusedText_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"line edit", "plain text edit", "text edit", "editable combo box"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void editItemsActOnTheFocusedText()
    {
        QFETCH(QString, kind);
        Window w;
        QWidget* text = nullptr;
        if (kind == QStringLiteral("line edit")) {
            text = w.add(new QLineEdit);
        } else if (kind == QStringLiteral("plain text edit")) {
            text = w.add(new QPlainTextEdit);
        } else if (kind == QStringLiteral("text edit")) {
            auto* rich = w.add(new QTextEdit);
            // Makes pasting insert plain text, so that this kind can be held to the same
            // expectations as the others.
            rich->setAcceptRichText(false);
            text = rich;
        } else {
            auto* combo = w.add(new QComboBox);
            // Without this the box has no line edit to type in, and selectionIn would have none to
            // ask.
            combo->setEditable(true);
            text = combo;
        }
        // A second widget that can take the focus but holds no editable text, for the last part of
        // the test.
        auto* button = w.add(new QPushButton(QStringLiteral("Elsewhere")));
        text->setFocus();
        QTRY_VERIFY(text->hasFocus());
        // An empty text offers nothing: no typing to undo, nothing to select, and init() has
        // emptied the clipboard.
        QCOMPARE(w.enabled(), QString());

        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hello world"));
        // Typing brings Undo and Select All. Cut and Copy wait for a selection and Paste for the
        // clipboard.
        QCOMPARE(w.enabled(), QStringLiteral("Undo, Select All"));
        w.item("Select All")->trigger();
        QCOMPARE(selectionIn(text), QStringLiteral("hello world"));
        QCOMPARE(w.enabled(), QStringLiteral("Undo, Cut, Copy, Select All"));
        w.item("Cut")->trigger();
        QCOMPARE(textIn(text), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello world"));
        // The cut has just put text on the clipboard, so Paste comes on without the focus having
        // moved.
        QVERIFY(w.item("Paste")->isEnabled());
        w.item("Undo")->trigger();
        QCOMPARE(textIn(text), QStringLiteral("hello world"));
        QVERIFY(w.item("Redo")->isEnabled());
        w.item("Redo")->trigger();
        QCOMPARE(textIn(text), QString());
        // Pasted twice into the empty field: the second goes in after the first, giving "hello
        // worldhello world". A Paste that replaced the text would leave it there once.
        w.item("Paste")->trigger();
        w.item("Paste")->trigger();
        QCOMPARE(textIn(text), QStringLiteral("hello worldhello world"));

        // The keys the text takes itself still reach it, the menu's shortcuts
        // notwithstanding.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selectionIn(text), QStringLiteral("hello worldhello world"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(textIn(text), QString());
        // Undoes the cut made by Ctrl+X, so the text is back for the checks that follow.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textIn(text), QStringLiteral("hello worldhello world"));

        // Away from the text, nothing to edit.
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        // The clipboard still holds text, yet Paste is off as well, since the button cannot take
        // it.
        QCOMPARE(w.enabled(), QString());
        // Triggered although disabled: it must not reach the text that had the focus before.
        w.item("Select All")->trigger();
        QCOMPARE(selectionIn(text), QString());
    }

    // A read-only text can be selected and copied, a password cannot leave
    // its field, and Paste needs text on the clipboard.
    void editItemsFollowWhatTheTextAllows()
    {
        Window w;
        auto* reading = w.add(new QPlainTextEdit(QStringLiteral("Release notes")));
        reading->setReadOnly(true);
        auto* password = w.add(new QLineEdit(QStringLiteral("secret")));
        password->setEchoMode(QLineEdit::Password);
        // With text on the clipboard, Paste being off for the first widget can only come from its
        // being read-only.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));

        reading->setFocus();
        QTRY_VERIFY(reading->hasFocus());
        // Nothing is selected yet, so Copy is still off.
        QCOMPARE(w.enabled(), QStringLiteral("Select All"));
        w.item("Select All")->trigger();
        QCOMPARE(w.enabled(), QStringLiteral("Copy, Select All"));
        w.item("Copy")->trigger();
        // The copy replaces "pasted" on the clipboard. There is still text on it, which the
        // password field below relies on for Paste.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Release notes"));

        password->setFocus();
        QTRY_VERIFY(password->hasFocus());
        // With everything selected, Cut and Copy would be on in an ordinary field, so their
        // absence below is due to the password mode.
        password->selectAll();
        QCOMPARE(w.enabled(), QStringLiteral("Paste, Select All"));
        QGuiApplication::clipboard()->clear();
        // No focus change and no menu opening comes between, so the items have to follow the
        // clipboard itself.
        QCOMPARE(w.enabled(), QStringLiteral("Select All"));
        // Made read-only meanwhile: read again as the menu opens.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        // The clipboard has text again, so only the read-only state can now keep Paste off.
        password->setReadOnly(true);
        // Sent by hand in place of opening the menu, which would bring up a popup that takes the
        // keyboard.
        emit w.app->window()->findChild<QMenu*>(QStringLiteral("editMenu"))->aboutToShow();
        QCOMPARE(w.enabled(), QStringLiteral("Select All"));
    }

    // A view that takes Ctrl+C and Ctrl+A in its own key handling still gets
    // them: the Edit items are disabled there and must not swallow the keys.
    void disabledEditItemsLeaveTheKeysAlone()
    {
        Window w;
        auto* view = w.add(new KeyTaker);
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        // The condition that this test is about: with all the items off, their shortcuts must let
        // the keys through.
        QCOMPARE(w.enabled(), QString());
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        // Both keys, once each and in the order pressed.
        QCOMPARE(view->taken,
                 (QList<QKeySequence::StandardKey>{QKeySequence::Copy, QKeySequence::SelectAll}));
    }

    // Ctrl+F puts the keyboard in "Search tasks" with its text selected, so
    // typing replaces the search; not while an overlay lies over the board.
    void findReachesTheBoardSearch()
    {
        // The whole app, as the bare screen of Window has no search field.
        WholeAppFixture w;
        w.showBoard();
        auto* search = w.find<QLineEdit>(QStringLiteral("boardSearch"));
        QVERIFY(search);
        search->setText(QStringLiteral("plan"));
        QWidget* cards = w.find(QStringLiteral("columnCards"));
        // The focus is put elsewhere first, so that it is Ctrl+F that brings it to the search.
        cards->setFocus();
        QTRY_VERIFY(cards->hasFocus());
        QTest::keyClick(cards, Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::focusWidget(), search);
        QCOMPARE(search->selectedText(), QStringLiteral("plan"));

        cards->setFocus();
        w.state().navigator().setShowNewBoardSheet(true);
        QWidget* inSheet = nullptr;
        // Opening the sheet takes a while to move the focus, so the widget is read anew on each
        // try until it is neither null nor the cards. inSheet then holds the one that must keep
        // the focus.
        QTRY_VERIFY((inSheet = QApplication::focusWidget()) && inSheet != cards);
        QTest::keyClick(inSheet, Qt::Key_F, Qt::ControlModifier);
        // Gives a late change of focus time to happen before checking that there was none.
        drainEvents();
        QCOMPARE(QApplication::focusWidget(), inSheet);
    }

    // About names the program and its version, and leads to the legal page
    // (the settings panel's, shown only while signed in).
    void aboutShowsTheVersionAndTheLegalPage()
    {
        // Declared outside the block as both halves use it. The block ends the first app before
        // the second is built; box then points at nothing valid until it is set again.
        QMessageBox* box = nullptr;
        {
            WholeAppFixture w;
            w.showBoard();
            auto* menus = w.window()->findChild<AppMenus*>(QStringLiteral("menus"));
            menus->action(QStringLiteral("About Zelvane"))->trigger();
            // The box is looked up anew on each try, so it may appear some time after the trigger.
            QTRY_VERIFY((box = w.find<QMessageBox>(QStringLiteral("aboutBox"))) && box->isVisible());
            QCOMPARE(box->text(), QStringLiteral("Zelvane"));
            QCOMPARE(box->informativeText(),
                     AppVersion::footerText(AppVersion::shortVersion(), AppVersion::buildNumber()));
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Close));
            QAbstractButton* legal = nullptr;
            // Found by its text, since it is not one of QMessageBox's standard buttons that
            // button() could return.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("Legal and Privacy"))
                    legal = b;
            QVERIFY(legal);
            legal->click();
            // Waits until the box is no longer found among the window's children, so hiding it is
            // not enough.
            QTRY_VERIFY(!w.find<QMessageBox>(QStringLiteral("aboutBox")));
            QWidget* footer = nullptr;
            // The footer being visible shows that the click led to the settings panel.
            QTRY_VERIFY((footer = w.find(QStringLiteral("versionFooter"))) && footer->isVisible());
        }
        WholeAppFixture out;
        out.showSignedOut();
        out.window()
            ->findChild<AppMenus*>(QStringLiteral("menus"))
            ->action(QStringLiteral("About Zelvane"))
            ->trigger();
        QTRY_VERIFY((box = out.find<QMessageBox>(QStringLiteral("aboutBox"))) && box->isVisible());
        // Signed out, the legal button is left out and one button remains. Escape then counts as
        // pressing it, which is how the box is closed below.
        QCOMPARE(box->buttons().size(), 1);
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_VERIFY(!out.find<QMessageBox>(QStringLiteral("aboutBox")));
    }
};

} // namespace tst_AppMenus

// The test class is declared in this .cpp, so the code that moc makes for its Q_OBJECT has to be
// included here, below the class.
ZELVANE_TEST_MAIN(tst_AppMenus::TestAppMenus)
#include "tst_AppMenus.moc"
