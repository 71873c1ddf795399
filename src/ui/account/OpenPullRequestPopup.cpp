/*
 * Shows the page for opening a pull request on the selected board, or a placeholder with its own
 * button when no board fits. usableBoard() names the board, and makeTool() looks it up again in
 * the app state's list to hand the page the whole record together with the active store and the
 * close callback.
 */
#include "ui/account/OpenPullRequestPopup.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/account/AccountStyle.h"
#include "ui/kit/ThemedControls.h"
#include "ui/kit/UnavailableContentView.h"
#include "ui/screens/ScreenMakers.h"

#include <QVBoxLayout>

namespace zelvane {

OpenPullRequestPopup::OpenPullRequestPopup(AppState& app, const ScreenMakers& makers, Close close,
                                           QWidget* parent)
    : BoardPopup(app, std::move(close), parent), m_makers(makers)
{
    setObjectName(QStringLiteral("openPullRequestPopup"));
    // Runs in this constructor so that the overrides below are reached, which virtual calls from
    // the base constructor would not do.
    updateContent();
}

QString OpenPullRequestPopup::usableBoard() const
{
    const std::optional<QString>& selected = m_app.selectedBoardID();
    BoardStore* store = m_app.activeStore();
    if (!selected || !store || store->boardId() != *selected)
        return {};
    // A matching store is not enough, because makeTool() needs the board's record: an id that is
    // not in the list counts as no board.
    for (const Board& board : m_app.boards()) {
        if (board.id == *selected)
            return board.id;
    }
    return {};
}

QWidget* OpenPullRequestPopup::makeTool()
{
    // Asks for the id afresh and copies the matching record. This relies on usableBoard() being
    // non-empty: an empty id would leave the record at its defaults, and the active store is
    // dereferenced without a check.
    const QString id = usableBoard();
    Board board;
    for (const Board& candidate : m_app.boards()) {
        if (candidate.id == id)
            board = candidate;
    }
    return m_makers.openPullRequestPage(m_app, *m_app.activeStore(), board, m_close);
}

QWidget* OpenPullRequestPopup::makePlaceholder()
{
    // The button belongs to the placeholder because this popup adds no header with a close button;
    // the hosted page gets m_close instead.
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("noBoard"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(AccountStyle::popupPlaceholderPadding);
    layout->addWidget(new UnavailableContentView(Tr::tr("Select a board first"),
                                                 QStringLiteral("rectangle.split.3x1"), QString(), box),
                      1);
    auto* close = new Button(Tr::tr("Close"), box);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QAbstractButton::clicked, this, [this] { leave(); });
    layout->addWidget(close, 0, Qt::AlignHCenter);
    return box;
}

} // namespace zelvane
