// Not a test: grabs the account screens to PNG files in ZELVANE_SCREENSHOT_DIR
// (light and dark, narrow and wide) for looking at them.
#include "AccountFixture.h"
#include "PictureProgram.h"
#include "QuietWaits.h"
#include "TestMain.h"
#include "ui/admin/AdminMakers.h"
#include "ui/shell/SignInView.h"

#include <QApplication>
#include <QDir>

using namespace zelvane;

namespace shot_Account {

namespace {

// Waits until `shown` holds; a picture taken without it still helps.
template <typename F> void shownWithin(F shown, const char* what)
{
    // A timeout after 5000 ms is only logged, with `what` naming the missing part, and the run
    // goes on. Callers therefore look the widget up again and test it for null before they use it.
    if (!waitFor(shown, 5000))
        qWarning("%s did not show", what);
}

} // namespace

int run(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = startPictures();
    if (out.isEmpty())
        return 1;
    // The arguments after the program's own path choose the pictures: a pane's raw value, or
    // `discard`, `github` or `signin`. With none given, everything is taken. Without mid(1) the
    // path would count as a choice, the list would never be empty and a plain run would skip the
    // pictures.
    const QStringList only = app.arguments().mid(1);
    forEachTheme([&](const QString& theme) {
        for (const QSize size : {QSize(1100, 720), QSize(660, 640)}) {
            // For a theme string `dark` and the narrow size this gives `-dark-660`, which keeps
            // the pictures of one round from overwriting those of another.
            const QString suffix = QStringLiteral("-%1-%2").arg(theme).arg(size.width());
            // A new fixture for each theme and size, so edits, open dialogs and the selected pane
            // don't carry over into the next round.
            AccountFixture f;
            // The administration's pages, as the program shows them.
            installAdminMakers(f.makers);
            // The makers have to be in place by now, because this call hands them to the content
            // view it builds.
            f.showSignedIn(size);
            FakeUser* user = f.service.state.user(f.userId);
            user->github.connected = true;
            user->github.username = QStringLiteral("ada");
            user->github.repos = {{QStringLiteral("ada/analytical-engine"), true},
                                  {QStringLiteral("ada/notes"), false}};
            // The user was changed directly in the test service, so the app state learns of the
            // connection only through this refresh.
            awaitTask(f.state->refreshGitHub());
            // The security page's list: a named passkey with its date, and
            // one with neither.
            FakePasskey named;
            named.id = QStringLiteral("pk1");
            named.userId = f.userId;
            named.friendlyName = QStringLiteral("Desk key");
            named.createdAt = QStringLiteral("2026-11-02T10:00:00Z");
            FakePasskey bare;
            bare.id = QStringLiteral("pk2");
            bare.userId = f.userId;
            f.service.passkeys.list = {named, bare};
            f.openBoard();
            const QList<BoardPane> panes{BoardPane::profile, BoardPane::gitConnect, BoardPane::security,
                                         BoardPane::legal, BoardPane::members};
            for (BoardPane pane : panes) {
                if (!only.isEmpty() && !only.contains(pane.rawValue()))
                    continue;
                f.state->navigator().setBoardPane(pane);
                // The click comes before the grab so that the picture is taken after the
                // repositories' button was used, not with the page as it first opens.
                if (pane == BoardPane::gitConnect) {
                    shownWithin(
                        [&] { return f.find<QAbstractButton>(QStringLiteral("reposDisclosure")) != nullptr; },
                        "the repositories");
                    if (auto* d = f.find<QAbstractButton>(QStringLiteral("reposDisclosure")))
                        d->click();
                }
                sendMarker(*f.api); // the page's replies are in
                f.window->grab().save(out + QLatin1Char('/') + pane.rawValue() + suffix +
                                      QStringLiteral(".png"));
            }
            if (only.isEmpty() || only.contains(QStringLiteral("discard"))) {
                // A name typed on the profile page, then another pane: the
                // question over the panel.
                f.state->navigator().setBoardPane(BoardPane::profile);
                shownWithin([&] { return f.find<QLineEdit>(QStringLiteral("nameField")) != nullptr; },
                            "the profile");
                if (auto* name = f.find<QLineEdit>(QStringLiteral("nameField")))
                    QTest::keyClicks(name, QStringLiteral(" Byron"));
                // The row is clicked as a user would do it, with the typed name still unsaved,
                // which is what brings up the question.
                if (auto* legal = f.find<QAbstractButton>(QStringLiteral("settingsRow-legal")))
                    legal->click();
                // Searched from the window, because find() looks only inside the host's top
                // content.
                shownWithin(
                    [&] { return f.window->findChild<QWidget*>(QStringLiteral("discardDialog")) != nullptr; },
                    "the question");
                drainEvents();
                f.window->grab().save(out + QStringLiteral("/discard") + suffix + QStringLiteral(".png"));
                // A second picture of the question alone, for example
                // `discard-question-dark-660.png`.
                if (auto* box = f.window->findChild<QWidget*>(QStringLiteral("discardDialog")))
                    box->grab().save(out + QStringLiteral("/discard-question") + suffix +
                                     QStringLiteral(".png"));
                // Answers the question so that it doesn't stay over the window in the pictures
                // that follow.
                if (auto* keep = f.window->findChild<QAbstractButton*>(QStringLiteral("keepEditing")))
                    keep->click();
            }
            // Leaves the settings pages before the GitHub sheet is pictured, also when the
            // question above was not asked for.
            f.state->navigator().setBoardPane(BoardPane::workspace);
            if (only.isEmpty() || only.contains(QStringLiteral("github"))) {
                f.view->setShowGitHub(true);
                shownWithin(
                    [&] { return f.window->findChild<QWidget*>(QStringLiteral("gitHubPanel")) != nullptr; },
                    "the GitHub sheet");
                drainEvents();
                f.window->grab().save(out + QStringLiteral("/github") + suffix + QStringLiteral(".png"));
                f.view->setShowGitHub(false);
                drainEvents();
            }
            if (only.isEmpty() || only.contains(QStringLiteral("signin"))) {
                // A top-level widget of its own rather than a page of the fixture's window. It is
                // declared after the fixture and so destroyed first, while the app state it was
                // given still exists.
                SignInView signIn(*f.state);
                signIn.resize(size);
                signIn.show();
                shownWithin([&] { return QTest::qWaitForWindowExposed(&signIn); }, "the sign-in screen");
                signIn.grab().save(out + QStringLiteral("/signin") + suffix + QStringLiteral(".png"));
            }
        }
    });
    return 0;
}

} // namespace shot_Account

ZELVANE_PROGRAM_MAIN(shot_Account::run)
