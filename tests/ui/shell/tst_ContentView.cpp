// The main window's content: pane routing, panel priority, sheets, banner,
// narrow mode, the detail column, the sidebar's loading states and footer.

#include "AwaitTask.h"
#include "MenuItems.h"
#include "QuietWaits.h"
#include "SidebarFixture.h"
#include "StandInMakers.h"
#include "TestMain.h"
#include "core/board/BoardStore.h"
#include "core/session/AppLinks.h"
#include "ui/kit/Button.h"
#include "ui/kit/ContentPlaceholder.h"
#include "ui/kit/LockedPanel.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UnavailableContentView.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/shell/GlobalBanner.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/RootView.h"
#include "ui/shell/Tour.h"
#include "ui/sidebar/SidebarFooter.h"
#include "ui/sidebar/SidebarTextButton.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>

using namespace zelvane;

namespace tst_ContentView {

using OptText = std::optional<QString>;
using Panel = ContentView::Panel;

namespace {

// Sets only what these tests tell tasks apart by; the other fields keep their defaults.
Task task(const QString& id, const QString& title)
{
    Task t;
    t.id = id;
    t.title = title;
    return t;
}

// Presses the placeholder's one button (Close, Done or Cancel).
void pressClose(QWidget* content)
{
    // The cast also covers null: with no panel open topContent() gives nothing to cast, and the
    // check fails here instead of crashing at the click.
    auto* placeholder = qobject_cast<ContentPlaceholder*>(content);
    QVERIFY(placeholder);
    placeholder->button()->click();
}

// The overlay card that holds `content`: the child of its overlay layer.
QWidget* cardOf(QWidget* content)
{
    // Climbs from the content until the parent is the overlay layer, so the result is the
    // outermost widget just below that layer, whatever wrappers lie between. It is null when the
    // content isn't in an overlay at all.
    for (QWidget* w = content; w && w->parentWidget(); w = w->parentWidget()) {
        if (w->parentWidget()->objectName() == QLatin1String("overlayLayer"))
            return w;
    }
    return nullptr;
}

// The board whose screen the detail column shows; none for the empty state.
std::optional<QString> detailBoardID(const QWidget* view)
{
    // Reads the property off the page on show. A page without it gives an invalid QVariant, which
    // is how the empty state is told from a board's screen.
    const QVariant id =
        view->findChild<QStackedWidget*>(QStringLiteral("detail"))->currentWidget()->property("boardID");
    return id.isValid() ? std::optional(id.toString()) : std::nullopt;
}

// Unlike QWidget::isAncestorOf, this counts the widget itself as a match. A null widget gives
// false, so the result of childAt() can be passed in unchecked.
bool isOrInside(const QWidget* widget, const QWidget* ancestor)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

} // namespace

class TestContentView : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    // Built anew before each test function and each data row, so no panel, selection or request
    // carries over from one to the next.
    std::unique_ptr<SidebarFixture> f;

private slots:
    // Points the settings at a temporary folder before the first QSettings is made. The folder is
    // a member, so it lasts as long as the test object.
    void initTestCase() { Settings::useFolder(m_settingsDir.path()); }
    void init()
    {
        // The settings folder is shared by the whole run, so what one test stored, such as the
        // tour's seen flag, is wiped before the fixture reads any of it.
        QSettings().clear();
        f = std::make_unique<SidebarFixture>();
        f->signIn();
        f->show();
    }
    // Runs after a failed test too, so the window and its app are gone before the next init().
    void cleanup() { f.reset(); }

    // Open PR and labels have panels of their own; the other six panes are pages of the one
    // settings panel, and for those the page is checked as well.
    void paneRouting_data()
    {
        QTest::addColumn<BoardPane>("pane");
        QTest::addColumn<Panel>("panel");
        QTest::newRow("openPR") << BoardPane(BoardPane::openPR) << Panel::openPR;
        QTest::newRow("labels") << BoardPane(BoardPane::labels) << Panel::labels;
        for (BoardPane pane : {BoardPane::members, BoardPane::boardSettings, BoardPane::gitConnect,
                               BoardPane::profile, BoardPane::security, BoardPane::legal})
            QTest::newRow(qPrintable(pane.rawValue())) << pane << Panel::settings;
    }
    // Setting a pane acts as a request: the panel opens and the navigator goes straight back to
    // the workspace. That return is what lets the second round ask for the same pane and be heard.
    void paneRouting()
    {
        QFETCH(BoardPane, pane);
        QFETCH(Panel, panel);
        for (int round = 0; round < 2; ++round) { // asking again opens it again
            f->app->navigator().setBoardPane(pane);
            QCOMPARE(f->app->navigator().boardPane(), BoardPane(BoardPane::workspace));
            QCOMPARE(f->shownPanel(), panel);
            QVERIFY(f->host->topContent());
            // Just the settings panel has pages; for the other two the panel itself already says
            // which pane was asked for.
            if (panel == Panel::settings)
                QCOMPARE(f->settingsPane(), std::optional(pane));
            pressClose(f->host->topContent());
            QCOMPARE(f->shownPanel(), Panel::none);
            QCOMPARE(f->host->count(), 0);
        }
        // The workspace itself opens nothing.
        f->app->navigator().setBoardPane(BoardPane::workspace);
        QCOMPARE(f->shownPanel(), Panel::none);
    }

    // Four panels are requested at once, and closing them one by one must show settings, labels,
    // edit task and full task in that order. This is a fixed ranking and not the order of asking:
    // the edit task came first and still waits behind two others.
    void panelPriority()
    {
        f->app->navigator().setEditTask(
            EditTaskRequest{nullptr, task(QStringLiteral("t1"), QStringLiteral("Write docs"))});
        QCOMPARE(f->shownPanel(), Panel::editTask);
        // Set only by the request's delete callback, so that the end of the test can tell closing
        // the full task from deleting it.
        bool deleted = false;
        f->app->navigator().setFullTask(FullTaskRequest{BoardStore::create(QStringLiteral("b1"), *f->api),
                                                        task(QStringLiteral("t2"), QStringLiteral("Ship")),
                                                        QStringLiteral("Alpha"), [&] { deleted = true; }});
        f->app->navigator().setBoardPane(BoardPane::profile);
        // Labels ranks below settings, so it neither replaces the open panel nor gets lost: it is
        // the first to show once settings is closed.
        f->app->navigator().setBoardPane(BoardPane::labels);
        // Only the first requested panel shows; each one below waits its turn.
        QCOMPARE(f->shownPanel(), Panel::settings);
        // The waiting panels are not stacked beneath the one on show; the host holds a single one
        // at a time.
        QCOMPARE(f->host->count(), 1);
        // The expected size comes from the same function the panels are measured by, given the
        // central area and the wanted 960 by 660, so the check doesn't depend on how large the
        // fixture's window is. toSize() rounds it to whole pixels.
        QCOMPARE(cardOf(f->host->topContent())->size(),
                 LockedPanel::panelSize(f->central->size(), 960, 660).toSize());
        // Another pane while the settings panel is open switches its page.
        f->app->navigator().setBoardPane(BoardPane::members);
        // Unlike labels, members is a page of the panel already open, so it takes effect at once
        // and the count stays at one.
        QCOMPARE(f->settingsPane(), std::optional<BoardPane>(BoardPane::members));
        QCOMPARE(f->host->count(), 1);
        // What is left after settings, highest rank first, each with the size it asks for. The
        // full task asks for no limit in either direction.
        const QList<std::pair<Panel, QSizeF>> order{
            {Panel::labels, {620, 560}},
            {Panel::editTask, {860, 720}},
            {Panel::fullTask, {LockedPanel::infinity, LockedPanel::infinity}},
        };
        // Each round closes the panel on show and expects the next, so the first press closes
        // settings and the last leaves the full task open.
        for (const auto& [next, size] : order) {
            pressClose(f->host->topContent());
            QCOMPARE(f->shownPanel(), next);
            QCOMPARE(f->host->count(), 1);
            QCOMPARE(cardOf(f->host->topContent())->size(),
                     LockedPanel::panelSize(f->central->size(), size.width(), size.height()).toSize());
        }
        // Closing the edit task also cleared its request in the navigator. If it stayed, the same
        // panel would be due again.
        QVERIFY(!f->app->navigator().editTask());
        pressClose(f->host->topContent());
        QCOMPARE(f->shownPanel(), Panel::none);
        QVERIFY(!f->app->navigator().fullTask());
        // Closing the full task is not a deletion, so the callback must not have run.
        QVERIFY(!deleted);
    }

    // Follows one banner through its life: hidden without a text, on show with one, above a panel,
    // given a new text, and closed by its button.
    void banner()
    {
        // findChild finds hidden widgets too. The banner exists from the start and is shown when
        // there is a text, and this pointer is compared again further down to prove that it is
        // reused.
        GlobalBanner* banner = f->window->findChild<GlobalBanner*>(QStringLiteral("banner"));
        QVERIFY(!banner->isVisible());
        f->app->setGlobalBanner(QString(QStringLiteral("Offline: cannot reach the service.")));
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->text(), QString(QStringLiteral("Offline: cannot reach the service.")));
        // What assistive technology gets: the role marks it as an alert, and the name has to be
        // the text itself, or the message would be seen but not read out.
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(banner);
        QCOMPARE(heard->role(), QAccessible::AlertMessage);
        QCOMPARE(heard->text(QAccessible::Name),
                 QString(QStringLiteral("Offline: cannot reach the service.")));
        // Over the top edge, 20 in from each side and 4 down.
        const QRect area(f->view->mapTo(banner->parentWidget(), QPoint()), f->view->size());
        QCOMPARE(banner->geometry().topLeft(), area.topLeft() + QPoint(20, 4));
        // 20 off on each side makes 40: a content view 1000 wide gets a banner of 960.
        QCOMPARE(banner->width(), area.width() - 40);
        // In a strip of its own: the sidebar's buttons and the board's detail
        // move down, below it, and come back when it goes.
        QApplication::processEvents();
        // The events just processed let the layout settle first; the controls move down only once
        // it has run again.
        for (const char* name : {"sidebarToggle", "newBoardButton", "detail"}) {
            auto* control = f->view->findChild<QWidget*>(QLatin1String(name));
            // These controls sit at different depths in the view, so each rectangle is mapped to
            // the banner's parent before the test for overlap.
            const QRect where(control->mapTo(banner->parentWidget(), QPoint()), control->size());
            QVERIFY2(!where.intersects(banner->geometry()), name);
        }

        // Above the panels: the banner is what a click at its place reaches.
        f->app->navigator().setBoardPane(BoardPane::profile);
        QVERIFY(f->host->isVisible());
        const QPoint middle = banner->geometry().center();
        // childAt() gives the topmost visible widget at the point, which makes it a test of
        // stacking order. It may be a part of the banner, such as its label, so anything inside
        // counts.
        QVERIFY(isOrInside(banner->parentWidget()->childAt(middle), banner));
        // Also after objects and widgets are added beside it (the style's
        // animations are such objects) and the events that sets off have run.
        new QObject(banner->parentWidget());
        drainEvents();
        QVERIFY(isOrInside(banner->parentWidget()->childAt(middle), banner));
        (new QWidget(banner->parentWidget()))->setGeometry(banner->geometry());
        drainEvents();
        QVERIFY(isOrInside(banner->parentWidget()->childAt(middle), banner));

        // A new text replaces the old in place; the close button clears it.
        f->app->setGlobalBanner(QString(QStringLiteral("Invite link for Alpha copied.")));
        // The same object, not just another of the same name: a change of text must not rebuild
        // the banner.
        QCOMPARE(f->window->findChild<GlobalBanner*>(QStringLiteral("banner")), banner);
        QCOMPARE(banner->text(), QString(QStringLiteral("Invite link for Alpha copied.")));
        QVERIFY(isOrInside(banner->parentWidget()->childAt(middle), banner));
        QTest::mouseClick(banner->findChild<QToolButton*>(QStringLiteral("closeButton")), Qt::LeftButton);
        // The button clears the text in the app's state, and the banner hides because of that.
        // Hiding the widget alone would leave the state saying that there is still a message.
        QCOMPARE(f->app->globalBanner(), std::nullopt);
        QVERIFY(!banner->isVisible());
        QCOMPARE(f->shownPanel(), Panel::settings); // the panel is untouched
        QApplication::processEvents();
        // With the banner gone the strip is given back, and the sidebar starts at the view's top
        // edge again.
        QCOMPARE(f->view->findChild<QWidget*>(QStringLiteral("sidebar"))->mapTo(f->view, QPoint()).y(), 0);
    }

    // "Show Sidebar" takes the place and size of "Hide Sidebar", and no more.
    void sidebarTogglesAreTwins()
    {
        auto* hide = f->view->findChild<QToolButton*>(QStringLiteral("sidebarToggle"));
        auto* show = f->view->findChild<QToolButton*>(QStringLiteral("detailSidebarToggle"));
        // Taken while "Hide Sidebar" is still on show, in the view's coordinates, because the two
        // buttons have different parents and the first one vanishes with the click.
        const QRect before(hide->mapTo(f->view, QPoint()), hide->size());
        hide->click();
        QApplication::processEvents();
        QVERIFY(show->isVisible());
        QCOMPARE(show->size(), hide->size());
        QCOMPARE(QRect(show->mapTo(f->view, QPoint()), show->size()), before);
        show->click();
        QVERIFY(hide->isVisible());
    }

    // Tells the two reasons for a hidden sidebar apart. A narrow window hides it for the time
    // being and widening brings it back, while the user's own choice outlasts both changes.
    void narrowWindow()
    {
        ContentView* v = f->view;
        // Three answers in one: whether the sidebar is on show, whether its own toggle is, and
        // whether the detail column's is. The second is asked relative to the sidebar, so it can
        // be true while the sidebar is hidden; it turns false only when the toggle itself is
        // hidden.
        const auto state = [v] {
            return std::tuple(v->findChild<QWidget*>(QStringLiteral("sidebar"))->isVisible(),
                              v->findChild<QToolButton*>(QStringLiteral("sidebarToggle"))
                                  ->isVisibleTo(v->findChild<QWidget*>(QStringLiteral("sidebar"))),
                              v->findChild<QToolButton*>(QStringLiteral("detailSidebarToggle"))->isVisible());
        };
        QCOMPARE(state(), std::tuple(true, true, false));
        QCOMPARE(v->findChild<QWidget*>(QStringLiteral("sidebar"))->width(),
                 ContentView::defaultSidebarWidth);

        f->app->setWindowIsNarrow(true);
        // While narrow neither toggle is offered, so the third value is false although the sidebar
        // is hidden. Compare the state after the user hides it, which is false, true, true.
        QCOMPARE(state(), std::tuple(false, false, false));
        // Narrowing also lowers the navigator's flag, so anything that reads it agrees with what
        // is on show.
        QCOMPARE(f->app->navigator().showSidebar(), false);
        f->app->setWindowIsNarrow(false);
        QCOMPARE(state(), std::tuple(true, true, false));
        QCOMPARE(f->app->navigator().showSidebar(), true);

        // Hidden by the user while wide: narrowing and widening keep it hidden.
        QTest::mouseClick(v->findChild<QToolButton*>(QStringLiteral("sidebarToggle")), Qt::LeftButton);
        QCOMPARE(state(), std::tuple(false, true, true));
        f->app->setWindowIsNarrow(true);
        QCOMPARE(state(), std::tuple(false, false, false));
        f->app->setWindowIsNarrow(false);
        // The sidebar was already hidden when the window became narrow, so widening has nothing to
        // bring back, and the detail column offers its toggle again.
        QCOMPARE(state(), std::tuple(false, true, true));
        QTest::mouseClick(v->findChild<QToolButton*>(QStringLiteral("detailSidebarToggle")), Qt::LeftButton);
        QCOMPARE(state(), std::tuple(true, true, false));
    }

    // A narrow window shows the board alone, but the View menu's "Show
    // Sidebar" (the navigator's request) still brings the boards: laid over
    // the board at the sidebar's width, on top, with the keyboard in the
    // list; Escape, a chosen board or a click outside takes it away, and the
    // window's layout is as it was.
    void narrowWindowSidebarOverTheBoard()
    {
        ContentView* v = f->view;
        auto* sidebar = v->findChild<QWidget*>(QStringLiteral("sidebar"));
        auto* list = v->findChild<QWidget*>(QStringLiteral("boardList"));
        f->app->setWindowIsNarrow(true);
        QVERIFY(!sidebar->isVisible());
        // The state wanted after each request to show the sidebar while narrow; the test repeats
        // it before trying each way of dismissing it.
        const auto over = [&] {
            QTRY_VERIFY(sidebar->isVisible());
            QCOMPARE(sidebar->mapTo(v, QPoint()), QPoint(0, 0));
            QCOMPARE(sidebar->width(), ContentView::defaultSidebarWidth);
            QCOMPARE(sidebar->height(), v->height());
            // What lies at the sidebar's centre must belong to the sidebar. Being visible isn't
            // enough, as the board could still be drawn over it.
            QVERIFY(sidebar->isAncestorOf(v->childAt(sidebar->geometry().center())));
            // The focus may be on the list or on something inside it. isAncestorOf() doesn't count
            // the list itself, hence the second half.
            QTRY_VERIFY(list->isAncestorOf(QApplication::focusWidget()) ||
                        QApplication::focusWidget() == list);
            QVERIFY(f->app->navigator().showSidebar());
        };
        f->app->navigator().setShowSidebar(true);
        over();
        // Sent to whatever holds the keyboard, as a real key press would be, so it also depends on
        // the focus having moved into the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!sidebar->isVisible());
        // Dismissing lowers the flag as well. If it stayed up, setting it to true below would be
        // no change and could not bring the sidebar back.
        QVERIFY(!f->app->navigator().showSidebar());

        f->app->navigator().setShowSidebar(true);
        over();
        // Chosen with a click (the arrow keys only walk the boards).
        QTest::mouseClick(qobject_cast<OrganizedBoardList*>(list)->row(f->app->boards().last().id),
                          Qt::LeftButton);
        QTRY_VERIFY(!sidebar->isVisible());

        f->app->navigator().setShowSidebar(true);
        over();
        // A point 20 pixels in from the right edge at half height, where the board isn't covered.
        // The next line makes sure of that, since a click inside the sidebar would prove nothing.
        QWidget* detail = v->childAt(QPoint(v->width() - 20, v->height() / 2));
        QVERIFY(detail && !sidebar->isAncestorOf(detail));
        // mouseClick() takes a position in the clicked widget's own coordinates, so the point is
        // mapped from the view to the widget found there.
        QTest::mouseClick(detail, Qt::LeftButton, {},
                          detail->mapFrom(v, QPoint(v->width() - 20, v->height() / 2)));
        QTRY_VERIFY(!sidebar->isVisible());

        // Wide again: the split view as before, the sidebar in its column.
        f->app->navigator().setShowSidebar(true);
        over();
        // Widened while the sidebar still lies over the board: it has to move back into the
        // splitter, at its usual width, and not stay on top as an overlay.
        f->app->setWindowIsNarrow(false);
        QTRY_VERIFY(sidebar->isVisible());
        QCOMPARE(sidebar->parentWidget(), v->findChild<QSplitter*>());
        QCOMPARE(sidebar->width(), ContentView::defaultSidebarWidth);
        f->app->setWindowIsNarrow(true);
        QVERIFY(!sidebar->isVisible()); // not over the board by itself
    }

    // The other tests set the narrow flag by hand. This one resizes a real main window and checks
    // that the flag follows, at the limit itself and one pixel below it.
    void narrowByWindowWidth()
    {
        // In the real window the root view keeps the flag by the content's width.
        f->window.reset();
        const FakeService::Account ada =
            f->service.addSignedInUser(QStringLiteral("Ada"), QStringLiteral("ada@example.test"));
        // Put where the app looks for a stored session, so restoreSession() below can sign in with
        // it and needs no sign-in screen.
        f->tokens.save(ada.token, f->app->keychainAccount());
        // The lambda holds this by reference, so it is declared before the window and outlives it.
        const ScreenMakers makers = standInMakers();
        MainWindow window(*f->app, makers, [&makers](AppState& app, QWidget* parent) {
            return new ContentView(app, makers, parent);
        });
        window.resize(1100, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        awaitTask(f->app->restoreSession());
        ContentView* view = nullptr;
        // The content view is made by the lambda above, once the restored session calls for it, so
        // it is waited for and not expected straight away.
        QTRY_VERIFY((view = window.findChild<ContentView*>()));
        QTRY_VERIFY(view->findChild<QWidget*>(QStringLiteral("sidebar"))->isVisible());
        // The flag goes by the root view's width and not the window's. The difference is added to
        // both sizes below, so that the root view itself ends up at the width meant.
        const int frame = window.width() - window.findChild<RootView*>(QStringLiteral("rootView"))->width();
        // One pixel under the limit counts as narrow; the limit itself, set below, counts as wide.
        window.resize(ContentView::sidebarWidthLimit - 1 + frame, 600);
        QTRY_VERIFY(f->app->windowIsNarrow());
        QVERIFY(!view->findChild<QWidget*>(QStringLiteral("sidebar"))->isVisible());
        window.resize(ContentView::sidebarWidthLimit + frame, 600);
        QTRY_VERIFY(!f->app->windowIsNarrow());
        QVERIFY(view->findChild<QWidget*>(QStringLiteral("sidebar"))->isVisible());
    }

    void detailColumn()
    {
        // Returns the title of the placeholder on show in the detail column, or an empty string
        // when the current page has none or isn't visible. A missing page therefore fails a
        // comparison and doesn't crash.
        const auto emptyState = [this] {
            auto* view = f->view->findChild<QStackedWidget*>(QStringLiteral("detail"))
                             ->currentWidget()
                             ->findChild<UnavailableContentView*>();
            return view && f->view->findChild<QStackedWidget*>(QStringLiteral("detail"))
                               ->currentWidget()
                               ->isVisible()
                       ? view->title()
                       : QString();
        };
        QCOMPARE(detailBoardID(f->view), std::nullopt);
        QCOMPARE(emptyState(), QString(QStringLiteral("Select a board")));

        f->app->selectBoard(QString(QStringLiteral("b1")));
        QCOMPARE(detailBoardID(f->view), OptText(QStringLiteral("b1")));
        // A QPointer, to notice later that the screen has really been destroyed and not just taken
        // off the stack.
        QPointer<QWidget> first =
            f->view->findChild<QStackedWidget*>(QStringLiteral("detail"))->currentWidget();
        QCOMPARE(emptyState(), QString(QStringLiteral("Alpha")));

        // An update of the same board keeps its screen; another board replaces it.
        QList<Board> boards = f->app->boards();
        boards[0].name = QStringLiteral("Alpha renamed");
        // The list is replaced by one with the same ids and a new name. The screen must go by the
        // id, or each refresh of the boards would throw away what the user has open.
        f->app->setBoards(boards);
        QCOMPARE(f->view->findChild<QStackedWidget*>(QStringLiteral("detail"))->currentWidget(),
                 first.data());
        f->app->selectBoard(QString(QStringLiteral("b2")));
        QVERIFY(f->view->findChild<QStackedWidget*>(QStringLiteral("detail"))->currentWidget() != first);
        // The old screen is off show at once but may be deleted a little later, so that part is
        // waited for.
        QTRY_VERIFY(first.isNull());

        // A selection the list does not hold shows the empty state.
        f->app->setSelectedBoardID(QString(QStringLiteral("gone")));
        QCOMPARE(emptyState(), QString(QStringLiteral("Select a board")));
    }

    // The rule behind the rows: listed boards hide both the spinner and the error, loading wins
    // over an earlier failure, and an idle empty list shows neither.
    void sidebarPlaceholder_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("spinner");
        QTest::addColumn<bool>("error");
        QTest::newRow("loading, nothing listed") << true << false << false << true << false;
        QTest::newRow("loading over a failure") << true << true << false << true << false;
        QTest::newRow("failed, nothing listed") << false << true << false << false << true;
        QTest::newRow("loading with boards") << true << false << true << false << false;
        QTest::newRow("failed with boards") << false << true << true << false << false;
        QTest::newRow("idle, no boards") << false << false << false << false << false;
    }
    void sidebarPlaceholder()
    {
        QFETCH(bool, loading);
        QFETCH(bool, failed);
        QFETCH(bool, listed);
        QFETCH(bool, spinner);
        QFETCH(bool, error);
        // The fixture already lists boards, so only the rows without any have something to change.
        if (!listed)
            f->app->setBoards({});
        f->app->setIsLoadingBoards(loading);
        f->app->setBoardsError(failed ? OptText(QStringLiteral("Network error: Connection refused"))
                                      : std::nullopt);
        // Both widgets exist in every row and are found while hidden, so visibility is the thing
        // to check and not presence.
        QCOMPARE(f->view->findChild<Spinner*>(QStringLiteral("loadingSpinner"))->isVisible(), spinner);
        QCOMPARE(f->view->findChild<UnavailableContentView*>(QStringLiteral("loadError"))->isVisible(),
                 error);
        if (error) {
            QCOMPARE(f->view->findChild<UnavailableContentView*>(QStringLiteral("loadError"))->title(),
                     QString(QStringLiteral("Couldn't load boards")));
            QCOMPARE(f->view->findChild<UnavailableContentView*>(QStringLiteral("loadError"))->description(),
                     QString(QStringLiteral("Network error: Connection refused")));
        }
    }

    void loadErrorLeavesTheFoldersReachable()
    {
        f->app->setBoards({});
        f->app->setBoardsError(QString(QStringLiteral("Network error: Connection refused")));
        auto* error = f->view->findChild<UnavailableContentView*>(QStringLiteral("loadError"));
        auto* newFolder = f->view->findChild<QWidget*>(QStringLiteral("newFolderButton"));
        QVERIFY(error->isVisible() && newFolder->isVisible());
        // The two widgets have different parents, so both rectangles are brought into the view's
        // coordinates before they are compared.
        const auto inView = [this](QWidget* w) { return QRect(w->mapTo(f->view, QPoint()), w->size()); };
        QVERIFY2(!inView(error).intersects(inView(newFolder)), "the error covers New Folder");
        // bottom() is the last row of pixels inside the button, so the error has to start strictly
        // below it.
        QVERIFY(inView(error).top() > inView(newFolder).bottom());
    }

    void sidebarTextStartsOnOneEdge()
    {
        // The filter's text, "New Folder", the rows' icons and the footer's
        // first button share one left edge.
        auto* filter = f->view->findChild<TextField*>(QStringLiteral("filterField"));
        // The field is empty, so its cursor stands where the text would begin. The rectangle is in
        // the field's own coordinates, and its centre is used because the cursor has a width.
        const QRect cursor = filter->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int filterText = filter->mapTo(f->view, cursor.center()).x();
        const auto leftOf = [this](const char* name) {
            auto* w = f->view->findChild<QWidget*>(QString::fromLatin1(name));
            return w->mapTo(f->view, QPoint()).x();
        };
        const int edge = leftOf("newFolderButton");
        // Two pixels either way are allowed for the text, whose place is read from a cursor. The
        // widgets further down have exact positions and must match exactly.
        QVERIFY2(
            qAbs(filterText - edge) <= 2,
            qPrintable(QString(QStringLiteral("filter text at %1, edge at %2")).arg(filterText).arg(edge)));
        QCOMPARE(leftOf("githubButton"), edge);
        QCOMPARE(leftOf("nameLabel"), edge);
    }

    void retryLoadsTheBoards()
    {
        const FakeService::Account ada =
            f->service.addSignedInUser(QStringLiteral("Ada"), QStringLiteral("ada@example.test"));
        // The new account owns just this board, so a successful load gives a list of one and can't
        // be mistaken for the boards the fixture started with.
        f->service.addBoard(QStringLiteral("From the service"), ada.userId);
        // The API has to carry a session this service knows, or the retry would not be answered
        // with this user's boards.
        f->api->setSessionToken(ada.token);
        f->app->setBoards({});
        f->app->setBoardsError(QString(QStringLiteral("Network error: Connection refused")));
        QVERIFY(f->view->findChild<UnavailableContentView*>(QStringLiteral("loadError"))->isVisible());
        f->view->findChild<UnavailableContentView*>(QStringLiteral("loadError"))
            ->findChild<Button*>(QStringLiteral("actionButton"))
            ->click();
        // Checked right after the click, with no events run in between: the error must give way at
        // once, without waiting for the reply.
        QVERIFY(!f->view->findChild<UnavailableContentView*>(QStringLiteral("loadError"))
                     ->isVisible()); // the spinner takes over until the reply
        QVERIFY(f->view->findChild<Spinner*>(QStringLiteral("loadingSpinner"))->isVisible());
        QTRY_COMPARE(f->app->boards().size(), 1);
        QVERIFY(!f->view->findChild<Spinner*>(QStringLiteral("loadingSpinner"))->isVisible());
        // The reply has to reach the sidebar as well, as a row for the board, and not only the
        // app's list.
        QVERIFY(f->list().row(f->app->boards()[0].id));
    }

    // A sheet and its request in the navigator go together both ways: closing the sheet clears the
    // request, and taking the request back closes the sheet.
    void sheets()
    {
        // New Board from the sidebar's "+"; dismissing clears the request.
        QCOMPARE(f->view->findChild<QToolButton*>(QStringLiteral("newBoardButton"))->toolTip(),
                 QString(QStringLiteral("New Board")));
        QTest::mouseClick(f->view->findChild<QToolButton*>(QStringLiteral("newBoardButton")), Qt::LeftButton);
        QVERIFY(f->app->navigator().showNewBoardSheet());
        QVERIFY(f->host->topContent());
        pressClose(f->host->topContent());
        // If the request stayed set, pressing "+" again would change nothing and no sheet would
        // open.
        QVERIFY(!f->app->navigator().showNewBoardSheet());

        f->app->navigator().setShareBoard(ShareBoardRequest{QStringLiteral("b1")});
        QVERIFY(f->host->topContent());
        pressClose(f->host->topContent());
        QCOMPARE(f->app->navigator().shareBoard(), std::nullopt);

        f->app->navigator().setShowJoin(true);
        QVERIFY(f->host->topContent());
        f->app->navigator().setShowJoin(false); // withdrawn by its owner: the sheet goes
        QCOMPARE(f->host->count(), 0);

        // The tour: Escape skips it, which stores the seen flag.
        f->app->navigator().setShowTour(true);
        // The real tour and not a placeholder, so it can't be closed with pressClose() and is left
        // with the keyboard.
        QVERIFY(qobject_cast<GuidedTour*>(f->host->topContent()));
        QTest::keyClick(f->host->topContent(), Qt::Key_Escape);
        QVERIFY(!f->app->navigator().showTour());
        QCOMPARE(f->host->count(), 0);
        // Skipping counts as having seen the tour. init() wipes the settings, so the flag can only
        // come from this run of the test.
        QVERIFY(QSettings().value(GuidedTour::seenKey).toBool());
    }

    // The connection decides the text and not the name: the second row has a user name but isn't
    // connected, and still offers to connect.
    void footerGitHubRow_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<OptText>("username");
        QTest::addColumn<QString>("text");
        QTest::newRow("not known yet") << false << false << OptText{} << "Connect GitHub";
        QTest::newRow("not connected") << true << false << OptText(QStringLiteral("ada")) << "Connect GitHub";
        QTest::newRow("connected") << true << true << OptText(QStringLiteral("ada")) << "GitHub: ada";
        QTest::newRow("connected, no user name") << true << true << OptText{} << "GitHub: connected";
    }
    void footerGitHubRow()
    {
        QFETCH(bool, known);
        QFETCH(bool, connected);
        QFETCH(OptText, username);
        QFETCH(QString, text);
        // No status at all stands for "not known yet", which is a different state from a known
        // status that says not connected, though both read the same in the footer.
        f->app->setGithubStatus(known ? std::optional(GitHubStatus{connected, username, std::nullopt})
                                      : std::nullopt);
        auto* row = f->view->findChild<SidebarFooter*>(QStringLiteral("footer"))
                        ->findChild<SidebarTextButton*>(QStringLiteral("githubButton"));
        QCOMPARE(row->text(), text);

        // No board selected: the connection sheet, closed by a click outside it.
        row->click();
        // This sheet is opened by a property of the view and not by a request to the navigator, so
        // the property is what is checked, here and after closing.
        QVERIFY(f->view->property("showGitHub").toBool());
        QWidget* sheet = f->host->topContent();
        QVERIFY(sheet);
        // A point near the host's top left corner, which should be backdrop. The next line proves
        // that something is there and that it isn't part of the sheet.
        QWidget* backdrop = f->host->childAt(QPoint(3, 3));
        QVERIFY(backdrop && !isOrInside(backdrop, sheet));
        QTest::mouseClick(backdrop, Qt::LeftButton, {}, backdrop->mapFrom(f->host, QPoint(3, 3)));
        QVERIFY(!f->view->property("showGitHub").toBool());
        QCOMPARE(f->host->count(), 0);
        // With a board selected: the Git Connect page of the settings panel.
        f->app->selectBoard(QString(QStringLiteral("b2")));
        row->click();
        // The same row leads elsewhere now, because the settings panel's page belongs to a board.
        // The sheet's property must stay false, or both would open.
        QCOMPARE(f->settingsPane(), std::optional<BoardPane>(BoardPane::gitConnect));
        QVERIFY(!f->view->property("showGitHub").toBool());
    }

    // The first line takes the name, or the email when there is no name. The second line holds the
    // email and shows only if the name has taken the first, so an address never appears twice.
    void footerUser_data()
    {
        QTest::addColumn<OptText>("name");
        QTest::addColumn<OptText>("email");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("second");
        QTest::newRow("both") << OptText(QStringLiteral("Ada")) << OptText(QStringLiteral("ada@x.test"))
                              << "Ada" << true;
        QTest::newRow("email only") << OptText{} << OptText(QStringLiteral("ada@x.test")) << "ada@x.test"
                                    << false;
        QTest::newRow("name only") << OptText(QStringLiteral("Ada")) << OptText{} << "Ada" << false;
        QTest::newRow("neither") << OptText{} << OptText{} << "" << false;
    }
    void footerUser()
    {
        QFETCH(OptText, name);
        QFETCH(OptText, email);
        QFETCH(QString, first);
        QFETCH(bool, second);
        f->app->setUserName(name);
        f->app->setUserEmail(email);
        QCOMPARE(f->view->findChild<SidebarFooter*>(QStringLiteral("footer"))
                     ->findChild<QLabel*>(QStringLiteral("nameLabel"))
                     ->text(),
                 first);
        QCOMPARE(f->view->findChild<SidebarFooter*>(QStringLiteral("footer"))
                     ->findChild<QLabel*>(QStringLiteral("emailLabel"))
                     ->isVisible(),
                 second);
        // Read only when the second line is on show; those are the rows that have an email, so the
        // optional can be dereferenced.
        if (second)
            QCOMPARE(f->view->findChild<SidebarFooter*>(QStringLiteral("footer"))
                         ->findChild<QLabel*>(QStringLiteral("emailLabel"))
                         ->text(),
                     *email);
    }

    void accountMenu()
    {
        QMenu* menu = f->view->findChild<SidebarFooter*>(QStringLiteral("footer"))
                          ->findChild<QMenu*>(QStringLiteral("accountMenu"));
        // The full list in its order, with "-" for a separator. The triggers below go by position
        // in this same list, so a change to the menu means changing their numbers too.
        QCOMPARE(menuTitles(menu),
                 (QStringList{QStringLiteral("Settings…"), QStringLiteral("Join a Board…"),
                              QStringLiteral("Replay Tutorial"), QStringLiteral("Help and Docs"),
                              QStringLiteral("Support"), QStringLiteral("Legal and Privacy"),
                              QStringLiteral("-"), SidebarFooter::websiteItemTitle(*f->app),
                              QStringLiteral("Passkeys and Security (Website)"), QStringLiteral("-"),
                              QStringLiteral("Sign Out")}));
        // It names the host it opens: the service in use.
        QCOMPARE(SidebarFooter::websiteItemTitle(*f->app),
                 QStringLiteral("Open ") + f->server.baseUrl().host());
        // Separators count as actions: with them at 6 and 9, the website entry is 7, the passkeys
        // entry 8 and Sign Out 10.
        const auto trigger = [&](int index) { menu->actions().at(index)->trigger(); };
        trigger(0);
        QCOMPARE(f->settingsPane(), std::optional<BoardPane>(BoardPane::profile));
        // The settings panel is still open from the first entry, so this one switches its page.
        trigger(5);
        QCOMPARE(f->settingsPane(), std::optional<BoardPane>(BoardPane::legal));
        trigger(1);
        QVERIFY(f->app->navigator().showJoin());
        trigger(3);
        trigger(4);
        trigger(7);
        trigger(8);
        // The whole list is compared, so the four entries must open one address each, in the order
        // triggered, and the entries before them must have opened none.
        QCOMPARE(f->opened, (QList<QUrl>{AppLinks::docs(), AppLinks::support(),
                                         f->app->websiteURL(QStringLiteral("/brevant")),
                                         f->app->websiteURL(QStringLiteral("/settings"))}));
        // The website addresses are built on the service in use, here the test's own server, and
        // not on a fixed host.
        QVERIFY(f->opened[2].toString().startsWith(f->server.baseUrl().toString()));
        trigger(2);
        QVERIFY(f->app->navigator().showTour());
        // Signing out comes last, since it ends the session the other entries need. It isn't
        // finished when the click returns, so the new state is waited for.
        trigger(10);
        QTRY_COMPARE(f->app->authState(), AppState::AuthState::signedOut);
    }
};

} // namespace tst_ContentView

ZELVANE_TEST_MAIN(tst_ContentView::TestContentView)
#include "tst_ContentView.moc"
