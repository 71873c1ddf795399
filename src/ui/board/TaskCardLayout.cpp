#include "ui/board/TaskCardLayout.h"

#include "core/markdown/MarkdownPlainText.h"
#include "core/text/ShownText.h"
#include "ui/board/TaskCardPainter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextLayout>
#include <cmath>

namespace zelvane {

namespace {

// The lines of `text` cut to `limit` characters, the last elided when text
// is left over; nothing when the cut turned out too short to tell.
std::optional<QStringList> wrappedLinesOfCut(const QString& fullText, const QFont& font, qreal width,
                                             int maxLines, qsizetype limit)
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

// The text broken into at most `maxLines` lines of `width`; the last line is
// elided when the text goes on.
QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines)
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
    if (std::optional<QStringList> lines =
            wrappedLinesOfCut(text, font, width, maxLines, letters(metrics.averageCharWidth() / 2)))
        return *lines;
    if (std::optional<QStringList> lines =
            wrappedLinesOfCut(text, font, width, maxLines, letters(0.1 * metrics.height())))
        return *lines;
    return *wrappedLinesOfCut(text, font, width, maxLines, text.size());
}

// A cut of `text` at `cut` that leaves no fenced code open: fenced code,
// which the plain text leaves out, runs across lines, and cut inside it,
// its code would show. Fences pair up from the start, as the plain text
// reads them; a fence left open to the end reads the same cut or whole.
qsizetype pastOpenFence(const QString& text, qsizetype cut)
{
    const QLatin1String fence("```");
    bool open = false;
    for (qsizetype at = text.indexOf(fence); at >= 0; at = text.indexOf(fence, at + fence.size())) {
        if (at + fence.size() > cut)
            return open ? at + fence.size() : qMin(cut, at);
        open = !open;
    }
    return cut;
}

// A count with its symbol before it, as one item of the meta row.
qreal iconItemWidth(const QFontMetricsF& metrics, const QString& text)
{
    return metrics.height() + TaskCardStyle::iconGap + metrics.horizontalAdvance(text);
}

} // namespace

QString TaskCardLayout::plainDescription(const QString& markdown)
{
    // More than any card's two lines hold, at any zoom and width.
    constexpr qsizetype enough = 4'000;
    for (qsizetype limit = convertedWhole; limit < markdown.size(); limit *= 4) {
        qsizetype cut = markdown.lastIndexOf(QLatin1Char('\n'), limit);
        if (cut < limit / 2)
            cut = limit;
        // Never between the two halves of a surrogate pair.
        if (markdown.at(cut - 1).isHighSurrogate())
            --cut;
        cut = pastOpenFence(markdown, cut);
        if (cut >= markdown.size())
            break;
        QString plain = MarkdownPlainText::convert(markdown.first(cut));
        if (plain.size() >= enough)
            return plain;
    }
    return MarkdownPlainText::convert(markdown);
}

QFont TaskCardStyle::font(qreal pixelSize, QFont::Weight weight)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(weight);
    return f;
}

TaskCardStyle TaskCardStyle::forZoom(qreal zoom)
{
    TaskCardStyle s;
    s.zoom = zoom;
    s.title = font(13 * zoom, QFont::Medium);
    s.small = font(10 * zoom);
    s.smallBold = font(10 * zoom, QFont::DemiBold);
    s.capsule = font(11);
    s.padding = 10 * zoom;
    s.rowSpacing = 6 * zoom;
    s.itemSpacing = 6 * zoom;
    s.titleSpacing = 4 * zoom;
    return s;
}

namespace {

// What each part of a card is laid out against: the style, the room inside
// the padding, the fonts' measures, and the rows laid so far, one under
// another with the style's spacing between them.
struct CardRows {
    const TaskCardStyle& s;
    qreal left;
    qreal inner;
    QFontMetricsF title;
    QFontMetricsF small;
    QFontMetricsF bold;
    qreal y;
    bool first = true;

    // The top of a new row `height` tall.
    qreal next(qreal height)
    {
        if (!first)
            y += s.rowSpacing;
        first = false;
        const qreal top = y;
        y += height;
        return top;
    }
};

// The title, with the lock at the trailing edge of its first line.
void layOutTitle(TaskCardLayout& out, const Task& task, CardRows& rows)
{
    const qreal z = rows.s.zoom;
    const qreal left = rows.left;
    const qreal inner = rows.inner;
    const QFontMetricsF& titleMetrics = rows.title;
    const bool locked = task.isLocked.value_or(false);
    const qreal lockSize = 10 * z;
    const qreal titleWidth = locked ? inner - lockSize - rows.s.titleSpacing : inner;
    const QStringList titleLines = wrappedLines(task.title, rows.s.title, titleWidth, 3);
    const qreal titleTop = rows.next(titleLines.size() * titleMetrics.height());
    for (int i = 0; i < titleLines.size(); ++i)
        out.titleLines.append({titleLines[i], QRectF(left, titleTop + i * titleMetrics.height(), titleWidth,
                                                     titleMetrics.height())});
    if (locked)
        out.lock = QRectF(left + inner - lockSize, titleTop + (titleMetrics.height() - lockSize) / 2,
                          lockSize, lockSize);
}

// The description's first lines; the test is on the stored text, not the
// converted one.
void layOutDescription(TaskCardLayout& out, const QString& description, const QString* plainDescription,
                       CardRows& rows)
{
    const QFontMetricsF& smallMetrics = rows.small;
    out.hasDescription = true;
    const QStringList lines =
        wrappedLines(plainDescription ? *plainDescription : TaskCardLayout::plainDescription(description),
                     rows.s.small, rows.inner, 2);
    const qreal top = rows.next(lines.size() * smallMetrics.height());
    for (int i = 0; i < lines.size(); ++i)
        out.descriptionLines.append({lines[i], QRectF(rows.left, top + i * smallMetrics.height(), rows.inner,
                                                      smallMetrics.height())});
}

// The labels: the first four, then "+N".
void layOutLabels(TaskCardLayout& out, const QList<TaskLabel>& labels, CardRows& rows)
{
    const qreal z = rows.s.zoom;
    const qreal left = rows.left;
    const qreal chipHeight = rows.bold.height() + 4 * z;
    const qreal top = rows.next(chipHeight);
    qreal x = left;
    for (qsizetype i = 0; i < qMin<qsizetype>(4, labels.size()); ++i) {
        // A name too long for the room left is cut, never drawn past the
        // card; a chip that would show no more than an ellipsis is left out.
        const qreal room = left + rows.inner - x;
        if (room < 24 * z)
            break;
        QSizeF size = labelChipSize(labels[i], z);
        size.setWidth(qMin(size.width(), room));
        out.chips.append({labels[i], QRectF(QPointF(x, top), size)});
        x += size.width() + 4 * z;
    }
    if (labels.size() > out.chips.size()) {
        const QString more = QStringLiteral("+%1").arg(labels.size() - out.chips.size());
        out.moreLabels =
            TaskCardLayout::Text{more, QRectF(x, top, rows.small.horizontalAdvance(more) + 1, chipHeight)};
    }
}

// The checklist's progress: a bar, then "done/total".
void layOutChecklist(TaskCardLayout& out, const QList<ChecklistItem>& checklist, CardRows& rows)
{
    const qreal z = rows.s.zoom;
    const QFontMetricsF& smallMetrics = rows.small;
    out.checklistTotal = int(checklist.size());
    for (const ChecklistItem& item : checklist)
        if (item.completed.value_or(false))
            ++out.checklistDone;
    const QString text = QStringLiteral("%1/%2").arg(out.checklistDone).arg(out.checklistTotal);
    const qreal textWidth = smallMetrics.horizontalAdvance(text) + 1;
    const qreal top = rows.next(smallMetrics.height());
    const qreal barHeight = 4 * z;
    out.checklistBar = QRectF(rows.left, top + (smallMetrics.height() - barHeight) / 2,
                              qMax<qreal>(0, rows.inner - textWidth - rows.s.itemSpacing), barHeight);
    out.checklistText = TaskCardLayout::Text{
        text, QRectF(rows.left + rows.inner - textWidth, top, textWidth, smallMetrics.height())};
}

// The reviewer capsule, which does not scale with the zoom.
void layOutReviewerCapsule(TaskCardLayout& out, const Task& task, const QList<BoardMember>& members,
                           bool reviewersAssignable, CardRows& rows)
{
    out.reviewerSummary = TaskCardPainter::reviewerSummary(task, members);
    out.reviewerChevron = reviewersAssignable;
    const QFontMetricsF metrics(rows.s.capsule);
    const qreal height = 22;
    const qreal capsuleWidth = qMin(rows.inner, 8 + 14 + 5 + metrics.horizontalAdvance(out.reviewerSummary) +
                                                    (reviewersAssignable ? 5 + 12 : 0) + 8);
    const qreal top = rows.next(height);
    out.reviewerCapsule = QRectF(rows.left, top, capsuleWidth, height);
}

// The meta row: status, pull request, space, assignees, reviewers. When the
// two ends do not fit side by side, the counts go to a second line rather
// than over the status.
void layOutMeta(TaskCardLayout& out, const Task& task, CardRows& rows)
{
    using Text = TaskCardLayout::Text;
    const TaskCardStyle& s = rows.s;
    const qreal z = s.zoom;
    const qreal left = rows.left;
    const qreal inner = rows.inner;
    const QFontMetricsF& smallMetrics = rows.small;
    const QFontMetricsF& boldMetrics = rows.bold;
    const qreal capsuleHeight = boldMetrics.height() + 6 * z;
    const qreal height = qMax(capsuleHeight, smallMetrics.height());
    const qreal top = rows.next(height);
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
        counts += iconItemWidth(smallMetrics, QString::number(assigneeIds.size())) +
                  (counts > 0 ? s.itemSpacing : 0);
    if (counts > 0 && x > left && x + s.itemSpacing + counts > left + inner) {
        rows.y += s.rowSpacing + height;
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

// The footer: author, space, date.
void layOutFooter(TaskCardLayout& out, const Task& task, const QString* dateText, CardRows& rows)
{
    using Text = TaskCardLayout::Text;
    const qreal z = rows.s.zoom;
    const qreal left = rows.left;
    const qreal inner = rows.inner;
    const QFontMetricsF& smallMetrics = rows.small;
    const qreal top = rows.next(smallMetrics.height());
    const QString date = dateText ? *dateText : TaskCardPainter::dateText(task);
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
        out.author = Text{
            ShownText::isolated(smallMetrics.elidedText(ShownText::line(author), Qt::ElideRight, available)),
            QRectF(left, top, available, smallMetrics.height())};
    }
}

} // namespace

TaskCardLayout TaskCardLayout::build(const Task& task, qreal width, const TaskCardStyle& s,
                                     bool showReviewerCapsule, const QList<BoardMember>& members,
                                     bool reviewersAssignable, const QString* plainDescription,
                                     const QString* dateText)
{
    TaskCardLayout out;
    CardRows rows{s,
                  s.padding,
                  qMax<qreal>(1, width - 2 * s.padding),
                  QFontMetricsF(s.title),
                  QFontMetricsF(s.small),
                  QFontMetricsF(s.smallBold),
                  s.padding};
    layOutTitle(out, task, rows);
    if (task.description && !task.description->isEmpty())
        layOutDescription(out, *task.description, plainDescription, rows);
    if (task.labelObjects && !task.labelObjects->isEmpty())
        layOutLabels(out, *task.labelObjects, rows);
    if (task.checklist && !task.checklist->isEmpty())
        layOutChecklist(out, *task.checklist, rows);
    if (showReviewerCapsule)
        layOutReviewerCapsule(out, task, members, reviewersAssignable, rows);
    layOutMeta(out, task, rows);
    layOutFooter(out, task, dateText, rows);
    out.size = QSizeF(width, rows.y + s.padding);
    return out;
}

TaskCardLayout::HeightGuess::HeightGuess(qreal width, const TaskCardStyle& style, bool showReviewerCapsule)
    : m_style(style), m_inner(qMax<qreal>(1, width - 2 * style.padding)), m_reviewers(showReviewerCapsule)
{
    const QFontMetricsF titleMetrics(style.title);
    const QFontMetricsF smallMetrics(style.small);
    const QFontMetricsF boldMetrics(style.smallBold);
    m_titleLetter = titleMetrics.averageCharWidth();
    m_titleLine = titleMetrics.height();
    m_smallLetter = smallMetrics.averageCharWidth();
    m_smallLine = smallMetrics.height();
    m_boldLine = boldMetrics.height();
}

qreal TaskCardLayout::HeightGuess::operator()(const Task& task) const
{
    const TaskCardStyle& s = m_style;
    const qreal z = s.zoom;
    // Lines of a text wrapped at word boundaries run a little short of the
    // room, hence the allowance.
    const auto lines = [](qsizetype letters, qreal letterWidth, qreal room, int maxLines) {
        const qreal perLine = qMax<qreal>(1, room * 0.9 / qMax<qreal>(0.5, letterWidth));
        return qBound(1, int(std::ceil(qreal(letters) / perLine)), maxLines);
    };
    qreal y = s.padding;
    int rows = 0;
    const auto row = [&](qreal height) { y += (rows++ > 0 ? s.rowSpacing : 0) + height; };
    const qreal titleWidth = task.isLocked.value_or(false) ? m_inner - 10 * z - s.titleSpacing : m_inner;
    row(lines(task.title.size(), m_titleLetter, titleWidth, 3) * m_titleLine);
    if (task.description && !task.description->isEmpty())
        row(lines(task.description->size(), m_smallLetter, m_inner, 2) * m_smallLine);
    if (task.labelObjects && !task.labelObjects->isEmpty())
        row(m_boldLine + 4 * z);
    if (task.checklist && !task.checklist->isEmpty())
        row(m_smallLine);
    if (m_reviewers)
        row(22);
    row(qMax(m_boldLine + 6 * z, m_smallLine));
    row(m_smallLine);
    return y + s.padding;
}

} // namespace zelvane
