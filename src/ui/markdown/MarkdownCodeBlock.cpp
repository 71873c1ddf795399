/*
 * Draws a block of code from a single text layout and lets the user select, copy and
 * sideways-scroll it. The layout is built up front and again on a font or style change; its
 * measured size then sets the widget's height and decides whether the scroll bar shows. Painting
 * and mouse hit-testing both go through the same text origin, which includes the scroll offset, so
 * what is clicked matches what is drawn. A selection is a pair of character positions, equal when
 * nothing is selected, that index the layout's text and the original code alike.
 */
#include "ui/markdown/MarkdownCodeBlock.h"

#include "core/platform/Tr.h"
#include "ui/kit/MenuCurrentItem.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownStyle.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace zelvane {

MarkdownCodeBlock::MarkdownCodeBlock(const QString& code, const QFont& font, QWidget* parent)
    : QWidget(parent), m_code(code)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
    setAccessibleName(Tr::tr("Code"));
    setAccessibleDescription(code);
    // A font that differs from the inherited one lays the lines out (as
    // any later change of font does); the same font does not.
    setFont(font);
    if (!m_laidOut)
        layOut();
}

void MarkdownCodeBlock::layOut()
{
    // Tells the constructor that its setFont call already led here through changeEvent, so the
    // lines are not laid out twice.
    m_laidOut = true;
    // Lines end only where the code does.
    QString text = m_code;
    // QTextLayout breaks lines at the separator character, not at a newline. The swap is one
    // character for one, so a position in the layout is also a position in m_code, which
    // selectedText relies on.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout.setText(text);
    m_layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    qreal y = 0;
    qreal width = 0;
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        // The width is just a bound no real line should reach; naturalTextWidth below gives the
        // space the text really takes.
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, y));
        y += line.height();
        width = qMax(width, line.naturalTextWidth());
    }
    m_layout.endLayout();
    // Must be set before the height changes, since a resize runs placeScrollBar, which reads it.
    m_textSize = QSizeF(width, y);
    // The panel keeps room for its scroll bar, so it is as high whether or
    // not a line needs it.
    setFixedHeight(qCeil(m_textSize.height()) + 2 * padding + scrollBarExtent());
    updateGeometry();
    // Called directly as well, because new text widths can change the overflow while the widget's
    // size stays the same and no resize event comes.
    placeScrollBar();
    update();
}

int MarkdownCodeBlock::scrollBarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

QSize MarkdownCodeBlock::sizeHint() const
{
    return {qCeil(m_textSize.width()) + 2 * padding, height()};
}

QSize MarkdownCodeBlock::minimumSizeHint() const
{
    // Any width will do: the lines scroll.
    return {2 * padding, height()};
}

int MarkdownCodeBlock::offset() const
{
    // A hidden bar may still hold an old value, so it counts as no scrolling.
    return m_bar && m_bar->isVisible() ? m_bar->value() : 0;
}

void MarkdownCodeBlock::placeScrollBar()
{
    // Text 500.3 wide in a panel of 400 gives 501 + 20 - 400 = 121, the furthest the bar can
    // scroll; the right padding is then in view too.
    const int overflow = qCeil(m_textSize.width()) + 2 * padding - width();
    if (overflow <= 0) {
        if (m_bar)
            m_bar->hide();
        return;
    }
    if (!m_bar) {
        m_bar = new QScrollBar(Qt::Horizontal, this);
        m_bar->setObjectName(QStringLiteral("codeScrollBar"));
        m_bar->setCursor(Qt::ArrowCursor);
        m_bar->setSingleStep(fontMetrics().averageCharWidth() * 2);
        connect(m_bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    }
    // Also pulls the current value back into range when the panel has grown wider.
    m_bar->setRange(0, overflow);
    m_bar->setPageStep(width());
    m_bar->setGeometry(0, height() - scrollBarExtent(), width(), scrollBarExtent());
    m_bar->show();
}

void MarkdownCodeBlock::resizeEvent(QResizeEvent*)
{
    placeScrollBar();
}

void MarkdownCodeBlock::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        layOut();
}

void MarkdownCodeBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::fill(palette()));
    painter.drawRoundedRect(QRectF(rect()), MarkdownStyle::corner, MarkdownStyle::corner);
    // Set after the panel is drawn, so the background fills the full height while the text stays
    // out of the strip kept for the scroll bar.
    painter.setClipRect(rect().adjusted(0, 0, 0, -scrollBarExtent()));
    painter.setPen(palette().color(QPalette::WindowText));
    QList<QTextLayout::FormatRange> selections;
    if (m_anchor != m_position) {
        QTextLayout::FormatRange selection;
        // The anchor may lie after the position when the user drags backwards: anchor 9 and
        // position 4 give start 4, length 5.
        selection.start = qMin(m_anchor, m_position);
        selection.length = qAbs(m_position - m_anchor);
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selection);
    }
    m_layout.draw(&painter, textOrigin(), selections);
}

QPointF MarkdownCodeBlock::textOrigin() const
{
    // Without a scroll bar the text sits in the middle of the panel.
    const bool scrolls = m_bar && m_bar->isVisible();
    const qreal top = scrolls ? padding : (height() - m_textSize.height()) / 2;
    return {qreal(padding - offset()), top};
}

int MarkdownCodeBlock::positionAt(QPoint point) const
{
    const QPointF at = QPointF(point) - textOrigin();
    if (m_layout.lineCount() == 0)
        return 0;
    QTextLine line = m_layout.lineAt(0);
    // Takes the last line whose top is at or above the point. With tops at 0, 16 and 32, a y of 20
    // picks the second line; a point above the text gets the first line and one below it the last.
    for (int i = 1; i < m_layout.lineCount() && m_layout.lineAt(i).y() <= at.y(); ++i)
        line = m_layout.lineAt(i);
    return line.xToCursor(at.x());
}

void MarkdownCodeBlock::select(int anchor, int position)
{
    if (anchor == m_anchor && position == m_position)
        return;
    m_anchor = anchor;
    m_position = position;
    update();
}

QString MarkdownCodeBlock::selectedText() const
{
    return m_code.mid(qMin(m_anchor, m_position), qAbs(m_position - m_anchor));
}

void MarkdownCodeBlock::copy() const
{
    if (m_anchor != m_position)
        QGuiApplication::clipboard()->setText(selectedText());
}

void MarkdownCodeBlock::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int position = positionAt(event->position().toPoint());
    // With Shift the old anchor stays and only the moving end jumps to the click.
    select(event->modifiers() & Qt::ShiftModifier ? m_anchor : position, position);
}

void MarkdownCodeBlock::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    // Dragging past an edge scrolls the line along.
    const int x = event->position().toPoint().x();
    // Scrolls before the position is looked up, so the selection follows the new offset. The step
    // is the distance past the edge: x of 415 in a width of 400 moves the bar by 15, and the bar
    // keeps the value in its range.
    if (m_bar && m_bar->isVisible()) {
        if (x < 0)
            m_bar->setValue(m_bar->value() + x);
        else if (x > width())
            m_bar->setValue(m_bar->value() + x - width());
    }
    select(m_anchor, positionAt(event->position().toPoint()));
}

void MarkdownCodeBlock::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    // An empty selection leaves the platform's selection clipboard as it was, so a plain click
    // does not wipe it.
    if (m_anchor != m_position && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void MarkdownCodeBlock::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int position = positionAt(event->position().toPoint());
    // Searching back from one past the click keeps a click on a word's first character in that
    // word: in "int foo", position 4 searches from 5 and finds 4, whereas searching from 4 would
    // find 0.
    select(m_layout.previousCursorPosition(position + 1, QTextLayout::SkipWords),
           m_layout.nextCursorPosition(position, QTextLayout::SkipWords));
}

void MarkdownCodeBlock::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::SelectAll))
        select(0, int(m_code.size()));
    else
        event->ignore();
}

void MarkdownCodeBlock::wheelEvent(QWheelEvent* event)
{
    // Sideways only; an upright turn of the wheel belongs to what holds the
    // text, unless Shift asks for sideways.
    int delta = event->angleDelta().x();
    if (delta == 0 && (event->modifiers() & Qt::ShiftModifier))
        delta = event->angleDelta().y();
    // Ignoring the event passes it on to the parent, so the surrounding view can scroll instead.
    if (delta == 0 || !m_bar || !m_bar->isVisible()) {
        event->ignore();
        return;
    }
    // One notch is 120 units. With 3 wheel lines and a single step of 16, a delta of 120 lowers
    // the value by 48, towards the start of the line.
    m_bar->setValue(m_bar->value() -
                    qRound(delta / 120.0 * QApplication::wheelScrollLines() * m_bar->singleStep()));
}

void MarkdownCodeBlock::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(Tr::tr("Copy"), this, &MarkdownCodeBlock::copy);
    copy->setEnabled(m_anchor != m_position);
    menu.addAction(Tr::tr("Select All"), this, [this] { select(0, int(m_code.size())); });
    openOnCurrentItem(&menu);
    menu.exec(event->globalPos());
}

} // namespace zelvane
