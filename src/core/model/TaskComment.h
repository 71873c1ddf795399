#pragma once

#include "core/model/JsonDecoder.h"

#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// One entry of a task's discussion. Decoded leniently: only a value that is
// not a JSON object fails. An id that is missing or not a text becomes a fresh
// upper-case UUID (so such a comment changes identity at every load), other
// texts of the wrong type read as no value, and the four review flags accept
// booleans, whole numbers and the texts "true" and "1".
struct TaskComment {
    QString id{};
    std::optional<QString> author{};
    // Markdown.
    std::optional<QString> content{};
    std::optional<QString> imageUrl{};
    bool prApproved = false;
    bool prChangesRequested = false;
    bool prClosed = false;
    bool prMerged = false;
    std::optional<QString> mergeCommitSha{};
    std::optional<QString> createdAt{};

    static TaskComment fromJson(const JsonField& field);
    friend bool operator==(const TaskComment&, const TaskComment&) = default;
};
size_t qHash(const TaskComment& comment, size_t seed = 0);

// The reply of a task's comment list, in the service's order.
struct CommentsResponse {
    QList<TaskComment> comments{};

    static CommentsResponse fromJson(const JsonField& field);
};

// Whether the signed-in user may comment on a task; no value counts as
// allowed. "read_only" is the one reason told apart (a public board).
struct CanCommentResponse {
    std::optional<bool> canComment{};
    std::optional<QString> reason{};

    static CanCommentResponse fromJson(const JsonField& field);
};

} // namespace zelvane
