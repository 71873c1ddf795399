#include "ui/board/TaskCardPainter.h"

#include "core/api/FlexibleDate.h"
#include "core/markdown/MarkdownPlainText.h"
#include "core/task/ReviewerRules.h"
#include "ui/kit/Icons.h"
#include "ui/kit/Theme.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTextLayout>

namespace zelvane {

namespace {

QFont sized(qreal px, QFont::Weight weight = QFont::Normal)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(qMax(1, qRound(px)));
    f.setWeight(weight);
    return f;
}

// The text broken into at most `maxLines` lines of `width`; the last line is
// elided when the text goes on.
// The lines of `text` cut to `limit` characters, the last elided when text
// is left over; nothing when the cut turned out too short to tell.
std::optional<QStringList> wrapCut(const QString& fullText, const QFont& font, qreal width, int maxLines,
                                   qsizetype limit)
{
    const bool cut = fullText.size() > limit;
    const QString text = cut ? fullText.left(limit) : fullText;
    const QFontMetricsF metrics(font);
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax<qreal>(1, width));
        if (lines.size() + 1 == maxLines) {
            const QString rest = text.mid(line.textStart()).simplified();
            const QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
            // Cut text that fits whole would hide that more follows.
            if (cut && shown == rest)
                return std::nullopt;
            lines.append(shown);
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    if (cut && lines.size() < maxLines)
        return std::nullopt;
    return lines;
}

QStringList wrap(const QString& text, const QFont& font, qreal width, int maxLines)
{
    if (text.isEmpty())
        return {QString()};
    // A card shows a few lines of a text that can run to pages: only about
    // what fits in them is shaped. The first try allows for twice the
    // average letter count; should that be too short (narrow letters), the
    // second allows for letters of a tenth of the face's height; only text
    // of zero-width marks needs the whole of it.
    const QFontMetricsF metrics(font);
    const qreal room = qMax<qreal>(1, width);
    const auto letters = [&](qreal letterWidth) {
        return maxLines * (qsizetype(room / qMax<qreal>(0.5, letterWidth)) + 1) + 1;
    };
    if (std::optional<QStringList> lines = wrapCut(text, font, width, maxLines, letters(metrics.averageCharWidth() / 2)))
        return *lines;
    if (std::optional<QStringList> lines = wrapCut(text, font, width, maxLines, letters(0.1 * metrics.height())))
        return *lines;
    return *wrapCut(text, font, width, maxLines, text.size());
}

// A count with its symbol before it, as one item of the meta row.
qreal iconItemWidth(const QFontMetricsF& metrics, const QString& text)
{
    return metrics.height() + 2 + metrics.horizontalAdvance(text);
}

} // namespace

TaskCardStyle TaskCardStyle::forZoom(qreal zoom)
{
    TaskCardStyle s;
    s.zoom = zoom;
    s.title = sized(13 * zoom, QFont::Medium);
    s.small = sized(10 * zoom);
    s.smallBold = sized(10 * zoom, QFont::DemiBold);
    s.capsule = sized(11);
    s.padding = 10 * zoom;
    s.rowSpacing = 6 * zoom;
    s.itemSpacing = 6 * zoom;
    s.titleSpacing = 4 * zoom;
    return s;
}

// --- Label chip.

namespace {

// An empty name stays empty: the capsule keeps its padding.
QString chipName(const TaskLabel& label)
{
    return label.name.value_or(QStringLiteral("Label"));
}

QFont chipFont(qreal zoom)
{
    return sized(10 * zoom, QFont::DemiBold);
}

} // namespace

QSizeF labelChipSize(const TaskLabel& label, qreal zoom)
{
    const QFontMetricsF metrics(chipFont(zoom));
    return {metrics.horizontalAdvance(chipName(label)) + 14 * zoom, metrics.height() + 4 * zoom};
}

void paintLabelChip(QPainter& painter, const QRectF& rect, const TaskLabel& label, qreal zoom,
                    const QPalette& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = colorFromHex(label.color).value_or(Theme::primary(palette));
    const bool white = label.color && label.color->compare(QLatin1String("#ffffff"), Qt::CaseInsensitive) == 0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.setPen(white ? QColor(Qt::black) : QColor(Qt::white));
    painter.setFont(chipFont(zoom));
    const QRectF inner = rect.adjusted(7 * zoom, 0, -7 * zoom, 0);
    painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     QFontMetricsF(painter.font()).elidedText(chipName(label), Qt::ElideRight, inner.width() + 1));
    painter.restore();
}

// --- Layout.

TaskCardLayout TaskCardLayout::build(const Task& task, qreal width, const TaskCardStyle& s,
                                     bool showReviewerCapsule, const QList<BoardMember>& members,
                                     bool reviewersAssignable, const QString* plainDescription)
{
    TaskCardLayout out;
    const qreal z = s.zoom;
    const qreal left = s.padding;
    const qreal inner = qMax<qreal>(1, width - 2 * s.padding);
    const QFontMetricsF titleMetrics(s.title);
    const QFontMetricsF smallMetrics(s.small);
    const QFontMetricsF boldMetrics(s.smallBold);
    qreal y = s.padding;
    bool firstRow = true;
    auto nextRow = [&](qreal height) {
        if (!firstRow)
            y += s.rowSpacing;
        firstRow = false;
        const qreal top = y;
        y += height;
        return top;
    };

    // Title, with the lock at the trailing edge of its first line.
    const bool locked = task.isLocked.value_or(false);
    const qreal lockSize = 10 * z;
    const qreal titleWidth = locked ? inner - lockSize - s.titleSpacing : inner;
    const QStringList titleLines = wrap(task.title, s.title, titleWidth, 3);
    const qreal titleTop = nextRow(titleLines.size() * titleMetrics.height());
    for (int i = 0; i < titleLines.size(); ++i)
        out.titleLines.append(
            {titleLines[i], QRectF(left, titleTop + i * titleMetrics.height(), titleWidth, titleMetrics.height())});
    if (locked)
        out.lock = QRectF(left + inner - lockSize, titleTop + (titleMetrics.height() - lockSize) / 2, lockSize,
                          lockSize);

    // Description: the test is on the stored text, not the converted one.
    if (task.description && !task.description->isEmpty()) {
        out.hasDescription = true;
        const QStringList lines =
            wrap(plainDescription ? *plainDescription : MarkdownPlainText::convert(*task.description), s.small, inner, 2);
        const qreal top = nextRow(lines.size() * smallMetrics.height());
        for (int i = 0; i < lines.size(); ++i)
            out.descriptionLines.append(
                {lines[i], QRectF(left, top + i * smallMetrics.height(), inner, smallMetrics.height())});
    }

    // Labels: the first four, then "+N".
    if (task.labelObjects && !task.labelObjects->isEmpty()) {
        const QList<TaskLabel>& labels = *task.labelObjects;
        const qreal chipHeight = boldMetrics.height() + 4 * z;
        const qreal top = nextRow(chipHeight);
        qreal x = left;
        for (qsizetype i = 0; i < qMin<qsizetype>(4, labels.size()); ++i) {
            // A name too long for the room left is cut, never drawn past the
            // card; a chip that would show no more than an ellipsis is left out.
            const qreal room = left + inner - x;
            if (room < 24 * z)
                break;
            QSizeF size = labelChipSize(labels[i], z);
            size.setWidth(qMin(size.width(), room));
            out.chips.append({labels[i], QRectF(QPointF(x, top), size)});
            x += size.width() + 4 * z;
        }
        if (labels.size() > out.chips.size()) {
            const QString more = QStringLiteral("+%1").arg(labels.size() - out.chips.size());
            out.moreLabels = Text{more, QRectF(x, top, smallMetrics.horizontalAdvance(more) + 1, chipHeight)};
        }
    }

    // Checklist progress.
    if (task.checklist && !task.checklist->isEmpty()) {
        out.checklistTotal = int(task.checklist->size());
        for (const ChecklistItem& item : *task.checklist)
            if (item.completed.value_or(false))
                ++out.checklistDone;
        const QString text = QStringLiteral("%1/%2").arg(out.checklistDone).arg(out.checklistTotal);
        const qreal textWidth = smallMetrics.horizontalAdvance(text) + 1;
        const qreal top = nextRow(smallMetrics.height());
        const qreal barHeight = 4 * z;
        out.checklistBar = QRectF(left, top + (smallMetrics.height() - barHeight) / 2,
                                  qMax<qreal>(0, inner - textWidth - s.itemSpacing), barHeight);
        out.checklistText = Text{text, QRectF(left + inner - textWidth, top, textWidth, smallMetrics.height())};
    }

    // The reviewer capsule does not scale with the zoom.
    if (showReviewerCapsule) {
        out.reviewerSummary = TaskCardPainter::reviewerSummary(task, members);
        out.reviewerChevron = reviewersAssignable;
        const QFontMetricsF metrics(s.capsule);
        const qreal height = 22;
        const qreal capsuleWidth = qMin(inner, 8 + 14 + 5 + metrics.horizontalAdvance(out.reviewerSummary) +
                                                   (reviewersAssignable ? 5 + 12 : 0) + 8);
        const qreal top = nextRow(height);
        out.reviewerCapsule = QRectF(left, top, capsuleWidth, height);
    }

    // Meta row: status, pull request, space, assignees, reviewers. When the
    // two ends do not fit side by side, the counts go to a second line
    // rather than over the status.
    {
        const qreal capsuleHeight = boldMetrics.height() + 6 * z;
        const qreal height = qMax(capsuleHeight, smallMetrics.height());
        const qreal top = nextRow(height);
        qreal lineTop = top;
        auto centred = [&](qreal h) { return lineTop + (height - h) / 2; };
        qreal x = left;
        if (task.status && !task.status->isEmpty()) {
            QString text = *task.status;
            text.replace(QLatin1Char('_'), QLatin1Char(' '));
            const qreal w = boldMetrics.horizontalAdvance(text) + 16 * z;
            out.statusCapsule = QRectF(x, centred(capsuleHeight), w, capsuleHeight);
            out.status = Text{text, *out.statusCapsule};
            x += w + s.itemSpacing;
        }
        if (const std::optional<QString> number = task.prNumber()) {
            const QString text = QStringLiteral("#") + *number;
            const qreal w = iconItemWidth(smallMetrics, text);
            out.pullRequest = Text{text, QRectF(x, centred(smallMetrics.height()), w, smallMetrics.height())};
            x += w;
        }
        const QStringList reviewerIds = task.reviewerIds();
        const QStringList assigneeIds = task.assigneeIds();
        qreal counts = 0;
        if (!reviewerIds.isEmpty())
            counts += iconItemWidth(smallMetrics, QString::number(reviewerIds.size()));
        if (!assigneeIds.isEmpty())
            counts += iconItemWidth(smallMetrics, QString::number(assigneeIds.size())) + (counts > 0 ? s.itemSpacing : 0);
        if (counts > 0 && x > left && x + s.itemSpacing + counts > left + inner) {
            y += s.rowSpacing + height;
            lineTop = top + height + s.rowSpacing;
        }
        qreal right = left + inner;
        if (!reviewerIds.isEmpty()) {
            const QString text = QString::number(reviewerIds.size());
            const qreal w = iconItemWidth(smallMetrics, text);
            right -= w;
            out.reviewers = Text{text, QRectF(right, centred(smallMetrics.height()), w, smallMetrics.height())};
            right -= s.itemSpacing;
        }
        if (!assigneeIds.isEmpty()) {
            const QString text = QString::number(assigneeIds.size());
            const qreal w = iconItemWidth(smallMetrics, text);
            right -= w;
            out.assignees = Text{text, QRectF(right, centred(smallMetrics.height()), w, smallMetrics.height())};
        }
    }

    // Footer: author, space, date.
    {
        const qreal top = nextRow(smallMetrics.height());
        const QString date = TaskCardPainter::dateText(task);
        qreal dateWidth = 0;
        if (!date.isEmpty()) {
            dateWidth = smallMetrics.horizontalAdvance(date) + 1;
            out.date = Text{date, QRectF(left + inner - dateWidth, top, dateWidth, smallMetrics.height())};
        }
        QString author;
        if (task.createdBy)
            author = task.createdBy->name ? *task.createdBy->name : task.createdBy->email.value_or(QString());
        if (task.createdBy && (task.createdBy->name || task.createdBy->email)) {
            const qreal available = qMax<qreal>(0, inner - dateWidth - (dateWidth > 0 ? 8 * z : 0));
            out.author = Text{smallMetrics.elidedText(author, Qt::ElideRight, available),
                              QRectF(left, top, available, smallMetrics.height())};
        }
    }

    out.size = QSizeF(width, y + s.padding);
    return out;
}

// --- Painting.

namespace TaskCardPainter {

namespace {

void drawText(QPainter& painter, const TaskCardLayout::Text& text, const QPointF& origin,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    painter.drawText(text.rect.translated(origin), int(align) | Qt::TextSingleLine, text.text);
}

// A symbol at the start of an icon item, then its text.
void drawIconItem(QPainter& painter, const TaskCardLayout::Text& item, const QPointF& origin,
                  const QString& symbol, const QColor& color)
{
    const QRectF rect = item.rect.translated(origin);
    const qreal icon = rect.height();
    Icons::paint(painter, QRectF(rect.left(), rect.top(), icon, icon), symbol, color);
    painter.setPen(color);
    painter.drawText(rect.adjusted(icon + 2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     item.text);
}

} // namespace

void paint(QPainter& painter, const QPointF& origin, const TaskCardLayout& layout, const Task& task,
           const TaskCardStyle& s, const QPalette& palette, bool selected)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Frame: 55 % fill, and a border drawn inside the edge.
    const QRectF frame(origin, layout.size);
    QColor fill = Theme::fill(palette);
    fill.setAlphaF(fill.alphaF() * 0.55);
    const qreal borderWidth = selected ? 2 : 1;
    const QRectF edge = frame.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, Theme::radiusMd, Theme::radiusMd);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(selected ? Theme::primary(palette) : Theme::border(palette), borderWidth));
    painter.drawRoundedRect(edge, Theme::radiusMd - borderWidth / 2, Theme::radiusMd - borderWidth / 2);

    painter.setFont(s.title);
    painter.setPen(Theme::ink(palette));
    for (const auto& line : layout.titleLines)
        drawText(painter, line, origin);
    if (layout.lock)
        Icons::paint(painter, layout.lock->translated(origin), QStringLiteral("lock.fill"), Theme::primary(palette));

    painter.setFont(s.small);
    painter.setPen(Theme::muted(palette));
    for (const auto& line : layout.descriptionLines)
        drawText(painter, line, origin);

    for (const auto& chip : layout.chips)
        paintLabelChip(painter, chip.rect.translated(origin), chip.label, s.zoom, palette);
    if (layout.moreLabels) {
        painter.setFont(s.small);
        painter.setPen(Theme::muted(palette));
        drawText(painter, *layout.moreLabels, origin);
    }

    if (layout.checklistBar) {
        const QRectF bar = layout.checklistBar->translated(origin);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::fill(palette));
        painter.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
        if (layout.checklistTotal > 0 && layout.checklistDone > 0) {
            QRectF done = bar;
            done.setWidth(bar.width() * layout.checklistDone / layout.checklistTotal);
            painter.setBrush(Theme::primary(palette));
            painter.drawRoundedRect(done, bar.height() / 2, bar.height() / 2);
        }
        painter.setFont(s.small);
        painter.setPen(Theme::muted(palette));
        drawText(painter, *layout.checklistText, origin, Qt::AlignRight | Qt::AlignVCenter);
    }

    if (layout.reviewerCapsule) {
        const QRectF capsule = layout.reviewerCapsule->translated(origin);
        // Reviewers tint the capsule; without any its outline is dashed.
        const bool none = task.reviewerIds().isEmpty();
        QColor tint = Theme::accent(palette);
        tint.setAlphaF(none ? 0 : 0.08);
        QPen outline(Theme::border(palette), 1);
        if (none)
            outline.setDashPattern({4, 4});
        painter.setPen(outline);
        painter.setBrush(tint);
        painter.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), capsule.height() / 2, capsule.height() / 2);
        const QColor ink = none ? Theme::muted(palette) : Theme::accent(palette);
        Icons::paint(painter, QRectF(capsule.left() + 8, capsule.center().y() - 7, 14, 14), QStringLiteral("eye"), ink);
        if (layout.reviewerChevron)
            Icons::paint(painter, QRectF(capsule.right() - 8 - 12, capsule.center().y() - 6, 12, 12),
                         QStringLiteral("chevron.down"), ink);
        painter.setFont(s.capsule);
        painter.setPen(ink);
        const QRectF text = capsule.adjusted(8 + 14 + 5, 0, -(8 + (layout.reviewerChevron ? 12 + 5 : 0)), 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(s.capsule).elidedText(layout.reviewerSummary, Qt::ElideRight, text.width() + 1));
    }

    if (layout.statusCapsule) {
        const QColor color = Theme::status(task.status, palette);
        QColor tint = color;
        tint.setAlphaF(0.18);
        const QRectF capsule = layout.statusCapsule->translated(origin);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.setFont(s.smallBold);
        painter.setPen(color);
        painter.drawText(capsule, Qt::AlignCenter | Qt::TextSingleLine, layout.status->text);
    }
    painter.setFont(s.small);
    if (layout.pullRequest)
        drawIconItem(painter, *layout.pullRequest, origin, QStringLiteral("arrow.triangle.pull"), Theme::accent(palette));
    if (layout.assignees)
        drawIconItem(painter, *layout.assignees, origin, QStringLiteral("person"), Theme::muted(palette));
    if (layout.reviewers)
        drawIconItem(painter, *layout.reviewers, origin, QStringLiteral("eye"), Theme::accent(palette));

    painter.setPen(Theme::muted(palette));
    if (layout.author)
        drawText(painter, *layout.author, origin);
    if (layout.date)
        drawText(painter, *layout.date, origin, Qt::AlignRight | Qt::AlignVCenter);
    painter.restore();
}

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

QString toolTip(const TaskCardLayout& layout, const Task& task, TaskCardPart part)
{
    switch (part) {
    case TaskCardPart::lock:
        return QObject::tr("This task is locked");
    case TaskCardPart::pullRequest:
        return task.prUrl.value_or(QString());
    case TaskCardPart::reviewers: {
        const qsizetype n = task.reviewerIds().size();
        return QObject::tr("%1 code reviewer").arg(n) + (n == 1 ? QString() : QStringLiteral("s"));
    }
    case TaskCardPart::reviewerCapsule:
        return layout.reviewerSummary;
    default:
        return {};
    }
}

QString accessibleDescription(const TaskCardLayout& layout, const Task& task)
{
    QStringList parts;
    for (const auto& line : layout.descriptionLines)
        if (!line.text.isEmpty())
            parts.append(line.text);
    if (layout.lock)
        parts.append(QObject::tr("Locked"));
    QStringList labels;
    for (const auto& chip : layout.chips)
        labels.append(chipName(chip.label));
    if (layout.moreLabels)
        labels.append(layout.moreLabels->text);
    if (!labels.isEmpty())
        parts.append(labels.join(QStringLiteral(", ")));
    if (layout.checklistTotal > 0)
        parts.append(QObject::tr("Checklist %1 of %2 done").arg(layout.checklistDone).arg(layout.checklistTotal));
    if (layout.reviewerCapsule)
        parts.append(layout.reviewerSummary);
    if (layout.status)
        parts.append(layout.status->text);
    if (layout.pullRequest)
        parts.append(layout.pullRequest->text);
    if (layout.assignees)
        parts.append(QObject::tr("%1 assignees").arg(layout.assignees->text));
    if (layout.reviewers)
        parts.append(QObject::tr("%1 code reviewers").arg(layout.reviewers->text));
    if (layout.author)
        parts.append(task.createdBy->name ? *task.createdBy->name : task.createdBy->email.value_or(QString()));
    if (layout.date)
        parts.append(layout.date->text);
    return parts.join(QStringLiteral("; "));
}

QString reviewerSummary(const Task& task, const QList<BoardMember>& members)
{
    return ReviewerRules::cardTitle(task.reviewerIds(), members);
}

QString dateText(const Task& task)
{
    if (task.endDate)
        return QObject::tr("Due ") + *task.endDate;
    if (const std::optional<QDateTime> created = flexibleDate(task.createdAt))
        return QLocale().toString(created->toLocalTime().date(), QStringLiteral("MMM d, yyyy"));
    return {};
}

} // namespace TaskCardPainter

// --- Cache.

bool TaskCardCache::matches(const Entry& entry, const Task& task, qreal width, qreal zoom, bool reviewer,
                            const QString& reviewerSummary)
{
    return entry.width == width && entry.zoom == zoom && entry.reviewer == reviewer &&
           entry.reviewerSummary == reviewerSummary && entry.task == task;
}

const TaskCardLayout& TaskCardCache::layout(const Task& task, qreal width, const TaskCardStyle& style,
                                            bool showReviewerCapsule, const QList<BoardMember>& members)
{
    Entry& entry = m_entries[task.id];
    const QString summary = showReviewerCapsule ? TaskCardPainter::reviewerSummary(task, members) : QString();
    if (!matches(entry, task, width, style.zoom, showReviewerCapsule, summary)) {
        // The plain text changes only with the task, not with the width or
        // the zoom.
        if (!(entry.task == task))
            entry.plainDescription = task.description ? MarkdownPlainText::convert(*task.description) : QString();
        entry.task = task;
        entry.width = width;
        entry.zoom = style.zoom;
        entry.reviewer = showReviewerCapsule;
        entry.reviewerSummary = summary;
        entry.layout = TaskCardLayout::build(task, width, style, showReviewerCapsule, members, m_reviewersAssignable,
                                             &entry.plainDescription);
    }
    return entry.layout;
}

const TaskCardLayout* TaskCardCache::find(const Task& task, qreal width, const TaskCardStyle& style,
                                          bool showReviewerCapsule, const QList<BoardMember>& members) const
{
    const auto it = m_entries.constFind(task.id);
    if (it == m_entries.constEnd())
        return nullptr;
    const QString summary = showReviewerCapsule ? TaskCardPainter::reviewerSummary(task, members) : QString();
    return matches(*it, task, width, style.zoom, showReviewerCapsule, summary) ? &it->layout : nullptr;
}

std::optional<qreal> TaskCardCache::estimatedHeight(const Task& task, qreal zoom) const
{
    const auto it = m_entries.constFind(task.id);
    if (it == m_entries.constEnd() || it->zoom <= 0 || !(it->task == task))
        return std::nullopt;
    return it->layout.size.height() * zoom / it->zoom;
}

void TaskCardCache::setReviewersAssignable(bool assignable)
{
    if (assignable == m_reviewersAssignable)
        return;
    m_reviewersAssignable = assignable;
    m_entries.clear();
}

void TaskCardCache::prune(const QList<Task>& tasks)
{
    QSet<QString> keep;
    for (const Task& task : tasks)
        keep.insert(task.id);
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = keep.contains(it.key()) ? std::next(it) : m_entries.erase(it);
}

} // namespace zelvane
