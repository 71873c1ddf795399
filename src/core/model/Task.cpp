/*
 * Decodes a task from JSON, answers questions about its people and its linked request, and hashes
 * it. fromJson() reads some texts and nested lists through one JsonTextBlock, which is filled once
 * the record exists. canEdit() builds on assigneeIds() and compares ids with sameId(), while
 * prNumber() finds a marker in the link and lets leadingNumericRun() cut out the number. None of
 * these queries changes the task.
 */
#include "core/model/Task.h"

#include "core/model/ModelHash.h"

#include <QTextBoundaryFinder>
#include <unicode/uchar.h>

namespace zelvane {

namespace {

// The exact comparison comes first, so normalising is needed only for texts that differ. Form D
// lets an "é" stored as one code point match an "e" followed by a combining accent.
bool sameId(const QString& a, const QString& b)
{
    return a == b || a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
}

// Whether the code point has a Unicode numeric type (Decimal, Digit or
// Numeric): digits of every script, superscripts, fractions, Han numerals.
bool isNumeric(char32_t codePoint)
{
    return u_getIntPropertyValue(UChar32(codePoint), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

char32_t codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    return c.unicode();
}

// The leading run of user-perceived characters whose first code point is
// numeric.
QStringView leadingNumericRun(QStringView text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype end = 0;
    while (end < text.size()) {
        if (!isNumeric(codePointAt(text, end)))
            break;
        // Moves on by whole characters: in "12a" end goes from 0 to 1 to 2 and stops at the "a",
        // and a combining mark after a digit stays with it.
        graphemes.setPosition(end);
        const qsizetype next = graphemes.toNextBoundary();
        // toNextBoundary() gives -1 when there is no further boundary; without this exit the loop
        // might not end.
        if (next <= end)
            break;
        end = next;
    }
    return text.first(end);
}

} // namespace

QStringList Task::assigneeIds() const
{
    if (assignees && !assignees->isEmpty())
        return *assignees;
    if (assignee)
        return {*assignee};
    return {};
}

QStringList Task::reviewerIds() const
{
    return reviewers.value_or(QStringList());
}

std::optional<QString> Task::prNumber() const
{
    if (!prUrl)
        return std::nullopt;
    // A marker with no number behind it does not end the search: "/pull/42/files" gives "42",
    // while "/pull/new" goes on to the second marker.
    for (QStringView marker : {QStringView(u"/pull/"), QStringView(u"/-/merge_requests/")}) {
        const qsizetype at = prUrl->indexOf(marker);
        if (at < 0)
            continue;
        const QStringView run = leadingNumericRun(QStringView(*prUrl).mid(at + marker.size()));
        if (!run.isEmpty())
            return run.toString();
    }
    return std::nullopt;
}

bool Task::canEdit(const std::optional<QString>& userId, bool isBoardOwner) const
{
    if (isBoardOwner)
        return true;
    if (!userId)
        return false;
    // Creator and assignees are let through before the lock is looked at, so locking a task does
    // not shut them out.
    if (createdBy && createdBy->id && sameId(*createdBy->id, *userId))
        return true;
    const QStringList ids = assigneeIds();
    for (const QString& id : ids) {
        if (sameId(id, *userId))
            return true;
    }
    // An absent isLocked is not equal to true and so counts as unlocked.
    if (isLocked == true)
        return false;
    return ids.isEmpty();
}

Task Task::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    JsonTextBlock own;
    Task task{
        .id = own.required(o, u"id"),
        .title = own.required(o, u"title"),
        .description = own.optional(o, u"description"),
        .columnId = o.optional<QString>(u"columnId"),
        .status = o.optional<QString>(u"status"),
        .prUrl = own.optional(o, u"prUrl"),
        .assignee = o.optional<QString>(u"assignee"),
        .assignees = o.optional<QStringList>(u"assignees"),
        .reviewers = o.optional<QStringList>(u"reviewers"),
        .labels = o.optional<QStringList>(u"labels"),
        .labelObjects = o.optional<QList<TaskLabel>>(u"labelObjects"),
        .checklist = own.optionalList<ChecklistItem>(o, u"checklist"),
        .createdBy = o.optional<TaskAuthor>(u"createdBy"),
        .createdAt = o.optional<QString>(u"createdAt"),
        .updatedAt = o.optional<QString>(u"updatedAt"),
        .order = o.optional<double>(u"order"),
        .boardId = o.optional<QString>(u"boardId"),
        .isLocked = o.optional<bool>(u"isLocked"),
        .lockedBy = o.optional<QString>(u"lockedBy"),
        .startDate = o.optional<QString>(u"startDate"),
        .endDate = o.optional<QString>(u"endDate"),
        .attachments = own.optionalList<TaskAttachment>(o, u"attachments"),
    };
    // The arguments follow the order in which the initialiser read them through own; a field that
    // changes its reader must change here too.
    own.fill(task.id, task.title, task.description, task.prUrl, task.checklist, task.attachments);
    return task;
}

size_t qHash(const Task& t, size_t seed)
{
    return hashFields(seed, t.id, t.title, t.description, t.columnId, t.status, t.prUrl, t.assignee,
                      t.assignees, t.reviewers, t.labels, t.labelObjects, t.checklist, t.createdBy,
                      t.createdAt, t.updatedAt, t.order, t.boardId, t.isLocked, t.lockedBy, t.startDate,
                      t.endDate, t.attachments);
}

} // namespace zelvane
