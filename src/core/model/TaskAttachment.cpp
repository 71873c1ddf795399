/*
 * Decodes an attachment and the upload reply that wraps one, and hashes attachments. id and
 * fileUrl go through a JsonTextBlock, the other members straight through the reader.
 */
#include "core/model/TaskAttachment.h"

#include "core/model/ModelHash.h"

namespace zelvane {

TaskAttachment TaskAttachment::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    JsonTextBlock own;
    TaskAttachment attachment{
        .id = own.required(o, u"id"),
        .originalFilename = o.required<QString>(u"originalFilename"),
        .fileUrl = own.required(o, u"fileUrl"),
        .fileSize = o.optional<qint64>(u"fileSize"),
        .mimeType = o.optional<QString>(u"mimeType"),
        .createdAt = o.optional<QString>(u"createdAt"),
    };
    // blockTexts() lists the members in the order read above, id before fileUrl; keep both in step
    // when another text joins the block.
    own.fill(attachment.blockTexts());
    return attachment;
}

size_t qHash(const TaskAttachment& a, size_t seed)
{
    return hashFields(seed, a.id, a.originalFilename, a.fileUrl, a.fileSize, a.mimeType, a.createdAt);
}

AttachmentResponse AttachmentResponse::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return {o.required<TaskAttachment>(u"attachment")};
}

} // namespace zelvane
