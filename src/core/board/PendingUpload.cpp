/*
 * Makes uploads under a fresh id and hashes them over the same four fields that equality compares.
 */
#include "core/board/PendingUpload.h"

#include <QHashFunctions>

namespace zelvane {

PendingUpload PendingUpload::make(QString name, QString mimeType, QByteArray data)
{
    return PendingUpload{QUuid::createUuid(), std::move(name), std::move(mimeType), std::move(data)};
}

size_t qHash(const PendingUpload& upload, size_t seed)
{
    // Hashing reads the whole file's bytes.
    return qHashMulti(seed, upload.id, upload.name, upload.mimeType, upload.data);
}

} // namespace zelvane
