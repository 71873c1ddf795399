#include "ui/task/ReviewerPopover.h"

#include "core/board/BoardStore.h"
#include "core/task/ReviewerRules.h"
#include "core/task/TaskText.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LockedPanel.h"
#include "ui/kit/Theme.h"
#include "ui/task/TaskPanelWidgets.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvane {

ReviewerPopover::ReviewerPopover(BoardStore& store, Task task, Look look, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_store(&store), m_task(std::move(task)), m_look(look)
{
    setObjectName(QStringLiteral("reviewerPopover"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(260);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(8);
    QFont headline = Theme::font(Theme::TextStyle::body);
    headline.setWeight(QFont::DemiBold);
    layout->addWidget(
        TaskPanelWidgets::text(QStringLiteral("Reviewers"), Theme::TextStyle::body, &Theme::ink, this, true));
    m_empty = TaskPanelWidgets::text(QStringLiteral("No members in this board"), Theme::TextStyle::body,
                                     look == Look::preview ? &Theme::muted : &Theme::ink, this);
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
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(rows);
        layout->addWidget(scroll);
    } else {
        rows->setParent(this);
        layout->addWidget(rows);
    }
    connect(&store, &BoardStore::tasksChanged, this, &ReviewerPopover::rebuild);
    connect(&store, &BoardStore::membersChanged, this, &ReviewerPopover::rebuild);
    rebuild();
}

void ReviewerPopover::setBusy(bool busy)
{
    m_busy = busy;
    rebuild();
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
    if (!m_store)
        return;
    const QStringList reviewers = ReviewerRules::liveTask(*m_store, m_task).reviewerIds();
    const QList<BoardMember>& members = m_store->members();
    m_empty->setVisible(members.isEmpty());
    for (const BoardMember& member : members) {
        const bool on = reviewers.contains(member.id);
        const QString id = member.id;
        QAbstractButton* row = nullptr;
        if (m_look == Look::preview) {
            auto* button = new QToolButton(m_rows->parentWidget());
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setAutoRaise(true);
            button->setText(TaskText::memberName(member));
            button->setIcon(
                Icons::icon(on ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square")));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            connect(button, &QToolButton::clicked, this, [this, id, on] { emit memberSwitched(id, !on); });
            row = button;
        } else {
            auto* box = new QCheckBox(TaskText::memberStoredName(member), m_rows->parentWidget());
            box->setChecked(on);
            connect(box, &QCheckBox::clicked, this,
                    [this, id](bool checked) { emit memberSwitched(id, checked); });
            row = box;
        }
        row->setObjectName(QStringLiteral("reviewer:") + id);
        row->setAccessibleName(row->text());
        row->setEnabled(!m_busy);
        m_rows->addWidget(row);
    }
    adjustSize();
}

void ReviewerPopover::popup(const QRect& anchor)
{
    adjustSize();
    QPoint at(anchor.left(), anchor.bottom() + 6);
    if (const QScreen* screen = QGuiApplication::screenAt(anchor.center())) {
        const QRect area = screen->availableGeometry();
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
