/*
 * Splits an upload body into its parts by walking one byte offset from boundary to boundary. The
 * parser first takes the boundary from the Content-Type value, then cuts each part into headers
 * and data. One parameter reader serves both the boundary lookup and each Content-Disposition
 * line. A malformed step ends the whole parse without a value, so a caller never gets a partial
 * list.
 */
#include "MultipartBody.h"

namespace zelvane {

namespace {

// Reads the parameters of a header value such as
// `form-data; name="file"; filename="a b.png"` (quoted or bare values).
QList<std::pair<QByteArray, QByteArray>> parameters(const QByteArray& value)
{
    // For `form-data; name="file"`, the ';' is at 9, the key starts at 11 and '=' is at 15. The
    // quotes at 16 and 21 enclose `file`, and the search for the next ';' resumes at 22.
    QList<std::pair<QByteArray, QByteArray>> out;
    qsizetype i = value.indexOf(';');
    while (i >= 0 && i < value.size()) {
        ++i; // past ';'
        while (i < value.size() && value[i] == ' ')
            ++i;
        const qsizetype eq = value.indexOf('=', i);
        if (eq < 0)
            break;
        const QByteArray key = value.mid(i, eq - i).trimmed().toLower();
        qsizetype j = eq + 1;
        QByteArray val;
        if (j < value.size() && value[j] == '"') {
            // The closing quote is found before any ';' is looked for, so a semicolon inside
            // quotes stays in the value. Backslashes are kept as they are. An unclosed quote ends
            // the reading, but pairs already read are still returned.
            const qsizetype close = value.indexOf('"', j + 1);
            if (close < 0)
                break;
            val = value.mid(j + 1, close - j - 1);
            j = close + 1;
        } else {
            const qsizetype semi = value.indexOf(';', j);
            val = value.mid(j, semi < 0 ? -1 : semi - j).trimmed();
            j = semi < 0 ? value.size() : semi;
        }
        out.append({key, val});
        i = value.indexOf(';', j);
    }
    return out;
}

} // namespace

std::optional<QByteArray> MultipartBody::boundaryOf(const QByteArray& contentType)
{
    const qsizetype semi = contentType.indexOf(';');
    const QByteArray type = contentType.left(semi).trimmed().toLower();
    if (type != "multipart/form-data")
        return std::nullopt;
    for (const auto& [key, value] : parameters(contentType))
        if (key == "boundary" && !value.isEmpty())
            return value;
    return std::nullopt;
}

std::optional<MultipartBody> MultipartBody::parse(const QByteArray& contentType, const QByteArray& body)
{
    const auto boundary = boundaryOf(contentType);
    if (!boundary)
        return std::nullopt;
    MultipartBody result;
    result.boundary = *boundary;
    const QByteArray opening = "--" + *boundary + "\r\n";
    // The line break before a boundary belongs to the delimiter, so it is not counted as part
    // data.
    const QByteArray delimiter = "\r\n--" + *boundary;
    if (!body.startsWith(opening))
        return std::nullopt;
    // At the top of each round, pos is at the first header byte of a part.
    qsizetype pos = opening.size();
    for (;;) {
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        if (headersEnd < 0)
            return std::nullopt;
        MultipartPart part;
        part.headerBlock = body.mid(pos, headersEnd - pos);
        for (const QByteArray& line : part.headerBlock.split('\n')) {
            // The last header line has no '\r', because the search for the blank line already cut
            // it off.
            const QByteArray trimmed = line.endsWith('\r') ? line.chopped(1) : line;
            const qsizetype colon = trimmed.indexOf(':');
            if (colon <= 0)
                return std::nullopt;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.disposition = value;
                for (const auto& [key, param] : parameters(value)) {
                    if (key == "name")
                        part.name = QString::fromUtf8(param);
                    else if (key == "filename")
                        part.filename = QString::fromUtf8(param);
                }
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        const qsizetype dataStart = headersEnd + 4;
        const qsizetype dataEnd = body.indexOf(delimiter, dataStart);
        if (dataEnd < 0)
            return std::nullopt;
        part.data = body.mid(dataStart, dataEnd - dataStart);
        result.parts.append(part);
        pos = dataEnd + delimiter.size();
        const QByteArray rest = body.mid(pos);
        // Two dashes close the body, and a line break opens another part. Other bytes after the
        // delimiter reject everything.
        if (rest == "--\r\n" || rest == "--")
            return result;
        if (!rest.startsWith("\r\n"))
            return std::nullopt;
        pos += 2;
    }
}

// With duplicate names the first part wins. The pointer refers into parts, so it holds only while
// that list is alive and unmodified.
const MultipartPart* MultipartBody::part(const QString& name) const
{
    for (const MultipartPart& p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

} // namespace zelvane
