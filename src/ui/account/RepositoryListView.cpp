/*
 * Paints a scrolling list of repositories and handles its mouse, keyboard and tooltips without
 * child widgets per row. setRepos() turns the repositories into rows, picks the current link, and
 * then refreshes the scroll range, the size hint and the accessibility interface. Painting, hit
 * testing and scrolling share one geometry: a row's top is its index times row height plus
 * spacing, less the scroll bar's value. The current row is either -1 or a row with a link, and the
 * keyboard moves it from link to link.
 */
#include "ui/account/RepositoryListView.h"

#include "core/account/RepositoryLinks.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "ui/account/AccountStyle.h"
#include "ui/account/RepositoryListAccessible.h"
#include "ui/kit/Icons.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Theme.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace zelvane {

RepositoryListView::RepositoryListView(const QString& provider, QWidget* parent)
    : QAbstractScrollArea(parent), m_provider(provider)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves arrive only while a button is held, and the cursor couldn't change
    // over a link.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
    // Installed before the name is set: setting it makes the interface.
    RepositoryListAccessible::install();
    setAccessibleName(Tr::tr("Repositories"));
}

void RepositoryListView::setRepos(const QList<GitHubRepo>& repos)
{
    // The name is copied before the rows are cleared, because the old index means nothing in the
    // new list.
    const QString currentName = m_current >= 0 ? m_rows[m_current].name : QString();
    m_rows.clear();
    m_rows.reserve(repos.size());
    for (const GitHubRepo& repo : repos)
        m_rows.append(
            {repo.displayName(), repo.private_.value_or(false), RepositoryLinks::repoURL(m_provider, repo)});
    // The keyboard stays on the same repository when a filter or a refresh
    // keeps it, else goes to the first link.
    int current = -1;
    // The kept row must still have a link, or the keyboard would sit on something it can't open.
    // When several rows share the name, the last one is taken.
    for (int i = 0; i < m_rows.size() && !currentName.isEmpty(); ++i)
        if (m_rows[i].url && m_rows[i].name == currentName)
            current = i;
    m_current = current >= 0 ? current : linkRowFrom(-1, 1);
    // Only a list with a link to open takes a Tab stop.
    setFocusPolicy(m_current >= 0 ? Qt::StrongFocus : Qt::NoFocus);
    // The range depends on the row count; the scroll bar pulls its value back when a shorter list
    // no longer reaches that far.
    updateScrollRange();
    updateGeometry();
    viewport()->update();
    RepositoryListAccessible::rowsChanged(this);
}

void RepositoryListView::setEmptyText(const QString& text)
{
    m_emptyText = text;
    updateScrollRange();
    updateGeometry();
    viewport()->update();
}

void RepositoryListView::setMaximumContentHeight(int height)
{
    m_maxContentHeight = height;
    updateGeometry();
}

int RepositoryListView::rowHeight() const
{
    return qMax(fontMetrics().height(), AccountStyle::repoLinkSymbol) + AccountStyle::repoRowRoom;
}

int RepositoryListView::contentHeight() const
{
    // The empty text takes the room of one row, so an empty list with a message still asks for
    // height.
    const int rows = int(m_rows.size()) + (m_rows.isEmpty() && !m_emptyText.isEmpty() ? 1 : 0);
    // There is one gap fewer than there are rows: 3 rows of height 20 with a spacing of 4 make 3 *
    // 20 + 2 * 4 = 68.
    return rows == 0 ? 0 : rows * rowHeight() + (rows - 1) * AccountStyle::repoRowSpacing;
}

QSize RepositoryListView::sizeHint() const
{
    int h = contentHeight();
    if (m_maxContentHeight > 0)
        h = qMin(h, m_maxContentHeight);
    // The minimum height is applied last, so it wins over a smaller cap.
    return {240, qMax(h, minimumHeight())};
}

QSize RepositoryListView::minimumSizeHint() const
{
    return {80, minimumHeight()};
}

void RepositoryListView::updateScrollRange()
{
    // The range is what doesn't fit: content of 300 in a viewport of 200 scrolls from 0 to 100,
    // and content that fits gives 0 to 0.
    verticalScrollBar()->setRange(0, qMax(0, contentHeight() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(rowHeight());
}

void RepositoryListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The viewport's height is part of the range and the page step, so both are worked out again
    // after each resize.
    updateScrollRange();
}

QRect RepositoryListView::linkRect(int row) const
{
    if (row < 0 || row >= m_rows.size() || !m_rows[row].url)
        return {};
    // With a row height of 20, a spacing of 4 and the bar at 30, row 2 starts at 2 * 24 - 30 = 18.
    const int top = row * (rowHeight() + AccountStyle::repoRowSpacing) - verticalScrollBar()->value();
    return QRect(viewport()->width() - AccountStyle::repoLinkSymbol - 2,
                 top + (rowHeight() - AccountStyle::repoLinkSymbol) / 2, AccountStyle::repoLinkSymbol,
                 AccountStyle::repoLinkSymbol);
}

QRect RepositoryListView::rowRect(int row) const
{
    const int top = row * (rowHeight() + AccountStyle::repoRowSpacing) - verticalScrollBar()->value();
    return QRect(0, top, viewport()->width(), rowHeight());
}

int RepositoryListView::linkRowFrom(int row, int step) const
{
    // The search starts one step past the given row, so -1 with step 1 begins at the first row,
    // and the row count with step -1 at the last. It doesn't wrap around.
    for (int i = row + step; i >= 0 && i < m_rows.size(); i += step)
        if (m_rows[i].url)
            return i;
    return -1;
}

void RepositoryListView::setCurrent(int row)
{
    // A negative row means no link was found that way, so the keyboard stays where it is.
    if (row < 0)
        return;
    if (row != m_current) {
        m_current = row;
        viewport()->update();
    }
    // Bring the link into view.
    const QRect r = rowRect(row);
    // A top of -12 scrolls up by 12. QRect's bottom is its last pixel, hence the extra 1: a row of
    // height 20 at 190 ends at 209, so in a viewport of 200 it scrolls by 10 and then ends at 199.
    QScrollBar* bar = verticalScrollBar();
    if (r.top() < 0)
        bar->setValue(bar->value() + r.top());
    else if (r.bottom() > viewport()->height())
        bar->setValue(bar->value() + r.bottom() - viewport()->height() + 1);
    // Announced only while the list has focus, so readers aren't told of a move the keyboard isn't
    // part of.
    if (hasFocus())
        RepositoryListAccessible::focusMoved(this, row);
}

void RepositoryListView::openRow(int row)
{
    // The check lets callers pass m_current even when it is -1.
    if (row >= 0 && row < m_rows.size() && m_rows[row].url)
        Browser::open(*m_rows[row].url);
}

int RepositoryListView::rowAt(const QPoint& pos) const
{
    const int y = pos.y() + verticalScrollBar()->value();
    // The gap under a row counts as part of it: with a height of 20 and a spacing of 4, a y of 22
    // is still row 0. Callers that need the arrow itself test linkRect() as well.
    const int row = y / (rowHeight() + AccountStyle::repoRowSpacing);
    return row >= 0 && row < m_rows.size() ? row : -1;
}

void RepositoryListView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    const int h = rowHeight();
    const int offset = verticalScrollBar()->value();
    const int width = viewport()->width();
    if (m_rows.isEmpty()) {
        if (!m_emptyText.isEmpty()) {
            p.setFont(Theme::font(Theme::TextStyle::callout));
            p.setPen(Theme::muted(pal));
            p.drawText(QRect(0, -offset, width, h), Qt::AlignVCenter | Qt::AlignLeft, m_emptyText);
        }
        return;
    }
    // Starts at the row the viewport's top edge cuts: an offset of 50 with 24 per row gives row 2.
    // The loop ends at the first row below the viewport.
    const int first = qMax(0, offset / (h + AccountStyle::repoRowSpacing));
    for (int i = first; i < m_rows.size(); ++i) {
        const int top = i * (h + AccountStyle::repoRowSpacing) - offset;
        if (top > viewport()->height())
            break;
        const Row& row = m_rows[i];
        Icons::paint(p,
                     QRectF(0, top + (h - AccountStyle::repoSymbol) / 2.0, AccountStyle::repoSymbol,
                            AccountStyle::repoSymbol),
                     row.isPrivate ? QStringLiteral("lock.fill") : QStringLiteral("book.closed"),
                     Theme::muted(pal));
        const int textLeft = AccountStyle::repoSymbol + 8;
        // The text ends 8 pixels before the arrow, which itself stands 2 pixels from the edge;
        // without a link it runs the full width.
        const int textRight = row.url ? width - AccountStyle::repoLinkSymbol - 10 : width;
        p.setPen(Theme::ink(pal));
        // The painter must use the widget's font, since fontMetrics() measures with that one when
        // it shortens the name.
        p.setFont(font());
        p.drawText(QRect(textLeft, top, textRight - textLeft, h), Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(row.name, Qt::ElideMiddle, textRight - textLeft));
        if (row.url)
            Icons::paint(p, QRectF(linkRect(i)), QStringLiteral("arrow.up.right.square"),
                         Theme::primary(pal));
        if (i == m_current && m_focusRing.shows(this))
            Theme::paintFocusRing(p, QRectF(linkRect(i)).adjusted(-3, -3, 3, 3), 5, pal);
    }
}

void RepositoryListView::keyPressEvent(QKeyEvent* event)
{
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        target = linkRowFrom(m_current, -1);
        break;
    case Qt::Key_Down:
        target = linkRowFrom(m_current, 1);
        break;
    case Qt::Key_Home:
        target = linkRowFrom(-1, 1);
        break;
    case Qt::Key_End:
        // Starts one past the last row, so the last row itself is considered.
        target = linkRowFrom(int(m_rows.size()), -1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The Enter key on the number pad carries the keypad modifier, so that counts as a plain
        // press. Other combinations go to the base class.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            openRow(m_current);
            return;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    m_focusRing.keyUsed();
    setCurrent(target);
}

void RepositoryListView::focusInEvent(QFocusEvent* event)
{
    m_focusRing.focusIn(event);
    QAbstractScrollArea::focusInEvent(event);
    if (m_current < 0)
        m_current = linkRowFrom(-1, 1);
    // Called even when the row is unchanged: it scrolls the row into view and announces it. It
    // repaints only on a change of row, so the update below is needed for the focus ring.
    setCurrent(m_current);
    viewport()->update();
}

void RepositoryListView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void RepositoryListView::mouseMoveEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    // linkRect() is empty for a row without a link and so contains no point.
    const bool overLink = row >= 0 && linkRect(row).contains(event->position().toPoint());
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void RepositoryListView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos);
    // A link opens on release of the left button over the arrow; a click on the name falls through
    // to the base class.
    if (event->button() == Qt::LeftButton && row >= 0 && linkRect(row).contains(pos)) {
        setCurrent(row);
        openRow(row);
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

bool RepositoryListView::viewportEvent(QEvent* event)
{
    // Help events carry viewport positions, the same system rowAt() and linkRect() use. Away from
    // an arrow a tooltip still showing is hidden, and true ends the event here in both cases.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        if (row >= 0 && linkRect(row).contains(help->pos()))
            QToolTip::showText(help->globalPos(), plainToolTip(Tr::tr("Open ") + m_rows[row].name),
                               viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace zelvane
