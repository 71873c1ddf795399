// Not a test: draws the administration sheets and pages offscreen, in a
// light and a dark palette, into PNG files for looking at them.
//   ZELVANE_SCREENSHOT_DIR=<folder> admin_screenshots

#include "AdminFixture.h"
#include "PictureProgram.h"
#include "TestMain.h"
#include "ui/admin/BoardMembersPage.h"
#include "ui/admin/BoardSettingsPage.h"
#include "ui/admin/ColumnEditorSheet.h"
#include "ui/admin/DeleteColumnSheet.h"
#include "ui/admin/GitConnectPage.h"
#include "ui/admin/LabelManagerSheet.h"
#include "ui/admin/NewBoardSheet.h"
#include "ui/admin/ShareBoardSheet.h"
#include "ui/kit/AppStyle.h"

#include <QApplication>
#include <QDir>

using namespace zelvane;

namespace admin_screenshots {

namespace {

// Grabs the widget as it stands, child widgets included, into <folder>/<name>.png. Callers bring
// it to the wanted state first; a name used twice overwrites the earlier picture.
void save(QWidget* widget, const QString& folder, const QString& name)
{
    drainEvents(); // laid out before it is drawn
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

int run(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString folder = startPictures();
    // Without a folder the program ends with exit code 1, before a style, server or window is set
    // up.
    if (folder.isEmpty())
        return 1;
    AppStyle::install();
    forEachTheme([&](const QString& theme) {
        // Keeps the themes' files apart: with a theme named "dark", "members" would become
        // "members-dark.png".
        const QString suffix = QLatin1Char('-') + theme;
        // A new service, app state and window for this theme; they go at the end of the lambda, so
        // changes made for one theme do not reach the next one's pictures.
        AdminFixture f;
        // Accounts, members, columns, tasks and labels are put into the service before signIn,
        // whose loads bring them to the app and the store.
        FakeUser* ada = f.fake.state.user(f.ownerId);
        ada->github = {true,
                       QStringLiteral("ada"),
                       QStringLiteral("2026-01-01T00:00:00Z"),
                       {{QStringLiteral("acme/app")}, {QStringLiteral("acme/web")}}};
        const QString cy = f.fake.addUser(QStringLiteral("Émile Zola"), QStringLiteral("emile@example.org"));
        f.fake.addMember(f.boardId, cy, QStringLiteral("owner"));
        const QString todo = f.fake.addColumn(f.boardId, QStringLiteral("To Do"));
        f.fake.addColumn(f.boardId, QStringLiteral("Done"));
        f.fake.addColumn(f.boardId, QStringLiteral("Review"), QStringLiteral("pull_request"));
        f.fake.addTask(f.boardId, todo, QStringLiteral("One"));
        f.fake.addTask(f.boardId, todo, QStringLiteral("Two"));
        f.fake.addLabel(f.boardId, QStringLiteral("Bug"), QStringLiteral("#ef4444"));
        f.fake.addLabel(f.boardId, QStringLiteral("Docs"), QStringLiteral("#ffffff"));
        f.fake.addLabel(f.boardId, QStringLiteral("A rather long label name that goes on"),
                        QStringLiteral("#6366f1"));
        // Takes the link off the second board for the "share-nolink" picture; Roadmap keeps its
        // token.
        f.fake.state.board(f.otherBoardId)->shareToken = QString();
        f.signIn(f.ownerId);
        f.showWindow();

        auto* members = new BoardMembersPage(*f.app, *f.store, f.board());
        f.showPage(members);
        save(f.window.get(), folder, QStringLiteral("members") + suffix);
        // The share URL is dereferenced unchecked, which relies on the token the fixture gives
        // Roadmap.
        members->copyLink(*f.app->shareURL(f.board()));
        f.window->resize(640, 700);
        save(f.window.get(), folder, QStringLiteral("members-narrow") + suffix);
        // showPage adds to one layout, so a page left alive would share the window with the next.
        delete members;
        f.window->resize(1000, 760);

        // A member list that never loaded.
        f.server.route("GET", f.membersPath(), FakeService::errorReply(503, QStringLiteral("down")));
        // The fixture's store already holds its members, so a second store makes its first load
        // against the 503 reply. It is declared after the fixture and so goes before the client it
        // uses.
        BoardStore unloaded(f.boardId, *f.api);
        awaitTask(unloaded.refresh());
        f.server.clearRoutes();
        auto* failed = new BoardMembersPage(*f.app, unloaded, f.board());
        f.showPage(failed);
        save(f.window.get(), folder, QStringLiteral("members-unavailable") + suffix);
        delete failed;

        auto* settings = new BoardSettingsPage(*f.app, *f.store, f.board());
        f.showPage(settings);
        sendMarker(*f.api); // the page's replies are in
        save(settings, folder, QStringLiteral("settings") + suffix);
        // Resizes the page, not the 760-high window, so that more of a long form fits into one
        // picture.
        settings->resize(1000, 1500);
        save(settings, folder, QStringLiteral("settings-tall") + suffix);
        delete settings;

        auto* git = new GitConnectPage(*f.app);
        f.showPage(git);
        sendMarker(*f.api); // the page's replies are in
        save(git, folder, QStringLiteral("gitconnect") + suffix);
        delete git;

        // Draws the whole window with the sheet over it, then dismisses the sheet and drains
        // events so it is gone before the next one opens.
        const auto sheet = [&](QWidget* content, const QString& name) {
            f.present(content);
            save(f.window.get(), folder, name + suffix);
            OverlayHost::dismiss(content);
            drainEvents();
        };
        sheet(new NewBoardSheet(*f.app), QStringLiteral("newboard"));
        sheet(new ColumnEditorSheet(*f.store, std::nullopt), QStringLiteral("column-add"));
        // first() needs a column in the store; three were added before signIn loaded it.
        sheet(new ColumnEditorSheet(*f.store, f.store->columns().first()), QStringLiteral("column-edit"));
        sheet(new DeleteColumnSheet(*f.store, f.store->columns().first()), QStringLiteral("column-delete"));
        sheet(new ShareBoardSheet(*f.app, f.boardId), QStringLiteral("share"));
        sheet(new ShareBoardSheet(*f.app, f.otherBoardId), QStringLiteral("share-nolink"));
        // Shown as a window of its own instead of through the overlay host, so it has no parent
        // and is deleted by hand.
        auto* labels = new LabelManagerSheet(*f.store);
        labels->resize(620, 520);
        labels->show();
        save(labels, folder, QStringLiteral("labels") + suffix);
        delete labels;
    });
    return 0;
}

} // namespace admin_screenshots

ZELVANE_PROGRAM_MAIN(admin_screenshots::run)
