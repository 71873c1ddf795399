// The window at the widths users give it: nothing of a screen runs past the
// window's edge or sits on another control, and every board stays reachable.

#include "AwaitTask.h"
#include "PictureProgram.h"
#include "QuietWaits.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "WholeAppFixture.h"
#include "core/session/EditTaskRequest.h"
#include "core/session/FullTaskRequest.h"
#include "ui/kit/Icons.h"
#include "ui/shell/AppMenus.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardList.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QToolButton>

using namespace zelvane;

namespace tst_WindowReflow {

namespace {

QRect inWindow(const QWidget* widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint()), widget->size());
}

// Opens the preview of the board's first card from the keyboard.
void openPreview(WholeAppFixture& w)
{
    QWidget* cards = w.find(QStringLiteral("columnCards"));
    QVERIFY(cards);
    cards->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cards, Qt::Key_Down);
    QTest::keyClick(cards, Qt::Key_Space);
    QWidget* preview = nullptr;
    QTRY_VERIFY((preview = w.find(QStringLiteral("taskPreview"))) && preview->isVisible());
}

// Opens the board's first task in `panel`: its preview, edit panel or full
// view, or the new task panel.
void openTask(WholeAppFixture& w, const QString& panel)
{
    if (panel == u"taskPreview") {
        openPreview(w);
        return;
    }
    Task task;
    for (const Task& t : w.state().activeStore()->tasks())
        if (t.id == w.firstTask)
            task = t;
    if (panel == u"taskDetailView")
        w.state().navigator().setEditTask(EditTaskRequest{w.state().activeStore(), task});
    else if (panel == u"newTaskView")
        w.state().navigator().sendBoardCommand(BoardCommand::newTask);
    else
        w.state().navigator().setFullTask(
            FullTaskRequest{BoardStoreRef(*w.state().activeStore()), task, QStringLiteral("Launch"), {}});
    QWidget* shown = nullptr;
    QTRY_VERIFY((shown = w.find(panel)) && shown->isVisible());
}

// The panel a picture of the window shows, by the picture's name.
QString panelOf(const QString& picture)
{
    static const QHash<QString, QString> panels{
        {QStringLiteral("newTask"), QStringLiteral("newTaskView")},
        {QStringLiteral("editTask"), QStringLiteral("taskDetailView")},
        {QStringLiteral("fullTask"), QStringLiteral("fullTaskView")}};
    return panels.value(picture);
}

// The controls of `panel` on show that run past the window's edge (those in
// a scrolled area count by the area that shows them), each with where it is.
QStringList pastTheEdge(const QWidget* panel)
{
    const QRect window = panel->window()->rect();
    QStringList past;
    for (const QWidget* widget : panel->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->isWindow())
            continue;
        bool scrolled = false;
        for (const QWidget* up = widget->parentWidget(); up && up != panel && !scrolled;
             up = up->parentWidget())
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget()))
                scrolled = up == area->viewport();
        if (scrolled || window.contains(inWindow(widget)))
            continue;
        const QRect at = inWindow(widget);
        past << QStringLiteral("%1 \"%2\" at %3..%4")
                    .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                    .arg(at.left())
                    .arg(at.right());
    }
    return past;
}

} // namespace

class TestWindowReflow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    // A task's preview fits the window at any width the window takes, its
    // Close inside it; the board keeps what is left.
    void previewStaysInTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 560;
        QTest::newRow("just narrow") << 740;
        QTest::newRow("default") << 1100;
    }
    void previewStaysInTheWindow()
    {
        QFETCH(int, width);
        WholeAppFixture w;
        w.showBoard({width, 700});
        openPreview(w);
        QWidget* preview = w.find(QStringLiteral("taskPreview"));
        QWidget* close = w.find(QStringLiteral("closePreview"));
        const QRect window = w.window()->rect();
        QTRY_VERIFY2(window.contains(inWindow(preview)),
                     qPrintable(QStringLiteral("preview at %1, window %2 wide")
                                    .arg(inWindow(preview).right())
                                    .arg(window.width())));
        QVERIFY(window.contains(inWindow(close)));
        QVERIFY(close->isVisible());
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(!w.find(QStringLiteral("taskPreview")) ||
                    !w.find(QStringLiteral("taskPreview"))->isVisible());
    }

    // Every panel a task opens in keeps to the window at any width: no
    // control past its edge, its Close (or Cancel) on show inside it.
    void panelsStayInTheWindow_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("close");
        QTest::addColumn<int>("width");
        const std::pair<const char*, const char*> panels[] = {
            {"taskPreview", "closePreview"},
            {"taskDetailView", "cancelButton"},
            {"newTaskView", "closeButton"},
            {"fullTaskView", "closeButton"},
        };
        for (const auto& [panel, close] : panels)
            for (const int width : {560, 740, 1100})
                QTest::addRow("%s-%d", panel, width)
                    << QString::fromLatin1(panel) << QString::fromLatin1(close) << width;
    }
    void panelsStayInTheWindow()
    {
        QFETCH(QString, panel);
        QFETCH(QString, close);
        QFETCH(int, width);
        WholeAppFixture w;
        w.showBoard({width, 700});
        openTask(w, panel);
        QWidget* shown = w.find(panel);
        drainEvents();
        const QRect window = w.window()->rect();
        QVERIFY2(window.contains(inWindow(shown)), qPrintable(QStringLiteral("%1..%2 in a window %3 wide")
                                                                  .arg(inWindow(shown).left())
                                                                  .arg(inWindow(shown).right())
                                                                  .arg(window.width())));
        const QStringList past = pastTheEdge(shown);
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QStringLiteral("; "))));
        QWidget* button = nullptr;
        for (QWidget* candidate : shown->findChildren<QWidget*>(close))
            if (candidate->isVisible())
                button = candidate;
        QVERIFY2(button, qPrintable(close));
        QVERIFY(window.contains(inWindow(button)));
        // Not covered by anything else: a press there reaches it.
        QWidget* hit = w.window()->childAt(inWindow(button).center());
        QVERIFY2(
            hit == button || button->isAncestorOf(hit),
            qPrintable(hit ? QString::fromLatin1(hit->metaObject()->className()) + u' ' + hit->objectName()
                           : QStringLiteral("nothing")));
    }

    // With the preview open, the filter bar (Ctrl+F's neighbour "Show
    // Filters") neither moves the preview nor cuts its controls short: they
    // wrap onto another row.
    void filterBarBesideThePreview_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("default") << 1100;
        QTest::newRow("just narrow") << 740;
        QTest::newRow("narrow") << 560;
    }
    void filterBarBesideThePreview()
    {
        QFETCH(int, width);
        WholeAppFixture w;
        w.showBoard({width, 700});
        openPreview(w);
        QWidget* preview = w.find(QStringLiteral("taskPreview"));
        drainEvents();
        const QRect before = inWindow(preview);
        w.state().navigator().sendBoardCommand(BoardCommand::toggleFilters);
        QWidget* bar = nullptr;
        QTRY_VERIFY((bar = w.find(QStringLiteral("boardFilterBar"))) && bar->isVisible());
        drainEvents();
        QCOMPARE(inWindow(preview), before);
        // At the narrowest the board keeps only the 200 points the panel
        // leaves it: the bar's controls still show whole in that strip.
        QVERIFY(QRect(QPoint(), bar->parentWidget()->size()).contains(bar->geometry()));
        for (auto* control : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isHidden())
                continue;
            const QString name = control->objectName();
            QVERIFY2(QRect(QPoint(), bar->size()).contains(control->geometry()),
                     qPrintable(QStringLiteral("%1 at %2..%3 in a bar %4 wide")
                                    .arg(name)
                                    .arg(control->x())
                                    .arg(control->geometry().right())
                                    .arg(bar->width())));
            QVERIFY2(!inWindow(control).intersects(before), qPrintable(name));
            // Whole: at its one-line width, or narrower and as tall as its
            // wrapped text needs.
            const bool oneLine =
                control->width() >= qMin(control->sizeHint().width(), control->maximumWidth());
            const bool wrapped = control->hasHeightForWidth() &&
                                 control->width() >= control->minimumSizeHint().width() &&
                                 control->height() >= control->heightForWidth(control->width());
            QVERIFY2(oneLine || wrapped, qPrintable(name));
        }
    }

    // Hidden, the sidebar leaves a "Show Sidebar" button with the glyph of
    // showing, not of hiding, and the board's title starts clear of it.
    void showSidebarButtonBesideTheTitle()
    {
        WholeAppFixture w;
        w.showBoard();
        auto* hide = w.find<QToolButton>(QStringLiteral("sidebarToggle"));
        auto* show = w.find<QToolButton>(QStringLiteral("detailSidebarToggle"));
        QTest::mouseClick(hide, Qt::LeftButton);
        QTRY_VERIFY(show->isVisible());
        const QImage hideGlyph = hide->icon().pixmap(18).toImage();
        QVERIFY(show->icon().pixmap(18).toImage() != hideGlyph);
        auto* title = w.find<QLabel>(QStringLiteral("boardTitle"));
        QTRY_VERIFY2(inWindow(title).left() > inWindow(show).right(),
                     qPrintable(QStringLiteral("title from %1, button to %2")
                                    .arg(inWindow(title).left())
                                    .arg(inWindow(show).right())));
        QTest::mouseClick(show, Qt::LeftButton);
        QTRY_VERIFY(hide->isVisible());
        // With the sidebar back, the title takes its usual place again.
        QTRY_VERIFY(inWindow(title).left() < inWindow(hide).right() + 40);
    }

    // Below 750 wide the split view shows the board alone; the View menu's
    // "Show Sidebar" and its shortcut still bring the boards, and another
    // board can be chosen.
    void boardsReachableInANarrowWindow()
    {
        WholeAppFixture w;
        w.showBoard({560, 600});
        QTRY_VERIFY(w.state().windowIsNarrow());
        const QString other = w.f.service.addBoard(QStringLiteral("Budget"), w.f.userId);
        awaitTask(w.state().loadBoards());
        QTRY_COMPARE(w.state().boards().size(), 2);
        QWidget* sidebar = w.find(QStringLiteral("sidebar"));
        QVERIFY(!sidebar->isVisible());
        QAction* item =
            w.window()->findChild<AppMenus*>(QStringLiteral("menus"))->action(QStringLiteral("Show Sidebar"));
        QVERIFY(item && item->isEnabled());
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
        QTest::keyClick(w.window(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(sidebar->isVisible());
        QVERIFY(item->isChecked());
        QVERIFY(w.window()->rect().contains(inWindow(sidebar)));
        // The keyboard is in the board list: the other board is a few keys away.
        QTRY_VERIFY(sidebar->isAncestorOf(QApplication::focusWidget()));
        QTest::mouseClick(w.window()->findChild<OrganizedBoardList*>()->row(other), Qt::LeftButton);
        QTRY_VERIFY(!sidebar->isVisible());
        QVERIFY(!item->isChecked());
        // The menu item itself works the same way.
        item->trigger();
        QTRY_VERIFY(sidebar->isVisible());
        item->trigger();
        QTRY_VERIFY(!sidebar->isVisible());
    }

    // Not a check: with ZELVANE_SCREENSHOT_DIR set, pictures of the window
    // at these widths, light and dark, for a person to look at.
    void pictures_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("width");
        const std::pair<const char*, int> screens[] = {
            {"board", 560},    {"sidebar", 560},   {"preview", 560},     {"filters", 560},
            {"filters", 1100}, {"newTask", 740},   {"newTask", 560},     {"editTask", 560},
            {"fullTask", 560}, {"cardMenu", 1100}, {"columnMenu", 1100}, {"grid", 560},
        };
        for (const auto& [screen, width] : screens)
            QTest::addRow("%s-%d", screen, width) << QString::fromLatin1(screen) << width;
    }
    void pictures()
    {
        QFETCH(QString, screen);
        QFETCH(int, width);
        const QString folder = screenshotFolder();
        if (folder.isEmpty())
            QSKIP("ZELVANE_SCREENSHOT_DIR is not set");
        forEachTheme([&](const QString& scheme) { takePicture(folder, screen, width, scheme); });
    }

private:
    void takePicture(const QString& folder, const QString& screen, int width, const QString& scheme)
    {
        WholeAppFixture w;
        w.showBoard({width, 640});
        QWidget* cards = w.find(QStringLiteral("columnCards"));
        QMenu* menu = nullptr;
        if (screen == QLatin1String("grid")) {
            // The keyboard on the first card, taller than its neighbour.
            w.f.service.state.task(w.firstTask)->description =
                QStringLiteral("A description long enough to take a line of its own on the card");
            w.f.service.state.board(w.board)->viewMode = QStringLiteral("grid");
            awaitTask(w.state().loadBoards());
            awaitTask(w.state().activeStore()->refresh());
            QTRY_VERIFY((cards = w.find(QStringLiteral("gridCards"))) && cards->isVisible());
            cards->setFocus(Qt::TabFocusReason);
        } else if (screen == QLatin1String("sidebar")) {
            QTest::keyClick(w.window(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
            QTRY_VERIFY(w.find(QStringLiteral("sidebar"))->isVisible());
        } else if (screen == QLatin1String("preview") || screen == QLatin1String("filters")) {
            openPreview(w);
            if (screen == QLatin1String("filters"))
                w.state().navigator().sendBoardCommand(BoardCommand::toggleFilters);
        } else if (const QString panel = panelOf(screen); !panel.isEmpty()) {
            openTask(w, panel);
        } else if (screen == QLatin1String("cardMenu")) {
            cards->setFocus(Qt::TabFocusReason);
            QTest::keyClick(cards, Qt::Key_Down);
            QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                           cards->mapToGlobal(QPoint(24, 40)));
            QApplication::sendEvent(cards, &fromKeyboard);
            QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        } else if (screen == QLatin1String("columnMenu")) {
            auto* options = w.find<QToolButton>(QStringLiteral("columnOptionsButton"));
            menu = options->menu();
            menu->popup(options->mapToGlobal(QPoint(0, options->height())));
            QTRY_VERIFY(menu->isVisible());
        }
        drainEvents();
        QImage picture = w.window()->grab().toImage();
        if (menu) {
            QPainter painter(&picture);
            painter.drawPixmap(menu->pos() - w.window()->mapToGlobal(QPoint()), menu->grab());
            painter.end();
            menu->close();
        }
        QVERIFY(picture.save(
            QStringLiteral("%1/window-%2-%3-%4.png").arg(folder, screen, QString::number(width), scheme)));
    }
};

} // namespace tst_WindowReflow

ZELVANE_TEST_MAIN(tst_WindowReflow::TestWindowReflow)
#include "tst_WindowReflow.moc"
