#pragma once

#include "ui/board/PaintedCardList.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

namespace zelvane {

// The viewport of a painted card list as a list of its cards in view.
class PaintedCardsAccessible : public QAccessibleWidget {
public:
    PaintedCardsAccessible(QWidget* viewport, PaintedCardList* list);
    ~PaintedCardsAccessible() override;

    QString text(QAccessible::Text t) const override;
    // Not showing while its column is out of the board's view.
    QAccessible::State state() const override;
    QAccessibleInterface* focusChild() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QAccessibleInterface* cardInterface(const QString& taskId) const;
    void pruneCards(const QList<int>& inView) const;

    PaintedCardList* m_list;
    // One registered interface per card that a reader has asked for, by
    // task id, dropped once the card has left the view.
    mutable QHash<QString, QAccessible::Id> m_cards;
};

} // namespace zelvane
