/*
 * Drives the account popups, sheets and settings pages against the in-process service and checks
 * what the widgets show as well as what reaches the app state and the service. A typical test
 * signs in through the fixture, opens a screen by way of the navigator or the content view, finds
 * the widgets by object name and then types or clicks. Replies arrive later, so their effects are
 * awaited with the QTRY macros, while plain comparisons pin what must hold at once. Makers that a
 * test replaces have to be set before showSignedIn(), which passes them to the content view.
 */
#include "AccountFixture.h"
#include "TestMain.h"
#include "core/platform/AppVersion.h"
#include "core/session/AppLinks.h"
#include "ui/account/LegalPage.h"
#include "ui/account/ProfileSheet.h"
#include "ui/account/RepositoryListView.h"
#include "ui/kit/UnavailableContentView.h"
#include <QDate>
#include <QJsonDocument>
#include <QPushButton>

#include <QLabel>
#include <QPointer>

using namespace zelvane;

namespace tst_AccountSheets {

namespace {

// Gives the title of the first placeholder that isn't hidden, or an empty string if there is none,
// so a comparison with a title also fails when no placeholder is there.
QString placeholderTitle(QWidget* root)
{
    // Asks isHidden() rather than isVisible(): a placeholder counts unless it was itself hidden,
    // even if a parent is not on screen.
    for (auto* view : root->findChildren<UnavailableContentView*>()) {
        if (!view->isHidden())
            return view->title();
    }
    return {};
}

} // namespace

// Each test builds its own fixture, so none relies on the boards, users or requests of another,
// and they can run singly.
class TestAccountSheets : public QObject {
    Q_OBJECT

private slots:
    // Which boards each popup accepts.
    void popups_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("openPRTool");
        QTest::addColumn<bool>("labelsTool");
        QTest::newRow("no board") << "none" << false << false;
        // The active store belongs to one board while another is selected. Both popups must refuse
        // it, or they would work on a board the user has left.
        QTest::newRow("store of the previous board") << "stale" << false << false;
        // The row where the two popups differ. The pull request page is made from a Board, which
        // can't be found once the list is empty, while the label manager needs only the store,
        // whose board is still the selected one.
        QTest::newRow("selected board not listed") << "unlisted" << false << true;
        QTest::newRow("usable") << "usable" << true << true;
    }
    void popups()
    {
        QFETCH(QString, situation);
        QFETCH(bool, openPRTool);
        QFETCH(bool, labelsTool);
        AccountFixture f;
        int pages = 0;
        // A small page in place of the real one. Its button calls onBack, so the test can leave
        // the popup the way a page does, and the board's id in the object name shows which board
        // was passed.
        f.makers.openPullRequestPage = [&](AppState&, BoardStore&, const Board& board,
                                           ScreenMakers::Close onBack) {
            ++pages;
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("prPage-") + board.id);
            auto* back = new QPushButton(QStringLiteral("Close"), page);
            back->setObjectName("pageClose");
            QObject::connect(back, &QPushButton::clicked, page, [onBack] { onBack(); });
            return page;
        };
        f.makers.labelManagerSheet = [](BoardStore& store) {
            auto* sheet = new QWidget;
            sheet->setObjectName(QStringLiteral("labels-") + store.boardId());
            return sheet;
        };
        f.showSignedIn();
        // Each situation starts from a properly opened board and then breaks one thing: `stale`
        // selects a second board while the first one's store stays active, and `unlisted` empties
        // the board list. `none` opens no board, so the fixture's store stays null.
        if (situation != QLatin1String("none")) {
            const QString id = f.openBoard();
            if (situation == QLatin1String("stale"))
                f.state->setSelectedBoardID(f.service.addBoard(QStringLiteral("Other"), f.userId));
            if (situation == QLatin1String("unlisted"))
                f.state->setBoards({});
        }
        f.state->navigator().setBoardPane(BoardPane::openPR);
        QCOMPARE(f.shownPanel(), ContentView::Panel::openPR);
        // Only the maker's page has a `pageClose` button, so finding it tells the tool from the
        // placeholder.
        QCOMPARE(f.panel()->findChild<QWidget*>(QStringLiteral("pageClose")) != nullptr, openPRTool);
        // Both ways out are covered: the page's own button through onBack, or the popup's close
        // button beside the placeholder. Either must leave no panel shown.
        if (openPRTool) {
            AccountFixture::click(f.panel()->findChild<QWidget*>(QStringLiteral("pageClose")));
        } else {
            QCOMPARE(placeholderTitle(f.panel()), QStringLiteral("Select a board first"));
            AccountFixture::click(f.panel()->findChild<QWidget*>(QStringLiteral("closeButton")));
        }
        QCOMPARE(f.shownPanel(), ContentView::Panel::none);

        f.state->navigator().setBoardPane(BoardPane::labels);
        QCOMPARE(f.shownPanel(), ContentView::Panel::labels);
        // The store is null in the `none` case, hence the test before its id is read. In the
        // `stale` case the name is built from the old store's board, so this also proves that no
        // manager was made for that board.
        const bool hasTool =
            f.store && f.panel()->findChild<QWidget*>(QStringLiteral("labels-") + f.store->boardId());
        QCOMPARE(hasTool, labelsTool);
        if (!labelsTool)
            QCOMPARE(placeholderTitle(f.panel()), QStringLiteral("Select a board first"));
        // Looked up in all four situations, so the popup must offer this button with the manager
        // and with the placeholder alike.
        QCOMPARE(f.panel()->findChild<QWidget*>(QStringLiteral("closeLabels"))->accessibleName(),
                 QStringLiteral("Close Labels"));
        // This popup is closed by Escape instead of its button, and must end in the same state.
        f.panel()->setFocus();
        QTest::keyClick(f.panel(), Qt::Key_Escape);
        QCOMPARE(f.shownPanel(), ContentView::Panel::none);
    }

    // The popup stays open throughout while the store beneath it appears, is kept over a reload
    // and goes away. The content must follow without the pane being set again.
    void popupFollowsStore()
    {
        AccountFixture f;
        f.makers.labelManagerSheet = [](BoardStore& store) {
            auto* sheet = new QWidget;
            sheet->setObjectName(QStringLiteral("labels-") + store.boardId());
            return sheet;
        };
        f.showSignedIn();
        f.state->navigator().setBoardPane(BoardPane::labels);
        QCOMPARE(placeholderTitle(f.panel()), QStringLiteral("Select a board first"));
        const QString id = f.openBoard();
        // A QPointer turns null when its widget is deleted, so the later checks tell whether this
        // very manager survived, not merely whether some manager is shown.
        QPointer<QWidget> tool = f.panel()->findChild<QWidget*>(QStringLiteral("labels-") + id);
        QVERIFY(tool);
        awaitTask(f.state->loadBoards()); // same board: the manager keeps its state
        QVERIFY(tool);
        // Taking the store away must remove the manager, which holds a reference to it. The
        // deletion may need the event loop, so it is awaited.
        f.state->setActiveStore(nullptr);
        QTRY_VERIFY(!tool);
        QCOMPARE(placeholderTitle(f.panel()), QStringLiteral("Select a board first"));
    }

    void gitHubPanel()
    {
        AccountFixture f;
        f.showSignedIn();
        // This panel is opened through the content view's own switch, not through a board pane.
        f.view->setShowGitHub(true);
        QWidget* sheet = f.host->topContent();
        QVERIFY(sheet);
        QCOMPARE(
            sheet->findChild<QLabel*>(QStringLiteral("flowNote"))->text(),
            QStringLiteral(
                "Connecting GitHub uses the secure browser flow on 127.0.0.1. After authorising, come back "
                "and refresh."));
        // Showing the panel asked for the status.
        QTRY_VERIFY(f.requestPaths().contains(QStringLiteral("GET /api/user/github/status")));
        // The button opens the website's settings page, and the whole list is compared, so nothing
        // else may have been opened before.
        AccountFixture::click(sheet->findChild<QWidget*>(QStringLiteral("connectButton")));
        QCOMPARE(f.opened, QList<QUrl>{f.state->websiteURL(QStringLiteral("/settings"))});
        // Connected on the website, then "I've connected — Refresh".
        FakeUser* user = f.service.state.user(f.userId);
        // No username is set here, unlike the repositories. That is why the label further down
        // reads `Connected as ?`.
        user->github.connected = true;
        user->github.repos = {{QStringLiteral("ada/engine"), true}, {QStringLiteral("ada/notes"), false}};
        AccountFixture::click(sheet->findChild<QWidget*>(QStringLiteral("refreshButton")));
        QTRY_VERIFY(sheet->findChild<QWidget*>(QStringLiteral("connectedAs"))->isVisible());
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("connectedAs"))->text(),
                 QStringLiteral("Connected as ?"));
        // The filter ignores case: `NOTES` keeps `ada/notes` and drops `ada/engine`, so one of the
        // two rows is left.
        sheet->findChild<QLineEdit*>(QStringLiteral("repoFilter"))->setText(QStringLiteral("NOTES"));
        QTRY_COMPARE(sheet->findChild<RepositoryListView*>(QStringLiteral("repoList"))->count(), 1);
        // Escape pressed in the filter field closes the whole panel, even while the filter holds
        // text.
        QTest::keyClick(sheet->findChild<QLineEdit*>(QStringLiteral("repoFilter")), Qt::Key_Escape);
        QVERIFY(!f.view->property("showGitHub").toBool());
    }

    // LINK and TOKEN are filled in by joinSheet(), because the invite token exists only after the
    // board has been made there.
    void joinSheet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("error"); // empty: joins
        QTest::newRow("link") << "LINK" << true << "";
        // Braces and spaces are not valid in a URL as they stand, so a strict parser could reject
        // the whole link. The token in front of them must still be found.
        QTest::newRow("link with a brace and a space in its query")
            << "LINK&ref={mail} campaign" << true << "";
        QTest::newRow("link in angle brackets and a sentence") << "<LINK>." << true << "";
        QTest::newRow("bare token with spaces") << "  TOKEN\t" << true << "";
        // The one row with a disabled button. The test ends after checking that, so its empty
        // error text does not mean that it joins.
        QTest::newRow("blank") << " \t " << false << "";
        // Only spaces and tabs count as blank: line breaks go to the service
        // as an empty token, which it refuses.
        QTest::newRow("line breaks") << "\n\n" << true << "This invite link is invalid or has been reset";
        // Refused by the sheet itself, without a request. The unknown token in the next row looks
        // like a bare token and is refused by the service.
        QTest::newRow("link without token")
            << "https://zelvane.example/brevant/join?x=1" << true << "This link has no invite token.";
        QTest::newRow("unknown token") << "nope" << true << "This invite link is invalid or has been reset";
    }
    void joinSheet()
    {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(QString, error);
        AccountFixture f;
        f.showSignedIn();
        // The board belongs to another user, so the signed-in one really has to join it to have it
        // selected.
        const QString other = f.service.addUser(QStringLiteral("Grace"), QStringLiteral("grace@example.org"));
        const QString board = f.service.addBoard(QStringLiteral("Shared"), other);
        const QString token = f.service.state.board(board)->shareToken.value_or(QString());
        QVERIFY(!token.isEmpty());
        const QString link = f.state->websiteURL(QStringLiteral("/brevant/join")).toString() +
                             QStringLiteral("?token=") + token;
        // The replacement is case-sensitive, so the second step leaves the `token=` inside an
        // inserted link alone. `<LINK>.` becomes the full link in angle brackets with a full stop
        // after it.
        text.replace(QStringLiteral("LINK"), link).replace(QStringLiteral("TOKEN"), token);
        f.state->navigator().setShowJoin(true);
        QWidget* sheet = f.host->topContent();
        QVERIFY(sheet);
        auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("inviteField"));
        field->setText(text);
        auto* join = sheet->findChild<QAbstractButton*>(QStringLiteral("joinButton"));
        QCOMPARE(join->isEnabled(), enabled);
        if (!enabled)
            return;
        // Drops the requests made by signing in, so that the last check sees only what joining
        // sent.
        f.server.clearRequests();
        QTest::keyClick(field, Qt::Key_Return);
        // On success the sheet closes itself and the joined board becomes the selected one.
        if (error.isEmpty()) {
            QTRY_VERIFY(!f.state->navigator().showJoin());
            QCOMPARE(f.state->selectedBoardID(), std::optional<QString>(board));
            return;
        }
        auto* line = sheet->findChild<QLabel*>(QStringLiteral("errorText"));
        QTRY_VERIFY(line->isVisible());
        QCOMPARE(line->text(), error);
        // After a refusal the sheet stays open with the text untouched and the button comes back,
        // so the user can correct the link and try again.
        QVERIFY(f.state->navigator().showJoin());
        QCOMPARE(field->text(), text);
        QTRY_VERIFY(join->isEnabled());
        if (error == QLatin1String("This link has no invite token."))
            QVERIFY(f.requestPaths().isEmpty());
    }

    // Cancelled while the request runs: the board is joined and selected all the same.
    void joinOutlivesSheet()
    {
        AccountFixture f;
        f.showSignedIn();
        const QString board = f.service.addBoard(
            QStringLiteral("Shared"),
            f.service.addUser(QStringLiteral("Grace"), QStringLiteral("grace@example.org")));
        // Holds the reply back long enough for the click on Cancel to come first. It is set after
        // signing in, which would otherwise be slowed down too.
        f.service.replyDelayMs = 150;
        f.state->navigator().setShowJoin(true);
        QPointer<QWidget> sheet = f.host->topContent();
        sheet->findChild<QLineEdit*>(QStringLiteral("inviteField"))
            ->setText(f.service.state.board(board)->shareToken.value_or(QString()));
        AccountFixture::click(sheet->findChild<QWidget*>(QStringLiteral("joinButton")));
        AccountFixture::click(sheet->findChild<QWidget*>(QStringLiteral("cancelButton")));
        // Checked without waiting: cancelling closes the sheet at once and does not hold out for
        // the reply.
        QVERIFY(!f.state->navigator().showJoin());
        QTRY_COMPARE(f.state->selectedBoardID(), std::optional<QString>(board));
        // The sheet must still be deleted in the end, so a running request may not keep it alive
        // for good.
        QTRY_VERIFY(!sheet);
    }

    void profile()
    {
        AccountFixture f;
        f.showSignedIn();
        // Set before the pane opens, because opening it starts the load, and the typing below has
        // to happen before that reply arrives.
        f.service.replyDelayMs = 100;
        f.state->navigator().setBoardPane(BoardPane::profile);
        auto* name = f.panel()->findChild<QLineEdit*>(QStringLiteral("nameField"));
        auto* email = f.panel()->findChild<QLineEdit*>(QStringLiteral("emailField"));
        auto* save = f.panel()->findChild<QAbstractButton*>(QStringLiteral("saveButton"));
        // Save is disabled until the fields hold something to save. It is checked again once a
        // name has been typed and the address has loaded.
        QVERIFY(!save->isEnabled());
        // Typed before the reply: the typed name stays, the address fills in.
        QTest::keyClicks(name, QStringLiteral("  Augusta "));
        QTRY_COMPARE(email->text(), QStringLiteral("ada@example.org"));
        QCOMPARE(name->text(), QStringLiteral("  Augusta "));
        QVERIFY(save->isEnabled());
        // Forgets the request that loaded the profile, so the count of one below stands for the
        // save alone.
        f.server.clearRequests();
        QPointer<QWidget> panel = f.panel();
        // Return in a field saves just as the button does, and the button is disabled at once so
        // that it can't send a second save meanwhile.
        QTest::keyClick(email, Qt::Key_Return);
        QVERIFY(!save->isEnabled());
        // Leaving the page while the save runs: the app state still changes.
        AccountFixture::click(f.panel()->findChild<QWidget*>(QStringLiteral("settingsRow-legal")));
        QTRY_COMPARE(f.state->userName(), std::optional<QString>(QStringLiteral("Augusta")));
        const QList<RecordedRequest> sent = f.server.requests();
        QCOMPARE(sent.size(), 1);
        // The body carries the name as typed, with its spaces, while the app state ends up with
        // `Augusta`. The page does not trim before sending. Comparing objects rather than text
        // keeps the order of the keys out of it.
        QCOMPARE(QJsonDocument::fromJson(sent[0].body).object(),
                 QJsonObject({{QStringLiteral("name"), QStringLiteral("  Augusta ")},
                              {QStringLiteral("email"), QStringLiteral("ada@example.org")}}));
    }

    void profileErrors()
    {
        AccountFixture f;
        f.showSignedIn();
        // Set before the page is made, because the page loads the profile without being asked.
        // Only GET is made to fail, and the saves below still reach the service.
        f.server.route("GET", QStringLiteral("/api/user/profile"),
                       FakeService::errorReply(500, QStringLiteral("Profile store is down")));
        // The page is never shown here, so isVisible() would be false for all its labels. That is
        // why the checks below use isHidden().
        ProfileSheet page(*f.state);
        auto* error = page.findChild<QLabel*>(QStringLiteral("errorText"));
        QTRY_COMPARE(error->text(), QStringLiteral("Profile store is down"));
        page.findChild<QLineEdit*>(QStringLiteral("nameField"))->setText(QStringLiteral("Ada"));
        page.findChild<QLineEdit*>(QStringLiteral("emailField"))
            ->setText(QStringLiteral("taken@example.org"));
        // Gives the address to another user before the save, which makes the service refuse it.
        f.service.addUser(QStringLiteral("Other"), QStringLiteral("taken@example.org"));
        page.save();
        QVERIFY(error->isHidden()); // the save clears the load's error as it starts
        QTRY_COMPARE(error->text(), QStringLiteral("That e-mail address is already in use"));
        QVERIFY(!error->isHidden());
        // A refused save must not touch the app state, and the button has to be usable again for
        // another try.
        QCOMPARE(f.state->userEmail(), std::optional<QString>(QStringLiteral("ada@example.org")));
        QVERIFY(page.findChild<QAbstractButton*>(QStringLiteral("saveButton"))->isEnabled());
        // The same page then saves a free address, which shows that an earlier failure leaves
        // nothing behind: the error goes and the app state takes the new address.
        page.findChild<QLineEdit*>(QStringLiteral("emailField"))
            ->setText(QStringLiteral("augusta@example.org"));
        page.save();
        QTRY_COMPARE(page.findChild<QLabel*>(QStringLiteral("savedText"))->text(),
                     QStringLiteral("Profile saved."));
        QVERIFY(error->isHidden());
        QCOMPARE(f.state->userEmail(), std::optional<QString>(QStringLiteral("augusta@example.org")));
    }

    void legalPage()
    {
        // The page stands alone, but the fixture is still needed, as it records the addresses that
        // get opened.
        AccountFixture f;
        LegalPage page;
        page.resize(700, 1200);
        const QList<QWidget*> rows = page.findChild<QWidget*>(QStringLiteral("documentCard"))
                                         ->findChildren<QWidget*>(QStringLiteral("documentRow"));
        QCOMPARE(rows.size(), 2);
        // A click on the blank space of a row opens its page.
        QTest::mouseClick(rows[1], Qt::LeftButton, {}, QPoint(rows[1]->width() - 40, 4));
        // The second row is the privacy document. Comparing the whole list also proves that one
        // click opens one page.
        QCOMPARE(f.opened, QList<QUrl>{AppLinks::privacy()});
        // The title is matched only up to the major version, so a newer Qt 6 does not break the
        // test.
        const QList<LegalPage::Document> licences = LegalPage::licences();
        QVERIFY(licences.first().title.startsWith(QStringLiteral("Qt 6.")));
        QVERIFY(licences.first().url.isValid());
        const QString footer = page.findChild<QLabel*>(QStringLiteral("versionFooter"))->text();
        // Only the start is fixed, up to the opening bracket. What follows may vary, and the
        // footer is printed if the check fails.
        QVERIFY2(
            footer.startsWith(QStringLiteral("Version ") + AppVersion::shortVersion() + QStringLiteral(" (")),
            qPrintable(footer));
        // The year is taken from today's date, so a year written into the footer as fixed text
        // would fail once the year changes.
        QVERIFY(footer.contains(QString::number(QDate::currentDate().year())));
    }
};

} // namespace tst_AccountSheets

ZELVANE_TEST_MAIN(tst_AccountSheets::TestAccountSheets)
#include "tst_AccountSheets.moc"
