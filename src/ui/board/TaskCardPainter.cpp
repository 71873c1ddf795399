/*
 * Draws a task card from a finished TaskCardLayout and answers questions about that same layout:
 * which part lies under a point, what tip the part gives and how the card reads in words. The
 * layout's rectangles count from the card's top-left corner, so painting shifts each one by the
 * card's origin, while hit testing takes a point already relative to the card. No state is kept
 * between calls; layout, task and style come in each time and must belong together, because some
 * optional values are read on the strength of another one being set. The label chip functions pair
 * a measurement with a painter that shares its font, name and padding. The summary and date
 * functions at the end work from the task without a layout.
 */
#include "ui/board/TaskCardPainter.h"

#include "core/api/FlexibleDate.h"
#include "core/platform/LocaleDates.h"
#include "core/platform/Tr.h"
#include "core/task/ReviewerRules.h"
#include "core/text/LinkAddress.h"
#include "core/text/ShownText.h"
#include "ui/kit/Icons.h"
#include "ui/kit/RoundedFrame.h"
#include "ui/kit/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace zelvane {

// --- Label chip.

namespace {

// An empty name stays empty: the capsule keeps its padding.
QString labelChipName(const TaskLabel& label)
{
    return ShownText::label(label.name.value_or(Tr::tr("Label")));
}

// Measuring and painting both take the font from here; with two different fonts a name could be
// elided inside a chip measured to hold it.
QFont labelChipFont(qreal zoom)
{
    return TaskCardStyle::font(10 * zoom, QFont::DemiBold);
}

} // namespace

// The 14 is the 7 of padding that paintLabelChip takes off at each side, so the two must change
// together. At zoom 1 a name 40 wide gives a chip 54 wide, and at zoom 2 the padding alone is 28.
QSizeF labelChipSize(const TaskLabel& label, qreal zoom)
{
    const QFontMetricsF metrics(labelChipFont(zoom));
    return {metrics.horizontalAdvance(labelChipName(label)) + 14 * zoom, metrics.height() + 4 * zoom};
}

void paintLabelChip(QPainter& painter, const QRectF& rect, const TaskLabel& label, qreal zoom,
                    const QPalette& palette)
{
    // A chip is also drawn in the middle of a card, so the pen, brush and font set here are put
    // back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = colorFromHex(label.color).value_or(Theme::primary(palette));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.setPen(labelTextColor(label.color));
    painter.setFont(labelChipFont(zoom));
    const QRectF inner = rect.adjusted(7 * zoom, 0, -7 * zoom, 0);
    // A chip of exactly labelChipSize leaves just the name's own width, and the extra 1 keeps a
    // rounding difference from eliding a name that fits. In a narrower rectangle the name ends in
    // an ellipsis.
    painter.drawText(
        inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        QFontMetricsF(painter.font()).elidedText(labelChipName(label), Qt::ElideRight, inner.width() + 1));
    painter.restore();
}

// --- Card.

namespace TaskCardPainter {

namespace {

// The wrapped lines of a card's description read as the text they came
// from: lines are joined by a space only where the text had one, so a word
// the wrap broke after its hyphen ("one-" / "page") reads whole.
QString joinedDescriptionLines(const QList<TaskCardLayout::Text>& lines, const QString& source)
{
    QString out;
    qsizetype at = 0;
    bool spaceBefore = false;
    for (const TaskCardLayout::Text& line : lines) {
        if (line.text.isEmpty())
            continue;
        if (!out.isEmpty() && spaceBefore)
            out += QLatin1Char(' ');
        out += line.text;
        // Searching from the end of the previous match lets a repeated word match its later
        // occurrence. With the source "buy milk" and the lines "buy" and "milk", the first match
        // ends at 3, where the source has a space, so the next line is joined with one. When a
        // line is not found, the position stays put and later lines can still be traced from
        // there.
        const qsizetype found = source.indexOf(line.text, at);
        if (found < 0) {
            spaceBefore = true; // an elided or respaced line: no trace to follow
            continue;
        }
        at = found + line.text.size();
        spaceBefore = at >= source.size() || source.at(at).isSpace();
    }
    return out;
}

// "1 assignee", "2 assignees": the card's count items spoken in words.
QString countText(const QString& count, const QString& one, const QString& many)
{
    return count == QLatin1String("1") ? one : many.arg(count);
}

// Draws with the painter's current font and pen, which the caller sets first.
void drawCardText(QPainter& painter, const TaskCardLayout::Text& text, const QPointF& origin,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    painter.drawText(text.rect.translated(origin), int(align) | Qt::TextSingleLine, text.text);
}

// A symbol at the start of an icon item, then its text.
void drawIconItem(QPainter& painter, const TaskCardLayout::Text& item, const QPointF& origin,
                  const QString& symbol, const QColor& color)
{
    const QRectF rect = item.rect.translated(origin);
    // The symbol's square is as high as the row, so it grows with the zoom by itself: in a row 14
    // high the text starts at 14 + 2 = 16. The font is still the caller's; only the pen is set
    // here, and it stays changed afterwards.
    const qreal icon = rect.height();
    Icons::paint(painter, QRectF(rect.left(), rect.top(), icon, icon), symbol, color);
    painter.setPen(color);
    painter.drawText(rect.adjusted(icon + TaskCardStyle::iconGap, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text);
}

// The frame: 55 % fill, and a border drawn inside the edge. Cards stand at
// fractional places (heights add up, zoom): the frame puts itself on whole
// device pixels so that no edge smears.
void paintFrame(QPainter& painter, const QPointF& origin, const TaskCardLayout& layout,
                const QPalette& palette, bool selected)
{
    QColor fill = Theme::fill(palette);
    // Scales the theme colour's own alpha instead of replacing it, so a fill that is already
    // translucent at 0.8 ends at 0.44.
    fill.setAlphaF(fill.alphaF() * 0.55);
    RoundedFrame::paint(painter, QRectF(origin, layout.size), Theme::radiusMd, fill,
                        selected ? Theme::primary(palette) : Theme::border(palette), selected ? 2 : 1);
}

// The checklist's progress bar, filled as far as the items done, and its
// "done/total".
void paintChecklist(QPainter& painter, const QPointF& origin, const TaskCardLayout& layout,
                    const TaskCardStyle& s, const QPalette& palette)
{
    const QRectF bar = layout.checklistBar->translated(origin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::fill(palette));
    painter.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    // A total of zero would divide by zero below, and with nothing done there is no filled part to
    // draw.
    if (layout.checklistTotal > 0 && layout.checklistDone > 0) {
        QRectF done = bar;
        // The width comes first so that the whole calculation is in floating point; done / total
        // on its own is an integer division and gives 0 until everything is done. For 3 of 4 on a
        // bar 120 wide the filled part is 90.
        done.setWidth(bar.width() * layout.checklistDone / layout.checklistTotal);
        painter.setBrush(Theme::primary(palette));
        painter.drawRoundedRect(done, bar.height() / 2, bar.height() / 2);
    }
    painter.setFont(s.small);
    painter.setPen(Theme::muted(palette));
    // The caller tests only checklistBar, so a layout that has the bar must have this text as
    // well.
    drawCardText(painter, *layout.checklistText, origin, Qt::AlignRight | Qt::AlignVCenter);
}

// The reviewer capsule: reviewers tint it; without any its outline is dashed.
void paintReviewerCapsule(QPainter& painter, const QPointF& origin, const TaskCardLayout& layout,
                          const Task& task, const TaskCardStyle& s, const QPalette& palette)
{
    const QRectF capsule = layout.reviewerCapsule->translated(origin);
    const bool none = task.reviewerIds().isEmpty();
    QColor tint = Theme::accent(palette);
    tint.setAlphaF(none ? 0 : 0.08);
    QPen outline(Theme::border(palette), 1);
    if (none)
        outline.setDashPattern({4, 4});
    painter.setPen(outline);
    painter.setBrush(tint);
    // A pen 1 wide is centred on its path, so moving the path in by half a pixel keeps the outline
    // within the capsule's rectangle.
    painter.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), capsule.height() / 2,
                            capsule.height() / 2);
    const QColor ink = none ? Theme::muted(palette) : Theme::accent(palette);
    Icons::paint(painter, QRectF(capsule.left() + 8, capsule.center().y() - 7, 14, 14), QStringLiteral("eye"),
                 ink);
    if (layout.reviewerChevron)
        Icons::paint(painter, QRectF(capsule.right() - 8 - 12, capsule.center().y() - 6, 12, 12),
                     QStringLiteral("chevron.down"), ink);
    painter.setFont(s.capsule);
    painter.setPen(ink);
    // These insets repeat the places of the symbols above: 8 margin, 14 eye and 5 gap on the left,
    // and on the right 8 margin plus 12 chevron and 5 gap when there is one. A capsule 200 wide
    // with a chevron leaves 200 - 27 - 25 = 148 for the text. None of these measures follow the
    // zoom, like the capsule's font.
    const QRectF text = capsule.adjusted(8 + 14 + 5, 0, -(8 + (layout.reviewerChevron ? 12 + 5 : 0)), 0);
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(s.capsule).elidedText(layout.reviewerSummary, Qt::ElideRight, text.width() + 1));
}

// The status on a capsule tinted with its colour.
void paintStatus(QPainter& painter, const QPointF& origin, const TaskCardLayout& layout, const Task& task,
                 const TaskCardStyle& s, const QPalette& palette)
{
    const QColor color = Theme::status(task.status, palette);
    QColor tint = color;
    tint.setAlphaF(0.18);
    const QRectF capsule = layout.statusCapsule->translated(origin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.setFont(s.smallBold);
    // The 0.18 is the alpha of the tint above; the text colour is worked out against that tint, so
    // both numbers must change together.
    painter.setPen(Theme::readableOnTint(color, 0.18, palette));
    painter.drawText(capsule, Qt::AlignCenter | Qt::TextSingleLine, layout.status->text);
}

} // namespace

// The painter's state is saved and restored around the card, but the helpers other than
// paintLabelChip leave their own font and pen behind, so each step sets what it needs. Rows the
// layout left unset are skipped.
void paint(QPainter& painter, const QPointF& origin, const TaskCardLayout& layout, const Task& task,
           const TaskCardStyle& s, const QPalette& palette, bool selected)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    paintFrame(painter, origin, layout, palette, selected);

    painter.setFont(s.title);
    painter.setPen(Theme::ink(palette));
    for (const auto& line : layout.titleLines)
        drawCardText(painter, line, origin);
    if (layout.lock)
        Icons::paint(painter, layout.lock->translated(origin), QStringLiteral("lock.fill"),
                     Theme::primary(palette));

    painter.setFont(s.small);
    painter.setPen(Theme::muted(palette));
    for (const auto& line : layout.descriptionLines)
        drawCardText(painter, line, origin);

    for (const auto& chip : layout.chips)
        paintLabelChip(painter, chip.rect.translated(origin), chip.label, s.zoom, palette);
    if (layout.moreLabels) {
        painter.setFont(s.small);
        painter.setPen(Theme::muted(palette));
        drawCardText(painter, *layout.moreLabels, origin);
    }

    if (layout.checklistBar)
        paintChecklist(painter, origin, layout, s, palette);

    if (layout.reviewerCapsule)
        paintReviewerCapsule(painter, origin, layout, task, s, palette);

    if (layout.statusCapsule)
        paintStatus(painter, origin, layout, task, s, palette);

    // The checklist, capsule and status steps may have left another font, and drawIconItem does
    // not set one.
    painter.setFont(s.small);
    if (layout.pullRequest)
        drawIconItem(painter, *layout.pullRequest, origin, QStringLiteral("arrow.triangle.pull"),
                     Theme::accent(palette));
    if (layout.assignees)
        drawIconItem(painter, *layout.assignees, origin, QStringLiteral("person"), Theme::muted(palette));
    if (layout.reviewers)
        drawIconItem(painter, *layout.reviewers, origin, QStringLiteral("eye"), Theme::accent(palette));

    // drawIconItem leaves its item's colour in the pen, which may be the accent.
    painter.setPen(Theme::muted(palette));
    if (layout.author)
        drawCardText(painter, *layout.author, origin);
    if (layout.date)
        drawCardText(painter, *layout.date, origin, Qt::AlignRight | Qt::AlignVCenter);
    painter.restore();
}

// The point is relative to the card's top-left corner, as the rectangles are not shifted here. The
// first match wins, so where parts overlap the capsule comes before the rest; chips, status, texts
// and empty space all count as the body.
TaskCardPart partAt(const TaskCardLayout& layout, const QPointF& p)
{
    if (layout.reviewerCapsule && layout.reviewerCapsule->contains(p))
        return TaskCardPart::reviewerCapsule;
    if (layout.lock && layout.lock->contains(p))
        return TaskCardPart::lock;
    if (layout.pullRequest && layout.pullRequest->rect.contains(p))
        return TaskCardPart::pullRequest;
    if (layout.assignees && layout.assignees->rect.contains(p))
        return TaskCardPart::assignees;
    if (layout.reviewers && layout.reviewers->rect.contains(p))
        return TaskCardPart::reviewers;
    return TaskCardPart::body;
}

// Assignees and the body fall to the default and give an empty string.
QString toolTip(const TaskCardLayout& layout, const Task& task, TaskCardPart part)
{
    switch (part) {
    case TaskCardPart::lock:
        return Tr::tr("This task is locked");
    case TaskCardPart::pullRequest:
        return ShownText::address(LinkAddress::shownText(task.prUrl.value_or(QString())));
    case TaskCardPart::reviewers: {
        const qsizetype n = task.reviewerIds().size();
        return Tr::tr("%1 code reviewer").arg(n) + (n == 1 ? QString() : QStringLiteral("s"));
    }
    case TaskCardPart::reviewerCapsule:
        return layout.reviewerSummary;
    default:
        return {};
    }
}

// Parts follow the card's order and are joined by semicolons, as in "Locked; Bug, +2; Checklist 3
// of 4 done; 2 assignees". The title is not among them.
QString accessibleDescription(const TaskCardLayout& layout, const Task& task)
{
    QStringList parts;
    if (!layout.descriptionLines.isEmpty() && task.description) {
        // Only the lines on the card are read, not the whole description. They are traced in the
        // plain text, since Markdown marks in the source would keep lines from being found; the
        // conversion runs again on each call.
        const QString text = joinedDescriptionLines(layout.descriptionLines,
                                                    TaskCardLayout::plainDescription(*task.description));
        if (!text.isEmpty())
            parts.append(text);
    }
    if (layout.lock)
        parts.append(Tr::tr("Locked"));
    QStringList labels;
    for (const auto& chip : layout.chips)
        labels.append(labelChipName(chip.label));
    if (layout.moreLabels)
        labels.append(layout.moreLabels->text);
    if (!labels.isEmpty())
        parts.append(labels.join(QStringLiteral(", ")));
    if (layout.checklistTotal > 0)
        parts.append(Tr::tr("Checklist %1 of %2 done").arg(layout.checklistDone).arg(layout.checklistTotal));
    if (layout.reviewerCapsule)
        parts.append(layout.reviewerSummary);
    if (layout.status)
        parts.append(layout.status->text);
    if (layout.pullRequest)
        parts.append(layout.pullRequest->text);
    if (layout.assignees)
        parts.append(countText(layout.assignees->text, Tr::tr("1 assignee"), Tr::tr("%1 assignees")));
    if (layout.reviewers)
        parts.append(
            countText(layout.reviewers->text, Tr::tr("1 code reviewer"), Tr::tr("%1 code reviewers")));
    // createdBy is read without a test of its own, which holds only if the layout was built from
    // this same task. A missing name falls back to the email.
    if (layout.author)
        parts.append(task.createdBy->name ? *task.createdBy->name
                                          : task.createdBy->email.value_or(QString()));
    if (layout.date)
        parts.append(layout.date->text);
    return parts.join(QStringLiteral("; "));
}

QString reviewerSummary(const Task& task, const QList<BoardMember>& members)
{
    return ReviewerRules::cardTitle(task.reviewerIds(), members);
}

// An end date wins over the creation date and is shown as the task stores it, without locale
// formatting. A creation date that cannot be parsed gives an empty string.
QString dateText(const Task& task)
{
    if (task.endDate)
        return Tr::tr("Due ") + *task.endDate;
    if (const std::optional<QDateTime> created = flexibleDate(task.createdAt))
        return LocaleDates::abbreviatedDate(*created);
    return {};
}

} // namespace TaskCardPainter

} // namespace zelvane
