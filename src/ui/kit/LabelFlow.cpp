/*
 * Splits a list of labels into the capsules that fit and a "+N" for the rest, and paints both.
 * place() is the one place where this is decided: painting, the counts, the height for a width and
 * the accessible name each call it afresh, so they agree for the same width and font. No placement
 * is stored, only the labels and the line limit, so a setter has to ask for a new layout, a
 * repaint and a new name itself. The size hint of a row is the exception: it adds up label widths
 * without place().
 */
#include "ui/kit/LabelFlow.h"

#include "core/platform/Tr.h"
#include "core/text/ShownText.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/LongText.h"
#include "ui/kit/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace zelvane {

namespace {

QFont flowFont()
{
    return Theme::font(Theme::TextStyle::caption, QFont::DemiBold);
}

// A label without a name reads as the translated "Label". place() and sizeHint() both measure this
// string, so the hint matches what is drawn.
QString flowName(const TaskLabel& label)
{
    // Only what a capsule can show of a name of any length.
    return ShownText::label(label.name.value_or(Tr::tr("Label")));
}

QString flowMore(qsizetype count)
{
    return QStringLiteral("+") + QString::number(count);
}

} // namespace

LabelFlow::LabelFlow(Direction direction, QWidget* parent) : QWidget(parent), m_direction(direction)
{
    // Set on the widget itself, because measuring and painting both read font(): a font set only
    // on the painter would leave the capsules the wrong size.
    setFont(flowFont());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Only a column's height follows from its labels and line limit; a row is one line high at any
    // width.
    policy.setHeightForWidth(direction == Direction::column);
    setSizePolicy(policy);
}

void LabelFlow::setLabels(QList<TaskLabel> labels)
{
    // The same labels again tell a screen reader nothing new.
    if (labels == m_labels)
        return;
    // A change of labels need not bring a resize, so the accessible name is remade here as well as
    // in resizeEvent().
    m_labels = std::move(labels);
    updateGeometry();
    update();
    updateName();
}

void LabelFlow::setMaximumLines(int lines)
{
    // Zero or less counts as one, so a column that has labels shows at least one capsule before
    // its "+N". A row does not read this limit.
    m_maximumLines = qMax(1, lines);
    updateGeometry();
    update();
    updateName();
}

QList<LabelFlow::Placed> LabelFlow::place(int width) const
{
    QList<Placed> out;
    const QFontMetricsF metrics(font());
    const qreal height = metrics.height() + 2 * KitStyle::labelPaddingY;
    const auto chipWidth = [&](const QString& text) {
        return metrics.horizontalAdvance(text) + 2 * KitStyle::labelPaddingX;
    };
    const qsizetype count = m_labels.size();
    if (m_direction == Direction::column) {
        // With 15 labels and a limit of 12, twelve capsules are placed and the "+3" takes a
        // thirteenth line.
        const qsizetype shown = qMin<qsizetype>(count, m_maximumLines);
        qreal y = 0;
        for (qsizetype i = 0; i < shown; ++i) {
            const QString text = flowName(m_labels.at(i));
            out.append({int(i), QRectF(0, y, qMin<qreal>(width, chipWidth(text)), height), text});
            y += height + KitStyle::labelSpacing;
        }
        if (shown < count) {
            const QString text = flowMore(count - shown);
            out.append({-1, QRectF(0, y, metrics.horizontalAdvance(text) + 1, height), text});
        }
        return out;
    }
    // A row: as many as fit with room left for the "+N" of the rest.
    qreal x = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QString text = flowName(m_labels.at(i));
        const qreal w = chipWidth(text);
        const qsizetype rest = count - i - 1;
        // What must stay free if this capsule turns out to be the last. With five labels, the
        // second one (i = 1) needs room for itself and for "+3"; when the third then fails, the
        // "+3" already has its place. The last label needs nothing after it.
        const qreal after =
            rest > 0 ? KitStyle::labelSpacing + metrics.horizontalAdvance(flowMore(rest)) + 1 : 0;
        if (x + w + after > width) {
            // The first always shows, cut to what room there is.
            if (i == 0) {
                const qreal room = width - (count > 1 ? KitStyle::labelSpacing +
                                                            metrics.horizontalAdvance(flowMore(count - 1)) + 1
                                                      : 0);
                // Below the width of one letter, an ellipsis and the padding, a cut capsule would
                // say nothing: none is placed, and "+N" alone counts every label.
                if (room > 2 * KitStyle::labelPaddingX + metrics.horizontalAdvance(QStringLiteral("M…")))
                    out.append({0, QRectF(0, 0, room, height), text});
            }
            break;
        }
        out.append({int(i), QRectF(x, 0, w, height), text});
        x += w + KitStyle::labelSpacing;
    }
    // Only capsules are in the list so far, so its size is the number shown.
    const qsizetype shown = out.size();
    if (shown < count) {
        const QString text = flowMore(count - shown);
        const qreal at = shown > 0 ? out.last().rect.right() + KitStyle::labelSpacing : 0;
        out.append({-1, QRectF(at, 0, metrics.horizontalAdvance(text) + 1, height), text});
    }
    return out;
}

int LabelFlow::shownCount() const
{
    int shown = 0;
    for (const Placed& p : place(width()))
        shown += p.label >= 0 ? 1 : 0;
    return shown;
}

QString LabelFlow::moreText() const
{
    // place() puts the "+N" last when there is one, so the last entry tells whether labels were
    // left out.
    const QList<Placed> placed = place(width());
    return !placed.isEmpty() && placed.last().label < 0 ? placed.last().text : QString();
}

int LabelFlow::heightForWidth(int width) const
{
    // The bottom of the last line, rounded up. Three capsules 20 high with gaps of 6 start at 0,
    // 26 and 52 and give 72.
    const QList<Placed> placed = place(width);
    return placed.isEmpty() ? 0 : qCeil(placed.last().rect.bottom());
}

QSize LabelFlow::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const int height = qCeil(metrics.height() + 2 * KitStyle::labelPaddingY);
    if (m_labels.isEmpty())
        return {0, 0};
    if (m_direction == Direction::column) {
        const int w = 200;
        return {w, heightForWidth(w)};
    }
    // As wide as the first few want, no wider than a panel.
    qreal wanted = 0;
    // The loop stops once the sum reaches 600, so a task with thousands of labels has only its
    // first few measured here.
    for (qsizetype i = 0; i < m_labels.size() && wanted < 600; ++i)
        wanted += metrics.horizontalAdvance(flowName(m_labels.at(i))) + 2 * KitStyle::labelPaddingX +
                  KitStyle::labelSpacing;
    return {qMin(600, qCeil(wanted)), height};
}

QSize LabelFlow::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    // A row may be squeezed to 80, trading capsules for a larger "+N", while its height stays.
    return {qMin(hint.width(), 80), hint.height()};
}

void LabelFlow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    const QFontMetricsF metrics(font());
    for (const Placed& placed : place(width())) {
        if (placed.label < 0) {
            p.setPen(Theme::muted(palette()));
            p.drawText(placed.rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, placed.text);
            continue;
        }
        // The index comes from place() run just now on the same list, so it is in range.
        const TaskLabel& label = m_labels.at(placed.label);
        p.setPen(Qt::NoPen);
        p.setBrush(colorFromHex(label.color).value_or(Theme::primary(palette())));
        p.drawRoundedRect(placed.rect, placed.rect.height() / 2, placed.rect.height() / 2);
        // (Black on a white label, which white text would leave unread.)
        p.setPen(labelTextColor(label.color));
        const QRectF inner = placed.rect.adjusted(KitStyle::labelPaddingX, 0, -KitStyle::labelPaddingX, 0);
        // The half pixel keeps a capsule made exactly as wide as its text from being elided over a
        // rounding difference.
        p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   metrics.elidedText(placed.text, Qt::ElideRight, inner.width() + 0.5));
    }
}

void LabelFlow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateName();
}

void LabelFlow::changeEvent(QEvent* event)
{
    // Each width and height comes from the font's metrics, so another font makes the old size hint
    // wrong.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void LabelFlow::updateName()
{
    // Heard as what shows: the names, then how many flowMore there are.
    QStringList names;
    for (const Placed& p : place(width()))
        names.append(p.text);
    setAccessibleName(names.join(QStringLiteral(", ")));
}

} // namespace zelvane
