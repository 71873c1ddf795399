#include "StandInMakers.h"

#include "core/model/BoardPane.h"
#include "ui/kit/Button.h"
#include "ui/kit/ContentPlaceholder.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/UnavailableContentView.h"
#include "ui/kit/WorkspaceBackground.h"
#include "ui/screens/SettingsSelection.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace zelvane {

namespace {

const QString standIn = QStringLiteral("A stand-in: this test does not install the screen.");

// The button only runs the callback: the panel doesn't remove itself, so whoever supplied `close`
// has to take it down.
ContentPlaceholder* panel(const QString& title, ScreenMakers::Close close)
{
    return new ContentPlaceholder(title, standIn, QStringLiteral("Close"), std::move(close));
}

// Its one button dismisses it from the overlay host, as a sheet closes itself.
ContentPlaceholder* sheet(const QString& title, const QString& buttonText = QStringLiteral("Close"))
{
    // No callback is passed, because the handler needs the pointer to the finished widget; it is
    // connected just below. With the sheet as the connection's context, the handler goes when the
    // sheet does.
    auto* sheet = new ContentPlaceholder(title, standIn, buttonText, nullptr);
    QObject::connect(sheet->button(), &QAbstractButton::clicked, sheet,
                     [sheet] { OverlayHost::dismiss(sheet); });
    return sheet;
}

// A plain page for places that offer their own way out; openPullRequestPage adds a button to it
// afterwards.
UnavailableContentView* page(const QString& title, const QString& symbol)
{
    return new UnavailableContentView(title, symbol, standIn);
}

} // namespace

// The makers capture nothing from this function, so the returned value can be kept and called at
// any later time.
ScreenMakers standInMakers()
{
    ScreenMakers makers;
    makers.boardView = [](AppState&, const Board& board) -> QWidget* {
        auto* background = new WorkspaceBackground;
        // Passing the background to the layout installs it there, and the view is made the
        // background's child. The background itself has no parent, so the caller must take it
        // over.
        auto* layout = new QVBoxLayout(background);
        layout->addWidget(new UnavailableContentView(board.name, QStringLiteral("rectangle.split.3x1"),
                                                     standIn, background));
        return background;
    };
    // The settings panel closes when its pane is cleared.
    makers.settingsPanel = [](AppState&, SettingsSelection& selection) -> QWidget* {
        // The selection is captured by reference and must outlive the panel. Closing only clears
        // the pane; removing the panel is up to what follows the selection.
        return panel(QStringLiteral("Settings"), [&selection] { selection.setPane(std::nullopt); });
    };
    // The callback is moved on into the panel, so each one closes through the callback of its own
    // call.
    makers.openPullRequestPopup = [](AppState&, ScreenMakers::Close close) -> QWidget* {
        return panel(QStringLiteral("Open Pull Request"), std::move(close));
    };
    makers.labelsPopup = [](AppState&, ScreenMakers::Close close) -> QWidget* {
        return panel(QStringLiteral("Labels"), std::move(close));
    };
    // The task's title goes into the heading, so a test can tell which request opened the panel.
    // It is read once, and later edits to the task don't show.
    makers.taskDetail = [](AppState&, const EditTaskRequest& request, ScreenMakers::Close close) -> QWidget* {
        return panel(QStringLiteral("Edit Task: ") + request.task.title, std::move(close));
    };
    makers.fullTaskView = [](AppState&, const FullTaskRequest& request,
                             ScreenMakers::Close close) -> QWidget* {
        // A board "Home" with a task "Paint" reads "Home: Paint".
        return panel(request.boardName + QStringLiteral(": ") + request.task.title, std::move(close));
    };
    // "Done" here and "Cancel" on other sheets differ in caption only: either button just
    // dismisses the sheet.
    makers.gitHubPanel = [](AppState&) -> QWidget* {
        return sheet(QStringLiteral("GitHub"), QStringLiteral("Done"));
    };
    makers.joinBoardSheet = [](AppState&) -> QWidget* {
        return sheet(QStringLiteral("Join a Board"), QStringLiteral("Cancel"));
    };
    // The string argument is ignored, so the sheet looks the same whatever is shared.
    makers.shareBoardSheet = [](AppState&, const QString&) -> QWidget* {
        return sheet(QStringLiteral("Share Board"), QStringLiteral("Done"));
    };
    makers.newBoardSheet = [](AppState&) -> QWidget* {
        return sheet(QStringLiteral("New Board"), QStringLiteral("Cancel"));
    };
    // Title and symbol come from BoardPane, so this page, like the members and settings pages
    // below, follows the model's wording instead of repeating it.
    makers.gitConnectPage = [](AppState&) -> QWidget* {
        const BoardPane pane(BoardPane::gitConnect);
        return page(pane.title(), pane.symbol());
    };
    makers.boardMembersPage = [](AppState&, BoardStore&, const Board&) -> QWidget* {
        const BoardPane pane(BoardPane::members);
        return page(pane.title(), pane.symbol());
    };
    makers.boardSettingsPage = [](AppState&, BoardStore&, const Board&) -> QWidget* {
        const BoardPane pane(BoardPane::boardSettings);
        return page(pane.title(), pane.symbol());
    };
    makers.openPullRequestPage = [](AppState&, BoardStore&, const Board&,
                                    ScreenMakers::Close onBack) -> QWidget* {
        auto* view = page(QStringLiteral("Open Pull Request"), QStringLiteral("arrow.triangle.pull"));
        // The one page here with a button: it runs onBack, and leaving the page is up to that
        // callback.
        view->setAction(QStringLiteral("Close"), std::move(onBack));
        return view;
    };
    // A page despite the member's name: it has no button and doesn't dismiss itself, so a test
    // must close it from outside.
    makers.labelManagerSheet = [](BoardStore&) -> QWidget* {
        return page(QStringLiteral("Labels"), QStringLiteral("tag"));
    };
    // The board store, the strings and the callback's origin make no difference to what is shown:
    // the heading is fixed.
    makers.newTaskPanel = [](AppState&, BoardStore&, const QString&, const std::optional<QString>&,
                             ScreenMakers::Close close) -> QWidget* {
        return panel(QStringLiteral("New Task"), std::move(close));
    };
    makers.taskPreviewPanel = [](AppState&, BoardStore&, const Task& task, const QString&,
                                 ScreenMakers::Close close) -> QWidget* {
        return panel(task.title, std::move(close));
    };
    // Without a column the sheet is for a new one; with one it is for editing, though the column's
    // own values aren't shown.
    makers.columnEditorSheet = [](AppState&, BoardStore&, const std::optional<Column>& column) -> QWidget* {
        return sheet(column ? QStringLiteral("Edit Column") : QStringLiteral("New Column"));
    };
    makers.deleteColumnSheet = [](AppState&, BoardStore&, const Column&) -> QWidget* {
        return sheet(QStringLiteral("Delete Column"));
    };
    makers.linkPullRequestSheet = [](AppState&, BoardStore&, const Board&, const Task&) -> QWidget* {
        return sheet(QStringLiteral("Link Pull Request"));
    };
    // Gives no widget at all, so the caller has to cope with null and the bell's place stays
    // empty.
    makers.notificationBell = [](AppState&) -> QWidget* { return nullptr; };
    // Filled with an empty body, so the call goes through but no picker opens and the task keeps
    // its reviewers.
    makers.cardReviewerPicker = [](AppState&, BoardStore&, const Task&, QWidget*, const QRect&) {};
    return makers;
}

} // namespace zelvane
