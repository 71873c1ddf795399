#include "ui/board/PaintedCardsAccessible.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWindow>

namespace zelvane {

namespace {

// One painted card, found again by its task's id each time it is asked, so
// it follows the card through scrolling and reloads and turns invalid when
// the task leaves the list.
class PaintedCardAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedCardAccessible(QWidget* viewport, PaintedCardList* list, QString taskId)
        : m_viewport(viewport), m_list(list), m_taskId(std::move(taskId))
    {
    }

    bool isValid() const override { return index() >= 0; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_viewport ? m_viewport->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return m_viewport ? QAccessible::queryAccessibleInterface(m_viewport) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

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
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        const int i = index();
        if (i < 0)
            return {};
        const QRect local = m_list->cardViewportRect(i).toAlignedRect();
        return QRect(m_viewport->mapToGlobal(local.topLeft()), local.size());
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
        s.selectable = true;
        s.selected = m_list->isCardSelected(i);
        s.offscreen = !m_list->cardViewportRect(i).intersects(QRectF(m_viewport->rect()));
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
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
    static QString openAction() { return QObject::tr("Open full task"); }
    int index() const { return m_viewport ? m_list->cardIndex(m_taskId) : -1; }

    QPointer<QWidget> m_viewport;
    PaintedCardList* m_list; // owns m_viewport: alive while it is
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

} // namespace

void PaintedCardList::notifyCardsChanged(QWidget* viewport)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(viewport, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void PaintedCardList::installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

PaintedCardsAccessible::PaintedCardsAccessible(QWidget* viewport, PaintedCardList* list)
    : QAccessibleWidget(viewport, QAccessible::List), m_list(list)
{
}

PaintedCardsAccessible::~PaintedCardsAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_cards))
        QAccessible::deleteAccessibleInterface(id);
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
    return cardInterface(m_list->cardTask(cards[index]).id);
}

int PaintedCardsAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const QList<int> cards = m_list->cardsInView();
    for (int i = 0; i < cards.size(); ++i) {
        const auto it = m_cards.constFind(m_list->cardTask(cards[i]).id);
        if (it != m_cards.constEnd() && QAccessible::accessibleInterface(*it) == child)
            return i;
    }
    return -1;
}

QAccessibleInterface* PaintedCardsAccessible::childAt(int x, int y) const
{
    const QPointF local = widget()->mapFromGlobal(QPoint(x, y));
    for (const int i : m_list->cardsInView())
        if (m_list->cardViewportRect(i).contains(local))
            return cardInterface(m_list->cardTask(i).id);
    return nullptr;
}

QAccessibleInterface* PaintedCardsAccessible::cardInterface(const QString& taskId) const
{
    // Forget the cards whose tasks left the list.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (m_list->cardIndex(it.key()) < 0) {
            QAccessible::deleteAccessibleInterface(it.value());
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
    if (const auto it = m_cards.constFind(taskId); it != m_cards.constEnd())
        return QAccessible::accessibleInterface(*it);
    auto* card = new PaintedCardAccessible(widget(), m_list, taskId);
    m_cards.insert(taskId, QAccessible::registerAccessibleInterface(card));
    return card;
}

} // namespace zelvane
