// What a screen reader reaches of every screen, asked the way one asks: over
// AT-SPI, from another process (scripts/atspi-walk.py), while the whole app
// runs in a real window. Every focusable control on show has a name and a
// control's role, a picker reads its value, no description restates a name
// and one object at most is focused.

#include "QuietWaits.h"
#include "RealInput.h"
#include "TestMain.h"
#include "WholeAppFixture.h"
#include "core/board/BoardStore.h"
#include "core/session/BoardCommand.h"
#include "core/session/Navigator.h"
#include "core/workspace/FullTaskController.h"
#include "core/workspace/TaskWorkspaceStore.h"
#include "ui/board/ColumnCardList.h"
#include "ui/workspace/FullTaskView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

using namespace zelvane;

namespace tst_AtspiWalk {

namespace {

// Opens the screen `which` of the whole app, signed in on its board; the
// name of the widget that shows it.
QString open(WholeAppFixture& w, const QString& which)
{
    Navigator& nav = w.state().navigator();
    QWidget* cards = w.find(QStringLiteral("columnCards"));
    if (which == QLatin1String("board")) {
        nav.sendBoardCommand(BoardCommand::toggleFilters);
        cards->setFocus(Qt::TabFocusReason);
        return QStringLiteral("membersMenu");
    }
    if (which == QLatin1String("preview")) {
        cards->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cards, Qt::Key_Space);
        return QStringLiteral("taskPreview");
    }
    if (which == QLatin1String("fullTask")) {
        cards->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cards, Qt::Key_Return);
        return QStringLiteral("fullTaskView");
    }
    if (which == QLatin1String("newTask")) {
        nav.sendBoardCommand(BoardCommand::newTask);
        return QStringLiteral("newTaskView");
    }
    if (which == QLatin1String("editTask")) {
        nav.setEditTask(EditTaskRequest{w.state().activeStore(), w.state().activeStore()->tasks().first()});
        return QStringLiteral("taskDetailView");
    }
    if (which == QLatin1String("tour")) {
        nav.setShowTour(true);
        return QStringLiteral("guidedTour");
    }
    if (which == QLatin1String("columnEditor")) {
        nav.sendBoardCommand(BoardCommand::newColumn);
        return QStringLiteral("columnEditorSheet");
    }
    if (which == QLatin1String("newBoard")) {
        nav.setShowNewBoardSheet(true);
        return QStringLiteral("newBoardSheet");
    }
    if (which == QLatin1String("grid")) {
        w.f.service.state.board(w.board)->viewMode = QStringLiteral("grid");
        awaitTask(w.state().loadBoards());
        return QStringLiteral("gridBoard");
    }
    nav.setBoardPane(*BoardPane::fromRawValue(which));
    // Labels open their own sheet; every other pane the settings panel.
    return which == QLatin1String("labels") ? QStringLiteral("labelManager")
                                            : QStringLiteral("settingsPanel");
}

// Opens `screen` as open() does and waits until it shows with its replies
// in; the widget that shows it, none when it did not show.
QWidget* showScreen(WholeAppFixture& w, const QString& screen)
{
    const QString shown = open(w, screen);
    if (!waitFor([&] { return w.find(shown) && w.find(shown)->isVisible(); }, 10000))
        return nullptr;
    sendMarker(*w.f.api);
    drainEvents();
    return w.find(shown);
}

// The drop-downs on show in `root` with at least `entries` entries.
QList<QComboBox*> shownComboBoxes(QWidget* root, int entries)
{
    QList<QComboBox*> boxes;
    for (QComboBox* box : root->findChildren<QComboBox*>())
        if (box->isVisible() && box->count() >= entries)
            boxes << box;
    return boxes;
}

// scripts/atspi-listen.py run beside this process: what a screen reader is
// told, one line an event.
class Listener {
public:
    explicit Listener(bool every = false)
    {
        QStringList args{QStringLiteral(ZELVANE_SOURCE_DIR "/scripts/atspi-listen.py")};
        if (every)
            args << QStringLiteral("--every");
        m_process.start(QStringLiteral("/usr/bin/python3"), args << QCoreApplication::applicationName());
    }
    ~Listener() { stop(); }

    QStringList heard()
    {
        m_lines += QString::fromUtf8(m_process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        return m_lines;
    }
    // Focus gains only (with --every the losses are heard too).
    qsizetype heardFocus(const QString& name)
    {
        qsizetype gains = 0;
        for (const QString& line : heard().filter(QStringLiteral("state-changed:focused")).filter(name))
            gains += line.endsWith(QLatin1String(" -> 0")) ? 0 : 1;
        return gains;
    }
    // Moves the focus from `other` to `to` until the move is heard: from then
    // on the listener hears everything. Once true, every line before is in,
    // the last move's too: its lines come in order, and under load they can
    // still be on their way when an earlier move's gain of `to` is heard. A
    // list that takes the focus hands it on to its current item, which is
    // heard last: the move is in once `to` is heard after `other`.
    bool hearsFocusOf(QWidget* other, QWidget* to)
    {
        if (!heard().join(u' ').contains(QLatin1String("listening")))
            return false;
        const QString name = QAccessible::queryAccessibleInterface(to)->text(QAccessible::Name);
        if (heardFocus(name) == 0) {
            other->setFocus(Qt::TabFocusReason);
            to->setFocus(Qt::TabFocusReason);
            return false;
        }
        QStringList gains = heard().filter(QStringLiteral("state-changed:focused"));
        gains.removeIf([](const QString& line) { return line.endsWith(QLatin1String(" -> 0")); });
        const QString otherName = QAccessible::queryAccessibleInterface(other)->text(QAccessible::Name);
        qsizetype after = 0;
        for (qsizetype i = 0; i < gains.size(); ++i)
            if (gains[i].contains(otherName))
                after = i + 1;
        for (qsizetype i = after; i < gains.size(); ++i)
            if (gains[i].contains(name))
                return true;
        return false;
    }
    QStringList stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            // The listener may still be asking this process about an event:
            // it is answered while it ends.
            m_process.terminate();
            if (!waitFor([this] { return m_process.state() == QProcess::NotRunning; }, 5000)) {
                m_process.kill();
                m_process.waitForFinished();
            }
        }
        return heard();
    }

private:
    QProcess m_process;
    QStringList m_lines;
};

} // namespace

class TestAtspiWalk : public QObject {
    Q_OBJECT

    // The faults the walker reports of this process's window as it stands.
    static void walk(QStringList& faults, int& walked)
    {
        QProcess walker;
        walker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        walker.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ZELVANE_SOURCE_DIR "/scripts/atspi-walk.py"),
                      QString::number(QCoreApplication::applicationPid())});
        // The walker asks this process over the bus: its event loop answers.
        QTRY_VERIFY_WITH_TIMEOUT(walker.state() == QProcess::NotRunning, 90000);
        const QStringList lines =
            QString::fromUtf8(walker.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("walked ")))
                walked = line.mid(7).toInt();
            else
                faults << line;
        }
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP(
                "needs an X server and an accessibility bus: ctest runs this under Xvfb and a D-Bus session");
        if (!QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/pyatspi")))
            QFAIL("pyatspi is missing (scripts/deps.sh installs python3-pyatspi)");
        useTemporarySettings();
    }

    void everyScreenIsHeard_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char* screen : {"signIn", "board", "grid", "preview", "fullTask", "newTask", "editTask",
                                   "tour", "profile", "boardSettings", "members", "gitConnect", "labels",
                                   "security", "legal", "columnEditor", "newBoard"})
            QTest::newRow(screen) << QString::fromLatin1(screen);
    }
    void everyScreenIsHeard()
    {
        QFETCH(QString, screen);
        WholeAppFixture w;
        if (screen == QLatin1String("signIn")) {
            w.showSignedOut();
        } else {
            w.showBoard();
            const QString shown = open(w, screen);
            QTRY_VERIFY_WITH_TIMEOUT(w.find(shown) && w.find(shown)->isVisible(), 10000);
            sendMarker(*w.f.api); // the screen's replies are in
        }
        drainEvents();
        int walked = 0;
        QStringList faults;
        walk(faults, walked);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // A walk that reached no control proves nothing.
        QVERIFY2(walked >= 3, qPrintable(QString::number(walked)));
    }

    // A text field's focus is told before its caret moves: Orca takes a
    // caret move in a focused field as the focus itself, quietly, and then
    // hears nothing new when the focus is told, so the field went unheard.
    void textFieldHeardBeforeItsCaret_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("with text") << QStringLiteral("12");
    }
    void textFieldHeardBeforeItsCaret()
    {
        QFETCH(QString, text);
        WholeAppFixture w;
        w.showBoard();
        w.state().navigator().sendBoardCommand(BoardCommand::toggleFilters);
        auto* field = w.find<QLineEdit>(QStringLiteral("prNumberField"));
        QWidget* before = w.find(QStringLiteral("membersMenu"));
        QWidget* other = w.find(QStringLiteral("labelsMenu"));
        QTRY_VERIFY(field && field->isVisible() && before && other);
        field->setText(text);
        drainEvents();

        Listener listener;
        QTRY_VERIFY_WITH_TIMEOUT(listener.hearsFocusOf(other, before), 20000);
        const qsizetype start = listener.heard().size();

        field->setFocus(Qt::TabFocusReason);
        const QString name = QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name);
        QVERIFY(!name.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(
            listener.heardFocus(name) > 0 &&
                listener.heard().mid(start).filter(QLatin1String("text-")).filter(name).size() > 0,
            20000);
        const QStringList after = listener.stop().mid(start);
        // The first line of `kind` about the field; past the end when none.
        const auto first = [&](const QString& kind) {
            for (qsizetype i = 0; i < after.size(); ++i)
                if (after[i].contains(kind) && after[i].contains(name))
                    return i;
            return after.size();
        };
        const qsizetype focused = first(QStringLiteral("state-changed:focused"));
        const qsizetype caret =
            qMin(first(QStringLiteral("text-caret-moved")), first(QStringLiteral("text-selection-changed")));
        QVERIFY2(focused < after.size() && focused < caret, qPrintable(after.join(u'\n')));
    }

    // A drop-down's list opened from the keys is heard with its current
    // entry, not only as "list with 4 items": every drop-down of a screen.
    void openedDropDownTellsItsEntry_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("edit panel") << QStringLiteral("editTask");
        QTest::newRow("new task") << QStringLiteral("newTask");
    }
    void openedDropDownTellsItsEntry()
    {
        QFETCH(QString, screen);
        WholeAppFixture w;
        w.showBoard();
        QWidget* shown = showScreen(w, screen);
        QVERIFY(shown);
        const QList<QComboBox*> boxes = shownComboBoxes(shown, 1);
        QWidget* title = shown->findChild<QWidget*>(QStringLiteral("titleField"));
        QVERIFY(!boxes.isEmpty() && title);

        Listener listener;
        QTRY_VERIFY_WITH_TIMEOUT(listener.hearsFocusOf(boxes.first(), title), 20000);
        for (QComboBox* box : boxes) {
            const qsizetype start = listener.heard().size();
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY(box->view()->isVisible());
            // The last focus heard is the entry: Qt tells the entry first
            // and the list after it, and a reader speaks the last.
            const QString entry = QStringLiteral("list item '") + box->currentText() + u'\'';
            const auto lastFocus = [&] {
                const QStringList focus =
                    listener.heard().mid(start).filter(QLatin1String("state-changed:focused"));
                return focus.isEmpty() ? QString() : focus.last();
            };
            QTRY_VERIFY_WITH_TIMEOUT(!listener.heard()
                                          .mid(start)
                                          .filter(QLatin1String("state-changed:focused"))
                                          .filter(QLatin1String(" list '"))
                                          .isEmpty(),
                                     10000);
            QTRY_VERIFY2_WITH_TIMEOUT(
                lastFocus().contains(entry),
                qPrintable(box->accessibleName() + u'\n' + listener.heard().mid(start).join(u'\n')), 10000);
            box->hidePopup();
            drainEvents();
        }
    }

    // A closed drop-down whose entry an arrow changes is heard with its new
    // entry: Qt tells only a new name and a selection change, which Orca
    // takes from no combo box, so the entry went unheard. Every drop-down of
    // every screen that has one.
    void closedDropDownTellsItsNewEntry_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("edit panel") << QStringLiteral("editTask");
        QTest::newRow("new task") << QStringLiteral("newTask");
        QTest::newRow("grid") << QStringLiteral("grid");
        QTest::newRow("column editor") << QStringLiteral("columnEditor");
        QTest::newRow("new board") << QStringLiteral("newBoard");
    }
    void closedDropDownTellsItsNewEntry()
    {
        QFETCH(QString, screen);
        WholeAppFixture w;
        w.showBoard();
        // A second column, so that every column picker has somewhere to go.
        w.f.service.addColumn(w.board, QStringLiteral("Doing"));
        awaitTask(w.state().activeStore()->refresh());
        QWidget* shown = showScreen(w, screen);
        QVERIFY(shown);
        const QList<QComboBox*> boxes = shownComboBoxes(shown, 2);
        QWidget* other = w.find(QStringLiteral("boardSearch"));
        QVERIFY(!boxes.isEmpty() && other);

        Listener listener;
        QTRY_VERIFY_WITH_TIMEOUT(listener.hearsFocusOf(other, boxes.first()), 20000);
        for (QComboBox* box : boxes) {
            box->setCurrentIndex(0);
            box->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(box->hasFocus());
            drainEvents();
            const qsizetype start = listener.heard().size();
            QVERIFY(realinput::key(QStringLiteral("Down")));
            QCOMPARE(box->currentIndex(), 1);
            QVERIFY(!box->view()->isVisible());
            const QString entry = QStringLiteral("list item '") + box->currentText() + u'\'';
            QTRY_VERIFY2_WITH_TIMEOUT(
                !listener.heard()
                     .mid(start)
                     .filter(QLatin1String("state-changed:focused"))
                     .filter(entry)
                     .isEmpty(),
                qPrintable(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name) + u'\n' +
                           listener.heard().mid(start).join(u'\n')),
                10000);
        }
    }

    // Moving through a list of pages tells which page shows: its tab is
    // heard as selected, the others not, and choosing another tells the new
    // selection. Every list of pages: the settings' (wide, and narrow with
    // symbols only) and an editor's Write and Preview.
    void pageListTellsTheShownPage_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("width");
        QTest::newRow("settings") << QStringLiteral("profile") << 1100;
        QTest::newRow("settings at 560 px") << QStringLiteral("profile") << 560;
        QTest::newRow("editor") << QStringLiteral("newTask") << 1100;
    }
    void pageListTellsTheShownPage()
    {
        QFETCH(QString, screen);
        QFETCH(int, width);
        WholeAppFixture w;
        w.showBoard(QSize(width, 700));
        QWidget* shown = showScreen(w, screen);
        QVERIFY(shown);
        QAbstractButton* selected = nullptr;
        QAbstractButton* other = nullptr;
        for (QAbstractButton* tab : shown->findChildren<QAbstractButton*>()) {
            if (!tab->isVisible() ||
                QAccessible::queryAccessibleInterface(tab)->role() != QAccessible::PageTab)
                continue;
            QAbstractButton*& slot = tab->isChecked() ? selected : other;
            if (!slot)
                slot = tab;
        }
        QVERIFY(selected && other);
        const auto tabLine = [](QAbstractButton* tab) -> QString {
            return QStringLiteral("page tab '") +
                   QAccessible::queryAccessibleInterface(tab)->text(QAccessible::Name) + u'\'';
        };
        const QString selectedMark = QStringLiteral(" desc='Selected'");

        Listener listener;
        QTRY_VERIFY_WITH_TIMEOUT(listener.hearsFocusOf(other, selected), 20000);
        const QStringList focus = listener.heard().filter(QLatin1String("state-changed:focused"));
        QVERIFY2(focus.last().contains(tabLine(selected) + selectedMark), qPrintable(focus.last()));

        // The next tab: the arrows either only move the keyboard there
        // (settings), or choose it too (an editor's two).
        qsizetype start = listener.heard().size();
        QVERIFY(realinput::key(QStringLiteral("Down")));
        auto* next = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        QVERIFY(next && next != selected);
        // The page list is built afresh as a page is chosen: the tab is
        // known by what is heard of it.
        const QString nextLine = tabLine(next);
        if (!next->isChecked()) {
            QTRY_VERIFY_WITH_TIMEOUT(!listener.heard()
                                          .mid(start)
                                          .filter(QLatin1String("state-changed:focused"))
                                          .filter(nextLine)
                                          .isEmpty(),
                                     10000);
            QVERIFY(listener.heard().mid(start).filter(nextLine).filter(selectedMark).isEmpty());
            start = listener.heard().size();
            QVERIFY(realinput::key(QStringLiteral("Return")));
        }
        // Told as selected, and read so.
        QTRY_VERIFY2_WITH_TIMEOUT(!listener.heard()
                                          .mid(start)
                                          .filter(QLatin1String("state-changed:selected"))
                                          .filter(nextLine)
                                          .isEmpty() &&
                                      !listener.heard().mid(start).filter(nextLine + selectedMark).isEmpty(),
                                  qPrintable(listener.heard().mid(start).join(u'\n')), 10000);
    }

    // A menu the keys open on no entry (a merged card's: nothing moves it,
    // and "Delete Task" is never where a menu starts) is still heard as it
    // opens, by its name, the card's title: with no current entry Qt tells a
    // reader nothing until an arrow moves.
    void menuOpenedOnNoEntryIsHeard()
    {
        WholeAppFixture w;
        w.showBoard();
        const QString merged =
            w.f.service.addColumn(w.board, QStringLiteral("Merged"), QStringLiteral("pr_merged"));
        w.f.service.state.task(w.f.service.addTask(w.board, merged, QStringLiteral("Shipped")))->prUrl =
            QStringLiteral("https://github.com/acme/app/pull/42");
        awaitTask(w.state().activeStore()->refresh());
        ColumnCardList* cards = nullptr;
        QTRY_VERIFY([&] {
            for (ColumnCardList* list :
                 w.window()->findChildren<ColumnCardList*>(QStringLiteral("columnCards")))
                if (list->isVisible() && list->tasks().tasks.size() == 1)
                    cards = list;
            return cards != nullptr;
        }());
        QWidget* search = w.find(QStringLiteral("boardSearch"));
        drainEvents();

        Listener listener(true);
        QTRY_VERIFY_WITH_TIMEOUT(listener.hearsFocusOf(search, cards), 20000);
        const qsizetype start = listener.heard().size();
        QContextMenuEvent fromKeys(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                   cards->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(cards, &fromKeys);
        QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // Heard as any focus is: the menu itself, by name, as it opens.
        const auto heardFocusOf = [&](const QString& object) {
            return listener.heard()
                       .mid(start)
                       .filter(QStringLiteral("state-changed:focused"))
                       .filter(object)
                       .filter(QRegularExpression(QStringLiteral("-> 1$")))
                       .size() > 0;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(heardFocusOf(QStringLiteral("popup menu 'Shipped'")),
                                  qPrintable(listener.heard().mid(start).join(u'\n').right(1500)), 20000);
        QVERIFY(menu && !menu->activeAction());
        // The first arrow is heard on its entry, as in any menu.
        QTest::keyClick(menu, Qt::Key_Down);
        QTRY_VERIFY_WITH_TIMEOUT(heardFocusOf(QStringLiteral("menu item 'Delete Task'")), 20000);
        if (menu)
            menu->close();
    }

    // Opening the full task view tells a reader what it shows, not every
    // widget built, shown, thrown away and built again on the way: under a
    // flood of events a reader drops the focus event, and the user hears
    // nothing at all.
    void fullTaskViewOpensWithoutAFlood()
    {
        WholeAppFixture w;
        w.showBoard();
        FakeTask* task = w.f.service.state.task(w.firstTask);
        for (const char* text : {"Draft the outline", "Ask the team", "Send it"}) {
            FakeChecklistItem item;
            item.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            item.content = QString::fromLatin1(text);
            task->checklist << item;
        }
        task->description = QStringLiteral("The plan for **next** quarter.");
        for (const char* text : {"First thoughts", "Looks good to me"}) {
            FakeComment comment;
            comment.taskId = w.firstTask;
            comment.author = w.f.userId;
            comment.content = QString::fromLatin1(text);
            w.f.service.addComment(comment);
        }
        awaitTask(w.state().activeStore()->refresh());
        auto* cards = w.find<QAbstractScrollArea>(QStringLiteral("columnCards"));
        QWidget* search = w.find(QStringLiteral("boardSearch"));
        QVERIFY(cards && search);
        drainEvents();

        Listener listener(true);
        QTRY_VERIFY_WITH_TIMEOUT(listener.hearsFocusOf(search, cards), 20000);
        const qsizetype start = listener.heard().size();

        QTest::keyClick(cards, Qt::Key_Return);
        FullTaskView* view = nullptr;
        QTRY_VERIFY((view = w.window()->findChild<FullTaskView*>()) && view->isVisible());
        // Every first load in and shown.
        QTRY_VERIFY(!view->controller().workspace().commentsLoading() &&
                    view->findChildren<QWidget*>(QStringLiteral("commentRow")).size() >= 2);
        sendMarker(*w.f.api);
        // A focus move heard after the view's events closes the count.
        QWidget* close = view->findChild<QWidget*>(QStringLiteral("closeButton"));
        QWidget* edit = view->findChild<QWidget*>(QStringLiteral("editButton"));
        QTRY_VERIFY_WITH_TIMEOUT(listener.hearsFocusOf(edit, close), 60000);
        const QStringList told = listener.stop().mid(start);
        // The focus moves (the probes' among them) are not the flood.
        qsizetype events = 0;
        for (const QString& line : told)
            events += line.contains(QLatin1String("object:")) &&
                              !line.contains(QLatin1String("state-changed:focused")) &&
                              !line.contains(QLatin1String("state-changed:selected")) &&
                              !line.contains(QLatin1String("text-selection-changed"))
                          ? 1
                          : 0;
        qInfo("%lld events while the full task view opened", qlonglong(events));
        // About 260 here, built whole before it shows and with unchanged
        // content kept; near 580 when each load step built it all again.
        QVERIFY2(events <= 330, qPrintable(told.join(u'\n')));
    }
};

} // namespace tst_AtspiWalk

ZELVANE_TEST_MAIN(tst_AtspiWalk::TestAtspiWalk)
#include "tst_AtspiWalk.moc"
