/*
 * Draws a list of checks in one widget instead of a set of widgets per row, so that long lists
 * stay cheap to lay out and paint. Row positions are worked out per width, cached, and shared by
 * painting, hit testing and tooltips. One real "Details" button moves to the active row, following
 * the pointer or the arrow keys, while the other linked rows get a painted likeness taken from a
 * hidden template. What depends on the font is gathered in forgetLayout(), which must run before
 * any geometry is asked for and again when the font or style changes.
 */
#include "ui/pullrequests/PRCheckRows.h"

#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/text/LinkAddress.h"
#include "ui/kit/Button.h"
#include "ui/kit/Icons.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Surface.h"
#include "ui/kit/Theme.h"
#include "ui/pullrequests/PRCheckRowsAccessible.h"
#include "ui/pullrequests/PRChecksView.h"
#include "ui/pullrequests/PullRequestStyle.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cmath>

namespace zelvane {

namespace {

// The name is measured and drawn as a word-wrapped plain-text label would.
constexpr int checkMeasureFlags = Qt::AlignLeft | Qt::TextExpandTabs | Qt::TextWordWrap;
// The wrapping flags are shared with the measuring ones on purpose: if they differed, a name could
// break at other places when drawn than when its row's height was computed.
constexpr int checkDrawFlags = checkMeasureFlags | Qt::AlignVCenter | Qt::TextForceLeftToRight;

// Picks the icon's colour from the state word. A word not listed here, the empty one included,
// gets the muted colour rather than counting as a success or a failure.
QColor checkTint(const QString& state, const QPalette& palette)
{
    if (state == u"success" || state == u"completed")
        return Theme::success(palette);
    if (state == u"failure" || state == u"error" || state == u"cancelled")
        return Theme::destructive(palette);
    return Theme::muted(palette);
}

// One past the last character with an entry in the advance table, which therefore has 592 places.
constexpr char16_t checkLatinEnd = 0x250;

// An upper bound of a name's single-line width from its letters' advances,
// without shaping it: kerning only ever takes a little off, so a name whose
// bound fits the room surely fits on one line. Text of one font's Latin
// letters lays out as one line of one height then; other text, or a bound
// that does not fit, is measured in full (-1).
int checkWidthBound(const QString& name, const std::array<qreal, checkLatinEnd>& advances)
{
    qreal sum = 0;
    for (const QChar c : name) {
        // Control characters such as tabs and line breaks are refused too, because they change a
        // line's width or number in ways a sum of advances does not show.
        if (c.unicode() < 0x20 || c.unicode() >= checkLatinEnd)
            return -1;
        sum += advances[c.unicode()];
    }
    return int(std::ceil(sum * PullRequestStyle::checkNameBoundScale)) +
           PullRequestStyle::checkNameBoundSlack;
}

// The template and the real button both come from here, so they have the same text and size and a
// painted button can stand in for the real one.
Button* detailsButton(QWidget* parent)
{
    auto* button = new Button(Tr::tr("Details"), parent);
    button->setControlSize(ControlSize::small);
    return button;
}

} // namespace

// The order counts: forgetLayout() measures the template, and activate() places the real button,
// so both must exist by then. Setting the font earlier may already reach changeEvent(), which
// returns while there is no button.
PRCheckRows::PRCheckRows(QList<Row> rows, QWidget* parent) : QWidget(parent), m_rows(std::move(rows))
{
    PRCheckRowsAccessible::install();

    setObjectName(QStringLiteral("checkRows"));
    setAccessibleName(Tr::tr("Checks"));
    setFont(Theme::font(Theme::TextStyle::callout));
    // Without tracking, move events arrive only while a mouse button is pressed, and the real
    // button could not follow a hovering pointer.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts call heightForWidth() only when the size policy says the height depends on the
    // width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // Drawn for every row with a page but the one the real button sits on.
    m_template = detailsButton(this);
    m_template->setObjectName(QStringLiteral("checkDetailsTemplate"));
    m_template->setFocusPolicy(Qt::NoFocus);
    m_template->hide();
    m_button = detailsButton(this);
    m_button->setObjectName(QStringLiteral("checkDetails"));
    // Arrow keys go to the button, as it is what holds the focus, so the list has to watch them
    // there.
    m_button->installEventFilter(this);
    // The active row is read at the time of the click, since the same button serves different
    // rows.
    connect(m_button, &QAbstractButton::clicked, this, [this] { openDetails(m_active); });

    forgetLayout();
    // Starts before the first row, so the search includes row 0. With no linked row it gives -1,
    // and the button is hidden.
    activate(nextLinked(-1, 1));
}

// Drops the cached positions and measures anew what follows from the font: button size, line
// height and the width bound of each name.
void PRCheckRows::forgetLayout()
{
    m_geometries.clear();
    m_buttonSize = m_template->sizeHint();
    m_template->resize(m_buttonSize);
    const QFontMetrics metrics(font());
    m_lineHeight =
        metrics.boundingRect(QRect(0, 0, 2000, 2000), checkMeasureFlags, QStringLiteral("Xg")).height();
    const QFontMetricsF exact(font());
    // The 560 characters from 0x20 up are measured once per font; after that a name costs one
    // addition per character instead of a text layout.
    std::array<qreal, checkLatinEnd> advances{};
    for (char16_t c = 0x20; c < checkLatinEnd; ++c)
        advances[c] = exact.horizontalAdvance(QChar(c));
    m_widthBounds.resize(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_widthBounds[i] = checkWidthBound(m_rows[i].name, advances);
}

// The room left for the name after the icon, its gap and, on a linked row, the button with its own
// gap. In a very narrow list this can be zero or negative, so callers clamp it before measuring or
// dividing.
int PRCheckRows::labelWidth(int index, int width) const
{
    int label = width - PullRequestStyle::checkIcon - PullRequestStyle::checkGap;
    if (m_rows[index].link)
        label -= PullRequestStyle::checkGap + m_buttonSize.width();
    return label;
}

int PRCheckRows::rowHeight(int index, int width) const
{
    const int label = labelWidth(index, width);
    int text;
    // The short way for names sure to fit on one line. A bound of -1 fails the first test and
    // leads to a full measurement, as does a bound just equal to the room.
    if (m_widthBounds[index] >= 0 && m_widthBounds[index] < label)
        text = m_lineHeight;
    else
        text = QFontMetrics(font())
                   .boundingRect(QRect(0, 0, std::max(label, 0), 2000), checkMeasureFlags, m_rows[index].name)
                   .height();
    // The icon and the button set a lower limit, so a one-line name never makes a row too short
    // for them.
    int height = std::max(PullRequestStyle::checkIcon, text);
    if (m_rows[index].link)
        height = std::max(height, m_buttonSize.height());
    return height;
}

// The reference points into the cache, so use it up before asking for another width or calling
// forgetLayout(): either may empty the cache.
const PRCheckRows::Geometry& PRCheckRows::geometry(int width) const
{
    if (const auto found = m_geometries.constFind(width); found != m_geometries.cend())
        return *found;
    // Layout asks at a few widths while it settles; keep only the latest few.
    if (m_geometries.size() > 4)
        m_geometries.clear();
    Geometry g;
    g.tops.reserve(m_rows.size());
    g.heights.reserve(m_rows.size());
    int y = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        // The gap goes between rows, not after the last. With a gap of 8, heights of 20 and 36
        // give tops 0 and 28 and a total of 64.
        if (i > 0)
            y += PullRequestStyle::checkRowGap;
        const int h = rowHeight(i, width);
        g.tops.append(y);
        g.heights.append(h);
        y += h;
    }
    g.height = y;
    return *m_geometries.insert(width, std::move(g));
}

// The index must be a valid row, since at() does not accept anything else.
QRect PRCheckRows::rowRect(int index) const
{
    const Geometry& g = geometry(width());
    return QRect(0, g.tops.at(index), width(), g.heights.at(index));
}

int PRCheckRows::heightForWidth(int width) const
{
    return geometry(width).height;
}

QSize PRCheckRows::sizeHint() const
{
    // Asked before the list has its width: an estimate from the names'
    // single-line widths, so no row is wrapped for a width it never gets.
    const int w = width() > PullRequestStyle::checkIcon + PullRequestStyle::checkGap + 200 ? width() : 480;
    int height = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        const int label = std::max(labelWidth(i, w), 1);
        // A bound of 250 in a room of 100 counts as 250 / 100 + 1 = 3 lines. A name without a
        // bound counts as one; the true height comes later from heightForWidth().
        const int lines = m_widthBounds[i] < 0 ? 1 : m_widthBounds[i] / label + 1;
        int h = std::max(PullRequestStyle::checkIcon, lines * m_lineHeight);
        if (m_rows[i].link)
            h = std::max(h, m_buttonSize.height());
        height += h + (i > 0 ? PullRequestStyle::checkRowGap : 0);
    }
    return QSize(w, height);
}

QSize PRCheckRows::minimumSizeHint() const
{
    return QSize(PullRequestStyle::checkIcon + PullRequestStyle::checkGap + m_buttonSize.width(),
                 m_rows.isEmpty() ? 0 : PullRequestStyle::checkIcon);
}

// Finds the last row starting at or above y by binary search, then checks that y lies inside it.
// With tops 0 and 28 and heights 20 and 36, y = 30 gives row 1, while y = 24 falls in the gap and
// gives -1. Values above the list, below it or in an empty list give -1 too.
int PRCheckRows::rowAt(int y) const
{
    const Geometry& g = geometry(width());
    const auto after = std::upper_bound(g.tops.cbegin(), g.tops.cend(), y);
    const int index = int(after - g.tops.cbegin()) - 1;
    if (index < 0 || y >= g.tops[index] + g.heights[index])
        return -1;
    return index;
}

void PRCheckRows::paintEvent(QPaintEvent* event)
{
    if (m_rows.isEmpty())
        return;
    const Geometry& g = geometry(width());
    const QRect exposed = event->rect();
    QPainter painter(this);
    const QPalette& pal = palette();
    // Names follow the application's ink, as the app's themed labels do.
    const QColor ink = Theme::ink(QGuiApplication::palette());
    const QFontMetrics metrics(font());
    // Starts with the row that begins at or above the exposed area, as it may reach into it, and
    // stops at the first row below. Scrolling a long list thus paints just the rows that came into
    // view.
    const auto first = std::upper_bound(g.tops.cbegin(), g.tops.cend(), exposed.top());
    for (int i = std::max(0, int(first - g.tops.cbegin()) - 1); i < m_rows.size(); ++i) {
        const int top = g.tops[i];
        const int h = g.heights[i];
        if (top > exposed.bottom())
            break;
        const Row& row = m_rows[i];
        Icons::paint(painter,
                     QRectF(0, top + (h - PullRequestStyle::checkIcon) / 2, PullRequestStyle::checkIcon,
                            PullRequestStyle::checkIcon),
                     PRChecksView::symbolFor(row.state), checkTint(row.state, pal));
        const int label = labelWidth(i, width());
        // The row may be taller than its text because of the icon or button, so the text's own
        // height is needed to centre it.
        const int textHeight =
            metrics.boundingRect(QRect(0, 0, std::max(label, 0), 2000), checkMeasureFlags, row.name).height();
        painter.setFont(font());
        painter.setPen(ink);
        painter.drawText(QRect(PullRequestStyle::checkIcon + PullRequestStyle::checkGap,
                               top + (h - textHeight) / 2, label, textHeight),
                         checkDrawFlags, row.name);
        // The real button covers its own row, so no likeness is painted there unless the button is
        // hidden, as before the list has its first size.
        if (row.link && (i != m_active || m_button->isHidden()))
            paintDetails(painter,
                         QPoint(width() - m_buttonSize.width(), top + (h - m_buttonSize.height()) / 2));
    }
}

// The template button at rest, drawn as the button draws itself.
void PRCheckRows::paintDetails(QPainter& painter, QPoint at) const
{
    const SurfaceLook look = m_template->currentLook();
    const SurfaceMetrics m = Surface::metrics(m_template->controlSize());
    const QFont f = Surface::font(m_template->controlSize());
    const QFontMetricsF fm(f);
    const QString text = m_template->text();
    // Offset, opacity, font and pen all change below; paintEvent() goes on with the same painter,
    // so they must be put back.
    painter.save();
    painter.translate(at);
    painter.setOpacity(look.opacity);
    Surface::paint(painter, QRectF(QPointF(0, 0), QSizeF(m_buttonSize)), look);
    const qreal available = m_buttonSize.width() - 2 * m.horizontalPadding;
    // Centres the text in the space between the paddings. A button 80 wide with padding 10 leaves
    // 60; a text of 40 then starts at 20 and has 50 up to the right padding. A text wider than the
    // space starts at the padding and is cut with an ellipsis.
    const qreal contentWidth = qMin(available, fm.horizontalAdvance(text));
    const qreal x = m.horizontalPadding + (available - contentWidth) / 2;
    const qreal room = m.horizontalPadding + available - x;
    painter.setFont(f);
    painter.setPen(look.text);
    painter.drawText(QRectF(x, 0, room, m_buttonSize.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     fm.elidedText(text, Qt::ElideRight, room + 0.5));
    painter.restore();
}

void PRCheckRows::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Must be set before placeButton(), which does nothing for a linked row until the list has
    // been sized.
    m_sized = true;
    placeButton();
}

bool PRCheckRows::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // The state word over the icon and the address over a drawn button, as
    // the row's own widgets would tell.
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = rowAt(help->pos().y());
    QString tip;
    QRect area;
    if (index >= 0) {
        const QRect row = rowRect(index);
        const QRect icon(0, row.top() + (row.height() - PullRequestStyle::checkIcon) / 2,
                         PullRequestStyle::checkIcon, PullRequestStyle::checkIcon);
        // QRect::right() is the last pixel inside, hence the + 1: in a row 300 wide, a button of
        // 60 starts at 240. paintEvent() and placeButton() use the same place, and the three have
        // to agree.
        const QRect button(QPoint(row.right() + 1 - m_buttonSize.width(),
                                  row.top() + (row.height() - m_buttonSize.height()) / 2),
                           m_buttonSize);
        if (icon.contains(help->pos())) {
            tip = plainToolTip(m_rows[index].state);
            area = icon;
        } else if (m_rows[index].link && button.contains(help->pos())) {
            tip = plainToolTip(LinkAddress::shown(*m_rows[index].link));
            area = button;
        }
    }
    // Over a gap, a name or an unlinked row there is nothing to tell, so a tooltip still showing
    // is taken away. The area passed on makes Qt hide the tip once the pointer leaves it.
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, this, area);
    return true;
}

void PRCheckRows::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // The real button follows the pointer, unless the keyboard holds it.
    const int index = rowAt(event->position().toPoint().y());
    // Over gaps and rows without a link the button stays on its last row.
    if (index >= 0 && m_rows[index].link && !m_button->hasFocus())
        activate(index);
}

void PRCheckRows::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (!m_button) // still being built
        return;
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Measurements come first, because updateGeometry() makes the layout ask for sizes again
        // and placeButton() reads the new row positions.
        forgetLayout();
        updateGeometry();
        placeButton();
    }
}

bool PRCheckRows::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_button && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const int next = nextLinked(m_active, key == Qt::Key_Up ? -1 : 1);
            if (next >= 0) {
                activate(next);
                // The focus stays on the same widget as it changes rows, so no focus change tells
                // assistive tools about it; they are told here.
                PRCheckRowsAccessible::buttonMoved(this);
                // Scrolls the nearest enclosing scroll area, after activate() has moved the button
                // to its new row.
                for (QWidget* w = parentWidget(); w; w = w->parentWidget())
                    if (auto* area = qobject_cast<QScrollArea*>(w)) {
                        area->ensureWidgetVisible(m_button);
                        break;
                    }
            }
            // The arrows are consumed even at either end of the list, where the button stays put,
            // so they do not go on to move the focus.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Searches from the row next to the given one, in steps of 1 or -1. With links on rows 0 and 3,
// going down from 0 gives 3, and going down from 3 gives -1.
int PRCheckRows::nextLinked(int from, int step) const
{
    for (int i = from + step; i >= 0 && i < m_rows.size(); i += step)
        if (m_rows[i].link)
            return i;
    return -1;
}

void PRCheckRows::activate(int index)
{
    // The same row again needs no work, but -1 passes through even when nothing is active, so that
    // placeButton() hides the button.
    if (index == m_active && index >= 0)
        return;
    // The row being left must be repainted, as it now needs the painted likeness where the real
    // button was.
    if (m_active >= 0)
        update(rowRect(m_active));
    m_active = index;
    if (index >= 0) {
        const Row& row = m_rows[index];
        // The link is read without a test: callers pass -1 or a row that has one.
        m_button->setToolTip(plainToolTip(LinkAddress::shown(*row.link)));
        // The button's text is the same on each row, so the check's name is added as a description
        // to tell them apart.
        m_button->setAccessibleDescription(row.name);
    }
    placeButton();
}

void PRCheckRows::placeButton()
{
    if (m_active < 0) {
        m_button->hide();
        return;
    }
    // Until the list has its width there is no row to put it on.
    if (!m_sized)
        return;
    const QRect row = rowRect(m_active);
    m_button->setGeometry(QRect(QPoint(row.right() + 1 - m_buttonSize.width(),
                                       row.top() + (row.height() - m_buttonSize.height()) / 2),
                                m_buttonSize));
    m_button->show();
}

void PRCheckRows::openDetails(int index) const
{
    // The active row is -1 when no row has a link, so the index is checked before the row is read.
    if (index >= 0 && index < m_rows.size() && m_rows[index].link)
        Browser::open(*m_rows[index].link);
}

} // namespace zelvane
