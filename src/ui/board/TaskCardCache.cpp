/*
 * Keeps one entry per task id, holding the card's current shape (layout, height, pictures) and the
 * shape before it. Painting and layout requests go through build(), which reuses, swaps back or
 * lays out a shape; measuring does so only when no kept height fits. Entries point into the list
 * given to holdRecords() where they can, so that list must be replaced through it for the pointers
 * to stay good. The count of kept layouts covers current shapes only, and whatever sets or drops
 * such a layout has to keep it in step.
 */
#include "ui/board/TaskCardCache.h"

#include "ui/board/TaskCardPainter.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>

namespace zelvane {

// Sets where the entry's task is read from. Outside the held list nothing keeps the task alive for
// the cache, so the entry must own a copy.
void TaskCardCache::refer(Entry& entry, const Task& task)
{
    if (isHeld(&task)) {
        entry.record = &task;
        entry.copy.reset();
    } else {
        entry.copy = std::make_shared<const Task>(task);
        entry.record = entry.copy.get();
    }
}

QString TaskCardCache::sharedDateText(QString text)
{
    if (text.isEmpty())
        return text;
    // Inserting a text already in the set gives back the element that is there, so equal dates end
    // up sharing one string's data.
    return *m_dateTexts.insert(std::move(text));
}

namespace {

std::variant<QString, QByteArray> compactText(QString text)
{
    // One character from U+0100 up, such as a curly quote, keeps the whole text in UTF-16, as
    // Latin-1 would lose it.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; }))
        return text.toLatin1();
    return text;
}

QString widened(const std::variant<QString, QByteArray>& text)
{
    if (const QByteArray* latin1 = std::get_if<QByteArray>(&text))
        return QString::fromLatin1(*latin1);
    return std::get<QString>(text);
}

} // namespace

void TaskCardCache::holdRecords(const QList<Task>& records)
{
    // The same data and size mean the same shared list, so the entries' pointers are still right.
    if (records.constData() == m_records.constData() && records.size() == m_records.size())
        return;
    // The old list has to live to the end of this function: the entries still point into it and
    // are compared with and copied from it below.
    const QList<Task> before = std::exchange(m_records, records);
    const Task* const from = before.constData();
    const Task* const to = m_records.constData();
    // Tasks are looked for at the same place first, and by id where the
    // order changed.
    QHash<QStringView, qsizetype> at;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        const Task* record = it->record;
        // Entries with a copy of their own, or none to read, do not depend on the old list.
        // build() moves a copy over to the held record later.
        if (!record || record < from || record >= from + before.size())
            continue;
        qsizetype place = record - from;
        if (place >= m_records.size() || to[place].id != it.key()) {
            // Built at most once, and only when some task is not at its old place: with one task
            // inserted at the front, the task from place 3 is now at 4, and its id no longer
            // matches at 3.
            if (at.isEmpty()) {
                at.reserve(m_records.size());
                for (qsizetype i = 0; i < m_records.size(); ++i)
                    at.insert(to[i].id, i);
            }
            place = at.value(it.key(), -1);
        }
        if (place < 0) {
            // Not in the new list (a filter hides it from a list of shown
            // tasks): the entry keeps a copy, for when the task is back.
            it->copy = std::make_shared<const Task>(*record);
            // The copy is made while the old record is still alive; from here on the entry no
            // longer needs the old list.
            it->record = it->copy.get();
        } else if (to[place] == *record) {
            it->record = to + place;
        } else {
            // Changed: built anew when it is asked for again.
            it->record = nullptr;
        }
    }
}

// Returns the task's entry with a layout for exactly these inputs in its current shape, laying the
// card out only if neither kept shape has one.
TaskCardCache::Entry& TaskCardCache::build(const Task& task, qreal width, const TaskCardStyle& style,
                                           bool showReviewerCapsule, const QList<BoardMember>& members)
{
    Entry& entry = m_entries[task.id];
    const QString summary = showReviewerCapsule ? TaskCardPainter::reviewerSummary(task, members) : QString();
    const bool sameTask = entry.shape.zoom > 0 && builtFrom(entry, task);
    // The same task, now read from the held list: its record there stands
    // in for the copy.
    if (sameTask && entry.record != &task && isHeld(&task))
        refer(entry, task);
    const bool fits = sameTask && entry.shape.matches(width, style.zoom, showReviewerCapsule, summary);
    if (fits && entry.shape.layout)
        return entry;
    // Noted before the shapes change, so that the count below is corrected by the difference,
    // whichever path is taken.
    const bool hadLayout = bool(entry.shape.layout);
    if (!sameTask) {
        // Both shapes show the old text, so neither may be taken up again.
        entry.shape = Shape{};
        entry.previous.shape.reset();
        refer(entry, task);
        entry.plainDescription =
            compactText(task.description ? TaskCardLayout::plainDescription(*task.description) : QString());
        entry.dateText = sharedDateText(TaskCardPainter::dateText(task));
    } else if (!fits) {
        // Another zoom or width: the shape the card had is kept for a step
        // back, and the one kept from before is taken up again if it fits.
        if (!entry.previous)
            entry.previous.shape = std::make_unique<Shape>();
        // Going from zoom 1 to 1.25 and back: the first step puts the shape for 1 aside and lays
        // out 1.25, the second swaps the two and finds 1 as it was. A further step to 1.5 would
        // keep only the shape it came from.
        std::swap(entry.shape, *entry.previous.shape);
        if (!entry.shape.matches(width, style.zoom, showReviewerCapsule, summary))
            entry.shape = Shape{};
    }
    // Also reached when the shape fits but its layout was dropped. Pictures belong to one layout
    // and go before a new one is made.
    if (!entry.shape.layout) {
        entry.shape.pictures.clear();
        entry.shape.width = width;
        entry.shape.zoom = style.zoom;
        entry.shape.reviewer = showReviewerCapsule;
        entry.shape.reviewerSummary = summary;
        const QString plainDescription = widened(entry.plainDescription);
        entry.shape.layout = std::make_shared<const TaskCardLayout>(
            TaskCardLayout::build(task, width, style, showReviewerCapsule, members, m_reviewersAssignable,
                                  &plainDescription, &entry.dateText));
        entry.shape.height = entry.shape.layout->size.height();
    }
    m_layoutsKept += qsizetype(bool(entry.shape.layout)) - qsizetype(hadLayout);
    return entry;
}

// The reference is good only while the cache keeps this layout: a later measure(),
// dropLayoutsExcept() or clear() can free it.
const TaskCardLayout& TaskCardCache::layout(const Task& task, qreal width, const TaskCardStyle& style,
                                            bool showReviewerCapsule, const QList<BoardMember>& members)
{
    return *build(task, width, style, showReviewerCapsule, members).shape.layout;
}

qreal TaskCardCache::measure(const Task& task, qreal width, const TaskCardStyle& style,
                             bool showReviewerCapsule, const QList<BoardMember>& members)
{
    if (const std::optional<qreal> known = exactHeight(task, width, style, showReviewerCapsule, members))
        return *known;
    Entry& entry = build(task, width, style, showReviewerCapsule, members);
    entry.shape.layout.reset();
    entry.shape.pictures.clear();
    // build() always leaves a counted layout in the current shape, so exactly one is taken off.
    --m_layoutsKept;
    return entry.shape.height;
}

void TaskCardCache::paint(QPainter& painter, const QPointF& origin, const Task& task, qreal width,
                          const TaskCardStyle& style, bool showReviewerCapsule,
                          const QList<BoardMember>& members, const QPalette& palette, bool selected,
                          const QColor& background)
{
    Entry& entry = build(task, width, style, showReviewerCapsule, members);
    const TaskCardLayout& layout = *entry.shape.layout;
    QList<Picture>& pictures = entry.shape.pictures;
    // The picture is drawn as the device would be: at its pixel ratio, the
    // card at the same fraction of a device pixel. Only a plain scale and
    // move to the device can be matched that way.
    const QTransform device = painter.deviceTransform();
    const qreal scale = device.m11();
    // Passing this means one uniform positive scale equal to the device's pixel ratio, so picture
    // pixels and device pixels match one to one.
    if (background.alpha() != 255 || device.type() > QTransform::TxScale || scale <= 0 ||
        device.m22() != scale || painter.device()->devicePixelRatio() != scale ||
        !painter.worldTransform().isIdentity() || painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        TaskCardPainter::paint(painter, origin, layout, task, style, palette, selected);
        return;
    }
    const QPointF at = device.map(origin);
    // At scale 1.5 an origin of (10, 7) maps to (15, 10.5): the cell is (15, 10) and the fraction
    // (0, 0.5). Scrolling by whole device pixels leaves the fraction as it is, so the picture is
    // found again.
    const QPointF cell(std::floor(at.x()), std::floor(at.y()));
    const QPointF fraction = at - cell;
    const qint64 paletteKey = palette.cacheKey();
    const QRgb backgroundRgb = background.rgba();
    auto it = std::find_if(pictures.begin(), pictures.end(), [&](const Picture& p) {
        return p.fraction == fraction && p.scale == scale && p.selected == selected &&
               p.palette == paletteKey && p.background == backgroundRgb;
    });
    if (it == pictures.end()) {
        // The fraction is added before rounding up, so the last partly covered pixels fit: a card
        // 81 high at scale 1.5 with fraction 0.5 needs 122 rows.
        Picture picture{QImage(qCeil(fraction.x() + layout.size.width() * scale),
                               qCeil(fraction.y() + layout.size.height() * scale),
                               QImage::Format_ARGB32_Premultiplied),
                        fraction,
                        scale,
                        selected,
                        paletteKey,
                        backgroundRgb};
        picture.image.setDevicePixelRatio(scale);
        picture.image.fill(background);
        {
            // This painter works in logical units because the image has a pixel ratio, hence the
            // fraction divided by the scale. It has to end before the image is moved into the
            // list.
            QPainter onPicture(&picture.image);
            onPicture.setRenderHints(painter.renderHints());
            onPicture.setLayoutDirection(painter.layoutDirection());
            TaskCardPainter::paint(onPicture, fraction / scale, layout, task, style, palette, selected);
        }
        if (pictures.size() >= 2)
            pictures.removeLast();
        pictures.prepend(std::move(picture));
        it = pictures.begin();
    } else if (it != pictures.begin()) {
        // Brings the found picture to the front, so that the last one is the one to drop when a
        // third is drawn.
        std::rotate(pictures.begin(), it, it + 1);
        it = pictures.begin();
    }
    // The picture's top-left corner is the device pixel the card starts in.
    painter.drawImage(device.inverted().map(cell), it->image);
}

// Looks at both kept shapes without swapping or laying out. A height is valid even where the
// layout is gone.
std::optional<qreal> TaskCardCache::exactHeight(const Task& task, qreal width, const TaskCardStyle& style,
                                                bool showReviewerCapsule,
                                                const QList<BoardMember>& members) const
{
    const auto it = m_entries.constFind(task.id);
    if (it == m_entries.constEnd() || it->shape.zoom <= 0 || !builtFrom(*it, task))
        return std::nullopt;
    const QString summary = showReviewerCapsule ? TaskCardPainter::reviewerSummary(task, members) : QString();
    if (it->shape.matches(width, style.zoom, showReviewerCapsule, summary))
        return it->shape.height;
    if (it->previous && it->previous->matches(width, style.zoom, showReviewerCapsule, summary))
        return it->previous->height;
    return std::nullopt;
}

std::optional<qreal> TaskCardCache::estimatedHeight(const Task& task, qreal zoom) const
{
    const auto it = m_entries.constFind(task.id);
    if (it == m_entries.constEnd() || it->shape.zoom <= 0 || !builtFrom(*it, task))
        return std::nullopt;
    // A height of 90 at zoom 1 gives 112.5 at 1.25. The width is not considered, and parts that do
    // not scale with the zoom make this approximate.
    return it->shape.height * zoom / it->shape.zoom;
}

bool TaskCardCache::setReviewersAssignable(bool assignable)
{
    if (assignable == m_reviewersAssignable)
        return false;
    m_reviewersAssignable = assignable;
    // The setting is not among what a shape is matched by, so shapes laid out under the old one
    // would still be taken as fitting.
    clear();
    return true;
}

void TaskCardCache::prune(const QList<Task>& tasks)
{
    QSet<QString> keep;
    keep.reserve(tasks.size());
    for (const Task& task : tasks)
        keep.insert(task.id);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (keep.contains(it.key())) {
            ++it;
            continue;
        }
        // The count has to be lowered before the entry, and its layout with it, is erased.
        if (it->shape.layout)
            --m_layoutsKept;
        it = m_entries.erase(it);
    }
}

void TaskCardCache::dropLayoutsExcept(const QSet<QString>& keep)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // Pictures go with their layouts.
        const bool laidOut = it->shape.layout || (it->previous && it->previous->layout);
        // A layout kept only in the previous shape counts here too, or its memory would stay
        // behind for cards far from the view.
        if (!laidOut || keep.contains(it.key()))
            continue;
        if (it->shape.layout) {
            it->shape.layout.reset();
            --m_layoutsKept;
        }
        it->shape.pictures.clear();
        if (it->previous) {
            // Not counted in m_layoutsKept, so nothing is taken off for it.
            it->previous->layout.reset();
            it->previous->pictures.clear();
        }
    }
}

} // namespace zelvane
