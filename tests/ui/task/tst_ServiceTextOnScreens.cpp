// Every name and text a teammate gives (the board's, a column's, a label's,
// a member's and commenter's, a task's title, description, checklist item,
// attachment and request address) in every hostile shape, on every screen
// that shows it: the board screen (header, column headers, cards, filter
// bar and its menus), the preview, the edit and new-task panels with their
// drop-downs, the full task view and the export's file name. On each the
// GUI thread's longest stretch stays within a tenth of a second of an
// ordinary board's, the screen asks no more width, and no text can turn
// around the words beside it or runs past what a screen shows.

#include "HostileTexts.h"
#include "StandInMakers.h"
#include "TaskPanelFixture.h"
#include "TestMain.h"
#include "core/text/BidiControls.h"
#include "core/workspace/FullTaskController.h"
#include "ui/board/BoardExporter.h"
#include "ui/board/BoardView.h"
#include "ui/board/FilterBar.h"
#include "ui/kit/Menu.h"
#include "ui/kit/OverlayHost.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/task/NewTaskView.h"
#include "ui/task/TaskDetailView.h"
#include "ui/task/TaskPreviewView.h"
#include "ui/workspace/FullTaskView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

using namespace zelvane;

namespace tst_ServiceTextOnScreens {

namespace {

// The longest text any widget may hold: a name cut to what a label lays out,
// with the words around it and the breaks a wrapping label adds.
constexpr qsizetype longestShown = 3 * 2'000;

// A board whose every name is `text`, its store loaded, and the signed-in
// app's board list.
struct NamedBoard : TaskPanelFixture {
    QString taskOfNames;

    explicit NamedBoard(const QString& text)
    {
        boardId = fake.seedHostileNames(userId, text);
        store = std::make_unique<BoardStore>(boardId, *client);
        load();
        awaitTask(app->loadBoards());
        taskOfNames = store->tasks().constFirst().id;
    }

    Board board() const
    {
        for (const Board& b : app->boards())
            if (b.id == boardId)
                return b;
        qFatal("no such board");
    }
};

const QStringList screens{QStringLiteral("board screen"),   QStringLiteral("preview"),
                          QStringLiteral("edit panel"),     QStringLiteral("new task"),
                          QStringLiteral("full task view"), QStringLiteral("filter bar")};

// The longest the GUI thread goes without coming back to the event loop
// while it lives: what a user feels as a frozen window.
class Stretches {
public:
    Stretches()
    {
        m_clock.start();
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { mark(); });
        m_timer.start();
    }
    qint64 longest()
    {
        mark();
        return m_longest;
    }

private:
    void mark()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = qMax(m_longest, now - m_last);
        m_last = now;
    }
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// One screen of the board's task in a window, shown, done loading and with
// its menus opened once; the longest stretch of the GUI thread meanwhile.
struct Shown {
    std::unique_ptr<QWidget> window;
    QWidget* screen = nullptr;
    qint64 longestStretch = 0;

    Shown(NamedBoard& b, const QString& which)
    {
        static const ScreenMakers makers = standInMakers();
        Stretches stretches;
        const Task task = b.task(b.taskOfNames);
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        if (which == u"board screen")
            screen = new BoardView(*b.app, makers, b.board());
        else if (which == u"preview")
            screen = new TaskPreviewView(*b.app, *b.store, task, b.board().name);
        else if (which == u"edit panel")
            screen = new TaskDetailView(*b.app, *b.store, task, [] {});
        else if (which == u"new task")
            screen = new NewTaskView(*b.app, *b.store);
        else if (which == u"filter bar")
            screen = new FilterBar(*b.store, BoardFilters());
        else
            screen = new FullTaskView(
                *b.app, makers, FullTaskRequest{BoardStoreRef(*b.store), task, b.board().name, {}}, [] {});
        layout->addWidget(screen);
        new OverlayHost(window.get());
        window->resize(1200, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (auto* board = qobject_cast<BoardView*>(screen))
            QVERIFY(TaskPanelFixture::waitFor([board] { return board->store().lastSyncedAt().has_value(); }));
        if (auto* full = qobject_cast<FullTaskView*>(screen))
            QVERIFY(TaskPanelFixture::waitFor([full] {
                const TaskWorkspaceStore& ws = full->controller().workspace();
                return !ws.commentsLoading() && !ws.members().isEmpty();
            }));
        for (Menu* menu : screen->findChildren<Menu*>()) {
            menu->showMenu();
            QVERIFY(QTest::qWaitForWindowExposed(menu->menu()));
            menu->menu()->close();
        }
        for (QComboBox* box : screen->findChildren<QComboBox*>()) {
            box->showPopup();
            box->hidePopup();
        }
        // Painted once whole, as the screen shows it.
        (void)window->grab();
        QCoreApplication::processEvents();
        longestStretch = stretches.longest();
    }
};

// Every text the screen shows or tells a screen reader: labels, buttons,
// drop-down entries, menu entries, tooltips, accessible names and
// descriptions (painted cards and column headers included), window titles.
// What a field holds for editing is the text itself, not what is shown.
QStringList shownTexts(QWidget* root)
{
    QStringList out;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : std::as_const(widgets)) {
        out << w->toolTip() << w->accessibleName() << w->accessibleDescription() << w->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(w))
            out << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            out << button->text();
        if (auto* box = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i);
        for (QAction* action : w->actions())
            out << action->text() << action->toolTip();
    }
    // What screen readers hear of painted items, a few levels down.
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node, int depth) {
        if (!node || depth > 6)
            return;
        out << node->text(QAccessible::Name) << node->text(QAccessible::Description);
        for (int i = 0; i < qMin(node->childCount(), 200); ++i)
            walk(node->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(root), 0);
    out.removeAll(QString());
    return out;
}

} // namespace

class TestServiceTextOnScreens : public QObject {
    Q_OBJECT

    std::map<QString, std::unique_ptr<NamedBoard>> boards;
    std::map<QString, qint64> ordinaryTimes;
    std::map<QString, int> ordinaryWidths;

    NamedBoard& board(const QString& text)
    {
        std::unique_ptr<NamedBoard>& b = boards[text];
        if (!b)
            b = std::make_unique<NamedBoard>(text);
        return *b;
    }

private slots:
    void initTestCase()
    {
        // What each screen takes and asks for an ordinary board.
        NamedBoard& ordinary = board(QStringLiteral("Roadmap"));
        for (const QString& screen : screens) {
            (void)Shown(ordinary, screen); // the first of a kind loads fonts and styles
            const Shown shown(ordinary, screen);
            ordinaryTimes[screen] = shown.longestStretch;
            ordinaryWidths[screen] = shown.window->minimumSizeHint().width();
        }
    }
    void cleanupTestCase() { boards.clear(); }

    void everyNameInEveryShapeOnEveryScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("screen");
        for (const hostile::Shape& shape : hostile::shapes())
            for (const QString& screen : screens)
                QTest::addRow("%s, %s", shape.name, qPrintable(screen)) << shape.text << screen;
    }
    void everyNameInEveryShapeOnEveryScreen()
    {
        QFETCH(QString, text);
        QFETCH(QString, screen);
        NamedBoard& named = board(text);
        const Shown shown(named, screen);
        const qint64 took = shown.longestStretch;
        QVERIFY2(took <= ordinaryTimes[screen] + 100,
                 qPrintable(QStringLiteral("%1 ms beside %2 ms").arg(took).arg(ordinaryTimes[screen])));
        // No wider than an ordinary board's screen asks (a name of a
        // megabyte once asked millions of pixels).
        QVERIFY2(shown.window->minimumSizeHint().width() <= ordinaryWidths[screen] + 200,
                 qPrintable(QString::number(shown.window->minimumSizeHint().width())));
        for (const QString& shownText : shownTexts(shown.window.get())) {
            QVERIFY2(!hostile::leaksDirection(shownText), qPrintable(shownText.left(200)));
            QVERIFY2(shownText.size() <= longestShown, qPrintable(QString::number(shownText.size())));
        }
    }

    // The picture's proposed file name: one line, no direction controls,
    // no longer than a file system takes.
    void exportFileName_data()
    {
        QTest::addColumn<QString>("text");
        for (const hostile::Shape& shape : hostile::shapes())
            QTest::newRow(shape.name) << shape.text;
    }
    void exportFileName()
    {
        QFETCH(QString, text);
        const QString name = BoardExporter::proposedFileName(text, BoardExportFormat::png);
        QVERIFY(name.endsWith(QStringLiteral(".png")));
        QVERIFY(name.toUtf8().size() <= 255);
        for (QChar c : name)
            QVERIFY2(!isBidiControl(c.unicode()) && c != u'\n' && c != u'/' && c.unicode() >= 0x20,
                     qPrintable(name));
    }
};

} // namespace tst_ServiceTextOnScreens

ZELVANE_TEST_MAIN(tst_ServiceTextOnScreens::TestServiceTextOnScreens)
#include "tst_ServiceTextOnScreens.moc"
