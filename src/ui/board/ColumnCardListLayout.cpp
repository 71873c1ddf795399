#include "ui/board/ColumnCardList.h"

#include "core/board/BoardStore.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QSet>

// How a column's cards are placed: cards with a known height take it, the
// others a guessed one until they are laid out, those in view at once and
// the rest while the event loop is idle.

namespace zelvane {

void ColumnCardList::ensureLayout() const
{
    auto* self = const_cast<ColumnCardList*>(this);
    if (!layoutValid())
        self->layOutCards();
    else
        self->settleCardsInView();
}

void ColumnCardList::layOutCards()
{
    markLaidOut();
    m_refineTimer.stop();
    m_rows.resize(m_tasks.tasks.size());
    // Cards laid out before at another width or zoom keep their scaled
    // height for now, and cards never laid out take a height guessed from
    // their rows: only those in view are laid out at once, the others a few
    // at a time while the event loop is idle. Opening a long column, or a
    // zoom step on one, then costs what the cards in view cost.
    const bool reviewers = m_showReviewers;
    const QList<BoardMember>& members = boardMembers();
    const qreal width = cardWidth();
    bool estimated = false;
    for (qsizetype i = 0; i < m_tasks.tasks.size(); ++i) {
        const Task& task = m_tasks.tasks[i];
        Row& row = m_rows[i];
        row.exact = true;
        if (const std::optional<qreal> kept = m_cache.exactHeight(task, width, m_style, reviewers, members)) {
            row.height = *kept;
        } else {
            const std::optional<qreal> scaled = m_cache.estimatedHeight(task, m_style.zoom);
            row.height = scaled ? *scaled : TaskCardLayout::estimatedHeight(task, width, m_style, reviewers);
            row.exact = false;
            estimated = true;
        }
    }
    placeRows(0);
    m_laidOutWidth = viewport()->width();
    // Every row before `m_refineFrom` has its own height.
    m_refineFrom = estimated ? 0 : m_rows.size();
    m_scrollRemainder = 0;
    updateScrollBar();
    if (const std::optional<ZoomAnchor> anchor = std::exchange(m_anchor, std::nullopt)) {
        if (const int index = cardIndex(anchor->taskId); index >= 0)
            scrollTo(m_rows[index].cardTop - anchor->offset * m_style.zoom);
    }
    settleCardsInView();
    trimLayouts();
    viewport()->update();
    notifyCardsChanged(viewport());
    if (estimated)
        m_refineTimer.start();
}

void ColumnCardList::placeRows(qsizetype from)
{
    const qreal spacing = 8 * m_style.zoom;
    const qreal headingHeight = QFontMetricsF(headingFont()).height() + 4 * m_style.zoom;
    qreal y = from == 0 ? listPadding : m_rows[from - 1].cardTop + m_rows[from - 1].height;
    for (qsizetype i = from; i < m_rows.size(); ++i) {
        if (i > 0)
            y += spacing;
        Row& row = m_rows[i];
        row.top = y;
        if (m_tasks.headings[i])
            y += headingHeight;
        row.cardTop = y;
        y += row.height;
    }
    m_contentHeight = y + listPadding;
}

bool ColumnCardList::layOutStandIn(qsizetype index, bool keepLayout)
{
    Row& row = m_rows[index];
    if (row.exact)
        return false;
    row.height = keepLayout ? cardLayout(m_tasks.tasks[index]).size.height()
                            : m_cache.measure(m_tasks.tasks[index], cardWidth(), m_style, m_showReviewers,
                                              boardMembers());
    row.exact = true;
    return true;
}

void ColumnCardList::trimLayouts()
{
    // The lines of text of a card are only needed to paint it or hit-test
    // it; a long column keeps them for the cards in view and a view's
    // height either side.
    const qreal reach = viewport()->height();
    const qreal top = verticalScrollBar()->value() - reach;
    const qreal bottom = verticalScrollBar()->value() + 2 * reach;
    auto it = std::upper_bound(m_rows.begin(), m_rows.end(), top,
                               [](qreal v, const Row& r) { return v < r.cardTop + r.height; });
    QSet<QString> keep;
    for (; it != m_rows.end() && it->cardTop < bottom; ++it)
        keep.insert(m_tasks.tasks[it - m_rows.begin()].id);
    if (m_cache.layoutsKept() > 2 * keep.size() + 16)
        m_cache.dropLayoutsExcept(keep);
}

void ColumnCardList::settleCardsInView()
{
    if (m_refineFrom >= m_rows.size())
        return; // no stand-ins left: hit tests and paints cost nothing more
    // Laying out a card in view moves the ones below it, which can bring
    // another stand-in into view: repeat until the view holds none.
    for (int pass = 0; pass < 16; ++pass) {
        qsizetype first = -1;
        for (const int i : rowsInView())
            if (layOutStandIn(i, true) && first < 0)
                first = i;
        if (first < 0)
            return;
        placeRows(first);
        updateScrollBar();
    }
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
        anchor >= 0 ? m_rows[anchor].cardTop - (verticalScrollBar()->value() + m_scrollRemainder) : 0;
    qsizetype first = -1;
    qsizetype i = m_refineFrom;
    for (; i < m_rows.size() && idleLayoutAllowed(); ++i)
        if (layOutStandIn(i, false) && first < 0)
            first = i;
    m_refineFrom = i;
    if (first >= 0) {
        placeRows(first);
        updateScrollBar();
        // Cards laid out below the view change only the scroll range: the
        // view shows what it showed.
        if (inView.isEmpty() || first <= inView.last()) {
            if (anchor >= 0)
                scrollTo(m_rows[anchor].cardTop - offset);
            settleCardsInView();
            viewport()->update();
            notifyCardsChanged(viewport());
        }
    }
    if (m_refineFrom < m_rows.size())
        m_refineTimer.start();
}

void ColumnCardList::scrollTo(qreal position)
{
    // The scroll position is whole pixels: what rounding took is kept, so
    // that many small moves do not drift the view by as many pixels.
    verticalScrollBar()->setValue(qRound(position));
    m_scrollRemainder = position - verticalScrollBar()->value();
}

QList<int> ColumnCardList::rowsInView() const
{
    const qreal top = verticalScrollBar()->value();
    const qreal bottom = top + viewport()->height();
    QList<int> out;
    auto it = std::upper_bound(m_rows.begin(), m_rows.end(), top,
                               [](qreal v, const Row& r) { return v < r.cardTop + r.height; });
    for (; it != m_rows.end() && it->cardTop < bottom; ++it)
        out.append(int(it - m_rows.begin()));
    return out;
}

} // namespace zelvane
