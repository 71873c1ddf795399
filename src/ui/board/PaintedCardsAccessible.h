#pragma once

#include "ui/board/PaintedCardList.h"
#include "ui/kit/PaintedListAccessible.h"

#include <QList>
#include <QString>

namespace zelvane {

// The viewport of a painted card list as a list of its cards in view, each
// found again by its task's id.
class PaintedCardsAccessible : public PaintedListAccessible<QString> {
public:
    PaintedCardsAccessible(QWidget* viewport, PaintedCardList* list);

    QString text(QAccessible::Text t) const override;
    // Not showing while its column is out of the board's view.
    QAccessible::State state() const override;
    QAccessibleInterface* focusChild() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;

protected:
    QAccessibleInterface* makeItem(const QString& taskId) const override;
    int indexOfItem(const QString& taskId) const override;
    int childIndexAt(QPoint at) const override;

private:
    void pruneCards(const QList<int>& inView) const;

    PaintedCardList* m_list;
};

} // namespace zelvane
