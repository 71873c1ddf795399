#pragma once

#include "core/model/Task.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <optional>

class QMouseEvent;
class QWidget;

namespace zelvane {

// Double clicks on the painted cards of a board area, seen as the window
// receives them, before any widget does.
//
// Between the two presses of a double click the board changes under the
// pointer: the first click opens the side panel, which narrows the board
// (the grid reflows, the panel covers columns on the right), or closes it,
// when the panel was open and the press was outside it. So the second press
// can land on another card, on the panel, or be taken by the panel's
// outside-click handling. Here the card is taken where the first press
// landed, and the double click goes to it whatever lies under the pointer
// by then; no widget sees that double click.
class CardDoubleClicks : public QObject {
    Q_OBJECT

public:
    // Watches presses in `area`'s window that land on a card list inside
    // `area`. Lives as long as its parent.
    CardDoubleClicks(QWidget* area, QObject* parent);
    ~CardDoubleClicks() override;

signals:
    // The first press of a click on a card, before anything reacts to it.
    void cardPressed();
    // A double click whose first press landed on `task`'s card.
    void cardDoubleClicked(const Task& task);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The task of the card under a press at `global`, if any.
    std::optional<Task> cardUnder(const QPointF& global) const;

    struct Press {
        Task task;
        QPointF global;
        quint64 timestamp = 0;
    };
    // Whether a double click is the one that `press` began.
    static bool pairs(const Press& press, const QMouseEvent& doubleClick);
    QPointer<QWidget> m_area;
    std::optional<Press> m_press;
};

} // namespace zelvane
