#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// A multipart/form-data body taken apart byte by byte, the way a web service
// reads an upload. Parsing is strict: a body that does not follow the format
// exactly (missing boundary lines, a part without its blank line, bytes after
// the closing boundary other than CRLF) gives no value.
struct MultipartPart {
    QByteArray headerBlock;          // the part's header lines as sent
    QByteArray disposition;          // the Content-Disposition value
    QString name;                    // its name="..."
    std::optional<QString> filename; // its filename="...", when present
    QByteArray contentType;          // the part's Content-Type, or empty
    QByteArray data;                 // the part's bytes, unchanged
};

struct MultipartBody {
    QByteArray boundary;
    QList<MultipartPart> parts;

    // The boundary of a "multipart/form-data; boundary=..." header value.
    static std::optional<QByteArray> boundaryOf(const QByteArray& contentType);
    static std::optional<MultipartBody> parse(const QByteArray& contentType, const QByteArray& body);

    const MultipartPart* part(const QString& name) const;
};

} // namespace zelvane
