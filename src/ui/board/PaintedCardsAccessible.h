#pragma once

#include "core/model/Task.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

namespace zelvane {

// A scroll area that paints its cards instead of holding a widget per card.
// It tells screen readers which cards are in view; each becomes an
// accessible child of its viewport.
class PaintedCardList {
public:
    virtual ~PaintedCardList() = default;

    // The indexes of the cards at least partly in view, first to last.
    virtual QList<int> cardsInView() const = 0;
    // The index of a task's card; -1 when the list no longer shows it.
    virtual int cardIndex(const QString& taskId) const = 0;
    virtual const Task& cardTask(int index) const = 0;
    // In viewport coordinates.
    virtual QRectF cardViewportRect(int index) const = 0;
    // The card's visible rows as text.
    virtual QString cardDescription(int index) = 0;
    virtual bool isCardSelected(int index) const = 0;
    // What a click on the card does (select it), and a double click (open
    // the full task).
    virtual void activateCard(int index) = 0;
    virtual void openCard(int index) = 0;

    // Screen readers learn that the cards in view changed (scroll, new
    // tasks, new layout). Cheap when no screen reader listens.
    static void notifyCardsChanged(QWidget* viewport);
    // Makes the viewports of painted card lists report their cards; once
    // per process, from the lists' constructors.
    static void installAccessibility();
};

// The viewport of a painted card list as a list of its cards in view.
class PaintedCardsAccessible : public QAccessibleWidget {
public:
    PaintedCardsAccessible(QWidget* viewport, PaintedCardList* list);
    ~PaintedCardsAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QAccessibleInterface* cardInterface(const QString& taskId) const;

    PaintedCardList* m_list;
    // One registered interface per card that a reader has asked for,
    // dropped once its task leaves the list.
    mutable QHash<QString, QAccessible::Id> m_cards;
};

} // namespace zelvane
