#pragma once

#include "core/board/BoardStoreRef.h"
#include "core/board/CardListLayouter.h"
#include "core/board/ColumnTasks.h"
#include "ui/board/BoardPanSurface.h"
#include "ui/board/PaintedCardList.h"
#include "ui/board/TaskCardCache.h"
#include "ui/board/TaskCardPainter.h"
#include "ui/kit/FocusRing.h"

#include <QAbstractScrollArea>
#include <QTimer>
#include <optional>

namespace zelvane {

class BoardStore;

// The scrolling list of one column's cards. It paints only the cards in
// view, through the one card painter, from a layout kept until the tasks,
// the width, the zoom or the reviewer setting change; there is no widget per
// card. Clicks, double clicks, tooltips, the context menu, drags and the
// insertion bar all go through that layout.
class ColumnCardList : public QAbstractScrollArea, public BoardPanExcludedArea, public PaintedCardList {
    Q_OBJECT

public:
    ColumnCardList(BoardStore& store, QWidget* parent = nullptr);

    // The cards to show; the layout is rebuilt only when the list changed.
    void setTasks(const ColumnTasks& tasks);
    const ColumnTasks& tasks() const { return m_tasks; }
    void setZoom(qreal zoom);
    void setSelectedTaskId(const std::optional<QString>& id);
    void setShowReviewers(bool show);
    // Whether the signed-in user may assign reviewers from the capsule.
    void setReviewersAssignable(bool assignable);
    // Whether cards start task drags (the grid's do not).
    void setDragEnabled(bool enabled) { m_dragEnabled = enabled; }

    int cardAt(const QPoint& viewportPoint) override;
    // A card's rectangle in viewport coordinates.
    QRectF cardRect(int index);
    // The insertion bar above (`top`) or below a card; none hides it.
    void setInsertionBar(std::optional<std::pair<int, bool>> cardAndTop);

    // Gives the list the keyboard with the card nearest `viewportY` as its
    // current card (arrow keys coming from a neighbouring column).
    void focusCardNear(qreal viewportY);

    // Presses on cards never pan the board; the gaps and the space below
    // the last card do.
    bool excludesPanAt(const QPoint& point) override;

    QList<int> cardsInView() override;
    int cardCount() const override { return int(m_tasks.tasks.size()); }
    const Task& cardTask(int index) const override { return m_tasks.tasks[index]; }
    QRectF cardViewportRect(int index) override { return cardRect(index); }
    const TaskCardLayout& cardLayoutAt(int index) override { return cardLayout(m_tasks.tasks[index]); }
    bool isCardSelected(int index) const override
    {
        return m_selected && *m_selected == m_tasks.tasks[index].id;
    }
    int keyboardCard() const override { return currentCard(); }
    QWidget* cardViewport() const override { return viewport(); }
    void activateCard(int index) override { emit taskClicked(m_tasks.tasks[index]); }
    void openTask(const Task& task) override { emit taskDoubleClicked(task); }
    void pressReviewerCapsule(int index, const QRect& globalRect) override
    {
        emit reviewerCapsuleClicked(m_tasks.tasks[index], globalRect);
    }

    // Card list geometry: padding around the list, space between rows.
    static constexpr qreal listPadding = 4;

signals:
    void taskClicked(const Task& task);
    void taskDoubleClicked(const Task& task);
    // `fromKeyboard`: the menu key asked, not the pointer.
    void contextMenuRequested(const Task& task, const QPoint& globalPos, bool fromKeyboard);
    void reviewerCapsuleClicked(const Task& task, const QRect& globalRect);
    void dragStarted(const QString& taskId);
    // Left (-1) or right (+1) was pressed on the current card at `viewportY`.
    void keyboardStepOut(int direction, qreal viewportY);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static QFont headingFont();
    void ensureLayout() override;
    void layOutCards();
    // Lays out a card that only has a stand-in height; false when it had
    // its own. Without `keepLayout` only its height is kept.
    bool layOutStandIn(qsizetype index, bool keepLayout);
    // Forgets the layouts of cards far from the view.
    void trimLayouts();
    // Lays out the cards in view that only have a stand-in height yet;
    // whether there were any.
    bool settleCardsInView();
    // Lays out some more of the cards out of view, for a few milliseconds.
    void refineSome();
    // The layout is redone when next needed; the cards out of view follow
    // while idle.
    void relayout();
    // Keeps the "layingOut" property true while cards still wait for their
    // layout (their heights guessed or scaled), so that whoever measures
    // what follows an opening or a zoom step can wait for the idle layout
    // to end instead of for a guessed time.
    void showLayingOut();
    QList<int> rowsInView();
    // Scrolls to a position in fractions of a pixel.
    void scrollTo(qreal position);
    const QList<BoardMember>& boardMembers() const;
    void updateScrollBar();
    qreal cardWidth() const;
    void startDrag(int index);
    int currentCard() const;
    void setCurrentCard(int index, bool announce = true) override;
    // Scrolls the list until the card shows whole, where it fits.
    void bringCardIntoView(int index);
    // Scrolls the board (every scroll area around the list) to the card the
    // keyboard is on; with `evenWhenInPart` false only when none of it shows.
    void revealCurrentCard(bool evenWhenInPart = true);
    const TaskCardLayout& cardLayout(const Task& task);

    BoardStoreRef m_store;
    ColumnTasks m_tasks;
    TaskCardCache m_cache;
    TaskCardStyle m_style = TaskCardStyle::forZoom(1.0);
    CardListLayouter m_layout;
    // Per card: laid out, not a height scaled from another zoom or width or
    // guessed from its rows.
    QList<bool> m_exactHeights;
    // The height each task of the store's list was laid out at, by its
    // position there (negative: not yet), for one list, width, zoom and
    // reviewer setting: a search keystroke picks the column's cards again
    // from the same list, and looking each one up by id in the card cache
    // and comparing it with the task it was laid out for cost a 10,000-task
    // board more than the rest of the keystroke.
    // The list is held, so that its address names it alone: while held it
    // is neither freed nor written in place (a write copies it first).
    struct KnownHeights {
        QList<Task> list;
        qreal width = 0;
        qreal zoom = 0;
        QList<qreal> byPosition;
    };
    KnownHeights m_known;
    // The position of the list's card `index` in the store's list; -1 when
    // the heights cannot be kept by position (reviewers shown: their
    // summaries follow the members, not the list).
    qsizetype knownPosition(qsizetype index);
    QTimer m_refineTimer;
    qsizetype m_refineFrom = 0;
    // A scroll that follows the cards above the view as they are laid out:
    // the view shows what it showed, so it is not repainted for it.
    bool m_scrollKeepsPicture = false;
    qreal m_scrollRemainder = 0;
    std::optional<QString> m_selected;
    bool m_showReviewers = false;
    bool m_dragEnabled = true;
    std::optional<std::pair<int, bool>> m_bar;
    // The card the keyboard is on, kept by task id through reloads; its ring
    // shows only while the keyboard, not the pointer, moved the focus.
    QString m_current;
    FocusRing m_focusRing;

    // A press on a card, until it turns into a click or a drag.
    int m_pressed = -1;
    QPoint m_pressPos;
    bool m_doubleClicked = false;
};

} // namespace zelvane
