#pragma once

#include "core/model/JsonDecoder.h"

#include <QString>
#include <optional>
#include <tuple>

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

    // The texts fromJson() reads into its record's block, in that order
    // (JsonTextBlock).
    auto blockTexts() { return std::tie(id, fileUrl); }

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
