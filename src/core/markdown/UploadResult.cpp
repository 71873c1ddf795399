/*
 * Converts an upload reply from and to JSON, with a required address and an optional kind.
 */
#include "core/markdown/UploadResult.h"

namespace zelvane {

UploadResult UploadResult::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return UploadResult{
        .url = o.required<QString>(u"url"),
        .kind = o.optional<QString>(u"kind"),
    };
}

QJsonObject UploadResult::toJson() const
{
    QJsonObject object{{QStringLiteral("url"), url}};
    // An absent kind leaves no key, not a null.
    if (kind)
        object.insert(QStringLiteral("kind"), *kind);
    return object;
}

} // namespace zelvane
