/*
 * Handles keys, clicks, tooltips, focus and zoom for a list of painted cards, asking the concrete
 * list for geometry and tasks through virtual calls. Pointer events become a card index through
 * cardAt, then a part of that card through TaskCardPainter::partAt, and end in activateCard,
 * openCard or pressReviewerCapsule. Two caches sit behind this: the index from task id to card,
 * rebuilt on lookup, and the layout, redone from a queued call or on demand. A zoom step needs
 * holdCardThroughZoom before the change and takeHeldCard after it.
 */
#include "ui/board/PaintedCardList.h"

#include "core/text/ShownText.h"

#include "core/platform/Tr.h"
#include "ui/board/TaskCardPainter.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Theme.h"

#include <QElapsedTimer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWidget>

namespace zelvane {

void PaintedCardList::paintKeyboardRing(QPainter& painter, const QRectF& card, const QPalette& palette)
{
    // Around the card, clear of its own border.
    constexpr int out = keyboardRingOutset;
    // The corner radius grows by the same amount as the rectangle, so the ring stays parallel to
    // the card's corners.
    Theme::paintFocusRing(painter, card.adjusted(-out, -out, out, out), Theme::radiusMd + out, palette);
}

void PaintedCardList::scrollCardIntoView(QScrollBar* bar, const QRectF& card, int viewportHeight,
                                         qreal padding)
{
    // Rounding goes away from zero here, so no fraction of the card stays cut off: top -2.5 with
    // padding 8 scrolls by -11.
    if (card.top() < padding)
        bar->setValue(bar->value() + qFloor(card.top() - padding));
    else if (card.bottom() > viewportHeight - padding)
        bar->setValue(bar->value() +
                      qCeil(qMin(card.bottom() - viewportHeight + padding, card.top() - padding)));
}

bool PaintedCardList::cardKey(const QKeyEvent& event, int count, int ownCard,
                              const std::optional<QString>& selected,
                              const std::function<int(int, int, bool)>& arrow,
                              const std::function<void(int)>& moveTo)
{
    // Shift, Ctrl and the like leave the key to the caller; the keypad flag is let through so that
    // keypad Enter and arrows work.
    if (count == 0 || (event.modifiers() & ~Qt::KeypadModifier))
        return false;
    const bool fresh = ownCard < 0;
    int current = ownCard;
    if (fresh && selected)
        current = cardIndex(*selected);
    // Also reached when the selected task is not in the list. With no card in view it falls back
    // to card 0, which exists because count is not zero.
    if (current < 0)
        current = cardsInView().value(0, 0);
    switch (event.key()) {
    case Qt::Key_Home:
        moveTo(0);
        return true;
    case Qt::Key_End:
        moveTo(count - 1);
        return true;
    case Qt::Key_Space:
        moveTo(current);
        activateCard(current);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        moveTo(current);
        openCard(current);
        return true;
    default: {
        const int to = arrow(event.key(), current, fresh);
        if (to < 0)
            return false;
        moveTo(to);
        return true;
    }
    }
}

int PaintedCardList::cardIndex(const QString& taskId) const
{
    // Rebuilt in full on the first lookup after forgetCardIndex; without that call, a changed list
    // would give old positions. If two cards share an id, the later one wins.
    if (!m_cardIndexValid) {
        const int count = cardCount();
        m_cardIndex.clear();
        m_cardIndex.reserve(count);
        for (int i = 0; i < count; ++i)
            m_cardIndex.insert(cardTask(i).id, i);
        m_cardIndexValid = true;
    }
    return m_cardIndex.value(taskId, -1);
}

QString PaintedCardList::listName(const QString& title, qsizetype count)
{
    const QString cards = count == 1 ? Tr::tr("1 task") : Tr::tr("%1 tasks").arg(count);
    return title.isEmpty() ? cards : ShownText::label(title) + QStringLiteral(", ") + cards;
}

QString PaintedCardList::cardDescription(int index)
{
    return TaskCardPainter::accessibleDescription(cardLayoutAt(index), cardTask(index));
}

bool PaintedCardList::focusCard(const QString& taskId)
{
    ensureLayout();
    const int index = cardIndex(taskId);
    if (index < 0)
        return false;
    // The viewport's parent is the scrolling list itself, which takes the
    // keyboard. A list that has it already hears the move now; one that
    // takes it hears its card as the focus arrives.
    QWidget* list = cardViewport()->parentWidget();
    // hasFocus is read before setFocus; the other way round, a list just taking the keyboard could
    // announce its card twice.
    setCurrentCard(index, list->hasFocus());
    list->setFocus(Qt::OtherFocusReason);
    return true;
}

void PaintedCardList::holdCardThroughZoom(bool hasKeyboard, bool scrolled, qreal zoom)
{
    if (m_held)
        return;
    const QList<int> inView = cardsInView();
    if (inView.isEmpty())
        return;
    const int keyboard = keyboardCard();
    const bool onKeyboardCard = hasKeyboard && inView.contains(keyboard);
    if (!onKeyboardCard && !scrolled)
        return;
    const int card = onKeyboardCard ? keyboard : inView.first();
    // The offset is stored free of zoom: a top at 120 under zoom 1.5 is kept as 80 and comes back
    // as 160 at zoom 2.
    m_held = HeldTask{cardTask(card).id, cardViewportRect(card).top() / zoom, onKeyboardCard};
}

std::optional<PaintedCardList::HeldCard> PaintedCardList::takeHeldCard(qreal zoom)
{
    // The hold is cleared even when its card is gone, so the next zoom step can pick a new one.
    const std::optional<HeldTask> held = std::exchange(m_held, std::nullopt);
    if (!held)
        return std::nullopt;
    const int index = cardIndex(held->taskId);
    if (index < 0)
        return std::nullopt;
    return HeldCard{index, held->offset * zoom, held->keyboard};
}

void PaintedCardList::invalidateLayout(QWidget* viewport)
{
    m_layoutValid = false;
    viewport->update();
    // At most one queued call is pending; further invalidations only mark the layout and request a
    // repaint.
    if (std::exchange(m_layoutPosted, true))
        return;
    // With the viewport as context object, Qt drops the queued call if the viewport is destroyed
    // first.
    QMetaObject::invokeMethod(
        viewport,
        [this, viewport] {
            // Cleared before the layout runs, so an invalidation made during it can queue another
            // turn.
            m_layoutPosted = false;
            // A hidden list lays its cards out when it is next painted or
            // asked, at the size it has by then.
            if (viewport->isVisible())
                ensureLayout();
        },
        Qt::QueuedConnection);
}

bool PaintedCardList::idleLayoutAllowed()
{
    constexpr qint64 frame = 16;
    constexpr qint64 share = 8;
    static QElapsedTimer clock;
    // Starting at -16 makes the first call open a window. Opened at 0, it allows work through 7 ms
    // and refuses from 8 to 15; a next call at 20 opens a new one there.
    static qint64 frameStart = -frame;
    if (!clock.isValid())
        clock.start();
    const qint64 now = clock.elapsed();
    if (now - frameStart >= frame)
        frameStart = now;
    return now - frameStart < share;
}

void PaintedCardList::showCardToolTip(const QHelpEvent& help, QWidget* viewport)
{
    const int index = cardAt(help.pos());
    QString tip;
    if (index >= 0) {
        const TaskCardLayout& layout = cardLayoutAt(index);
        const QPointF inCard = QPointF(help.pos()) - cardViewportRect(index).topLeft();
        tip = TaskCardPainter::toolTip(layout, cardTask(index), TaskCardPainter::partAt(layout, inCard));
    }
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help.globalPos(), plainToolTip(tip), viewport);
}

int PaintedCardList::cardClickAt(const QPoint& viewportPoint)
{
    const int index = cardAt(viewportPoint);
    if (index < 0)
        return -1;
    const QRectF card = cardViewportRect(index);
    const TaskCardLayout& layout = cardLayoutAt(index);
    if (TaskCardPainter::partAt(layout, QPointF(viewportPoint) - card.topLeft()) ==
        TaskCardPart::reviewerCapsule)
        return -1;
    return index;
}

void PaintedCardList::released(int index, const QMouseEvent& event, QWidget* viewport)
{
    if (index < 0 || cardAt(event.position().toPoint()) != index)
        return;
    if (cardClickAt(event.position().toPoint()) == index) {
        activateCard(index);
        return;
    }
    // cardAt matched but cardClickAt refused, so the release is on the capsule, whose rectangle is
    // relative to the card. Only the release point decides: a press elsewhere on the same card
    // still counts.
    const QRectF capsule = cardLayoutAt(index).reviewerCapsule->translated(cardViewportRect(index).topLeft());
    pressReviewerCapsule(index,
                         QRect(viewport->mapToGlobal(capsule.topLeft().toPoint()), capsule.size().toSize()));
}

bool PaintedCardList::doubleClicked(const QMouseEvent& event)
{
    const int index = cardClickAt(event.position().toPoint());
    if (index < 0)
        return false;
    openCard(index);
    return true;
}

} // namespace zelvane
