#include "core/account/JoinInvite.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace zelvane::JoinInvite {

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

std::optional<QString> problem(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A scheme as RFC 3986 writes it, followed by something.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:."));
    if (!scheme.match(trimmed).hasMatch())
        return std::nullopt;
    const QUrl url(trimmed);
    const QUrlQuery query(url);
    for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
        if (item.first == QLatin1String("token") && !item.second.isEmpty())
            return std::nullopt;
    }
    return QStringLiteral("This link has no invite token.");
}

} // namespace zelvane::JoinInvite
