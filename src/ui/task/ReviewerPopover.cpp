#include "ui/task/ReviewerPopover.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "core/task/ReviewerRules.h"
#include "core/task/TaskText.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/ControlText.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LockedPanel.h"
#include "ui/kit/PopupArea.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/task/TaskPanelWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvane {

ReviewerPopover::ReviewerPopover(BoardStore& store, Task task, Look look, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_store(store), m_task(std::move(task)), m_look(look)
{
    setObjectName(QStringLiteral("reviewerPopover"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(260);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(8);
    QFont headline = Theme::font(Theme::TextStyle::body);
    headline.setWeight(QFont::DemiBold);
    auto* heading = Text(Tr::tr("Reviewers"), &Theme::ink)
                        .style(Theme::TextStyle::body)
                        .semibold()
                        .wrap()
                        .heading()
                        .make(this);
    layout->addWidget(heading);
    m_empty = Text(Tr::tr("No members in this board"), look == Look::preview ? &Theme::muted : &Theme::ink)
                  .style(Theme::TextStyle::body)
                  .wrap()
                  .make(this);
    layout->addWidget(m_empty);

    auto* rows = new QWidget;
    rows->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(look == Look::preview ? 4 : 8);
    if (look == Look::preview) {
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setMaximumHeight(240);
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(rows);
        // (setWidget fills the rows with the window colour: they sit on the card.)
        rows->setAutoFillBackground(false);
        layout->addWidget(scroll);
    } else {
        rows->setParent(this);
        layout->addWidget(rows);
    }
    connect(&store, &BoardStore::tasksChanged, this, &ReviewerPopover::followStore);
    connect(&store, &BoardStore::membersChanged, this, &ReviewerPopover::followStore);
    followStore();
}

void ReviewerPopover::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // A toggle shows the stored list, never the click's guess at it.
    updateRows();
    setRowsEnabled(!busy);
}

void ReviewerPopover::followStore()
{
    QList<QPair<QString, QString>> members;
    for (const BoardMember& member : m_store->members())
        members.append({member.id, m_look == Look::preview ? TaskText::memberName(member)
                                                           : TaskText::memberStoredName(member)});
    if (members != m_shownMembers) {
        m_shownMembers = members;
        rebuild();
        return;
    }
    updateRows();
}

void ReviewerPopover::rebuild()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            // The clicked row may be on the stack: it goes later, unnamed.
            row->setObjectName(QString());
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    m_empty->setVisible(m_shownMembers.isEmpty());
    for (const auto& [id, name] : std::as_const(m_shownMembers)) {
        QAbstractButton* row = nullptr;
        if (m_look == Look::preview) {
            auto* button = new QToolButton(m_rows->parentWidget());
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setAutoRaise(true);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // The mark shown when clicked says which way the click goes.
            connect(button, &QToolButton::clicked, this,
                    [this, id] { emit memberSwitched(id, !m_shownReviewers.contains(id)); });
            row = button;
        } else {
            auto* box = new QCheckBox(m_rows->parentWidget());
            connect(box, &QCheckBox::clicked, this,
                    [this, id](bool checked) { emit memberSwitched(id, checked); });
            row = box;
        }
        row->setText(controlText(name));
        row->setObjectName(QStringLiteral("reviewer:") + id);
        row->setAccessibleName(name);
        row->setEnabled(!m_busy);
        m_rows->addWidget(row);
    }
    updateRows();
    adjustSize();
}

void ReviewerPopover::updateRows()
{
    const QStringList reviewers = ReviewerRules::liveTask(*m_store, m_task).reviewerIds();
    m_shownReviewers = reviewers;
    for (const auto& member : std::as_const(m_shownMembers)) {
        auto* row = findChild<QAbstractButton*>(QStringLiteral("reviewer:") + member.first);
        if (!row)
            continue;
        const bool on = reviewers.contains(member.first);
        if (m_look == Look::preview) {
            row->setIcon(
                Icons::icon(on ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square")));
        } else if (row->isChecked() != on) {
            const QSignalBlocker quiet(row);
            row->setChecked(on);
        }
    }
}

void ReviewerPopover::setRowsEnabled(bool enabled)
{
    QWidget* focused = QApplication::focusWidget();
    if (!enabled && focused && isAncestorOf(focused))
        m_focusBeforeBusy = focused;
    for (int i = 0; i < m_rows->count(); ++i) {
        if (QWidget* row = m_rows->itemAt(i)->widget())
            row->setEnabled(enabled);
    }
    if (enabled && m_focusBeforeBusy && isVisible()) {
        m_focusBeforeBusy->setFocus(Qt::OtherFocusReason);
        m_focusBeforeBusy.clear();
    }
}

void ReviewerPopover::popup(const QRect& anchor)
{
    adjustSize();
    QPoint at(anchor.left(), anchor.bottom() + 6);
    if (const QRect area = popupArea(parentWidget()); !area.isEmpty()) {
        at.setX(qBound(area.left(), at.x(), area.right() - width()));
        if (at.y() + height() > area.bottom())
            at.setY(anchor.top() - 6 - height());
    }
    move(at);
    show();
}

void ReviewerPopover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    emit closed();
}

void ReviewerPopover::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Without a compositor the transparent corners of a popup window show
    // black; the mask cuts them off everywhere.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Theme::radius, Theme::radius);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void ReviewerPopover::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    LockedPanel::paintCard(p, QRectF(rect()).adjusted(1, 1, -1, -1), palette());
}

} // namespace zelvane
