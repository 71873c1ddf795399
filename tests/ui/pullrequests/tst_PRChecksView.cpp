/*
 * Builds PRChecksView from small JSON replies and checks its rows, mostly through the
 * accessibility tree, which is where the tests find row names, states and positions. checksFrom()
 * decodes the reply, rowItems() gathers the list items, and rows() turns them into short strings
 * for the data table. The rows share one real details button that moves between those with a page,
 * so the later tests ask which row it is on. They need a window that is shown, since positions,
 * focus and tips depend on it.
 */
#include "AnnouncementLog.h"
#include "TestMain.h"
#include "core/model/JsonDecoder.h"
#include "core/platform/Browser.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Theme.h"
#include "ui/pullrequests/PRChecksView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

using namespace zelvane;

namespace tst_PRChecksView {

namespace {

// The fixtures write JSON with single quotes; moc's parser trips over some raw strings.

PRChecks checksFrom(QByteArray json)
{
    // Each single quote becomes a double one, so a fixture's text cannot contain an apostrophe.
    // The parameter is a copy because replace() changes it in place.
    return decodeJson<PRChecks>(json.replace('\'', '"'));
}

// The rows as a screen reader gets them.
QList<QAccessibleInterface*> rowItems(const PRChecksView& view)
{
    QList<QAccessibleInterface*> out;
    auto* list = view.findChild<QWidget*>(QStringLiteral("checkRows"));
    // A view without a list counts as one without rows, which lets rows() compare it with an empty
    // list.
    if (!list)
        return out;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    // Children with another role are passed over, so an index into the result is a row number.
    for (int i = 0; i < iface->childCount(); ++i)
        if (iface->child(i)->role() == QAccessible::ListItem)
            out << iface->child(i);
    return out;
}

// A row has a page exactly when it offers the press action; asking for the interface first covers
// items with no actions at all.
bool pressable(QAccessibleInterface* item)
{
    return item->actionInterface() &&
           item->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// "name|symbol|details?" per row: the state word is the icon's text.
QStringList rows(const PRChecksView& view)
{
    QStringList out;
    // A row 'a' with conclusion 'failure' has that word as its description, which symbolFor()
    // turns into "a|xmark.circle.fill"; with a web address "|details" follows.
    for (QAccessibleInterface* item : rowItems(view))
        out << item->text(QAccessible::Name) + QLatin1Char('|') +
                   PRChecksView::symbolFor(item->text(QAccessible::Description)) +
                   (pressable(item) ? QStringLiteral("|details") : QString());
    return out;
}

// Three checks, the first and last with a page of their own, in a shown window.
struct ThreeChecks {
    // Declared before the view, which the layout makes a child of this window, so the window
    // deletes it.
    QWidget window;
    PRChecksView* view =
        new PRChecksView(checksFrom("{'check_runs':[{'name':'a','html_url':'https://ci.example.com/a'},"
                                    "{'name':'b'},{'name':'c','html_url':'https://ci.example.com/c'}]}"));
    ThreeChecks()
    {
        auto* box = new QVBoxLayout(&window);
        box->addWidget(view);
        // The stretch takes the spare height, so the view keeps its own height at the top of the
        // window.
        box->addStretch(1);
        window.resize(500, 300);
        window.show();
    }
};

} // namespace

class TestPRChecksView : public QObject {
    Q_OBJECT
private slots:
    void rows_data()
    {
        // The header follows the combined state alone: a reply with a failed run but no combined
        // status still says "unknown".
        QTest::addColumn<QByteArray>("ci");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing") << QByteArray("{}") << "Checks: unknown" << QStringList();
        QTest::newRow("combined only")
            << QByteArray("{'combined_status':{'state':'success'}}") << "Checks: success" << QStringList();
        // 'completed' alone gives a check mark, as the next row shows, so the cross here can only
        // come from the conclusion.
        QTest::newRow("conclusion wins over status")
            << QByteArray("{'check_runs':[{'name':'a','status':'completed','conclusion':'failure'}]}")
            << QStringLiteral("Checks: unknown") << QStringList{QStringLiteral("a|xmark.circle.fill")};
        QTest::newRow("status when no conclusion")
            << QByteArray("{'check_runs':[{'name':'a','status':'completed'}]}")
            << QStringLiteral("Checks: unknown") << QStringList{QStringLiteral("a|checkmark.circle.fill")};
        QTest::newRow("neither is pending, unnamed is Check")
            << QByteArray("{'check_runs':[{}]}") << QStringLiteral("Checks: unknown")
            << QStringList{QStringLiteral("Check|clock")};
        // 'Success' and 'FAILURE' match none of the known words and fall back to the clock, like a
        // check with no state.
        QTest::newRow("letter case counts")
            << QByteArray(
                   "{'check_runs':[{'name':'a','conclusion':'Success'},{'name':'b','conclusion':'FAILURE'}]}")
            << QStringLiteral("Checks: unknown")
            << QStringList{QStringLiteral("a|clock"), QStringLiteral("b|clock")};
        // Both runs come first although the statuses stand first in the JSON. A status without a
        // context is called "Status", and the ampersand in a name is kept as it is.
        QTest::newRow("runs before statuses, in reply order")
            << QByteArray("{'combined_status':{'state':'pending','statuses':[{'state':'error'},{'context':'"
                          "lint & style'}]},"
                          "'check_runs':[{'name':'r1','conclusion':'cancelled'},{'name':'r2','conclusion':'"
                          "success'}]}")
            << QStringLiteral("Checks: pending")
            << QStringList{QStringLiteral("r1|xmark.circle.fill"), QStringLiteral("r2|checkmark.circle.fill"),
                           QStringLiteral("Status|xmark.circle.fill"), QStringLiteral("lint & style|clock")};
        // An empty address, a javascript: one and a relative path give no details button; the
        // https one does.
        QTest::newRow("details only for web addresses")
            << QByteArray("{'combined_status':{'statuses':[{'context':'a','target_url':''},"
                          "{'context':'b','target_url':'https://ci.example.com/b'},"
                          "{'context':'c','target_url':'javascript:alert(1)'},{'context':'d','target_url':'/"
                          "rel'}]}}")
            << QStringLiteral("Checks: unknown")
            << QStringList{QStringLiteral("a|clock"), QStringLiteral("b|clock|details"),
                           QStringLiteral("c|clock"), QStringLiteral("d|clock")};
    }
    void rows()
    {
        QFETCH(QByteArray, ci);
        QFETCH(QString, header);
        QFETCH(QStringList, expected);
        PRChecksView view(checksFrom(ci));
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("checksHeader"))->text(), header);
        // Plain text keeps a state from the service from being read as markup.
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("checksHeader"))->textFormat(), Qt::PlainText);
        // The namespace is spelled out because the slot of the same name hides the helper inside
        // this class.
        QCOMPARE(tst_PRChecksView::rows(view), expected);
    }

    // The button, the keyboard, the pointer and a screen reader's press all
    // open the page of the row they are on; a row without one is passed by.
    void detailsOpenTheRowsPage()
    {
        QList<QUrl> opened;
        // The opener refers to the local list and Browser keeps it beyond this call, so it is
        // taken out again at the end.
        Browser::setOpener([&](const QUrl& url) { opened.append(url); });
        ThreeChecks shown;
        QWidget& window = shown.window;
        PRChecksView* view = shown.view;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QUrl a(QStringLiteral("https://ci.example.com/a")),
            c(QStringLiteral("https://ci.example.com/c"));
        auto* button = view->findChild<QAbstractButton*>(QStringLiteral("checkDetails"));
        const QList<QAccessibleInterface*> items = rowItems(*view);
        QCOMPARE(items.size(), 3);
        // Compares the middle of the button with the row's rectangle, both in screen coordinates.
        // A drawn button is not found this way, only the real one.
        const auto onRow = [&](int index) {
            const QRect item = items[index]->rect();
            const QRect b(button->mapToGlobal(QPoint(0, 0)), button->size());
            return item.contains(b.center());
        };

        QVERIFY(onRow(0));
        button->click();
        QCOMPARE(opened, QList<QUrl>{a});

        button->setFocus();
        // Starting on a, Down has to pass over b, which has no page, and land on c.
        QTest::keyClick(button, Qt::Key_Down);
        QVERIFY(onRow(2));
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(opened.last(), c);
        QTest::keyClick(button, Qt::Key_Up);
        QVERIFY(onRow(0));
        // The button reads the same on each row, so its description names the check it stands for.
        QCOMPARE(button->accessibleDescription(), QStringLiteral("a"));

        // Focus is given up first, so the move to row c has to come from the pointer and not from
        // the keyboard.
        button->clearFocus();
        auto* list = view->findChild<QWidget*>(QStringLiteral("checkRows"));
        QTest::mouseMove(list, list->mapFromGlobal(items[2]->rect().center()));
        QTRY_VERIFY(onRow(2));

        opened.clear();
        QVERIFY(!pressable(items[1]));
        // The real button is on row c at this point. Opening a shows that a press uses the item's
        // own address and not the button's place.
        items[0]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(opened, QList<QUrl>{a});
        Browser::setOpener({});
    }

    // Up and Down take the one real button to another row: screen readers
    // hear it again, standing for that row, and nothing where it cannot move.
    void keyboardMovesAreHeard()
    {
        ThreeChecks shown;
        QWidget& window = shown.window;
        PRChecksView* view = shown.view;
        // A widget has keyboard focus only in an active window, so being exposed would not be
        // enough here.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* button = view->findChild<QAbstractButton*>(QStringLiteral("checkDetails"));
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(button->hasFocus());

        // Started after the button has focus, so the first focus event is not in the log.
        AnnouncementLog heard;
        // The log is never emptied, so each call returns everything heard so far, one line for
        // each event: type, role, name, description.
        const auto told = [&] {
            QStringList out;
            for (const AnnouncementLog::Heard& h : heard.heard())
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(int(h.type))
                           .arg(int(h.role))
                           .arg(h.name, h.description);
            return out;
        };
        const QString focusOn =
            QStringLiteral("%1 %2 Details ").arg(int(QAccessible::Focus)).arg(int(QAccessible::Button));
        QTest::keyClick(button, Qt::Key_Down);
        QCOMPARE(told(), QStringList{focusOn + QStringLiteral("c")});
        // c is the last row with a page, so a second Down has nowhere to go and the log must not
        // grow.
        QTest::keyClick(button, Qt::Key_Down);
        QCOMPARE(told(), QStringList{focusOn + QStringLiteral("c")});
        QTest::keyClick(button, Qt::Key_Up);
        // Two moves, two events: c from the first Down and a from the Up.
        QCOMPARE(told(), QStringList({focusOn + QStringLiteral("c"), focusOn + QStringLiteral("a")}));
    }

    // The icon tells its state word and a drawn button its address.
    void tipsTellStateAndAddress()
    {
        QWidget window;
        auto* box = new QVBoxLayout(&window);
        auto* view = new PRChecksView(checksFrom("{'check_runs':[{'name':'a','conclusion':'failure'},"
                                                 "{'name':'b','html_url':'https://ci.example.com/b'},"
                                                 "{'name':'c','html_url':'https://ci.example.com/c'}]}"));
        box->addWidget(view);
        box->addStretch(1);
        window.resize(500, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* list = view->findChild<QWidget*>(QStringLiteral("checkRows"));
        const QList<QAccessibleInterface*> items = rowItems(*view);
        // Sends the help event straight to the list instead of waiting for a hover, then reads the
        // tip the list has set. The event carries both the local and the screen position.
        const auto tipAt = [list](QPoint global) {
            QHelpEvent help(QEvent::ToolTip, list->mapFromGlobal(global), global);
            QApplication::sendEvent(list, &help);
            return QToolTip::text();
        };
        // The icon is 14 pixels wide, so 7 pixels in from the left edge at half height is its
        // middle.
        QCOMPARE(tipAt(items[0]->rect().topLeft() + QPoint(7, items[0]->rect().height() / 2)),
                 plainToolTip(QStringLiteral("failure")));
        // Row c's button is drawn; the real one sits on b.
        QCOMPARE(tipAt(items[2]->rect().topRight() + QPoint(-10, items[2]->rect().height() / 2)),
                 plainToolTip(QStringLiteral("https://ci.example.com/c")));
        // Qt keeps one tip for the whole application; hiding it stops it from outlasting this
        // window.
        QToolTip::hideText();
    }

    // Names wrap to the width as a word-wrapped label would, and a resize
    // moves the rows below.
    void namesWrapToTheWidth()
    {
        const QString name =
            QStringLiteral("build and test on every platform we ship, with sanitizers and coverage");
        QWidget window;
        auto* box = new QVBoxLayout(&window);
        // With no margins the view is as wide as the window, which the wait on its width below
        // relies on.
        box->setContentsMargins(0, 0, 0, 0);
        auto* view = new PRChecksView(checksFrom(
            QStringLiteral(
                "{'check_runs':[{'name':'%1','html_url':'https://ci.example.com/a'},{'name':'next'}]}")
                .arg(name)
                .toUtf8()));
        box->addWidget(view);
        box->addStretch(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A word-wrapped label that is never shown serves as the measure. It needs the font of the
        // rows, or its line breaks would differ.
        QLabel measure(name);
        measure.setWordWrap(true);
        measure.setFont(Theme::font(Theme::TextStyle::callout));
        const int buttonHeight = view->findChild<QWidget*>(QStringLiteral("checkDetails"))->height();
        const int buttonWidth = view->findChild<QWidget*>(QStringLiteral("checkDetails"))->width();
        // Goes narrower and then back to 900, so a row that grows but does not shrink again is
        // caught.
        for (const int width : {900, 240, 160, 900}) {
            window.resize(width, 600);
            QTRY_COMPARE(view->width(), width);
            // Fetched anew for each width, so the rectangles belong to the layout just made.
            const QList<QAccessibleInterface*> items = rowItems(*view);
            // The name gets what is left after the 14 pixel icon, two gaps of 8 and the button: at
            // 240 that is 210 less the button's width. The row is as tall as the tallest of icon,
            // button and wrapped name.
            const int expected =
                std::max({14, buttonHeight, measure.heightForWidth(width - 14 - 8 - 8 - buttonWidth)});
            QCOMPARE(items[0]->rect().height(), expected);
            // QRect::bottom() is the last row of pixels inside, so 1 is added before the gap of 6.
            // An item with top 0 and height 20 has bottom 19, and the next one starts at 26.
            QCOMPARE(items[1]->rect().top(), items[0]->rect().bottom() + 1 + 6);
        }
    }
};

} // namespace tst_PRChecksView

ZELVANE_TEST_MAIN(tst_PRChecksView::TestPRChecksView)
#include "tst_PRChecksView.moc"
