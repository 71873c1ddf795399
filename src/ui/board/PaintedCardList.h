#pragma once

#include "core/model/Task.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

class QHelpEvent;
class QKeyEvent;
class QPainter;
class QPalette;
class QScrollBar;
class QMouseEvent;
class QWidget;

namespace zelvane {

struct TaskCardLayout;

// A scroll area that paints its cards instead of holding a widget per card:
// the columns' lists and the grid. What their cards do under the pointer
// (tooltips, clicks, double clicks) is written once here, through the
// card layouts the list keeps. The list also tells screen readers which
// cards are in view; each becomes an accessible child of its viewport.
class PaintedCardList {
public:
    virtual ~PaintedCardList() = default;

    // How far outside its card the keyboard's ring is drawn: a list leaves
    // at least this much room around its cards for the ring to show whole.
    static constexpr int keyboardRingOutset = 3;

    // The indexes of the cards at least partly in view, first to last.
    virtual QList<int> cardsInView() = 0;
    // The index of the card at a viewport point; -1 for none (gaps included).
    virtual int cardAt(const QPoint& viewportPoint) = 0;
    // The card that a click at a viewport point chooses (and a double click
    // opens): -1 for none, and on a card's reviewer capsule, which has a
    // click of its own.
    int cardClickAt(const QPoint& viewportPoint);
    // The index of a task's card; -1 when the list no longer shows it.
    int cardIndex(const QString& taskId) const;
    virtual int cardCount() const = 0;
    virtual const Task& cardTask(int index) const = 0;
    // In viewport coordinates.
    virtual QRectF cardViewportRect(int index) = 0;
    virtual const TaskCardLayout& cardLayoutAt(int index) = 0;
    // The card's visible rows as text.
    virtual QString cardDescription(int index);
    virtual bool isCardSelected(int index) const = 0;
    // The card the keyboard is on; -1 for none.
    virtual int keyboardCard() const = 0;
    // Where the cards are painted.
    virtual QWidget* cardViewport() const = 0;
    // What a click on the card does (select it), a double click (open the
    // full task) and a click on its reviewer capsule (open the picker under
    // `globalRect`).
    virtual void activateCard(int index) = 0;
    virtual void openTask(const Task& task) = 0;
    virtual void pressReviewerCapsule(int index, const QRect& globalRect) = 0;
    void openCard(int index) { openTask(cardTask(index)); }
    // Gives the list the keyboard on a task's card, heard as the list's
    // focused card; false when the list does not show the task.
    bool focusCard(const QString& taskId);

    // Screen readers learn that the cards in view changed (scroll, new
    // tasks, new layout). Cheap when no screen reader listens.
    static void notifyCardsChanged(QWidget* viewport);
    // Makes the viewports of painted card lists report their cards; once
    // per process, from the lists' constructors.
    static void installAccessibility();
    // What a screen reader calls a list of cards: its title and how many
    // cards it holds ("Backlog, 3 tasks").
    static QString listName(const QString& title, qsizetype count);

protected:
    // The cards changed: where each task's card is will be looked up again
    // when `cardIndex` is next asked (a search keystroke changes every
    // column's cards, most of which nobody asks about before the next).
    void forgetCardIndex() { m_cardIndexValid = false; }
    // Screen readers learn that the keyboard is on another card: it becomes
    // the focused, selected child of the list. `later` waits for the event
    // loop's next turn, so that the list's own focus comes first.
    void announceKeyboardCard(bool later = false);
    // The ring around the card the keyboard is on (drawn
    // `keyboardRingOutset` outside the card).
    static void paintKeyboardRing(QPainter& painter, const QRectF& card, const QPalette& palette);
    // Scrolls so that a card (viewport coordinates) shows whole where it
    // fits, leaving `padding` at the edge it comes in from.
    static void scrollCardIntoView(QScrollBar* bar, const QRectF& card, int viewportHeight, qreal padding);
    // A zoom step holds one card in its place in the view: the keyboard's
    // card while the list has the keyboard and shows it, so that the card
    // being worked on stays in view, else (once the list is scrolled) the
    // first card in view. Asked before the zoom changes, with the cards
    // still laid out at the old zoom; a second step before the new layout
    // keeps the first one's card.
    void holdCardThroughZoom(bool hasKeyboard, bool scrolled, qreal zoom);
    struct HeldCard {
        int index = -1;
        // Where its top goes in the view, at the new zoom.
        qreal top = 0;
        // The keyboard's card: it must show whole.
        bool keyboard = false;
    };
    // After the new layout: the held card, if it is still in the list.
    std::optional<HeldCard> takeHeldCard(qreal zoom);
    // A key on a list with the keyboard. It acts on the keyboard's own card
    // (`ownCard`), else the selected one, else the first in view: Home and
    // End go to the first and last card, Space chooses the card (as a
    // click), Return opens it (as a double click); `arrow` gives the card an
    // arrow key goes to from there (`fresh`: the list had no card of its
    // own yet), -1 for a key it does not use. `moveTo` makes a card the
    // keyboard's. False when the key is not one of these.
    bool cardKey(const QKeyEvent& event, int count, int ownCard, const std::optional<QString>& selected,
                 const std::function<int(int key, int from, bool fresh)>& arrow,
                 const std::function<void(int)>& moveTo);
    // The layout of the cards is redone once, when next needed (a paint, a
    // hit test, the event loop's next turn), however many of its inputs
    // changed before: a zoom step changes both the zoom and the width.
    void invalidateLayout(QWidget* viewport);
    bool layoutValid() const { return m_layoutValid; }
    void markLaidOut() { m_layoutValid = true; }
    // Lays the cards out if they are not. Any question about where cards
    // are may do so, which is why `cardsInView`, `cardAt` and
    // `cardViewportRect` are not const.
    virtual void ensureLayout() = 0;
    // Makes a card the keyboard's: its ring shows and it scrolls into view;
    // with `announce`, screen readers hear it at once.
    virtual void setCurrentCard(int index, bool announce) = 0;
    // Whether layout left for idle time may go on now. All lists share one
    // budget, the first half of every frame (16 ms), so that however many
    // lists have cards left to lay out, input, paints and replies keep the
    // other half.
    static bool idleLayoutAllowed();

    // Shows the tooltip of the card part under the pointer, or hides it.
    void showCardToolTip(const QHelpEvent& help, QWidget* viewport);
    // A left button released at `event` after a press on card `index`: a
    // click on the card or on its reviewer capsule, unless the pointer left
    // the card.
    void released(int index, const QMouseEvent& event, QWidget* viewport);
    // A double click that reached the list itself: opens the card under
    // the pointer. (The board screen takes a real double click on a card
    // before the list does, at the card its first press landed on.)
    // Returns false where no card was hit.
    bool doubleClicked(const QMouseEvent& event);

private:
    struct HeldTask {
        QString taskId;
        // From the top of the view, at zoom 1.
        qreal offset = 0;
        bool keyboard = false;
    };
    std::optional<HeldTask> m_held;
    mutable QHash<QString, int> m_cardIndex;
    mutable bool m_cardIndexValid = false;
    bool m_layoutValid = false;
    bool m_layoutPosted = false;
};

} // namespace zelvane
