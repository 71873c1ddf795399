// Not a test: grabs the pull-request screens to PNG files in
// ZELVANE_SCREENSHOT_DIR, in light and dark palettes, for looking at them.
#include "PictureProgram.h"
#include "PullRequestScreens.h"
#include "QuietWaits.h"
#include "TestMain.h"
#include "core/model/JsonDecoder.h"
#include "core/pullrequests/OpenPullRequestState.h"
#include "ui/pullrequests/LinkPullRequestSheet.h"
#include "ui/pullrequests/MergeVerificationSheet.h"
#include "ui/pullrequests/OpenPullRequestPage.h"
#include "ui/pullrequests/PRChecksView.h"
#include "ui/pullrequests/PullRequestPicker.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace zelvane;

namespace shot_PullRequests {

namespace {

// Selects the entry whose item data, not shown text, equals value. setCurrentIndex alone never
// emits activated, which Qt sends only when a user chooses, so it is emitted by hand for what
// listens to it. The box must already hold the value: findData gives -1 otherwise, and the
// selection would be emptied.
void pick(QWidget* page, const char* name, const QString& value)
{
    auto* box = page->findChild<QComboBox*>(QString::fromLatin1(name));
    const int index = box->findData(value);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

// Returns 1 before anything is drawn when startPictures gives no directory, otherwise 0. The whole
// set is made once per theme, and each block inside builds its own PullRequestScreens, so changes
// to the fake service in one block don't show up in the next.
int run(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = startPictures();
    if (out.isEmpty())
        return 1;
    forEachTheme([&](const QString& theme) {
        // The name and this ending make the file name: for a theme called "dark", the picture
        // "merge" is saved as merge-dark.png in the output directory.
        const QString suffix = QLatin1Char('-') + theme + QStringLiteral(".png");
        // Once the replies of what was done before are in.
        auto save = [&](PullRequestScreens& f, QWidget* w, const QString& name) {
            sendMarker(*f.client);
            w->grab().save(out + QLatin1Char('/') + name + suffix);
        };
        {
            PullRequestScreens f;
            f.load();
            auto* sheet = LinkPullRequestSheet::present(f.window.centralWidget(), *f.client, *f.store,
                                                        f.board(), f.task());
            sendMarker(*f.client);
            // Hashes inside the text and the words after them keep this from being read as a
            // number, so it stands as plain text although a repository is linked.
            sheet->findChild<QLineEdit*>(QStringLiteral("entry"))->setText(QStringLiteral("#4#2 & more"));
            save(f, &f.window, QStringLiteral("link-github"));
            // close() takes one overlay off at a time, so this runs until none is left. Without it
            // the next sheet would be presented over the old one.
            while (QWidget* top = f.host->topContent())
                f.host->close(top);
            // The repository is changed before f.board() is called again, because board() reads it
            // from the fake's state at the moment of the call.
            f.linkRepository(QStringLiteral("gitlab:") + f.gitlabRepo);
            LinkPullRequestSheet::present(f.window.centralWidget(), *f.client, *f.store, f.board(), f.task());
            save(f, &f.window, QStringLiteral("link-gitlab"));
            while (QWidget* top = f.host->topContent())
                f.host->close(top);
            f.linkRepository(std::nullopt);
            auto* plain = LinkPullRequestSheet::present(f.window.centralWidget(), *f.client, *f.store,
                                                        f.board(), f.task());
            // A bare number can't be made into an address without a repository, so Return brings
            // up the sheet's error instead of a request, and the picture shows it.
            plain->findChild<QLineEdit*>(QStringLiteral("entry"))->setText(QStringLiteral("42"));
            QTest::keyClick(plain->findChild<QLineEdit*>(QStringLiteral("entry")), Qt::Key_Return);
            save(f, &f.window, QStringLiteral("link-norepo"));
            while (QWidget* top = f.host->topContent())
                f.host->close(top);

            // Set before the sheet is presented, because the sheet asks for a code as soon as it
            // appears. The code typed below differs from this one, so the picture shows a refusal.
            f.fake.fixedMergeCode = QStringLiteral("ABCD-1234");
            auto* merge = MergeVerificationSheet::present(
                f.window.centralWidget(), f.task(), [] {}, *f.client);
            // The verify button is disabled until the request for a code is answered, and click()
            // on a disabled button does nothing.
            sendMarker(*f.client);
            merge->findChild<QLineEdit*>(QStringLiteral("code"))->setText(QStringLiteral("WXYZ-0000"));
            merge->findChild<QAbstractButton*>(QStringLiteral("verify"))->click();
            save(f, &f.window, QStringLiteral("merge"));
            while (QWidget* top = f.host->topContent())
                f.host->close(top);
        }
        {
            PullRequestScreens f;
            auto* box = new QWidget;
            auto* layout = new QVBoxLayout(box);
            layout->setContentsMargins(20, 20, 20, 20);
            layout->setSpacing(16);
            // Written with single quotes to spare escapes and turned into JSON by the replace, so
            // no value in it may hold an apostrophe. It gives two statuses and four check runs in
            // differing states, three of the six with an address and three without.
            const QByteArray ci =
                QByteArray(
                    "{'combined_status':{'state':'pending','statuses':[{'context':'ci/"
                    "lint','state':'success','target_url':'https://ci.example.com/1'},"
                    "{'context':'coverage & size','state':'pending'}]},'check_runs':[{'name':'build "
                    "(ubuntu)','conclusion':'failure','html_url':'https://github.com/o/r/runs/1'},"
                    "{'name':'tests','status':'in_progress'},{'name':'sanitizers','conclusion':'success','"
                    "html_url':'https://github.com/o/r/runs/2'},{'name':'docs','conclusion':'cancelled'}]}")
                    .replace('\'', '"');
            layout->addWidget(new PRChecksView(decodeJson<PRChecks>(ci)));
            // The three pickers differ in their last arguments: this one starts with the address
            // of pull 2, the next has a repository but no address, and the last has no repository
            // at all.
            auto* picker = new PullRequestPicker(*f.client, f.boardId,
                                                 f.fake.state.board(f.boardId)->githubRepo, f.githubPull(2));
            layout->addWidget(picker);
            auto* empty =
                new PullRequestPicker(*f.client, f.boardId, f.fake.state.board(f.boardId)->githubRepo);
            layout->addWidget(empty);
            auto* plain = new PullRequestPicker(*f.client, f.boardId, std::nullopt);
            layout->addWidget(plain);
            layout->addStretch(1);
            // QMainWindow deletes the central widget it had, and f.host was built over that one,
            // so the host must not be used from here on.
            f.window.setCentralWidget(box);
            f.window.resize(520, 460);
            save(f, &f.window, QStringLiteral("checks-and-picker"));
        }
        {
            PullRequestScreens f;
            f.load();
            // This changes the service's copy only, after the store was loaded, so the store is
            // refreshed and waited for before the page is built on it.
            f.fake.state.task(f.taskId)->description =
                QStringLiteral("Show which host could not be reached.");
            awaitTask(f.store->refresh());
            auto* page = new OpenPullRequestPage(f.app, f.store.get(), f.board(), [] {});
            f.window.setCentralWidget(page);
            f.window.resize(1000, 820);
            // The page's first replies have to be in before pick is called, since pick finds only
            // values the box already holds.
            sendMarker(*f.client);
            pick(page, "task", f.taskId);
            pick(page, "head", QStringLiteral("feature"));
            save(f, &f.window, QStringLiteral("page-form"));
            pick(page, "head", QStringLiteral("same"));
            save(f, &f.window, QStringLiteral("page-nocommits"));
            // The pull's state is changed before "feature" is picked again, and the marker lets
            // the replies to that pick arrive before the create button is clicked.
            f.fake.state.git.repo(false, f.githubRepo)->pulls.first().state = QStringLiteral("closed");
            pick(page, "head", QStringLiteral("feature"));
            sendMarker(*f.client);
            // Just PATCH on the tasks path is refused with 403; requests with other methods still
            // reach the fake. The picture therefore shows the page after a create whose change to
            // the task was turned down.
            f.server.route("PATCH", QStringLiteral("/api/brevant/tasks"),
                           ScriptedReply::json(R"({"message":"Task is locked"})", 403));
            page->state().setDraft(true);
            page->findChild<QAbstractButton*>(QStringLiteral("create"))->click();
            save(f, &f.window, QStringLiteral("page-success"));
        }
        {
            PullRequestScreens f;
            f.load();
            f.linkRepository(std::nullopt);
            // Both the missing repository and the unconnected account are in place before the page
            // is built, so its first requests already see them. The provider is then chosen
            // through the page's state, not through a widget.
            f.fake.state.user(f.userId)->gitlab.connected = false;
            auto* page = new OpenPullRequestPage(f.app, f.store.get(), f.board(), [] {});
            f.window.setCentralWidget(page);
            f.window.resize(1000, 500);
            sendMarker(*f.client);
            page->state().chooseProvider(QStringLiteral("gitlab"));
            save(f, &f.window, QStringLiteral("page-notconnected"));
        }
    });
    return 0;
}

} // namespace shot_PullRequests

ZELVANE_PROGRAM_MAIN(shot_PullRequests::run)
