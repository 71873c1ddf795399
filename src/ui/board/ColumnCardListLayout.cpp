#include "ui/board/ColumnCardList.h"

#include "core/board/BoardStore.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QSet>

// How a column's cards are placed: cards with a known height take it, the
// others a guessed one until they are laid out, those in view at once and
// the rest while the event loop is idle.

namespace zelvane {

void ColumnCardList::ensureLayout()
{
    if (!layoutValid())
        layOutCards();
    else
        settleCardsInView();
}

void ColumnCardList::layOutCards()
{
    markLaidOut();
    m_refineTimer.stop();
    const qsizetype count = m_tasks.tasks.size();
    m_layout.setWidth(viewport()->width());
    m_layout.setSpacing(8 * m_style.zoom);
    m_layout.setHeadingHeight(QFontMetricsF(headingFont()).height() + 4 * m_style.zoom);
    // Cards laid out before at another width or zoom keep their scaled
    // height for now, and cards never laid out take a height guessed from
    // their rows: only those in view are laid out at once, the others a few
    // at a time while the event loop is idle. Opening a long column, or a
    // zoom step on one, then costs what the cards in view cost.
    const bool reviewers = m_showReviewers;
    const QList<BoardMember>& members = boardMembers();
    const qreal width = cardWidth();
    const TaskCardLayout::HeightGuess guess(width, m_style, reviewers);
    bool estimated = false;
    QList<qreal> heights(count);
    QList<bool> headings(count);
    m_exactHeights.fill(true, count);
    for (qsizetype i = 0; i < count; ++i) {
        const Task& task = m_tasks.tasks[i];
        headings[i] = m_tasks.headings[i].has_value();
        const qsizetype position = knownPosition(i);
        if (position >= 0 && m_known.byPosition[position] >= 0) {
            heights[i] = m_known.byPosition[position];
        } else if (const std::optional<qreal> kept =
                       m_cache.exactHeight(task, width, m_style, reviewers, members)) {
            heights[i] = *kept;
            if (position >= 0)
                m_known.byPosition[position] = *kept;
        } else {
            const std::optional<qreal> scaled = m_cache.estimatedHeight(task, m_style.zoom);
            heights[i] = scaled ? *scaled : guess(task);
            m_exactHeights[i] = false;
            estimated = true;
        }
    }
    m_layout.setItems(std::move(heights), std::move(headings));
    // Every card before `m_refineFrom` has its own height.
    m_refineFrom = estimated ? 0 : count;
    m_scrollRemainder = 0;
    updateScrollBar();
    const std::optional<HeldCard> held = takeHeldCard(m_style.zoom);
    if (held)
        scrollTo(m_layout.itemRect(held->index).top() - held->top);
    settleCardsInView();
    if (held && held->keyboard)
        bringCardIntoView(held->index);
    trimLayouts();
    viewport()->update();
    notifyCardsChanged(viewport());
    if (estimated)
        m_refineTimer.start();
    showLayingOut();
}

bool ColumnCardList::layOutStandIn(qsizetype index, bool keepLayout)
{
    if (m_exactHeights[index])
        return false;
    const qreal height = keepLayout ? cardLayout(m_tasks.tasks[index]).size.height()
                                    : m_cache.measure(m_tasks.tasks[index], cardWidth(), m_style,
                                                      m_showReviewers, boardMembers());
    // The next question about where cards are places the cards below anew.
    m_layout.setItemHeight(int(index), height);
    if (const qsizetype position = knownPosition(index); position >= 0)
        m_known.byPosition[position] = height;
    m_exactHeights[index] = true;
    return true;
}

qsizetype ColumnCardList::knownPosition(qsizetype index)
{
    if (m_showReviewers)
        return -1;
    // The list's cards are picked from the store's list, which they keep
    // alive: a card lying within the store's current list is one of its
    // tasks, at that position.
    const QList<Task>& all = m_store->tasks();
    const Task* card = &m_tasks.tasks[index];
    if (card < all.constData() || card >= all.constData() + all.size())
        return -1;
    const qreal width = cardWidth();
    if (m_known.list.constData() != all.constData() || m_known.list.size() != all.size() ||
        m_known.width != width || m_known.zoom != m_style.zoom) {
        m_known.list = all;
        m_known.width = width;
        m_known.zoom = m_style.zoom;
        m_known.byPosition.fill(-1, all.size());
    }
    return card - all.constData();
}

void ColumnCardList::trimLayouts()
{
    // The lines of text of a card are only needed to paint it or hit-test
    // it; a long column keeps them for the cards in view and a view's
    // height either side.
    const qreal reach = viewport()->height();
    const qreal top = verticalScrollBar()->value() - reach;
    const qreal bottom = verticalScrollBar()->value() + 2 * reach;
    QSet<QString> keep;
    for (int i = m_layout.firstVisibleIndex(top), last = m_layout.lastVisibleIndex(bottom); i <= last; ++i)
        keep.insert(m_tasks.tasks[i].id);
    if (m_cache.layoutsKept() > 2 * keep.size() + 16)
        m_cache.dropLayoutsExcept(keep);
}

bool ColumnCardList::settleCardsInView()
{
    if (m_refineFrom >= m_layout.count())
        return false; // no stand-ins left: hit tests and paints cost nothing more
    // Laying out a card in view moves the ones below it, which can bring
    // another stand-in into view: repeat until the view holds none.
    bool any = false;
    for (int pass = 0; pass < 16; ++pass) {
        bool laidOut = false;
        for (const int i : rowsInView())
            laidOut = layOutStandIn(i, true) || laidOut;
        if (!laidOut)
            return any;
        any = true;
        updateScrollBar();
    }
    return any;
}

void ColumnCardList::refineSome()
{
    if (!layoutValid() || m_store->isLoading())
        return; // the next layout starts over, or the load's end resumes
    // The first card in view stays where it is while the cards above it
    // change height.
    const QList<int> inView = rowsInView();
    const int anchor = inView.isEmpty() ? -1 : inView.first();
    const qreal offset =
        anchor >= 0 ? m_layout.itemRect(anchor).top() - (verticalScrollBar()->value() + m_scrollRemainder)
                    : 0;
    // Where that card is painted: the picture scrolls by whole pixels.
    const auto paintedAt = [this, anchor] {
        return m_layout.itemRect(anchor).top() - verticalScrollBar()->value();
    };
    const qreal shownAt = anchor >= 0 ? paintedAt() : 0;
    qsizetype first = -1;
    qsizetype i = m_refineFrom;
    for (; i < m_layout.count() && idleLayoutAllowed(); ++i)
        if (layOutStandIn(i, false) && first < 0)
            first = i;
    m_refineFrom = i;
    if (first >= 0) {
        updateScrollBar();
        // Cards laid out below the view change only the scroll range: the
        // view shows what it showed.
        if (inView.isEmpty() || first <= inView.last()) {
            // Cards laid out above the view move it by as much as they
            // changed: the cards in view stay where they were, and so does
            // the picture, which is repainted only when something in view
            // moved. What whole-pixel scrolling cannot follow stays under a
            // pixel (the remainder is carried), and the next paint draws it.
            bool moved = anchor < 0;
            if (anchor >= 0) {
                m_scrollKeepsPicture = true;
                scrollTo(m_layout.itemRect(anchor).top() - offset);
                m_scrollKeepsPicture = false;
                moved = qAbs(paintedAt() - shownAt) >= 1;
            }
            if (settleCardsInView() || moved)
                viewport()->update();
            notifyCardsChanged(viewport());
        }
    }
    if (m_refineFrom < m_layout.count())
        m_refineTimer.start();
    showLayingOut();
}

void ColumnCardList::showLayingOut()
{
    const bool layingOut = !layoutValid() || m_refineFrom < m_layout.count();
    if (property("layingOut").toBool() != layingOut)
        setProperty("layingOut", layingOut);
}

void ColumnCardList::scrollTo(qreal position)
{
    // The scroll position is whole pixels: what rounding took is kept, so
    // that many small moves do not drift the view by as many pixels.
    verticalScrollBar()->setValue(qRound(position));
    m_scrollRemainder = position - verticalScrollBar()->value();
}

QList<int> ColumnCardList::rowsInView()
{
    const qreal top = verticalScrollBar()->value();
    QList<int> out;
    for (int i = m_layout.firstVisibleIndex(top),
             last = m_layout.lastVisibleIndex(top + viewport()->height());
         i <= last; ++i)
        out.append(i);
    return out;
}

} // namespace zelvane
