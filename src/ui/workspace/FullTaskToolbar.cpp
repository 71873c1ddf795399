#include "ui/workspace/FullTaskToolbar.h"

#include "core/platform/Tr.h"
#include "core/workspace/FullTaskModel.h"
#include "ui/kit/Button.h"
#include "ui/kit/Menu.h"
#include "ui/kit/Theme.h"
#include "ui/workspace/FullTaskWidgets.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zelvane {

FullTaskToolbar::FullTaskToolbar(FullTaskModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("fullTaskToolbar"));
    auto* layout = new QHBoxLayout(this);
    auto* close = new Button(Tr::tr("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &Button::clicked, this, &FullTaskToolbar::closeRequested);
    layout->addWidget(close);
    layout->addStretch(1);

    m_message = FullTaskWidgets::text(QString(), FullTaskWidgets::caption(), Theme::muted(palette()), false);
    m_message->setObjectName(QStringLiteral("shareMessage"));
    layout->addWidget(m_message);

    m_share = new Menu(Tr::tr("Share"), QStringLiteral("square.and.arrow.up"), this);
    m_share->setObjectName(QStringLiteral("shareMenu"));
    connect(m_share->menu(), &QMenu::aboutToShow, this, &FullTaskToolbar::fillShareMenu);
    layout->addWidget(m_share);

    m_edit = new Button(Tr::tr("Edit"), this);
    m_edit->setObjectName(QStringLiteral("editButton"));
    connect(m_edit, &Button::clicked, this, [this] { m_model.setShowEdit(true); });
    layout->addWidget(m_edit);

    auto* remove = new Button(Tr::tr("Delete"), ControlEmphasis::primary, this);
    remove->setObjectName(QStringLiteral("deleteButton"));
    remove->setDestructiveRole(true);
    connect(remove, &Button::clicked, this, [this] { m_model.setConfirmDelete(true); });
    layout->addWidget(remove);

    for (auto signal : {&FullTaskModel::shareMessageChanged, &FullTaskModel::liveTaskChanged,
                        &FullTaskModel::liveBoardChanged, &FullTaskModel::canvasSizeChanged})
        connect(&model, signal, this, &FullTaskToolbar::update);
    update();
}

void FullTaskToolbar::update()
{
    const int h = qRound(m_model.metrics().toolbarPadding());
    layout()->setContentsMargins(h, 14, h, 14);
    m_message->setText(m_model.shareMessage().value_or(QString()));
    m_message->setVisible(m_model.shareMessage().has_value());
    m_edit->setEnabled(m_model.canEdit());
}

// Built when the menu opens, so each entry acts on the task as it is now.
void FullTaskToolbar::fillShareMenu()
{
    QMenu* menu = m_share->menu();
    menu->clear();
    const Task task = m_model.liveTask();
    menu->addAction(Tr::tr("Copy Member Link"), this, [this, task] { m_model.copyMemberLink(task); });
    menu->addAction(Tr::tr("Copy App Link"), this, [this, task] { m_model.copyAppLink(task); });
    QAction* share = menu->addAction(Tr::tr("Create 7-Day Share Link"), this,
                                     [this, task] { m_model.createShareLink(task); });
    share->setEnabled(m_model.canCreateShareLink());
    if (m_model.publicLink(task))
        menu->addAction(Tr::tr("Copy Public Link"), this, [this, task] { m_model.copyPublicLink(task); });
}

} // namespace zelvane
