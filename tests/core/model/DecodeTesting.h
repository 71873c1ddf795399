#pragma once

#include "core/model/JsonDecoder.h"

#include <QByteArray>
#include <QString>

namespace zelvane {

// The description a failed decode gives, or "decoded" when it succeeds, so a
// table of bad replies reads as one QCOMPARE per row.
template <typename T> QString decodeFailure(const QByteArray& body)
{
    try {
        decodeJson<T>(body);
        return QStringLiteral("decoded");
    } catch (const DecodingError& error) {
        return error.description();
    }
}

} // namespace zelvane
