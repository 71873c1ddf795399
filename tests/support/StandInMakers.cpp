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

using namespace Qt::Literals::StringLiterals;

namespace zelvane {

namespace {

const QString standIn = u"A stand-in: this test does not install the screen."_s;

ContentPlaceholder* panel(const QString& title, ScreenMakers::Close close)
{
    return new ContentPlaceholder(title, standIn, u"Close"_s, std::move(close));
}

// Its one button dismisses it from the overlay host, as a sheet closes itself.
ContentPlaceholder* sheet(const QString& title, const QString& buttonText = u"Close"_s)
{
    auto* sheet = new ContentPlaceholder(title, standIn, buttonText, nullptr);
    QObject::connect(sheet->button(), &QAbstractButton::clicked, sheet,
                     [sheet] { OverlayHost::dismiss(sheet); });
    return sheet;
}

UnavailableContentView* page(const QString& title, const QString& symbol)
{
    return new UnavailableContentView(title, symbol, standIn);
}

} // namespace

ScreenMakers standInMakers()
{
    ScreenMakers makers;
    makers.boardView = [](AppState&, const Board& board) -> QWidget* {
        auto* background = new WorkspaceBackground;
        auto* layout = new QVBoxLayout(background);
        layout->addWidget(
            new UnavailableContentView(board.name, u"rectangle.split.3x1"_s, standIn, background));
        return background;
    };
    // The settings panel closes when its pane is cleared.
    makers.settingsPanel = [](AppState&, SettingsSelection& selection) -> QWidget* {
        return panel(u"Settings"_s, [&selection] { selection.setPane(std::nullopt); });
    };
    makers.openPullRequestPopup = [](AppState&, ScreenMakers::Close close) -> QWidget* {
        return panel(u"Open Pull Request"_s, std::move(close));
    };
    makers.labelsPopup = [](AppState&, ScreenMakers::Close close) -> QWidget* {
        return panel(u"Labels"_s, std::move(close));
    };
    makers.taskDetail = [](AppState&, const EditTaskRequest& request, ScreenMakers::Close close) -> QWidget* {
        return panel(u"Edit Task: "_s + request.task.title, std::move(close));
    };
    makers.fullTaskView = [](AppState&, const FullTaskRequest& request,
                             ScreenMakers::Close close) -> QWidget* {
        return panel(request.boardName + u": "_s + request.task.title, std::move(close));
    };
    makers.gitHubPanel = [](AppState&) -> QWidget* { return sheet(u"GitHub"_s, u"Done"_s); };
    makers.joinBoardSheet = [](AppState&) -> QWidget* { return sheet(u"Join a Board"_s, u"Cancel"_s); };
    makers.shareBoardSheet = [](AppState&, const QString&) -> QWidget* {
        return sheet(u"Share Board"_s, u"Done"_s);
    };
    makers.newBoardSheet = [](AppState&) -> QWidget* { return sheet(u"New Board"_s, u"Cancel"_s); };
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
        auto* view = page(u"Open Pull Request"_s, u"arrow.triangle.pull"_s);
        view->setAction(u"Close"_s, std::move(onBack));
        return view;
    };
    makers.labelManagerSheet = [](BoardStore&) -> QWidget* { return page(u"Labels"_s, u"tag"_s); };
    makers.newTaskPanel = [](AppState&, BoardStore&, const QString&, const std::optional<QString>&,
                             ScreenMakers::Close close) -> QWidget* {
        return panel(u"New Task"_s, std::move(close));
    };
    makers.taskPreviewPanel = [](AppState&, BoardStore&, const Task& task, const QString&,
                                 ScreenMakers::Close close) -> QWidget* {
        return panel(task.title, std::move(close));
    };
    makers.columnEditorSheet = [](AppState&, BoardStore&, const std::optional<Column>& column) -> QWidget* {
        return sheet(column ? u"Edit Column"_s : u"New Column"_s);
    };
    makers.deleteColumnSheet = [](AppState&, BoardStore&, const Column&) -> QWidget* {
        return sheet(u"Delete Column"_s);
    };
    makers.linkPullRequestSheet = [](AppState&, BoardStore&, const Board&, const Task&) -> QWidget* {
        return sheet(u"Link Pull Request"_s);
    };
    makers.notificationBell = [](AppState&) -> QWidget* { return nullptr; };
    makers.cardReviewerPicker = [](AppState&, BoardStore&, const Task&, QWidget*, const QRect&) {};
    return makers;
}

} // namespace zelvane
