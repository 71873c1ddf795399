// What a screen reader reaches of every screen, asked the way one asks: over
// AT-SPI, from another process (scripts/atspi-walk.py), while the whole app
// runs in a real window. Every focusable control on show has a name and a
// control's role, a picker reads its value, no description restates a name
// and one object at most is focused.

#include "QuietWaits.h"
#include "WholeAppFixture.h"
#include "core/board/BoardStore.h"
#include "core/session/BoardCommand.h"
#include "core/session/Navigator.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

using namespace zelvane;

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
    nav.setBoardPane(*BoardPane::fromRawValue(which));
    // Labels open their own sheet; every other pane the settings panel.
    return which == QLatin1String("labels") ? QStringLiteral("labelManager")
                                            : QStringLiteral("settingsPanel");
}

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
        for (const char* screen :
             {"signIn", "board", "preview", "fullTask", "newTask", "editTask", "tour", "profile",
              "boardSettings", "members", "gitConnect", "labels", "security", "legal"})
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

        QProcess listener;
        listener.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral(ZELVANE_SOURCE_DIR "/scripts/atspi-listen.py"),
                        QCoreApplication::applicationName()});
        QStringList lines;
        const auto heard = [&] {
            lines += QString::fromUtf8(listener.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            return lines;
        };
        const auto heardFocus = [&](const QString& name) {
            return heard().filter(QStringLiteral("state-changed:focused")).filter(name).size();
        };
        // The listener is known to hear once it hears a focus move.
        QTRY_VERIFY_WITH_TIMEOUT(heard().join(u' ').contains(QLatin1String("listening")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                other->setFocus(Qt::TabFocusReason);
                before->setFocus(Qt::TabFocusReason);
                return heardFocus(QAccessible::queryAccessibleInterface(before)->text(QAccessible::Name)) > 0;
            }(),
            20000);
        const qsizetype start = heard().size();

        field->setFocus(Qt::TabFocusReason);
        const QString name = QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name);
        QVERIFY(!name.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(
            heardFocus(name) > 0 && heard().mid(start).filter(QLatin1String("text-")).filter(name).size() > 0,
            20000);
        listener.terminate();
        listener.waitForFinished();
        const QStringList after = heard().mid(start);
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
};

QTEST_MAIN(TestAtspiWalk)
#include "tst_AtspiWalk.moc"
