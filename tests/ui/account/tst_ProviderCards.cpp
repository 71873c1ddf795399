/*
 * Checks the text-to-path reading behind the provider logos, and the cards that connect, list and
 * disconnect a GitHub or GitLab account. The logo tests turn a path into lines of text and compare
 * those, so they need no window. The card tests first put a status or repositories into the
 * fixture's state, then build the card on that state and look its parts up by object name. Pages
 * that would open in a browser are read back from the fixture's list of opened addresses.
 * Disconnecting is tested against a fake service, with a confirmation to answer in between.
 */
#include "AccountFixture.h"
#include "Confirmations.h"
#include "TestMain.h"
#include "ui/account/LogoShape.h"
#include "ui/account/ProviderConnectionCard.h"
#include "ui/account/RepositoryListView.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

using namespace zelvane;

namespace tst_ProviderCards {

namespace {

// A path as text: "M x y", "L x y", "C x y x y x y", one element a line.
QStringList elements(const QPainterPath& path)
{
    QStringList out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // QString::number writes at most six significant digits by default, so tiny rounding
        // errors from scaling do not reach the text and a coordinate such as 21.8 can be compared
        // exactly.
        const QString xy = QString::number(e.x) + QLatin1Char(' ') + QString::number(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out << QStringLiteral("M ") + xy;
            break;
        case QPainterPath::LineToElement:
            out << QStringLiteral("L ") + xy;
            break;
        case QPainterPath::CurveToElement:
            out << QStringLiteral("C ") + xy;
            break;
        case QPainterPath::CurveToDataElement:
            // Qt stores a curve as three elements: the first control point, then two data elements
            // for the second control point and the end point. The data elements follow their curve
            // directly, so last() is the line that the curve began and there is something to
            // extend.
            out.last() += QLatin1Char(' ') + xy;
            break;
        }
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot whose name ends in _data fills a
// table instead, and its partner then runs once for each row. The class has no fields, so nothing
// is carried from one test to the next through it.
class TestProviderCards : public QObject {
    Q_OBJECT

private slots:
    void logoPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QStringList>("expected");
        const QSizeF unit(24, 24);
        QTest::newRow("empty") << "" << unit << QStringList{};
        // Only the first pair after a move letter moves; the pairs after it draw lines. With the
        // small letter in the next row a pair counts from the point before it: 3 4 after 1 2 ends
        // at 4 6.
        QTest::newRow("move then lines") << QStringLiteral("M1 2 3 4") << unit
                                         << QStringList{QStringLiteral("M 1 2"), QStringLiteral("L 3 4")};
        QTest::newRow("relative move") << QStringLiteral("m1 2 3 4") << unit
                                       << QStringList{QStringLiteral("M 1 2"), QStringLiteral("L 4 6")};
        // All three points of a relative curve count from the point where the curve starts, not
        // from one another. From 10 10 the pairs 1 1, 2 2 and 3 3 give 11 11, 12 12 and 13 13;
        // adding them up in turn would end at 16 16.
        QTest::newRow("relative curve")
            << QStringLiteral("M 10 10 c 1 1 2 2 3 3") << unit
            << QStringList{QStringLiteral("M 10 10"), QStringLiteral("C 11 11 12 12 13 13")};
        QTest::newRow("skipped letter") << QStringLiteral("M 0 0 L 10 10") << unit
                                        << QStringList{QStringLiteral("M 0 0"), QStringLiteral("L 10 10")};
        // A second dot or a minus sign starts a new number without any blank, so the text splits
        // into 1.5, .25, -.5 and -2.25.
        QTest::newRow("glued numbers")
            << QStringLiteral("M1.5.25-.5-2.25") << unit
            << QStringList{QStringLiteral("M 1.5 0.25"), QStringLiteral("L -0.5 -2.25")};
        // The letter e ends a number here. The text gives the two coordinates 1 and -3, not the
        // single value 0.001.
        QTest::newRow("no exponent") << QStringLiteral("M1e-3") << unit
                                     << QStringList{QStringLiteral("M 1 -3")};
        // Closing adds the line back to 0 0, but the relative move after it still counts from 4 4,
        // the last point given before the close. That makes it 5 5 rather than 1 1.
        QTest::newRow("relative after close")
            << QStringLiteral("M0 0 4 0 4 4zm1 1") << unit
            << QStringList{QStringLiteral("M 0 0"), QStringLiteral("L 4 0"), QStringLiteral("L 4 4"),
                           QStringLiteral("L 0 0"), QStringLiteral("M 5 5")};
        // The factor is the shorter side divided by 24. For 48 by 24 and for 24 by 48 it is 1 and
        // the point stays at 12 12; for 48 by 48 it is 2 and the point lands on 24 24.
        QTest::newRow("scale by the short side")
            << QStringLiteral("M12 12") << QSizeF(48, 24) << QStringList{QStringLiteral("M 12 12")};
        QTest::newRow("tall") << QStringLiteral("M12 12") << QSizeF(24, 48)
                              << QStringList{QStringLiteral("M 12 12")};
        QTest::newRow("double") << QStringLiteral("M12 12") << QSizeF(48, 48)
                                << QStringList{QStringLiteral("M 24 24")};
        // A side of zero makes the factor zero. The elements are kept, but all of them fall on the
        // origin.
        QTest::newRow("collapsed") << QStringLiteral("M12 12 3 4") << QSizeF(0, 30)
                                   << QStringList{QStringLiteral("M 0 0"), QStringLiteral("L 0 0")};
        // A pair cut short is still used, with 0 for the missing y, so the lone 3 becomes a line
        // to 3 0.
        QTest::newRow("ends mid-point") << QStringLiteral("M1 2 3") << unit
                                        << QStringList{QStringLiteral("M 1 2"), QStringLiteral("L 3 0")};
    }
    void logoPath()
    {
        QFETCH(QString, path);
        QFETCH(QSizeF, size);
        QFETCH(QStringList, expected);
        // The box begins at 5 5, yet no expected point is shifted by 5. The path is given relative
        // to the box's corner, and whoever draws it has to move it into place.
        QCOMPARE(elements(LogoShape(path).path(QRectF(QPointF(5, 5), size))), expected);
    }

    void builtInMarks()
    {
        const QPainterPath gitlab = LogoShape(LogoShape::gitlab()).path(QRectF(0, 0, 24, 24));
        const QStringList gl = elements(gitlab);
        QCOMPARE(gl.size(), 10); // nine points and the closing line
        // The first and last elements name the same point, which shows that the outline is closed.
        // The box is 24 by 24, so the factor is 1 and the coordinates are those of the mark's own
        // text.
        QCOMPARE(gl.first(), QStringLiteral("M 12 21.8"));
        QCOMPARE(gl.last(), QStringLiteral("L 12 21.8"));
        const QStringList gh = elements(LogoShape(LogoShape::github()).path(QRectF(0, 0, 24, 24)));
        QVERIFY(gh.first().startsWith(QLatin1String("M ")));
        // One move and no line means a single outline made of curves alone. A closing line would
        // also be counted here, so the last curve has to end where the outline began.
        QCOMPARE(gh.filter(QRegularExpression(QStringLiteral("^M "))).size(), 1);
        QCOMPARE(gh.filter(QRegularExpression(QStringLiteral("^L "))).size(), 0);
        // Both marks stay inside the box.
        for (const QString& text : {LogoShape::github(), LogoShape::gitlab()}) {
            const QRectF bounds = LogoShape(text).path(QRectF(0, 0, 24, 24)).boundingRect();
            QVERIFY2(QRectF(0, 0, 24, 24).contains(bounds), qPrintable(text.left(20)));
            // Staying inside the box is not enough, as a mark drawn far too small would pass that
            // too. Each side must therefore cover more than 18 of the 24 units.
            QVERIFY(bounds.width() > 18 && bounds.height() > 18);
        }
        // The badge is hollow where the cat's head is: the centre is not filled.
        QPainterPath github = LogoShape(LogoShape::github()).path(QRectF(0, 0, 24, 24));
        // A new QPainterPath uses the odd-even rule, and contains() follows whichever rule is set.
        // The winding rule is set on this copy so that the two points below are judged by it.
        github.setFillRule(Qt::WindingFill);
        QVERIFY(!github.contains(QPointF(12, 12)));
        QVERIFY(github.contains(QPointF(2, 12)));
    }

    void cardStates_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("status"); // none, off, on, anonymous
        QTest::addColumn<QString>("shown");  // the "Connected as" text, empty when not connected
        QTest::newRow("no status yet") << "github"
                                       << "none"
                                       << "";
        // The status still carries the name octo although it is not connected. The card must go by
        // the connected flag and not show the name.
        QTest::newRow("not connected, login kept") << "gitlab"
                                                   << "off"
                                                   << "";
        QTest::newRow("connected") << "github"
                                   << "on"
                                   << "Connected as octo";
        QTest::newRow("no username") << "gitlab"
                                     << "anonymous"
                                     << "Connected as GitLab";
        // A provider word other than gitlab takes its status from the GitHub side and is titled
        // GitHub. The word itself is not replaced, though: the start address is built from it as
        // given.
        QTest::newRow("other word reads GitHub") << "forge"
                                                 << "anonymous"
                                                 << "Connected as GitHub";
    }
    void cardStates()
    {
        QFETCH(QString, provider);
        QFETCH(QString, status);
        QFETCH(QString, shown);
        AccountFixture f;
        // Left empty for "none", which stands for a status that has not arrived yet. This differs
        // from a status that says not connected, but the card offers the connect button for both.
        std::optional<GitHubStatus> value;
        if (status != QLatin1String("none")) {
            value = GitHubStatus{};
            value->connected = status == QLatin1String("on") || status == QLatin1String("anonymous");
            if (status != QLatin1String("anonymous"))
                value->username = QStringLiteral("octo");
        }
        if (provider == QLatin1String("gitlab"))
            f.state->setGitlabStatus(value);
        else
            f.state->setGithubStatus(value);
        ProviderConnectionCard card(*f.state, provider);
        card.resize(420, 300);
        auto* connectedAs = card.findChild<QLabel*>(QStringLiteral("connectedAs"));
        // The card is never shown in this test, so isVisible() would be false for every part.
        // isVisibleTo(&card) tells whether a part would be seen once the card is.
        QCOMPARE(connectedAs->isVisibleTo(&card) ? connectedAs->text() : QString(), shown);
        QCOMPARE(card.findChild<QWidget*>(QStringLiteral("connectButton"))->isVisibleTo(&card),
                 shown.isEmpty());
        if (shown.isEmpty()) {
            // Connecting opens the service's page for the card's own word.
            AccountFixture::click(card.findChild<QWidget*>(QStringLiteral("connectButton")));
            QCOMPARE(f.opened, QList<QUrl>{f.state->websiteURL(QStringLiteral("/api/user/") + provider +
                                                               QStringLiteral("/start"))});
        }
    }

    void repositories()
    {
        AccountFixture f;
        f.state->setGithubStatus(GitHubStatus{true, QStringLiteral("octo"), std::nullopt});
        // The three repositories differ in which fields are filled: api has a name in the first
        // field, web only in the second, and the last has none at all. The last one still counts
        // towards the total and takes a row.
        GitHubRepo api{QStringLiteral("acme/my-api"), std::nullopt, QStringLiteral("my-api"), true};
        GitHubRepo web{std::nullopt, QStringLiteral("acme/Web"), std::nullopt, std::nullopt};
        GitHubRepo nameless;
        f.state->setRepos({api, web, nameless});
        ProviderConnectionCard card(*f.state, QStringLiteral("github"));
        card.resize(420, 500);
        card.show();
        auto* disclosure = card.findChild<QToolButton*>(QStringLiteral("reposDisclosure"));
        QCOMPARE(disclosure->text(), QStringLiteral("Repositories (3)"));
        auto* list = card.findChild<RepositoryListView*>(QStringLiteral("repoList"));
        QVERIFY(!list->isVisible());
        // A screen reader hears a button that can be expanded, and whether
        // it is.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(disclosure);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Repositories (3)"));
        QVERIFY(face->state().expandable);
        QVERIFY(!face->state().expanded);
        disclosure->click();
        QVERIFY(list->isVisible());
        QVERIFY(face->state().expanded);
        QCOMPARE(list->count(), 3);
        QVERIFY(list->linkRect(2).isEmpty()); // "unknown" has no page
        auto* filter = card.findChild<QLineEdit*>(QStringLiteral("repoFilter"));
        // Both spellings must find the same row, since the filter ignores case. Neither acme/Web
        // nor "unknown" contains "api", so one row is left, and linkRect(0) below refers to the
        // filtered list.
        for (const QString& text : {QStringLiteral("API"), QStringLiteral("api")}) {
            filter->setText(text);
            QCOMPARE(list->count(), 1);
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->linkRect(0).center());
        QCOMPARE(f.opened, QList<QUrl>{QUrl(QStringLiteral("https://github.com/acme/my-api"))});
        filter->setText(QStringLiteral("zzz"));
        QCOMPARE(list->count(), 0);
        // The number on the button is the total, not the number of matches: it stays at 3 while
        // the filter leaves no row.
        QCOMPARE(disclosure->text(), QStringLiteral("Repositories (3)"));
        // The filter and the expanded list survive a refresh of the state.
        f.state->setRepos({api});
        QCOMPARE(disclosure->text(), QStringLiteral("Repositories (1)"));
        QCOMPARE(filter->text(), QStringLiteral("zzz"));
        QVERIFY(list->isVisible());
    }

    // The links are one Tab stop: the arrows move between them, Return and
    // Space open the one the keyboard is on, and a reader hears it as a
    // focused link named "Open " + the name, with a press action.
    void repositoryLinksFromTheKeyboard()
    {
        AccountFixture f;
        f.state->setGithubStatus(GitHubStatus{true, QStringLiteral("octo"), std::nullopt});
        f.state->setRepos({GitHubRepo{QStringLiteral("acme/api"), std::nullopt, std::nullopt, true},
                           GitHubRepo{}, // no name, no page: skipped by the keyboard
                           GitHubRepo{QStringLiteral("acme/web"), std::nullopt, std::nullopt, false}});
        ProviderConnectionCard card(*f.state, QStringLiteral("github"));
        card.resize(420, 500);
        card.show();
        // Keyboard focus is only given inside the active window. Without this wait the Tab press
        // and the focusWidget() check could run too early.
        QVERIFY(QTest::qWaitForWindowActive(&card));
        card.findChild<QToolButton*>(QStringLiteral("reposDisclosure"))->click();
        auto* filter = card.findChild<QLineEdit*>(QStringLiteral("repoFilter"));
        auto* list = card.findChild<RepositoryListView*>(QStringLiteral("repoList"));
        filter->setFocus();
        QTest::keyClick(filter, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);

        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(face->role(), QAccessible::List);
        QCOMPARE(face->childCount(), 3);
        // Gives an empty text when no row has the focus, so a lost focus fails the comparison
        // instead of reading through a null pointer.
        const auto focused = [&] {
            QAccessibleInterface* row = face->focusChild();
            return row && row->state().focused ? row->text(QAccessible::Name) : QString();
        };
        QCOMPARE(focused(), QStringLiteral("Open acme/api"));
        QCOMPARE(face->focusChild()->role(), QAccessible::Link);
        QCOMPARE(face->child(1)->text(QAccessible::Name), QStringLiteral("unknown"));
        QVERIFY(!face->child(1)->state().focusable);

        // The nameless row 1 is passed over, so one press goes from row 0 to row 2.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("Open acme/web"));
        QTest::keyClick(list, Qt::Key_Down); // the last link stays
        QTest::keyClick(list, Qt::Key_Return);
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(f.opened, (QList<QUrl>{QUrl(QStringLiteral("https://github.com/acme/web")),
                                        QUrl(QStringLiteral("https://github.com/acme/api"))}));
        // Pressing through accessibility acts on the child it is sent to. The keyboard is on row 0
        // by now, yet the page of row 2 opens.
        face->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(f.opened.size(), 3);
        QCOMPARE(f.opened.last(), QUrl(QStringLiteral("https://github.com/acme/web")));

        // A list without a link to open is no Tab stop.
        filter->setText(QStringLiteral("unknown"));
        QCOMPARE(list->focusPolicy(), Qt::NoFocus);
    }

    // A repository named like markup shows its name as typed in the link's tooltip.
    void linkToolTipShowsTheNameAsTyped()
    {
        AccountFixture f;
        // (No "/" past the owner: the name is also the page's path.)
        const QString name = QStringLiteral("acme/<b>web &amp; <img src=x>");
        RepositoryListView list(QStringLiteral("github"));
        list.setRepos({GitHubRepo{name, std::nullopt, std::nullopt, false}});
        list.resize(400, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QPoint at = list.linkRect(0).center();
        // The event is sent straight to the viewport, so no mouse has to rest there. It needs the
        // same point twice, in the viewport's coordinates and in those of the screen.
        QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QString shown = QToolTip::text();
        // QToolTip draws a text as HTML when mightBeRichText() says so. The test does the same and
        // compares what a user would read, so both an escaped name and plain text can pass, while
        // a name taken as markup loses its tags and fails.
        if (Qt::mightBeRichText(shown)) {
            QTextDocument document;
            document.setHtml(shown);
            shown = document.toPlainText();
        }
        QCOMPARE(shown, QStringLiteral("Open ") + name);
        QToolTip::hideText();
    }

    void disconnect_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("fails");
        QTest::newRow("github") << "github" << false;
        QTest::newRow("gitlab") << "gitlab" << false;
        QTest::newRow("refused") << "github" << true;
    }
    // Inside this class the name hides QObject::disconnect, so a call to that one would have to be
    // written with its class.
    void disconnect()
    {
        QFETCH(QString, provider);
        QFETCH(bool, fails);
        AccountFixture f;
        f.storeSession();
        FakeUser* user = f.service.state.user(f.userId);
        for (FakeProvider* account : {&user->github, &user->gitlab}) {
            account->connected = true;
            account->username = QStringLiteral("ada");
        }
        awaitTask(f.state->restoreSession());
        // The refusal is set for the GitHub address only, which fits the one failing row. It has
        // to be in place before the button is clicked.
        if (fails)
            f.server.route("POST", QStringLiteral("/api/user/github/disconnect"),
                           FakeService::errorReply(502, QStringLiteral("GitHub is unreachable")));
        QWidget window;
        // The window owns the card. As the window is declared after the fixture it is destroyed
        // first, so the card is gone before the state it refers to.
        auto* card = new ProviderConnectionCard(*f.state, provider, &window);
        window.resize(420, 300);
        window.show();
        const QString title =
            provider == QLatin1String("github") ? QStringLiteral("GitHub") : QStringLiteral("GitLab");
        // Heard apart from its card, the button names what it disconnects.
        QCOMPARE(QAccessible::queryAccessibleInterface(
                     card->findChild<QWidget*>(QStringLiteral("disconnectButton")))
                     ->text(QAccessible::Name),
                 QStringLiteral("Disconnect ") + title);
        // This click only raises the question. The request goes out once the question has been
        // confirmed below.
        AccountFixture::click(card->findChild<QWidget*>(QStringLiteral("disconnectButton")));
        QCOMPARE(shownConfirmation(card, QStringLiteral("disconnectConfirmation"))
                     ->findChild<QAbstractButton*>(confirmAnswer())
                     ->text(),
                 QStringLiteral("Disconnect"));
        answerConfirmation(card, QStringLiteral("disconnectConfirmation"), confirmAnswer(),
                           QStringLiteral("Disconnect ") + title +
                               QStringLiteral("? PR actions stop working until you reconnect."));
        if (fails) {
            auto* error = card->findChild<QLabel*>(QStringLiteral("errorText"));
            QTRY_VERIFY(error->isVisibleTo(card));
            QCOMPARE(error->text(), QStringLiteral("GitHub is unreachable"));
            // After a refusal the card must go on showing the account as connected, next to the
            // service's own message.
            QVERIFY(card->findChild<QWidget*>(QStringLiteral("connectedAs"))->isVisibleTo(card));
            return;
        }
        QTRY_VERIFY(card->findChild<QWidget*>(QStringLiteral("connectButton"))->isVisibleTo(card));
        // Reads the account held by the fake service, so a card that merely changed its look
        // without sending the request would fail here.
        QVERIFY(!(provider == QLatin1String("github") ? user->github : user->gitlab).connected);
    }
};

} // namespace tst_ProviderCards

// The include after this line brings in the code that moc generates for the class. A Q_OBJECT
// class defined in a .cpp file needs it there, or the program does not link.
ZELVANE_TEST_MAIN(tst_ProviderCards::TestProviderCards)
#include "tst_ProviderCards.moc"
