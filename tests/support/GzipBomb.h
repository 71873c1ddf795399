#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <zlib.h>

namespace zelvane {

// A gzip stream that unpacks to about `size` zero bytes without ever ending:
// one flushed block of zeros, repeated (each full flush starts afresh, so the
// same zeros pack to the same bytes), made in a moment whatever `size` is.
inline QByteArray endlessGzipOfZeros(qsizetype size)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2 failed");
    constexpr qsizetype blockBytes = 16 * 1024 * 1024;
    const QByteArray zeros(blockBytes, '\0');
    const auto flushed = [&] {
        QByteArray out(blockBytes / 512, Qt::Uninitialized);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        stream.avail_in = uInt(zeros.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        if (deflate(&stream, Z_FULL_FLUSH) != Z_OK || stream.avail_out == 0)
            qFatal("deflate failed");
        out.truncate(out.size() - stream.avail_out);
        return out;
    };
    QByteArray body = flushed();
    const QByteArray block = flushed();
    deflateEnd(&stream);
    body.reserve(body.size() + block.size() * (size / blockBytes));
    for (qsizetype unpacked = 2 * blockBytes; unpacked < size; unpacked += blockBytes)
        body += block;
    return body;
}

} // namespace zelvane
