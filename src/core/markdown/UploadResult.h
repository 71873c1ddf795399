#pragma once

#include "core/model/JsonDecoder.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace zelvane {

// The reply of "/api/uploads": where the service stored the file, and
// whether it is linked ("file") rather than shown as a picture or video.
struct UploadResult {
    QString url{};
    std::optional<QString> kind{};

    static UploadResult fromJson(const JsonField& field);
    QJsonObject toJson() const;
    friend bool operator==(const UploadResult&, const UploadResult&) = default;
};

} // namespace zelvane
