/*
 * Converts between bytes and base64url text, leaving the strict checking to Qt's decoder;
 * malformed text gives no value, empty text an empty array.
 */
#include "core/account/Base64Url.h"

namespace zelvane::Base64Url {

std::optional<QByteArray> decode(const QString& text)
{
    QString standard = text;
    standard.replace(QLatin1Char('-'), QLatin1Char('+')).replace(QLatin1Char('_'), QLatin1Char('/'));
    // Three characters need one "=": "AQI" becomes "AQI=" and decodes to the bytes 1 and 2.
    while (standard.size() % 4 != 0)
        standard += QLatin1Char('=');
    for (QChar c : standard) {
        // Refused before toLatin1(), which would replace characters that Latin-1 lacks.
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    const QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(standard.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    // Qt accepts a lone final character ("AAAAB==="); no byte string encodes so.
    if (text.size() % 4 == 1)
        return std::nullopt;
    return result.decoded;
}

QString encode(const QByteArray& bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace zelvane::Base64Url
