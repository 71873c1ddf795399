#pragma once

#include "core/model/JsonDecoder.h"

#include <QString>
#include <optional>

namespace zelvane {

// A file stored with a task.
struct TaskAttachment {
    QString id{};
    QString originalFilename{};
    // An absolute address, or a path on the service beginning with "/".
    QString fileUrl{};
    // Bytes.
    std::optional<qint64> fileSize{};
    std::optional<QString> mimeType{};
    std::optional<QString> createdAt{};

    static TaskAttachment fromJson(const JsonField& field);
    friend bool operator==(const TaskAttachment&, const TaskAttachment&) = default;
};
size_t qHash(const TaskAttachment& attachment, size_t seed = 0);

// The reply of an attachment upload; a successful decode confirms the upload.
struct AttachmentResponse {
    TaskAttachment attachment{};

    static AttachmentResponse fromJson(const JsonField& field);
};

} // namespace zelvane
