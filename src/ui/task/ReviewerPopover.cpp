/*
 * Shows the board's members in a popup with the task's reviewers marked, and follows the store
 * while it exists. Store signals lead to followStore(), which rebuilds the rows if the ids or
 * names differ and otherwise sets only the marks. A click goes straight out as memberSwitched(),
 * and a change through setBusy() puts the marks back to what the store holds.
 */
#include "ui/task/ReviewerPopover.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "core/task/ReviewerRules.h"
#include "core/task/TaskText.h"
#include "ui/kit/ChoiceList.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/LockedPanel.h"
#include "ui/kit/PopupArea.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/task/TaskStyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace zelvane {

ReviewerPopover::ReviewerPopover(BoardStore& store, Task task, Look look, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_store(store), m_task(std::move(task)), m_look(look)
{
    setObjectName(QStringLiteral("reviewerPopover"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(TaskStyle::reviewerPopoverWidth);
    QFont headline = Theme::font(Theme::TextStyle::body, QFont::DemiBold);
    auto* heading = Text(Tr::tr("Reviewers"), &Theme::ink)
                        .style(Theme::TextStyle::body)
                        .semibold()
                        .wrap()
                        .heading()
                        .make(this);
    m_empty = Text(Tr::tr("No members in this board"), look == Look::preview ? &Theme::muted : &Theme::ink)
                  .style(Theme::TextStyle::body)
                  .wrap()
                  .make(this);

    // A board's members, however many: a view over them, at most a few rows
    // high, the rest scrolled to.
    m_rows = new ChoiceList(look == Look::preview ? ChoiceList::Mark::checkMark : ChoiceList::Mark::checkBox,
                            this);
    m_rows->setObjectName(QStringLiteral("reviewerRows"));
    m_rows->setAccessibleName(Tr::tr("Reviewers"));
    m_rows->setMaximumListHeight(TaskStyle::reviewerListHeight);
    if (look == Look::preview) {
        m_rows->setRowGap(TaskStyle::reviewerMenuRowGap);
        m_rows->setMenuLook(true);
    }
    layout::Column{
        layout::Margins{TaskStyle::reviewerPopoverPadding},
        layout::Spacing{TaskStyle::reviewerPopoverSpacing},
        heading,
        m_empty,
        m_rows,
    }
        .attachTo(this);
    connect(m_rows, &ChoiceList::toggled, this, &ReviewerPopover::memberSwitched);
    connect(&store, &BoardStore::tasksChanged, this, &ReviewerPopover::followStore);
    connect(&store, &BoardStore::membersChanged, this, &ReviewerPopover::followStore);
    // Comes last because it fills the widgets created above; later calls come from the two store
    // signals.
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
    // The comparison covers ids, shown names and order, so a renamed or moved member also causes a
    // rebuild.
    if (members != m_shownMembers) {
        m_shownMembers = members;
        rebuild();
        return;
    }
    updateRows();
}

void ReviewerPopover::rebuild()
{
    m_empty->setVisible(m_shownMembers.isEmpty());
    m_rows->setVisible(!m_shownMembers.isEmpty());
    QList<ChoiceList::Choice> choices;
    choices.reserve(m_shownMembers.size());
    for (const auto& [id, name] : std::as_const(m_shownMembers))
        choices.append({.id = id, .text = name});
    m_rows->setChoices(choices);
    updateRows();
    adjustSize();
}

void ReviewerPopover::updateRows()
{
    // m_task is the copy handed over at construction and can be out of date, so the reviewers are
    // read from the live task instead.
    const QStringList reviewers = ReviewerRules::liveTask(*m_store, m_task).reviewerIds();
    m_rows->setChosen(QSet<QString>(reviewers.cbegin(), reviewers.cend()));
}

void ReviewerPopover::setRowsEnabled(bool enabled)
{
    // Focus has to be read before the rows are disabled, because Qt takes it away from a widget
    // that becomes disabled. The QPointer turns null if that widget is deleted in the meantime,
    // and then no focus is given back.
    QWidget* focused = QApplication::focusWidget();
    if (!enabled && focused && isAncestorOf(focused))
        m_focusBeforeBusy = focused;
    m_rows->setEnabled(enabled);
    if (enabled && m_focusBeforeBusy && isVisible()) {
        m_focusBeforeBusy->setFocus(Qt::OtherFocusReason);
        m_focusBeforeBusy.clear();
    }
}

void ReviewerPopover::popup(const QRect& anchor)
{
    // The size must be settled first, since width() and height() decide the position below.
    adjustSize();
    QPoint at(anchor.left(), anchor.bottom() + 6);
    // Keeps the popup inside the area sideways and flips it above the anchor if it would run past
    // the bottom. With an anchor from 900 to 930, a height of 300 and an area ending at 1000, y
    // starts at 936; 1236 is too low, so y becomes 900 - 6 - 300 = 594.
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
    // Emitted from the hide event, so closed() is sent however the popup goes away: a click
    // outside, Escape or a call to hide().
    QFrame::hideEvent(event);
    emit closed();
}

void ReviewerPopover::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Without a compositor the transparent corners of a popup window show
    // black; the mask cuts them off everywhere.
    QPainterPath shape;
    // A mask does not follow the widget's size, so it is made again on each resize.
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
