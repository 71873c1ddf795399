#include "ui/board/PaintedCardsAccessible.h"

#include "core/platform/Tr.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/PaintedItemAccessible.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWindow>

namespace zelvane {

namespace {

// One painted card, found again by its task's id each time it is asked, so
// it follows the card through scrolling and reloads and turns invalid when
// the task leaves the list.
class PaintedCardAccessible : public PaintedItemAccessible, public QAccessibleActionInterface {
public:
    PaintedCardAccessible(QWidget* viewport, PaintedCardList* list, QString taskId)
        : PaintedItemAccessible(viewport), m_list(list), m_taskId(std::move(taskId))
    {
    }

    bool isValid() const override { return index() >= 0; }

    // The list widget that holds the keyboard is the cards' list for screen
    // readers (its viewport, which paints them, is no object of its own).
    QAccessibleInterface* parent() const override
    {
        return host() ? QAccessible::queryAccessibleInterface(host()->parentWidget()) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        const int i = index();
        if (i < 0)
            return {};
        switch (t) {
        case QAccessible::Name:
            return m_list->cardTask(i).title;
        case QAccessible::Description:
            return m_list->cardDescription(i);
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        const int i = index();
        if (i < 0)
            return {};
        const QRect local = m_list->cardViewportRect(i).toAlignedRect();
        return QRect(host()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const int i = index();
        if (i < 0) {
            s.invalid = true;
            return s;
        }
        // The card the keyboard is on is the list's focused, selected
        // child; without one, the task the side panel shows is selected.
        const int keyboard = m_list->keyboardCard();
        s.focusable = true;
        s.focused = i == keyboard && host()->parentWidget()->hasFocus();
        s.selectable = true;
        s.selected = keyboard >= 0 ? i == keyboard : m_list->isCardSelected(i);
        // Showing only where the window shows it: a column panned out of
        // the window, or a list hidden, hides its cards too.
        const QRect card = m_list->cardViewportRect(i).toAlignedRect();
        s.invisible = !host()->isVisible();
        s.offscreen = s.invisible || !host()->visibleRegion().intersects(card);
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction(), openAction()}; }
    void doAction(const QString& name) override
    {
        const int i = index();
        if (i < 0)
            return;
        if (name == pressAction())
            m_list->activateCard(i);
        else if (name == openAction())
            m_list->openCard(i);
    }
    QString localizedActionDescription(const QString& name) const override
    {
        return name == openAction() ? name : QAccessibleActionInterface::localizedActionDescription(name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    static QString openAction() { return Tr::tr("Open full task"); }
    int index() const { return host() ? m_list->cardIndex(m_taskId) : -1; }

    PaintedCardList* m_list; // owns the viewport: alive while it is
    QString m_taskId;
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    auto* viewport = qobject_cast<QWidget*>(object);
    if (!viewport)
        return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(viewport->parentWidget());
    if (!area || area->viewport() != viewport)
        return nullptr;
    if (auto* list = dynamic_cast<PaintedCardList*>(area))
        return new PaintedCardsAccessible(viewport, list);
    return nullptr;
}

// The card list widget itself, which holds the keyboard, is the one list a
// screen reader meets: named after its column, its children the cards in
// view, its focused child the card the keyboard is on. The viewport that
// paints the cards keeps the interface that makes them, but is no child of
// its own here: heard beside it, it was a second focused object of the same
// name, with a role of nothing in particular.
class PaintedCardAreaAccessible : public QAccessibleWidget {
public:
    explicit PaintedCardAreaAccessible(QAbstractScrollArea* area) : QAccessibleWidget(area, QAccessible::List)
    {
    }

    QAccessible::State state() const override
    {
        // A column scrolled or panned out of the board's view is not showing.
        QAccessible::State s = QAccessibleWidget::state();
        s.offscreen = scrolledOutOfView(widget());
        return s;
    }

    int childCount() const override { return cards() ? cards()->childCount() : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return cards() ? cards()->child(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return cards() ? cards()->indexOfChild(child) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        return cards() ? cards()->childAt(x, y) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        if (!widget()->hasFocus())
            return nullptr;
        QAccessibleInterface* card = cards() ? cards()->focusChild() : nullptr;
        return card ? card : QAccessible::queryAccessibleInterface(widget());
    }

private:
    QAccessibleInterface* cards() const
    {
        return QAccessible::queryAccessibleInterface(static_cast<QAbstractScrollArea*>(widget())->viewport());
    }
};

QAccessibleInterface* paintedCardsFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget); area && dynamic_cast<PaintedCardList*>(area))
        return new PaintedCardAreaAccessible(area);
    return factory(QString(), object);
}

} // namespace

void PaintedCardList::notifyCardsChanged(QWidget* viewport)
{
    announceListChanged(viewport);
}

void PaintedCardList::installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(paintedCardsFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void PaintedCardList::announceKeyboardCard(bool later)
{
    QWidget* viewport = cardViewport();
    if (later) {
        QMetaObject::invokeMethod(
            viewport, [this] { announceKeyboardCard(false); }, Qt::QueuedConnection);
        return;
    }
    const int card = keyboardCard();
    if (card < 0 || !viewport->parentWidget()->hasFocus())
        return;
    announceListItem(viewport, int(cardsInView().indexOf(card)));
}

PaintedCardsAccessible::PaintedCardsAccessible(QWidget* viewport, PaintedCardList* list)
    : PaintedListAccessible(viewport), m_list(list)
{
}

QString PaintedCardsAccessible::text(QAccessible::Text t) const
{
    // The list is named where its widget is ("Backlog, 3 tasks").
    if (t == QAccessible::Name)
        return widget()->parentWidget()->accessibleName();
    return QAccessibleWidget::text(t);
}

QAccessible::State PaintedCardsAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.offscreen = scrolledOutOfView(widget());
    // The viewport shares its list widget's focus (its focus proxy); the
    // list widget is the one heard as focused.
    s.focused = false;
    return s;
}

QAccessibleInterface* PaintedCardsAccessible::focusChild() const
{
    const int card = m_list->keyboardCard();
    if (card < 0 || !widget()->parentWidget()->hasFocus())
        return nullptr;
    return item(m_list->cardTask(card).id);
}

int PaintedCardsAccessible::childCount() const
{
    return int(m_list->cardsInView().size());
}

QAccessibleInterface* PaintedCardsAccessible::child(int index) const
{
    const QList<int> cards = m_list->cardsInView();
    if (index < 0 || index >= cards.size())
        return nullptr;
    pruneCards(cards);
    return item(m_list->cardTask(cards[index]).id);
}

QAccessibleInterface* PaintedCardsAccessible::makeItem(const QString& taskId) const
{
    return new PaintedCardAccessible(widget(), m_list, taskId);
}

int PaintedCardsAccessible::indexOfItem(const QString& taskId) const
{
    const int card = m_list->cardIndex(taskId);
    return card < 0 ? -1 : int(m_list->cardsInView().indexOf(card));
}

int PaintedCardsAccessible::childIndexAt(QPoint at) const
{
    const QPointF local = widget()->mapFromGlobal(at);
    const QList<int> cards = m_list->cardsInView();
    for (int i = 0; i < cards.size(); ++i)
        if (m_list->cardViewportRect(cards[i]).contains(local))
            return i;
    return -1;
}

void PaintedCardsAccessible::pruneCards(const QList<int>& inView) const
{
    // Cards that left the view (or the list) are forgotten, a batch at a
    // time: what a lookup costs stays the same however long a list was
    // walked. The card the keyboard is on is kept.
    if (itemCount() <= 2 * inView.size() + 16)
        return;
    const int keyboard = m_list->keyboardCard();
    forgetItems([&](const QString& taskId) {
        const int card = m_list->cardIndex(taskId);
        return card >= 0 && (card == keyboard || inView.contains(card));
    });
}

} // namespace zelvane
