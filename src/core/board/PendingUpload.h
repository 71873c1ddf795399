#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

namespace zelvane {

// A file waiting to be uploaded. Every value made gets its own id, so two
// values made from the same file never compare equal; copies of one do.
struct PendingUpload {
    QUuid id;
    QString name;
    QString mimeType;
    QByteArray data;

    static PendingUpload make(QString name, QString mimeType, QByteArray data);

    friend bool operator==(const PendingUpload&, const PendingUpload&) = default;
};
size_t qHash(const PendingUpload& upload, size_t seed = 0);

} // namespace zelvane
