// Every place that shows where a teammate's link goes, or opens it, over one
// table: a markdown link (its tooltip, what a screen reader hears, a click),
// a task's linked request (the address beside "Open", its tooltip, the
// button, the card's tooltip) and a check's details page. A host that passes
// for another reads in its ASCII form everywhere, and a mail link opens
// without the fields that attach files.

#include "TaskPanelFixture.h"
#include "TestMain.h"
#include "core/model/JsonDecoder.h"
#include "core/platform/Browser.h"
#include "ui/board/TaskCardLayout.h"
#include "ui/board/TaskCardPainter.h"
#include "ui/markdown/MarkdownView.h"
#include "ui/markdown/MarkdownWrappingText.h"
#include "ui/pullrequests/PRChecksView.h"
#include "ui/task/TaskPreviewView.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QToolTip>
#include <QVBoxLayout>

using namespace zelvane;

namespace tst_LinkTargets {

namespace {

// What one place showed of an address, and what it opened.
struct Seen {
    // One entry for each place where the address can be read; the test checks every entry by
    // itself.
    QStringList shown;
    QList<QUrl> opened;
};

// Shows a text with one link, reads the address from the tooltip and from the accessible
// description, then follows the link. An early return leaves `shown` empty, which the test reports
// as a failure.
Seen markdownLink(TaskPanelFixture& f, const QString& address)
{
    Seen seen;
    MarkdownView view(QStringLiteral("Please [sign in](%1) first.").arg(address), nullptr, *f.client);
    view.resize(400, 100);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return seen;
    auto* text = view.findChild<MarkdownWrappingText*>();
    if (!text || text->linkCount() != 1)
        return seen;
    // The pointer resting on the link.
    emit text->highlighted(QUrl(text->linkAddress(0)));
    seen.shown << text->toolTip();
    // The links are looked up as accessible children of the viewport, not of the text widget
    // itself.
    QAccessibleInterface* links = QAccessible::queryAccessibleInterface(text->viewport());
    seen.shown << links->child(0)->text(QAccessible::Description);
    // The opener is swapped for one that records the address, so no browser starts. The previous
    // one must be put back before returning, because the lambda refers to the local `seen`.
    const auto previous = Browser::setOpener([&](const QUrl& url) { seen.opened << url; });
    text->followLink(0);
    Browser::setOpener(previous);
    return seen;
}

// The address goes into a copy of the fixture's task, so the store and the fake service keep the
// task as it was.
Seen linkedRequest(TaskPanelFixture& f, const QString& address)
{
    Seen seen;
    Task task = f.task();
    task.prUrl = address;
    TaskPreviewView view(*f.app, *f.store, task, QStringLiteral("Roadmap"), [] {});
    view.resize(380, 900);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return seen;
    auto* shown = view.findChild<QLabel*>(QStringLiteral("prAddress"));
    auto* open = view.findChild<QAbstractButton*>(QStringLiteral("openPullRequest"));
    if (!shown || !open)
        return seen;
    // Zero-width spaces (U+200B) are taken out of the label's text first: one inside the address
    // would make the test's contains() fail.
    seen.shown << shown->text().remove(QChar(0x200B)) << shown->toolTip();
    // No card is drawn for this; the painter is asked directly for the text, with a default
    // layout.
    seen.shown << TaskCardPainter::toolTip(TaskCardLayout(), task, TaskCardPart::pullRequest);
    const auto previous = Browser::setOpener([&](const QUrl& url) { seen.opened << url; });
    open->click();
    Browser::setOpener(previous);
    return seen;
}

// The address enters as a check run's html_url and passes through the JSON decoder. The fixture is
// not used, but the signature has to match Place.
Seen checkDetails(TaskPanelFixture&, const QString& address)
{
    Seen seen;
    QJsonObject run{{QStringLiteral("name"), QStringLiteral("build")}, {QStringLiteral("html_url"), address}};
    QJsonObject checks{{QStringLiteral("check_runs"), QJsonArray{run}}};
    QWidget window;
    auto* box = new QVBoxLayout(&window);
    box->addWidget(new PRChecksView(decodeJson<PRChecks>(QJsonDocument(checks).toJson())));
    box->addStretch(1);
    window.resize(500, 300);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return seen;
    auto* list = window.findChild<QWidget*>(QStringLiteral("checkRows"));
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface* row = nullptr;
    for (int i = 0; i < rows->childCount() && !row; ++i)
        if (rows->child(i)->role() == QAccessible::ListItem)
            row = rows->child(i);
    if (!row)
        return seen;
    // The pointer resting on the row's details button, at its right end.
    const QPoint global = row->rect().topRight() + QPoint(-10, row->rect().height() / 2);
    // Accessible rectangles are in screen coordinates, while the event wants the position in the
    // list's own coordinates as well, hence the mapping back.
    QHelpEvent help(QEvent::ToolTip, list->mapFromGlobal(global), global);
    QApplication::sendEvent(list, &help);
    // QToolTip holds one text for the whole application, so it is read right after the event and
    // then hidden.
    seen.shown << QToolTip::text();
    QToolTip::hideText();
    const auto previous = Browser::setOpener([&](const QUrl& url) { seen.opened << url; });
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Browser::setOpener(previous);
    return seen;
}

using Place = Seen (*)(TaskPanelFixture&, const QString&);

// Both the test's data and its body go through this table, so a function added here gets a
// look-alike row without further changes.
const QHash<QString, Place>& places()
{
    static const QHash<QString, Place> all{{QStringLiteral("markdown link"), &markdownLink},
                                           {QStringLiteral("linked request"), &linkedRequest},
                                           {QStringLiteral("check details"), &checkDetails}};
    return all;
}

// "аррӏе.com": every letter Cyrillic.
const QString lookAlike = QStringLiteral("https://\u0430\u0440\u0440\u04cf\u0435.com/login");

} // namespace

class TestLinkTargets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    void everyPlaceShowsAndOpensOneWay_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QString>("neverShows");
        QTest::addColumn<QString>("opens");
        // The shown and the opened address are the same here, the host in its ASCII form. The text
        // that must not appear is the first three Cyrillic letters of the host, so a place giving
        // both forms fails too.
        for (const QString& place : places().keys())
            QTest::addRow("%s: look-alike host", qPrintable(place))
                << place << lookAlike << QStringLiteral("https://xn--80ak6aa92e.com/login")
                << QStringLiteral("\u0430\u0440\u0440") << QStringLiteral("https://xn--80ak6aa92e.com/login");
        // The address has two fields: "subject" has to survive and "attach" has to go, both in
        // what is shown and in what is opened.
        QTest::newRow("markdown link: mail with a file")
            << QStringLiteral("markdown link")
            << QStringLiteral("mailto:a@b.org?subject=Hi&attach=/etc/passwd")
            << QStringLiteral("mailto:a@b.org?subject=Hi") << QStringLiteral("attach")
            << QStringLiteral("mailto:a@b.org?subject=Hi");
    }
    void everyPlaceShowsAndOpensOneWay()
    {
        QFETCH(QString, place);
        QFETCH(QString, address);
        QFETCH(QString, shows);
        QFETCH(QString, neverShows);
        QFETCH(QString, opens);
        TaskPanelFixture f;
        const Seen seen = places().value(place)(f, address);
        // An empty list is how a place reports that it could not be set up; the loop below would
        // have nothing to compare then.
        QVERIFY(!seen.shown.isEmpty());
        for (const QString& text : seen.shown) {
            QVERIFY2(text.contains(shows), qPrintable(text));
            QVERIFY2(!text.contains(neverShows), qPrintable(text));
        }
        QCOMPARE(seen.opened.size(), 1);
        // The fully encoded form is plain ASCII, so it can be compared with the expected text
        // directly.
        QCOMPARE(seen.opened.first().toString(QUrl::FullyEncoded), opens);
    }
};

} // namespace tst_LinkTargets

ZELVANE_TEST_MAIN(tst_LinkTargets::TestLinkTargets)
#include "tst_LinkTargets.moc"
