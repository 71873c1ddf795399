/*
 * Makes the bar's controls once, then keeps them in step with the controller. Edit and Delete only
 * set a flag on the controller, and the view responds to its change with a panel or a question.
 * Controller signals lead to update(), while the share menu is filled each time it is about to
 * open.
 */
#include "ui/workspace/FullTaskToolbar.h"

#include "core/platform/Tr.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/Button.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Menu.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/workspace/FullTaskWidgets.h"
#include "ui/workspace/WorkspaceStyle.h"

#include <QLabel>
#include <QLayout>

namespace zelvane {

FullTaskToolbar::FullTaskToolbar(FullTaskController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("fullTaskToolbar"));
    auto* close = new Button(Tr::tr("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &Button::clicked, this, &FullTaskToolbar::closeRequested);

    m_message = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).make(this);
    m_message->setObjectName(QStringLiteral("shareMessage"));

    m_share = new Menu(Tr::tr("Share"), QStringLiteral("square.and.arrow.up"), this);
    m_share->setObjectName(QStringLiteral("shareMenu"));
    connect(m_share->menu(), &QMenu::aboutToShow, this, &FullTaskToolbar::fillShareMenu);

    m_edit = new Button(Tr::tr("Edit"), this);
    m_edit->setObjectName(QStringLiteral("editButton"));
    connect(m_edit, &Button::clicked, this, [this] { m_controller.setShowEdit(true); });

    auto* remove = new Button(Tr::tr("Delete"), ControlEmphasis::primary, this);
    remove->setObjectName(QStringLiteral("deleteButton"));
    remove->setDestructiveRole(true);
    connect(remove, &Button::clicked, this, [this] { m_controller.setConfirmDelete(true); });
    layout::Row{close, layout::Stretch{}, m_message, m_share, m_edit, remove}.attachTo(this);

    // The list compiles only while the four signals share one signature; a signal with other
    // arguments needs a connect of its own.
    for (auto signal : {&FullTaskController::shareMessageChanged, &FullTaskController::liveTaskChanged,
                        &FullTaskController::liveBoardChanged, &FullTaskController::canvasSizeChanged})
        connect(&controller, signal, this, &FullTaskToolbar::update);
    // Must come after the row is attached, because update() sets the margins through layout().
    update();
}

// Hides QWidget::update(): a bare update() in this class syncs the controls and does not ask for a
// repaint.
void FullTaskToolbar::update()
{
    const int h = qRound(m_controller.metrics().toolbarPadding());
    layout()->setContentsMargins(h, WorkspaceStyle::toolbarPaddingY, h, WorkspaceStyle::toolbarPaddingY);
    m_message->setText(m_controller.shareMessage().value_or(QString()));
    // A message that is present but empty still shows the label; only an absent one hides it.
    m_message->setVisible(m_controller.shareMessage().has_value());
    m_edit->setEnabled(m_controller.canEdit());
}

// Built when the menu opens, so each entry acts on the task as it is now.
void FullTaskToolbar::fillShareMenu()
{
    QMenu* menu = m_share->menu();
    // Also deletes the previous opening's actions, which the menu owns, together with the task
    // copies they captured.
    menu->clear();
    const Task task = m_controller.liveTask();
    menu->addAction(Tr::tr("Copy Member Link"), this, [this, task] { m_controller.copyMemberLink(task); });
    menu->addAction(Tr::tr("Copy App Link"), this, [this, task] { m_controller.copyAppLink(task); });
    QAction* share = menu->addAction(Tr::tr("Create 7-Day Share Link"), this,
                                     [this, task] { m_controller.createShareLink(task); });
    // This entry stays in the menu, greyed out, when no link can be created, whereas the public
    // link entry is left out when there is none.
    share->setEnabled(m_controller.canCreateShareLink());
    if (m_controller.publicLink(task))
        menu->addAction(Tr::tr("Copy Public Link"), this,
                        [this, task] { m_controller.copyPublicLink(task); });
}

} // namespace zelvane
