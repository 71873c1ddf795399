/*
 * Shows the label manager for the selected board, or a placeholder when there is none to show.
 * usableBoard() decides which board counts, makeTool() builds the manager on the active store and
 * makePlaceholder() builds the stand-by view, while the constructor adds the header and asks for
 * the first content.
 */
#include "ui/account/LabelsPopup.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/account/AccountStyle.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/UnavailableContentView.h"
#include "ui/screens/ScreenMakers.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvane {

LabelsPopup::LabelsPopup(AppState& app, const ScreenMakers& makers, Close close, QWidget* parent)
    : BoardPopup(app, std::move(close), parent), m_makers(makers)
{
    setObjectName(QStringLiteral("labelsPopup"));
    auto* header = new QHBoxLayout;
    header->setContentsMargins(AccountStyle::popupHeaderInset);
    header->addStretch(1);
    auto* closeButton = new CloseButton(Tr::tr("Close Labels"), this);
    closeButton->setObjectName(QStringLiteral("closeLabels"));
    connect(closeButton, &QToolButton::clicked, this, [this] { leave(); });
    header->addWidget(closeButton);
    m_body->addLayout(header);
    // Called here and not left to the base constructor, because virtual calls made there would not
    // reach this class's overrides, and m_makers would not be set yet.
    updateContent();
}

QString LabelsPopup::usableBoard() const
{
    const std::optional<QString>& selected = m_app.selectedBoardID();
    BoardStore* store = m_app.activeStore();
    // The store must belong to the selected board: with board A selected and the store of board B
    // active, the result is an empty string.
    return selected && store && store->boardId() == *selected ? *selected : QString();
}

QWidget* LabelsPopup::makeTool()
{
    // Needs an active store, which a non-empty usableBoard() guarantees at the time it is asked.
    return m_makers.labelManagerSheet(*m_app.activeStore());
}

QWidget* LabelsPopup::makePlaceholder()
{
    return new UnavailableContentView(Tr::tr("Select a board first"), QStringLiteral("rectangle.split.3x1"),
                                      QString(), this);
}

} // namespace zelvane
