/*
 * Decodes a task's discussion and the answer on whether the user may comment, and hashes comments.
 * Each comment is read through the lenient readers, whereas the replies around them use the
 * ordinary ones: the "comments" list is required, and both members of the permission reply are
 * optional.
 */
#include "core/model/TaskComment.h"

#include "core/model/ModelHash.h"

#include <QUuid>

namespace zelvane {

TaskComment TaskComment::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    std::optional<QString> id = o.lenientString(u"id");
    // The generated id takes part in equality and hashing, so two decodes of the same record
    // without an id compare unequal.
    if (!id)
        id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return TaskComment{
        .id = *id,
        .author = o.lenientString(u"author"),
        .content = o.lenientString(u"content"),
        .imageUrl = o.lenientString(u"imageUrl"),
        .prApproved = o.flexibleBool(u"prApproved"),
        .prChangesRequested = o.flexibleBool(u"prChangesRequested"),
        .prClosed = o.flexibleBool(u"prClosed"),
        .prMerged = o.flexibleBool(u"prMerged"),
        .mergeCommitSha = o.lenientString(u"mergeCommitSha"),
        .createdAt = o.lenientString(u"createdAt"),
    };
}

size_t qHash(const TaskComment& c, size_t seed)
{
    return hashFields(seed, c.id, c.author, c.content, c.imageUrl, c.prApproved, c.prChangesRequested,
                      c.prClosed, c.prMerged, c.mergeCommitSha, c.createdAt);
}

CommentsResponse CommentsResponse::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return {o.required<QList<TaskComment>>(u"comments")};
}

CanCommentResponse CanCommentResponse::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return {o.optional<bool>(u"canComment"), o.optional<QString>(u"reason")};
}

} // namespace zelvane
