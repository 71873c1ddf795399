#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zelvane::Base64Url {

// The URL-safe base64 alphabet, read with or without trailing "=": "-" and
// "_" become "+" and "/", "=" pads to a multiple of 4, and the result must
// be strict standard base64 (no spaces, line breaks or other characters).
std::optional<QByteArray> decode(const QString& text);

// Unpadded URL-safe base64.
QString encode(const QByteArray& bytes);

} // namespace zelvane::Base64Url
